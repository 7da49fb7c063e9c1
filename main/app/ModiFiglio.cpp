#include "app/ModiFiglio.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "motore/Antivirus/VerificaRegole.h"
#include "piattaforma/Argomenti.h"

namespace velto {
namespace {

bool contiene(const std::vector<std::string>& a, const char* s) {
    return std::find(a.begin(), a.end(), s) != a.end();
}

// Index of the first occurrence of `s`, or a.size().
std::size_t posizione(const std::vector<std::string>& a, const char* s) {
    return static_cast<std::size_t>(std::find(a.begin(), a.end(), s) - a.begin());
}

[[noreturn]] void modoNonDisponibile() { std::_Exit(statoModoNonDisponibile); }

}  // namespace

void eseguiModoFiglio() {
    const auto& a = argomentiProcesso();
    verificaRegole(a);
    const std::size_t scansione = posizione(a, "--scansione-antivirus");
    if (scansione + 1 < a.size()) modoNonDisponibile();
    if (contiene(a, "--controlla-arrivi")) modoNonDisponibile();
}

void avviaModoFiglio() {
    const auto& a = argomentiProcesso();
    const std::size_t mappa = posizione(a, "--mappa-figlio");
    if (mappa + 1 < a.size()) modoNonDisponibile();
    if (contiene(a, "--analisi-figlio")) modoNonDisponibile();
}

}  // namespace velto
