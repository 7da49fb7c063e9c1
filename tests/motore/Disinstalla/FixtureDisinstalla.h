#pragma once
// Bundles, property lists and fake package tools for the uninstaller's tests.
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "motore/Disinstalla/PannelloDisinstalla.h"
#include "motore/Disinstalla/Prova.h"
#include "motore/Disinstalla/Resto.h"
#include "piattaforma/Impostazioni.h"
#include "supporto/Fixture.h"

namespace velto::prova {

inline ValoreImpostazione testoPlist(std::string t) { return ValoreImpostazione{std::move(t)}; }

// An app bundle (or a nested one) with the Info.plist keys given.
inline void scriviBundle(const std::filesystem::path& bundle, MappaImpostazioni chiavi) {
    std::filesystem::create_directories(bundle / "Contents/MacOS");
    scriviPlistAtomico(bundle / "Contents/Info.plist", ValoreImpostazione{std::move(chiavi)});
}

inline void scriviBundle(const std::filesystem::path& bundle, const std::string& bid) {
    scriviBundle(bundle, MappaImpostazioni{{"CFBundleIdentifier", testoPlist(bid)}});
}

// The leftover found at the path, or null.
inline const Resto* trova(const Disinstallazione& d, const std::filesystem::path& p) {
    const auto it = std::find_if(d.resti.begin(), d.resti.end(), [&](const Resto& r) { return r.percorso == p.string(); });
    return it == d.resti.end() ? nullptr : &*it;
}

// The plan exactly as ticked, without looking at the disk or the running apps.
inline Disinstalla::Prova provaComeScelta(const std::vector<Disinstallazione>& trovate, const std::set<std::string>& app,
                                          const std::set<std::string>& resti) {
    Disinstalla::Prova prova;
    for (const auto& d : trovate) {
        if (app.contains(d.app.percorso)) prova.app.push_back(d.app);
        for (const auto& r : d.resti)
            if (resti.contains(r.percorso)) prova.elementi.push_back({d.app.nome, r});
    }
    return prova;
}

// The leftovers step as a search for these apps leaves it, through the
// panel's own parts: the apps listed, each found app ticked and unfolded.
inline void mettiAiResti(PannelloDisinstalla& p, std::vector<AppDaTogliere> app, std::vector<Disinstallazione> trovate) {
    std::set<std::string> percorsi;
    for (const auto& d : trovate) percorsi.insert(d.app.percorso);
    p.elenco().accogli(std::move(app));
    p.elenco().impostaSceltaApp(percorsi);
    p.scelta().accogli(std::move(trovate), percorsi);
    p.scelta().impostaTendine(percorsi);
    p.passi().vai(PannelloDisinstalla::Passo::resti);
}

}  // namespace velto::prova
