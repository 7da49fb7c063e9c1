// The product's entry with the system root of a test: VELTO_PROVA_RADICE names
// the fixture folder. The variable is read before the entry removes every
// VELTO_ variable, exactly as the product would.
#include <cstdlib>

#include "app/Principale.h"
#include "piattaforma/Luoghi.h"

int main(int argc, char** argv) {
    velto::Luoghi l = velto::Luoghi::diQuestoProcesso();
    if (const char* r = std::getenv("VELTO_PROVA_RADICE"); r && *r == '/') l.radice = r;
    if (const char* r = std::getenv("VELTO_PROVA_RISORSE"); r && *r == '/') l.risorse = r;
    velto::impostaLuoghi(std::move(l));
    return velto::principale(argc, argv);
}
