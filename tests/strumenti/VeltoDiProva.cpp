// The product's entry with the system root of a test: VELTO_PROVA_RADICE names
// the fixture folder. The variable is read before the entry removes every
// VELTO_ variable, exactly as the product would.
#include <cstdlib>
#include <memory>
#include <string>

#include "app/Principale.h"
#include "motore/Antivirus/ScaricaGitHub.h"
#include "piattaforma/DomandaDns.h"
#include "piattaforma/Luoghi.h"

int main(int argc, char** argv) {
    velto::Luoghi l = velto::Luoghi::diQuestoProcesso();
    if (const char* r = std::getenv("VELTO_PROVA_RADICE"); r && *r == '/') l.radice = r;
    if (const char* r = std::getenv("VELTO_PROVA_RISORSE"); r && *r == '/') l.risorse = r;
    velto::impostaLuoghi(std::move(l));
    // VELTO_PROVA_DNS="<IPv4>:<port>": the test's own name server for the registry look-ups.
    if (const char* d = std::getenv("VELTO_PROVA_DNS")) {
        const std::string dns(d);
        const auto duePunti = dns.rfind(':');
        if (duePunti != std::string::npos)
            velto::impostaServerDns(std::pair<std::string, int>{dns.substr(0, duePunti), std::atoi(dns.c_str() + duePunti + 1)});
    }
    // A window opened by a test starts the daily rules update: it must reach no host.
    auto senzaRete = std::make_shared<velto::RegoleAggiornate::Rete>();
    senzaRete->hostPermessi.clear();
    velto::RegoleAggiornate::impostaRete(senzaRete);
    return velto::principale(argc, argv);
}
