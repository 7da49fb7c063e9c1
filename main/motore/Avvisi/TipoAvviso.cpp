#include "motore/Avvisi/TipoAvviso.h"

namespace velto {

namespace {
// The disk alert fires under these shares of free space.
constexpr int sogliaDiscoPrimaPercento = 10;
constexpr int sogliaDiscoPoiPercento = 5;
}  // namespace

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

std::string spiegazioneAvviso(TipoAvviso t) {
    switch (t) {
        case TipoAvviso::memoria: return "Quando macOS è in affanno con la memoria (la pressione diventa rossa).";
        case TipoAvviso::caldo: return "Quando macOS rallenta il Mac per raffreddarlo.";
        case TipoAvviso::disco:
            return "Sotto il " + std::to_string(sogliaDiscoPrimaPercento) + "% di spazio libero, e di nuovo sotto il " +
                   std::to_string(sogliaDiscoPoiPercento) + "%.";
        case TipoAvviso::minaccia: return "Quando l'antivirus trova un file pericoloso, per esempio appena scaricato.";
        case TipoAvviso::cestino:
            return "Quando trascini un'app nel Cestino e sul Mac restano suoi file per più di 1 MB.";
    }
    return {};
}

ProvaAvviso provaAvviso(TipoAvviso t, const std::string& libero, const std::string& totale) {
    switch (t) {
        case TipoAvviso::memoria:
            return {"Memoria quasi finita (prova)",
                    "Il Mac è in affanno con la memoria. Apri Velto per liberarne un po'."};
        case TipoAvviso::caldo:
            return {"Il Mac rallenta per il caldo (prova)",
                    "macOS lo sta rallentando per raffreddarlo. Lascialo respirare: niente coperte sotto, prese "
                    "d'aria libere."};
        case TipoAvviso::disco:
            return {"Disco quasi pieno (prova)",
                    "Restano " + libero + " liberi su " + totale + ". Apri Velto per fare spazio."};
        case TipoAvviso::minaccia:
            return {"File pericoloso trovato (prova)",
                    "Un file appena scaricato contiene un malware conosciuto. Apri Velto per metterlo in quarantena."};
        case TipoAvviso::cestino:
            return {"Spotify è nel Cestino (prova)", "Ha lasciato 6 resti, 612 MB. Li togli anche loro?"};
    }
    return {};
}

}  // namespace velto
