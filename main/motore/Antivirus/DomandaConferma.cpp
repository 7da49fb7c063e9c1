#include "motore/Antivirus/DomandaConferma.h"

namespace velto {

void DomandaConferma::chiedi(const std::string& id) {
    if (lavora_) return;
    id_ = id;
    errore_.reset();
}

void DomandaConferma::annulla() {
    if (lavora_) return;
    id_.reset();
}

bool DomandaConferma::inizia(const std::string& id) {
    if (lavora_ || !chiede(id)) return false;
    lavora_ = true;
    return true;
}

void DomandaConferma::concludi(std::optional<std::string> errore) {
    lavora_ = false;
    errore_ = std::move(errore);
    if (!errore_) id_.reset();
}

std::optional<std::string> DomandaConferma::erroreDi(const std::string& id) const {
    if (id_ == id) return errore_;
    return std::nullopt;
}

}  // namespace velto
