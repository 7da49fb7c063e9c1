/*
 * Ties each alert kind to its stored name, its on/off switch and its wording. nomeAvviso is the
 * base: chiaveAvviso builds the settings key from it, and avvisoAcceso and impostaAvvisoAcceso
 * both go through that key, so reader and writer agree.
 */
#include "motore/Avvisi/TipoAvviso.h"

#include "motore/Avvisi/MisureAvvisi.h"
#include "motore/Avvisi/TestiAvvisi.h"
#include "piattaforma/Impostazioni.h"

namespace velto {

// These names end up in stored settings, as in "avviso.disco", and in throttle keys. Changing one
// would leave the person's saved switch unread, and the kind would count as on again.
std::string_view nomeAvviso(TipoAvviso t) {
    switch (t) {
        case TipoAvviso::memoria: return "memoria";
        case TipoAvviso::caldo: return "caldo";
        case TipoAvviso::disco: return "disco";
        case TipoAvviso::minaccia: return "minaccia";
        case TipoAvviso::cestino: return "cestino";
    }
    return "memoria";
}

std::optional<TipoAvviso> tipoAvvisoDaNome(std::string_view nome) {
    // The search covers only tuttiGliAvvisi, so a new kind must be added to that array as well as
    // to the switches, or its name will not be found.
    for (TipoAvviso t : tuttiGliAvvisi)
        if (nomeAvviso(t) == nome) return t;
    return std::nullopt;
}

std::string chiaveAvviso(TipoAvviso t) { return "avviso." + std::string(nomeAvviso(t)); }

std::string spiegazioneAvviso(TipoAvviso t) {
    switch (t) {
        case TipoAvviso::memoria: return spiegazioneMemoria;
        case TipoAvviso::caldo: return spiegazioneCaldo;
        case TipoAvviso::disco:
            // The percentages come from the same constants avvisoDisco tests, so the explanation
            // follows when a limit changes.
            return spiegazioneDiscoSotto + std::to_string(misure::sogliaDiscoPercento) +
                   spiegazioneDiscoDiNuovo + std::to_string(misure::sogliaDiscoGravePercento) +
                   "%.";
        case TipoAvviso::minaccia: return spiegazioneMinaccia;
        case TipoAvviso::cestino:
            return spiegazioneCestino;
    }
    return {};
}

std::string tastoAvviso(TipoAvviso t) {
    switch (t) {
        case TipoAvviso::memoria: return tastoLiberaMemoria;
        case TipoAvviso::caldo: return tastoVediChiLavora;
        case TipoAvviso::disco: return tastoApriLoSpazio;
        case TipoAvviso::minaccia: return tastoApriAntivirus;
        case TipoAvviso::cestino: return tastoTogliIResti;
    }
    return {};
}

bool avvisoAcceso(const Impostazioni& impostazioni, TipoAvviso t) {
    return impostazioni.booleano(chiaveAvviso(t)).value_or(true);
}

void impostaAvvisoAcceso(Impostazioni& impostazioni, TipoAvviso t, bool acceso) {
    // Off has to be written as an explicit false, because an absent value reads as on.
    impostazioni.scrivi(chiaveAvviso(t), ValoreImpostazione{acceso});
}

}  // namespace velto
