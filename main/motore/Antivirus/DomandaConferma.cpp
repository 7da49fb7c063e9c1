/*
 * Every change of the row, its error or the work state goes through one setter, which moves the
 * version on only when something differs, so repeated calls cause no change.
 */
#include "motore/Antivirus/DomandaConferma.h"

namespace velto {

void DomandaConferma::poni(std::optional<std::string> id, std::optional<std::string> errore, bool lavora) {
    if (id == id_ && errore == errore_ && lavora == lavora_) return;
    id_ = std::move(id);
    errore_ = std::move(errore);
    lavora_ = lavora;
    versione_.avanza();
}

void DomandaConferma::chiedi(const std::string& id) {
    if (lavora_) return;
    spostato_.reset();
    poni(id, std::nullopt, lavora_);
}

void DomandaConferma::annulla() {
    if (lavora_) return;
    poni(std::nullopt, errore_, lavora_);
}

bool DomandaConferma::inizia(const std::string& id) {
    if (lavora_ || !chiede(id)) return false;
    poni(id_, errore_, true);
    return true;
}

void DomandaConferma::concludi(std::optional<std::string> errore) {
    // The row must be noted before poni clears id_. Requiring lavora_ means an answer that arrives
    // with no work running records no move.
    if (!errore && lavora_) spostato_ = id_;
    std::optional<std::string> id = errore ? id_ : std::nullopt;
    poni(std::move(id), std::move(errore), false);
}

std::optional<std::string> DomandaConferma::erroreDi(const std::string& id) const {
    if (id_ == id) return errore_;
    return std::nullopt;
}

}  // namespace velto
