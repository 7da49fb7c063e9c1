/*
 * Plain byte comparisons and cuts on names and paths; nothing here lowers the case or touches the
 * disk, so callers must lowercase first where a test expects it.
 */
#include "motore/Analisi/Sorgenti/NomiCartelle.h"

#include "piattaforma/Testo.h"

namespace velto {

// An empty list gives false, while an empty fragment would match any text.
bool contieneUno(std::string_view testo, const std::vector<std::string>& frammenti) {
    for (const auto& f : frammenti)
        if (testo.find(f) != std::string_view::npos) return true;
    return false;
}

bool nomeDiClaude(std::string_view basso) {
    return basso.find("claude") != std::string_view::npos || basso.find("anthropic") != std::string_view::npos;
}

bool nomeDiVelto(std::string_view basso) { return basso.starts_with("com.zelk.velto"); }

std::vector<std::string> dividi(std::string_view testo, char separatore) {
    std::vector<std::string> parti;
    std::size_t i = 0;
    // When no separator is left, `fine` becomes the text's length and the next start passes it,
    // ending the loop. "a..b" gives "a" and "b".
    while (i <= testo.size()) {
        const std::size_t fine = std::min(testo.find(separatore, i), testo.size());
        if (fine > i) parti.emplace_back(testo.substr(i, fine - i));
        i = fine + 1;
    }
    return parti;
}

// A path ending in a slash gives an empty name.
std::string ultimoNome(std::string_view percorso) {
    const auto barra = percorso.rfind('/');
    return std::string(barra == std::string_view::npos ? percorso : percorso.substr(barra + 1));
}

bool nomeTrasportabile(std::string_view nome) {
    return !nome.empty() && nome.find('/') == std::string_view::npos && eUtf8Valido(nome);
}

}  // namespace velto
