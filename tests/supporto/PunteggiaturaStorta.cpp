/*
 * Scans the text for nested parentheses and for ".,", adding at most one note for each.
 */
#include "supporto/PunteggiaturaStorta.h"

namespace velto::prova {

std::vector<std::string> punteggiaturaStorta(std::string_view testo) {
    std::vector<std::string> storte;
    int aperte = 0;
    bool annidate = false;
    for (const char c : testo) {
        // The comma operator runs last, so the depth tested is the one before this parenthesis: in
        // "(a (b))" the second sees 1.
        if (c == '(') annidate = annidate || aperte > 0, ++aperte;
        else if (c == ')' && aperte > 0) --aperte;
    }
    if (annidate) storte.push_back("a parenthesis inside another");
    if (testo.find(".,") != std::string_view::npos) storte.push_back("a full stop followed by a comma");
    return storte;
}

}  // namespace velto::prova
