/*
 * Builds a trace's id from its group and its kind's raw name, which must differ between kinds or
 * traces of one group would collide.
 */
#include "motore/Privacy/VocePrivacy.h"

namespace velto {

std::string_view nomeTipo(VocePrivacy::Tipo tipo) {
    switch (tipo) {
        case VocePrivacy::Tipo::cronologia: return "cronologia";
        case VocePrivacy::Tipo::cookie: return "cookie";
        case VocePrivacy::Tipo::datiSiti: return "datiSiti";
        case VocePrivacy::Tipo::recenti: return "recenti";
    }
    return "";
}

std::string VocePrivacy::id() const { return gruppo + "|" + std::string(nomeTipo(tipo)); }

}  // namespace velto
