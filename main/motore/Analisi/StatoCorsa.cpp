#include "motore/Analisi/StatoCorsa.h"

#include <algorithm>

#include "motore/Analisi/Sorgenti/ProprietariCache.h"

namespace velto {

const std::set<std::string>& AppDellaCorsa::idAperti() const {
    if (!idAperti_) {
        idAperti_ = idDegliAppAperti(processi, ids);
        idAperti_->insert(diVoceAperte.begin(), diVoceAperte.end());
    }
    return *idAperti_;
}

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
