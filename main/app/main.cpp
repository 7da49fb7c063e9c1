#include "app/Principale.h"
#include "motore/Analisi/CorsaAnalisi.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/QuestoProcesso.h"

int main(int argc, char** argv) {
    // First of all, before a library of the interface or a child mode runs:
    // no program of the user attaches to Velto later to speak for it.
    velto::rendiNonIspezionabile();
    // The space analysis and the disk map run in the program installed beside this one.
    velto::impostaProgrammaFigli(velto::eseguibileCorrente().parent_path() / "velto-analisi");
    return velto::principale(argc, argv);
}
