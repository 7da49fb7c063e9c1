/*
 * Collects the finished items of a run and keeps their identifiers distinct.
 */
#include "motore/Analisi/StatoCorsa.h"

#include <algorithm>

namespace velto {

// Three items arriving as "log" become "log", "log+" and "log++", so the order of adding decides
// which keeps the plain identifier.
std::string VociDellaCorsa::idUnico(std::string id) {
    while (idUsati_.contains(id)) id += "+";
    idUsati_.insert(id);
    return id;
}

void VociDellaCorsa::aggiungiFatta(VoceSpazio v) {
    v.id = idUnico(std::move(v.id));
    voci_.push_back(std::move(v));
}

bool VociDellaCorsa::haTitolo(const std::string& titolo) const {
    return std::any_of(voci_.begin(), voci_.end(), [&](const VoceSpazio& v) { return v.titolo == titolo; });
}

}  // namespace velto
