// Writes one AI-junk analysis of this home as JSON to the path given: a whole
// space analysis at the middle depth first, then the AI analysis built from
// it. Built with the tests, never installed; VELTO_PROVA_RADICE names a
// fixture system root.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "Prove/Motore/ProvaSpazzaturaAI.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Luoghi.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "uso: SpazzaturaAIDiProva <file.json>\n";
        return 2;
    }
    velto::Luoghi l = velto::Luoghi::diQuestoProcesso();
    if (const char* r = std::getenv("VELTO_PROVA_RADICE"); r && *r == '/') l.radice = r;
    velto::impostaLuoghi(std::move(l));
    velto::Impostazioni::soloLetturaNelProcesso();

    std::ofstream(argv[1], std::ios::binary | std::ios::trunc)
        << velto::rapportoProvaSpazzaturaAI(velto::eseguiProvaSpazzaturaAI());
    // The space analysis' measurers may still run after a timed-out wait: end without unwinding them.
    std::fflush(nullptr);
    std::_Exit(0);
}
