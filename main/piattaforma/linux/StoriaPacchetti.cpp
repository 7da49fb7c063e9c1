/*
 * Extracts package installs and upgrades from dpkg's log text, keeping the order of the lines.
 * Each line is split into fields, filtered by action and its local date turned into an instant; a
 * line that fails a step is dropped and the rest go on. The rotated log is read before the current
 * one, so older entries come first.
 */
#include "piattaforma/StoriaPacchetti.h"

#include <ctime>
#include <sstream>

#include "piattaforma/LetturaFile.h"
#include "piattaforma/Luoghi.h"

namespace velto {
namespace {

constexpr std::size_t massimoByteRegistro = 64u << 20;

std::optional<Orologio::Istante> dataLocale(const std::string& giorno, const std::string& ora) {
    std::tm t{};
    char resto = 0;
    // The last %c matches only when something follows the expected text, which makes the count 4:
    // "2026-12-01x" is refused.
    if (std::sscanf(giorno.c_str(), "%4d-%2d-%2d%c", &t.tm_year, &t.tm_mon, &t.tm_mday, &resto) != 3 ||
        std::sscanf(ora.c_str(), "%2d:%2d:%2d%c", &t.tm_hour, &t.tm_min, &t.tm_sec, &resto) != 3)
        return std::nullopt;
    if (t.tm_mon < 1 || t.tm_mon > 12 || t.tm_mday < 1 || t.tm_mday > 31 || t.tm_hour > 23 || t.tm_min > 59 ||
        t.tm_sec > 60)
        return std::nullopt;
    // tm counts years from 1900 and months from 0, so 2026-12 becomes 126 and 11.
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    // The log gives local time without an offset; -1 lets mktime work out whether daylight saving
    // applied.
    t.tm_isdst = -1;
    const std::time_t secondi = std::mktime(&t);
    if (secondi == static_cast<std::time_t>(-1)) return std::nullopt;
    return std::chrono::system_clock::from_time_t(secondi);
}

}  // namespace

std::vector<InstallazionePacchetto> installazioniDelRegistro(std::string_view testo) {
    std::vector<InstallazionePacchetto> installazioni;
    std::istringstream righe{std::string(testo)};
    std::string riga;
    while (std::getline(righe, riga)) {
        // "2026-12-01 10:11:12 install nome:amd64 <none> 1.2-3"
        std::istringstream campi(riga);
        std::string giorno, ora, azione, pacchetto, prima, dopo, oltre;
        if (!(campi >> giorno >> ora >> azione >> pacchetto >> prima >> dopo) || (campi >> oltre)) continue;
        if (azione != "install" && azione != "upgrade") continue;
        const auto data = dataLocale(giorno, ora);
        if (!data) continue;
        // "nome:amd64" is stored as "nome"; without a colon find returns npos and the whole name
        // is kept.
        installazioni.push_back({*data, pacchetto.substr(0, pacchetto.find(':')), dopo, azione});
    }
    return installazioni;
}

std::vector<InstallazionePacchetto> leggiStoriaPacchetti() {
    std::vector<InstallazionePacchetto> tutte;
    for (const char* file : {"/var/log/dpkg.log.1", "/var/log/dpkg.log"}) {
        const auto testo = leggiFileRegolare(luoghi().diSistema(file).string(), massimoByteRegistro);
        if (!testo) continue;
        for (auto& i : installazioniDelRegistro(*testo)) tutte.push_back(std::move(i));
    }
    return tutte;
}

}  // namespace velto
