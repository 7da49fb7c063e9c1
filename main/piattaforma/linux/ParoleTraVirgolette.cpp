/*
 * Splits a line into words at blanks and tabs, keeping quoted stretches whole and removing the
 * quotes. The unit style also takes single quotes, and backslashes outside quotes.
 */
#include "piattaforma/ParoleTraVirgolette.h"

namespace velto {

std::vector<std::string> paroleTraVirgolette(std::string_view riga, StileParole stile) {
    const bool unita = stile == StileParole::unita;
    std::vector<std::string> parole;
    std::string parola;
    // Kept apart from the word's text so that "" yields an empty word instead of none.
    bool inParola = false;
    char virgoletta = 0;
    for (std::size_t i = 0; i < riga.size(); ++i) {
        const char c = riga[i];
        // A backslash that ends the line has nothing to escape and is kept as a character.
        if (c == '\\' && i + 1 < riga.size() && (virgoletta || unita)) {
            parola += riga[++i];
            inParola = true;
        } else if (virgoletta) {
            if (c == virgoletta) virgoletta = 0;
            else parola += c;
        } else if (c == '"' || (c == '\'' && unita)) {
            virgoletta = c;
            inParola = true;
        } else if (c == ' ' || c == '\t') {
            if (inParola) parole.push_back(std::move(parola));
            parola.clear();
            inParola = false;
        } else {
            parola += c;
            inParola = true;
        }
    }
    // An unclosed quote is no error: the rest of the line becomes part of the last word.
    if (inParola) parole.push_back(std::move(parola));
    return parole;
}

}  // namespace velto
