// The window list and the active window as one reading, from the one EWMH reader.
#include "piattaforma/FinestreAperte.h"

#include "piattaforma/Finestre.h"

namespace velto {

std::optional<FinestreAperte> leggiFinestreAperte() {
    auto conFinestre = pidConFinestre();
    if (!conFinestre) return std::nullopt;
    return FinestreAperte{std::move(*conFinestre), pidFinestraAttiva(), pidDelDesktop()};
}

}  // namespace velto
