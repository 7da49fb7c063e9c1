// The product's entry with the system root of a test: VELTO_PROVA_RADICE names
// the fixture folder. The variable is read before the entry removes every
// VELTO_ variable, exactly as the product would.
#include <cstdlib>
#include <memory>

#include "app/Principale.h"
#include "motore/Antivirus/ScaricaGitHub.h"
#include "piattaforma/Luoghi.h"

int main(int argc, char** argv) {
    velto::Luoghi l = velto::Luoghi::diQuestoProcesso();
    if (const char* r = std::getenv("VELTO_PROVA_RADICE"); r && *r == '/') l.radice = r;
    if (const char* r = std::getenv("VELTO_PROVA_RISORSE"); r && *r == '/') l.risorse = r;
    velto::impostaLuoghi(std::move(l));
    // A window opened by a test starts the daily rules update: it must reach no host.
    auto senzaRete = std::make_shared<velto::RegoleAggiornate::Rete>();
    senzaRete->hostPermessi.clear();
    velto::RegoleAggiornate::impostaRete(senzaRete);
    return velto::principale(argc, argv);
}
