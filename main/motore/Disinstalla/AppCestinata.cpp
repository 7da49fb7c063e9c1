// An app bundle the user dropped in the Trash: what it left behind, offered
// once it is clear the app is gone and the leftovers are worth the offer.
#include "motore/Disinstalla/Identita.h"
#include "motore/Disinstalla/InfoPlist.h"
#include "motore/Disinstalla/LimitiDisinstalla.h"
#include "motore/Disinstalla/RicercaResti.h"
#include "motore/Disinstalla/AppInstallate.h"

namespace velto::Disinstalla {

std::optional<Disinstallazione> leggiAppCestinata(const std::string& percorso) {
    const auto info = leggiDizionarioPlist(percorso + "/Contents/Info.plist");
    if (!info) return std::nullopt;
    const auto bid = testoDelPlist(*info, "CFBundleIdentifier");
    if (!bid || bid->empty() || appProtetta(*bid, percorso)) return std::nullopt;
    for (const auto& installata : trovaPacchettiApp())
        if (idDelPacchetto(installata) == *bid) return std::nullopt;   // still installed, under any name

    AppDaTogliere app;
    app.percorso = percorso;
    app.nome = nomeDaPercorsoApp(percorso);
    app.bid = *bid;
    app.versione = testoDelPlist(*info, "CFBundleShortVersionString").value_or("");
    auto trovata = cercaResti(app);
    std::int64_t byte = 0;
    for (const auto& r : trovata.resti) byte += r.byte;
    if (trovata.resti.empty() || byte < limitiDisinstalla::minimoCestinoByte) return std::nullopt;
    return trovata;
}

}  // namespace velto::Disinstalla
