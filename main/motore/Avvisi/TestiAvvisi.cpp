/*
 * Builds the disk alert from the volume's figures and supplies the wording of the test alerts.
 * avvisoDisco first settles whether there is anything to say, then starts from the ordinary alert
 * and overrides its title and key when space is very low.
 */
#include "motore/Avvisi/TestiAvvisi.h"

#include "motore/Avvisi/MisureAvvisi.h"
#include "motore/Formato/FormatoByte.h"

namespace velto {

std::string testoSpazioRimasto(std::int64_t libero, std::int64_t totale) {
    return "Restano " + testoByte(libero) + " liberi su " + testoByte(totale) + ". Apri Velto per fare spazio.";
}

std::optional<TestoAvviso> avvisoDisco(std::int64_t libero, std::int64_t totale) {
    // This also keeps the division below from dividing by zero.
    if (totale <= 0) return std::nullopt;
    const double quota = static_cast<double>(libero) / static_cast<double>(totale);
    // Both limits are strict: of 1000 bytes, 100 free gives no alert, 99 the ordinary one, 50
    // still the ordinary one and 49 the grave one.
    if (!(quota < misure::sogliaDiscoPercento / 100.0)) return std::nullopt;
    TestoAvviso a{"Disco quasi pieno", testoSpazioRimasto(libero, totale), ""};
    if (quota < misure::sogliaDiscoGravePercento / 100.0) {
        a.titolo = "Disco quasi pieno: restano " + testoByte(libero);
        // The separate key gives the grave alert its own throttle entry, so an ordinary disk alert
        // shown shortly before does not silence it.
        a.chiavePropria = "grave";
    }
    return a;
}

std::string titoloProva(TipoAvviso t) {
    switch (t) {
        case TipoAvviso::memoria: return std::string(titoloMemoria) + " (prova)";
        case TipoAvviso::caldo: return std::string(titoloCaldo) + " (prova)";
        case TipoAvviso::disco: return "Disco quasi pieno (prova)";
        case TipoAvviso::minaccia: return "File pericoloso trovato (prova)";
        case TipoAvviso::cestino: return "Spotify è nel Cestino (prova)";
    }
    return {};
}

std::string testoProvaFisso(TipoAvviso t) {
    switch (t) {
        case TipoAvviso::caldo: return testoCaldoGenerico;
        case TipoAvviso::minaccia:
            return "Un file appena scaricato contiene un malware conosciuto. Apri Velto per metterlo in quarantena.";
        case TipoAvviso::cestino: return "Ha lasciato 6 resti, 612 MB. Li togli anche loro?";
        // These two give an empty string, so the caller has to put in a text built from real
        // figures.
        case TipoAvviso::memoria:
        case TipoAvviso::disco: break;
    }
    return {};
}

}  // namespace velto
