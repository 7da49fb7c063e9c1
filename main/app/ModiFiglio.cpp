#include "app/ModiFiglio.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "motore/Analisi/AnalisiProfonda.h"
#include "motore/Analisi/CorsaAnalisi.h"
#include "motore/Analisi/NodoMappa.h"
#include "motore/Antivirus/ModoAntivirus.h"
#include "motore/Antivirus/PreparaRegole.h"
#include "motore/Antivirus/ScansioneFiglia.h"
#include "motore/Antivirus/VerificaRegole.h"
#include "motore/Sentinella/ControlloArrivi.h"
#include "motore/Sentinella/RicercaRegolaLenta.h"
#include "motore/Sistema/Uscita.h"
#include "piattaforma/Argomenti.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/QuestoProcesso.h"

namespace velto {
namespace {

bool contiene(const std::vector<std::string>& a, const char* s) {
    return std::find(a.begin(), a.end(), s) != a.end();
}

// Index of the first occurrence of `s`, or a.size().
std::size_t posizione(const std::vector<std::string>& a, const char* s) {
    return static_cast<std::size_t>(std::find(a.begin(), a.end(), s) - a.begin());
}

}  // namespace

void eseguiModoFiglio() {
    const auto& a = argomentiProcesso();
    verificaRegole(a);
    PreparaRegole::principale(a);
    RicercaRegolaLenta::principale(a);
    const std::size_t scansione = posizione(a, "--scansione-antivirus");
    if (scansione + 1 < a.size()) ScansioneFiglia::principale(modoOVeloce(a[scansione + 1]));
    const std::size_t arrivi = posizione(a, "--controlla-arrivi");
    if (arrivi < a.size())
        std::_Exit(ControlloArrivi::principale({a.begin() + static_cast<std::ptrdiff_t>(arrivi) + 1, a.end()}));
}

void eseguiMappaFiglio() {
    const auto cartella = cartellaMappaDaArgomenti(argomentiProcesso());
    if (!cartella) return;
    unaArenaPerNucleo();
    Impostazioni::soloLetturaNelProcesso();
    scriviTutto(STDOUT_FILENO, codificaNodiMappa(misuraNodiMappa(*cartella)));
    std::_Exit(0);
}

void avviaModoFiglio() {
    // A child asked to do something it cannot (an unknown depth, a folder
    // that is no absolute path) does nothing and says why: no analysis of
    // another depth runs, and no cache is written, on a guess.
    if (const auto errore = argomentiFiglioRifiutati(argomentiProcesso())) {
        const std::string riga = "velto-analisi: " + *errore + "\n";
        scriviTutto(STDERR_FILENO, riga);
        std::_Exit(2);
    }
    eseguiMappaFiglio();
    const auto& a = argomentiProcesso();
    if (!contiene(a, "--analisi-figlio")) return;
    unaArenaPerNucleo();
    Impostazioni::soloLetturaNelProcesso();
    AnalisiProfonda analisi(gradoDaArgomenti(a));
    const AnalisiSpazio risultato = analisi.analizza(scriviAvanzamentoAnalisi);
    // A result that cannot be written leaves the output empty; the parent then runs the analysis itself.
    if (const auto json = codificaAnalisiSeSiPuo(risultato)) scriviTutto(STDOUT_FILENO, *json);
    // The measurers of a timed-out wait may still run: end here, without unwinding them.
    std::_Exit(0);
}

}  // namespace velto
