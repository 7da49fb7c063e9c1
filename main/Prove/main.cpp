// The harness executable: the product's own entry, with the self-test
// dispatcher hooked into the start-up and the command line as given. It is
// built with the tests and never installed. VELTO_PROVA_RADICE and
// VELTO_PROVA_RISORSE point the system root and the resources at a test's
// fixtures; VELTO_PROVE_SCALA scales every pause of the harness;
// "--prova-riposo" and "--giro-schermo" start once a normal launch has run;
// VELTO_PROVA_CA and VELTO_PROVA_COLLEGA ("host:443:127.0.0.1:port") send the
// update check to a test's local HTTPS stand-in; VELTO_NOME_PROVA is the name
// the greetings use.
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "Prove/GiroSchermo.h"
#include "Prove/ProvaRiposo.h"
#include "Prove/Prove.h"
#include "app/AgganciProve.h"
#include "app/Principale.h"
#include "motore/Aggiornamenti/RichiestaHttps.h"
#include "motore/Monitor/Saluto.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/QuestoProcesso.h"

namespace {

std::vector<std::pair<std::string, std::string>> radiciDiProva() {
    std::vector<std::pair<std::string, std::string>> radici;
    for (const char* nome : {"VELTO_PROVA_RADICE", "VELTO_PROVA_RISORSE"})
        if (const char* v = std::getenv(nome); v && *v == '/') radici.emplace_back(nome, v);
    return radici;
}

}  // namespace

int main(int argc, char** argv) {
    // As the product's entry does, first of all.
    velto::rendiNonIspezionabile();
    velto::AgganciProve agganci;
    agganci.argomenti.assign(argv, argv + argc);
    // Copied before the entry removes every VELTO_ variable.
    for (char** v = environ; *v; ++v)
        if (std::string(*v).starts_with("VELTO_")) agganci.ambienteVelto.emplace_back(*v);
    agganci.primaDeiFigli = [radici = radiciDiProva()] {
        // The start-up has just removed every VELTO_ variable: the harness's own
        // children (the scan, the space analysis) still work on the test's roots.
        for (const auto& [nome, valore] : radici) setenv(nome.c_str(), valore.c_str(), 1);
        velto::Prove::primaDeiFigli();
    };
    agganci.avvio = [] { return velto::Prove::eseguiProve(); };
    agganci.dopoAvvio = [](std::function<void()> apri, std::function<void()> chiudi, velto::FinestraGrande& grande) {
        velto::Prove::avviaGiroSchermo(apri, chiudi, grande);
        velto::Prove::avviaProvaRiposo(std::move(apri), std::move(chiudi), grande);
    };
    velto::impostaAgganciProve(std::move(agganci));

    velto::Luoghi l = velto::Luoghi::diQuestoProcesso();
    if (const char* r = std::getenv("VELTO_PROVA_RADICE"); r && *r == '/') l.radice = r;
    if (const char* r = std::getenv("VELTO_PROVA_RISORSE"); r && *r == '/') l.risorse = r;
    velto::impostaLuoghi(std::move(l));
    if (const char* ca = std::getenv("VELTO_PROVA_CA"); ca && *ca == '/') {
        auto rete = std::make_shared<velto::Aggiornamenti::ReteAggiornamenti>();
        rete->certificatiCA = ca;
        if (const char* c = std::getenv("VELTO_PROVA_COLLEGA")) rete->collegaA.emplace_back(c);
        velto::Aggiornamenti::impostaReteAggiornamenti(rete);
    }
    if (const char* nome = std::getenv("VELTO_NOME_PROVA")) velto::impostaSalutoDelProcesso(velto::Saluto(nome));
    return velto::principale(argc, argv);
}
