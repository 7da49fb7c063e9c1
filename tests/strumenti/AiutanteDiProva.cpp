// The helper as the tests start it: the product's listener and operations, on
// the fixture system root given by VELTO_PROVA_RADICE, admitting callers that
// run as the test's own user (the product admits only the installed app).
#include <unistd.h>

#include <cstdlib>

#include "aiutante/Ascolto.h"
#include "piattaforma/Luoghi.h"

int main() {
    const char* radice = std::getenv("VELTO_PROVA_RADICE");
    if (!radice || *radice != '/') return 64;
    velto::Luoghi l = velto::Luoghi::diQuestoProcesso();
    l.radice = radice;
    velto::impostaLuoghi(l);
    auto opzioni = velto::OpzioniAscolto::diSistema();
    opzioni.ammissione = [](const velto::Pari& p) { return p.utente == geteuid(); };
    return velto::eseguiAiutante(opzioni);
}
