// The stages that look beyond the Library folders: the installer database's
// packages of the app, plug-in bundles, and what a vendor's package installed
// beside the app. The installer database is the system's pkgutil where it
// exists; where it does not, its text is empty and these stages find nothing.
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

std::vector<std::string> righePkgutil(const std::vector<std::string>& argomenti) {
    return partiNonVuote(eseguiComandoConEsito("/usr/sbin/pkgutil", argomenti).uscita, '\n');
}

// A package identifier handed to pkgutil as an argument: never one it could take for an option.
bool idPacchettoUsabile(const std::string& p) { return !p.empty() && p.front() != '-'; }

std::string nomeFile(const std::string& percorso) { return percorso.substr(percorso.rfind('/') + 1); }

}  // namespace

void cercaRicevute(StatoRicerca& s) {
    s.pacchettiPkgutil = righePkgutil({"--pkgs"});
    const std::string bid = minuscolo(s.app.bid);
    const std::string sulSistema = percorsoSulSistema(s.app.percorso);
    const std::string relativo = sulSistema.empty() ? sulSistema : sulSistema.substr(1);
    const std::string nomeBundle = nomeFile(s.app.percorso);
    for (const auto& p : s.pacchettiPkgutil) {
        const std::string lp = minuscolo(p);
        if (!idPacchettoUsabile(p) || !(lp.starts_with(s.prefisso) || lp.starts_with(bid))) continue;
        const auto file = righePkgutil({"--files", p});
        const bool dellApp = std::any_of(file.begin(), file.end(), [&](const std::string& riga) {
            return (!relativo.empty() && riga.starts_with(relativo)) || riga == nomeBundle;
        });
        if (dellApp) aggiungiRicevuta(s, p, false);
    }
}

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

void cercaInstallatiInsieme(StatoRicerca& s) {
    if (std::count(s.prefisso.begin(), s.prefisso.end(), '.') != 1 || s.paroleNome.empty() || s.pacchettiPkgutil.empty())
        return;
    const std::string ricevute = luoghi().diSistema("/private/var/db/receipts").string() + "/";
    for (const auto& p : s.pacchettiPkgutil) {
        const std::string lp = minuscolo(p);
        if (!idPacchettoUsabile(p) || !lp.starts_with(s.prefisso + ".")) continue;
        if (std::none_of(s.paroleNome.begin(), s.paroleNome.end(),
                         [&](const std::string& parola) { return lp.find(parola) != std::string::npos; }))
            continue;
        if (s.visti.contains(ricevute + p + ".plist")) continue;
        std::string luogo;
        for (const auto& riga : righePkgutil({"--pkg-info", p}))
            if (riga.starts_with("location: ")) {
                luogo = riga.substr(10);
                break;
            }
        std::set<std::string> primi;
        for (const auto& riga : righePkgutil({"--files", p})) {
            const auto inizio = riga.find_first_not_of('/');
            if (inizio == std::string::npos) continue;
            primi.insert(riga.substr(inizio, riga.find('/', inizio) - inizio));
        }
        bool proposto = false;
        for (const auto& c : primi) {
            std::string percorso = "/" + luogo + "/" + c;
            for (auto doppia = percorso.find("//"); doppia != std::string::npos; doppia = percorso.find("//"))
                percorso.erase(doppia, 1);
            // The excluded folders themselves too: a package that lists "usr" at
            // the root installed into /usr, and that is no leftover of its own.
            const std::string comeCartella = percorso + "/";
            if (comeCartella.starts_with("/Applications/") || comeCartella.starts_with("/System/") ||
                comeCartella.starts_with("/usr/"))
                continue;
            const std::string sulDisco = luoghi().diSistema(percorso).string();
            std::error_code ec;
            if (!std::filesystem::exists(std::filesystem::symlink_status(sulDisco, ec))) continue;
            proposto = true;
            const auto categoria = percorso.find("/Audio/Plug-Ins/") != std::string::npos ? cat::pluginAudio
                                                                                          : cat::installatoInsieme;
            aggiungiResto(s, {sulDisco, categoria, false, {}, false, true});
        }
        if (proposto) aggiungiRicevuta(s, p, true);
    }
}

}  // namespace velto::Disinstalla
