/*
 * Keeps the clone provider in one atomic pointer and asks it about single files.
 */
#include "motore/Analisi/InfoCloni.h"

#include <atomic>

namespace velto {
namespace {
std::atomic<std::shared_ptr<const FornitoreCloni>> fornitoreAttuale;
}  // namespace

void impostaFornitoreCloni(std::shared_ptr<const FornitoreCloni> fornitore) {
    fornitoreAttuale.store(std::move(fornitore));
}

std::shared_ptr<const FornitoreCloni> fornitoreCloni() { return fornitoreAttuale.load(); }

std::optional<InfoCloni> infoCloni(const std::string& percorso) {
    // This copy keeps the provider alive through the call, even if another thread replaces it
    // meanwhile.
    const auto f = fornitoreCloni();
    if (!f || !*f) return std::nullopt;
    std::optional<InfoCloni> info = (*f)(percorso);
    if (info && info->idClone == 0 && info->riferimenti > 1) info->riferimenti = 1;
    return info;
}

}  // namespace velto
