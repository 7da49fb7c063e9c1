#include "app/Principale.h"
#include "motore/Analisi/CorsaAnalisi.h"
#include "piattaforma/Luoghi.h"

int main(int argc, char** argv) {
    // The space analysis and the disk map run in the program installed beside this one.
    velto::impostaProgrammaFigli(velto::eseguibileCorrente().parent_path() / "velto-analisi");
    return velto::principale(argc, argv);
}
