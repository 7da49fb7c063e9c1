#include "motore/Avvisi/TipoAvviso.h"

#include "motore/Avvisi/MisureAvvisi.h"
#include "motore/Avvisi/TestiAvvisi.h"
#include "piattaforma/Impostazioni.h"

namespace velto {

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
            return "Sotto il " + std::to_string(misure::sogliaDiscoPercento) +
                   "% di spazio libero, e di nuovo sotto il " + std::to_string(misure::sogliaDiscoGravePercento) +
                   "%.";
        case TipoAvviso::minaccia: return "Quando l'antivirus trova un file pericoloso, per esempio appena scaricato.";
        case TipoAvviso::cestino:
            return spiegazioneCestino;
    }
    return {};
}

std::string tastoAvviso(TipoAvviso t) {
    switch (t) {
        case TipoAvviso::memoria: return "Libera memoria";
        case TipoAvviso::caldo: return "Vedi chi lavora";
        case TipoAvviso::disco: return "Apri lo Spazio";
        case TipoAvviso::minaccia: return "Apri l'Antivirus";
        case TipoAvviso::cestino: return "Togli i resti";
    }
    return {};
}

bool avvisoAcceso(const Impostazioni& impostazioni, TipoAvviso t) {
    return impostazioni.booleano(chiaveAvviso(t)).value_or(true);
}

void impostaAvvisoAcceso(Impostazioni& impostazioni, TipoAvviso t, bool acceso) {
    impostazioni.scrivi(chiaveAvviso(t), ValoreImpostazione{acceso});
}

}  // namespace velto
