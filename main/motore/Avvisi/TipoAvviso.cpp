#include "motore/Avvisi/TipoAvviso.h"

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

std::string chiaveAvviso(TipoAvviso t) { return "avviso." + std::string(nomeAvviso(t)); }

}  // namespace velto
