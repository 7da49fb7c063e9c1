// The program the space analysis and the disk map run in as Velto's children:
// the same entry as Velto's own for those two modes, with engine code only.
#include <cstdio>

#include "app/FiltroArgomenti.h"
#include "app/ModiFiglio.h"
#include "piattaforma/CartelleDiVelto.h"

int main(int argc, char** argv) {
    velto::rifiutaFormaDelFiglio(argc, argv);
    velto::ripulisciAvvio(argc, argv);
    velto::assicuraCartelleDiVelto(false);
    velto::avviaModoFiglio();   // ends the process once a mode has run
    std::fputs("velto-analisi: serve --analisi-figlio o --mappa-figlio.\n", stderr);
    return 2;
}
