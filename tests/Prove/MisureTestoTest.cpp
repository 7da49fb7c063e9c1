// The services and leftovers reports of the harness, run end to end on fixture homes.
#include <gtest/gtest.h>

#include <regex>

#include "GiroProve.h"

namespace velto::prova {
namespace {
namespace fs = std::filesystem;

// Runs the harness with its services, leftovers search and leftovers listing switches and reads
// back the text file each one writes. App bundles are faked with little more than an Info.plist,
// and the identifier in it is what ties an app to the cache folder of the same name. Fixture files
// must be in place before the run, since the harness looks at the disk only then. Timings and
// machine-dependent counts are matched by pattern, the fixture's own lines word for word.
std::string infoPlist(const std::string& bid) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
           "<key>CFBundleIdentifier</key><string>" + bid + "</string></dict></plist>";
}

bool contiene(const std::string& testo, const std::string& parte) { return testo.find(parte) != std::string::npos; }

TEST(MisureTesto, ServiziScriveTempoEConteggio) {
    GiroProve g;
    const auto file = g.uscite / "servizi.txt";
    ASSERT_EQ(g.esegui({"--servizi", file.string()}).stato, 0);
    const std::string testo = leggiFile(file);
    // The anchor ties the match to the start of the report; whatever follows the count is left
    // open, because the services are those of the machine.
    EXPECT_TRUE(std::regex_search(testo, std::regex("^tempo: \\d+\\.\\d\\d s · \\d+ servizi"))) << testo;
    EXPECT_FALSE(testo.ends_with("\n"));
}

TEST(MisureTesto, CercaRestiSenzaMaiuscoleEConNomiAssenti) {
    GiroProve g;
    scriviFile(g.luoghi.radice() / "Applications/Pittore.app/Contents/Info.plist", infoPlist("it.esempio.pittore"));
    scriviFile(g.luoghi.casa() / "Library/Caches/it.esempio.pittore/blob", "dati");
    const auto file = g.uscite / "cerca.txt";
    // The lower-case name must find Pittore, and the unknown name must earn a line of its own
    // without changing the exit status.
    ASSERT_EQ(g.esegui({"--disinstalla-cerca", file.string(), "pittore", "Nessuna"}).stato, 0);
    const std::string testo = leggiFile(file);
    EXPECT_TRUE(std::regex_search(testo, std::regex("^elenco: \\d+ app in \\d+\\.\\d\\d s\n"))) << testo;
    EXPECT_TRUE(contiene(testo, "\n  Pittore\t")) << testo;
    // After the word Cache come a filled column, three empty ones and the path. The path is the
    // folder named after the identifier, not the blob inside it.
    EXPECT_TRUE(std::regex_search(testo, std::regex("\n--- Pittore \\(it\\.esempio\\.pittore\\) · 1 resti · totale .+ · "
                                                    "\\d+\\.\\d\\d s\n  interni: \n  Cache\t[^\t]+\t\t\t\t"
                                                    "~/Library/Caches/it\\.esempio\\.pittore\n")))
        << testo;
    EXPECT_TRUE(testo.ends_with("\n--- Nessuna: non trovata")) << testo;
}

TEST(MisureTesto, RestiDiConAltreIconeECartelleVietate) {
    GiroProve g;
    const auto pittore = g.luoghi.radice() / "Applications/Pittore.app";
    // This bundle sits outside Applications and is named to the harness only through the --altre
    // switch. Its identifier, It.Esempio, is the beginning of it.esempio.pittore once case is
    // ignored, which is enough to make it a second user of the cache.
    const auto gemello = g.uscite / "Gemello.app";
    // A bundle with no Info.plist: it is listed with an empty identifier and no leftovers, and
    // both .app endings are dropped from its name.
    const auto senzaInfo = g.uscite / "Muto.app.app";
    scriviFile(pittore / "Contents/Info.plist", infoPlist("it.esempio.pittore"));
    scriviFile(gemello / "Contents/Info.plist", infoPlist("It.Esempio"));
    fs::create_directories(senzaInfo);
    scriviFile(g.luoghi.casa() / "Library/Caches/it.esempio.pittore/blob", "dati");

    struct Caso {
        std::vector<std::string> altre;
        std::string riga;
    };
    // The same leftover is tried twice. With no app after --altre it is selected; with Gemello
    // there it is left unselected and the line says who else uses it.
    for (const auto& caso : std::vector<Caso>{
             {{"--altre"}, "  SCELTO\tCache\t\t~/Library/Caches/it.esempio.pittore"},
             {{"--altre", gemello.string()}, "  non scelto\tCache\tlo usa anche Gemello\t~/Library/Caches/it.esempio.pittore"},
         }) {
        // Both turns write to the same file, so the check on the opening lines also needs the
        // second run to replace the first report.
        const auto file = g.uscite / "resti.txt";
        std::vector<std::string> argomenti{"--resti-di", file.string(), pittore.string(), senzaInfo.string()};
        argomenti.insert(argomenti.end(), caso.altre.begin(), caso.altre.end());
        ASSERT_EQ(g.esegui(argomenti).stato, 0);
        const std::string testo = leggiFile(file);
        EXPECT_TRUE(testo.starts_with("--- Pittore (it.esempio.pittore) · 1 resti\n" + caso.riga + "\n")) << testo;
        // The icons heading follows at once, which shows that an app with no leftovers adds no
        // lines under its own heading.
        EXPECT_TRUE(contiene(testo, "\n--- Muto () · 0 resti\n--- icone di ")) << testo;
        EXPECT_TRUE(std::regex_search(testo, std::regex("\n--- icone di 1 app: \\d+ ms la prima volta, \\d+ ms dalla memoria\n")))
            << testo;
        // Matching the end of the text fixes the order of the five folders and rules out a line
        // feed after the last.
        EXPECT_TRUE(testo.ends_with("--- cartelle vietate (devono dire no)\n"
                                    "  sicuro: no\t~/.local/share/keyrings\n"
                                    "  sicuro: no\t~/.local/share/Trash\n"
                                    "  sicuro: no\t~/.local/share/flatpak\n"
                                    "  sicuro: no\t~/.local/share/applications\n"
                                    "  sicuro: no\t~/.config/autostart"))
            << testo;
    }
}

}  // namespace
}  // namespace velto::prova
