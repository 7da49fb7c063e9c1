// The stage that looks beyond the Library folders for plug-in bundles. The
// files a Debian package installed are read by the stage of that package;
// no other installer tool is asked here, so no receipt of another kind is
// looked for and none is run.
#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>

#include "motore/Analisi/StrumentiFile.h"
#include "motore/Disinstalla/InfoPlist.h"
#include "motore/Disinstalla/LuoghiLinux.h"
#include "motore/Disinstalla/RicercaResti.h"
#include "motore/Disinstalla/StatoRicerca.h"
#include "motore/Sistema/Comandi.h"
#include "motore/Sistema/Utilita.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Minuscolo.h"

namespace velto::Disinstalla {
namespace {

namespace cat = categorieResto;

}  // namespace

void cercaPlugin(StatoRicerca& s) {
    const std::string l = cartellaLibreria().string();
    std::vector<std::pair<std::string, std::string_view>> luoghiPlugin;
    const std::string audio = l + "/Audio/Plug-Ins";
    for (const auto& voce : elencaCartella(audio))
        if (!voce.starts_with(".")) luoghiPlugin.emplace_back(audio + "/" + voce, cat::pluginAudio);
    luoghiPlugin.emplace_back(l + "/ColorPickers", cat::selettoriColore);
    luoghiPlugin.emplace_back(l + "/InputManagers", cat::plugin);
    luoghiPlugin.emplace_back(l + "/PDF Services", cat::serviziPdf);

    for (const auto& [luogo, categoria] : luoghiPlugin) {
        for (const auto& e : elencaCartella(luogo)) {
            if (e.starts_with(".")) continue;
            const std::string b = luogo + "/" + e;
            auto info = leggiDizionarioPlist(b + "/Contents/Info.plist");
            if (!info) info = leggiDizionarioPlist(b + "/Info.plist");
            const auto id = info ? testoDelPlist(*info, "CFBundleIdentifier") : std::nullopt;
            if (id && corrispondenzaId(*id, s.id) != Corrispondenza::nessuna) {
                aggiungiResto(s, {b, categoria, false, {}, false, corrispondenzaId(*id, s.id) == Corrispondenza::soloNome});
                continue;
            }
            const std::string base = e.substr(0, e.find('.'));
            if (corrispondeAId(base, s.id)) {
                aggiungiResto(s, {b, categoria, false, {}, false, true});
                continue;
            }
            if (nomiDiApple().contains(minuscolo(base))) continue;
            if (s.nomi.contains(soloLettereECifre(minuscolo(base)))) aggiungiResto(s, {b, categoria, false, {}, false, true});
        }
    }
}

}  // namespace velto::Disinstalla
