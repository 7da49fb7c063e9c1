// The readers of other programs' Info.plist, across the areas that meet apps
// from outside, before one made to expand: each gives nothing for it (as for
// an unreadable list) and still reads an ordinary list, XML or binary, of the
// same keys. They share one reading limit, so a reader that went round it
// would show here.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "motore/Disinstalla/AppInstallate.h"
#include "motore/Disinstalla/InfoPlist.h"
#include "motore/Sentinella/TabelleSicurezza.h"
#include "piattaforma/Impostazioni.h"
#include "supporto/Fixture.h"
#include "supporto/MachODiProva.h"
#include "supporto/PlistDiProva.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;

// An app in ~/Applications whose Info.plist names it and its program, plus a
// list that names one 64-byte text `fuori` × `dentro` times.
fs::path appBinaria(const LuoghiDiProva& luoghi, const std::string& nome, std::size_t fuori, std::size_t dentro) {
    const fs::path app = luoghi.casa() / "Applications" / (nome + ".app");
    scriviFile(app / "Contents/Info.plist",
               dizionarioCondiviso({{"CFBundleIdentifier", "com.esempio." + nome}, {"CFBundleExecutable", nome}},
                                   "Risate", fuori, dentro, 64));
    scriviFile(app / "Contents/MacOS" / nome, "#!/bin/sh\n");
    return app;
}

TEST(LettoriPlist, UnInfoPlistCheSiEspandeNonLoLeggeNessuno) {
    LuoghiDiProva luoghi;
    const fs::path normale = luoghi.casa() / "Applications/Normale.app";
    scriviPacchettoApp(normale.string(), {{"CFBundleIdentifier", "com.esempio.Normale"}, {"CFBundleExecutable", "Normale"}},
                       "#!/bin/sh\n");
    const fs::path piccola = appBinaria(luoghi, "Piccola", 3, 3);
    const fs::path risate = appBinaria(luoghi, "Risate", 1000, 1000);

    struct Lettore {
        const char* nome;
        std::function<bool(const fs::path&)> legge;
    };
    const Lettore lettori[] = {
        {"il file", [](const fs::path& app) { return leggiPlist(app / "Contents/Info.plist").has_value(); }},
        {"il programma dell'app che arriva", [](const fs::path& app) { return eseguibileDellApp(app).has_value(); }},
        {"l'identificatore del disinstallatore", [](const fs::path& app) { return idDelPacchetto(app).has_value(); }},
        {"le app da disinstallare",
         [](const fs::path& app) {
             const auto tutte = leggiAppInstallate();
             return std::any_of(tutte.begin(), tutte.end(), [&](const AppDaTogliere& a) { return a.percorso == app; });
         }},
    };
    for (const auto& l : lettori) {
        EXPECT_TRUE(l.legge(normale)) << l.nome;
        EXPECT_TRUE(l.legge(piccola)) << l.nome;
        EXPECT_FALSE(l.legge(risate)) << l.nome;
    }
}

}  // namespace
}  // namespace velto::prova
