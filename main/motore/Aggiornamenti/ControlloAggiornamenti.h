#pragma once
// The update check: for every installed app, whether a newer version exists
// and where it comes from. It installs and downloads no app: it reads each
// bundle's Info.plist and its appcast feed, and for the apps of the package
// managers it reads what apt and Flatpak already know.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "motore/Aggiornamenti/Aggiornamento.h"
#include "motore/Aggiornamenti/FontiLette.h"
#include "piattaforma/Impostazioni.h"

namespace velto::Aggiornamenti {

// A version found, and the page that tells about it.
using VersioneTrovata = std::pair<std::string, std::optional<std::string>>;

// What asking a feed gave: whether its server answered at all (a refusal
// or a feed without a usable item still answered), and the version found.
struct RispostaCanale {
    bool raggiunto = false;
    std::optional<VersioneTrovata> trovata;
};

// Where versions are asked. The product's sources go to the network; tests
// replace them. Both may be called from several threads at once.
class FontiAggiornamenti {
public:
    virtual ~FontiAggiornamenti() = default;
    // A store app's version and store page. No store serves bundles here:
    // the product's source answers nothing.
    virtual std::optional<VersioneTrovata> chiediAppStore(const std::string& idPacchetto);
    // The version an app's https appcast offers (or the installed one again),
    // with its release notes; nothing on any failure, the feed's server
    // reached or not.
    virtual RispostaCanale leggiCanale(const std::string& indirizzo, const std::string& corta,
                                       const std::string& build);
};
FontiAggiornamenti& fontiDelProdotto();

inline constexpr std::size_t appInVoloAlMassimo = 6;

// "/Applications/Web.apps.app" → "Webs": the last component, every ".app" removed.
std::string nomeDaPercorso(const std::string& percorso);

// One record for one bundle and its Info.plist dictionary; a feed asked is
// counted in `canali` when given.
Aggiornamento controllaApp(const std::string& percorso, const MappaImpostazioni& info, FontiAggiornamenti& fonti,
                           ContoCanali* canali = nullptr);

// The bundles checked with at most six in flight; records in the order their checks finished.
std::vector<Aggiornamento> controllaPacchetti(const std::vector<std::pair<std::string, MappaImpostazioni>>& app,
                                              FontiAggiornamenti& fonti, ContoCanali* canali = nullptr);

// Newer versions first, then by lowercased name (canonically composed); ties keep their order.
void ordinaAggiornamenti(std::vector<Aggiornamento>& elenco);

struct EsitoAggiornamenti {
    std::vector<Aggiornamento> elenco;
    FontiLette fonti;   // what the check read and reached
};

// The whole check over the installed apps, sorted, with what it read. Never
// fails: whatever cannot be asked becomes an app that updates by itself, and
// a bundle whose Info.plist cannot be read is left out.
EsitoAggiornamenti controllaAggiornamenti(FontiAggiornamenti& fonti = fontiDelProdotto());

}  // namespace velto::Aggiornamenti
