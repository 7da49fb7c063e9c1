// The harness executable end to end on fixture homes: the direct self-tests,
// the updates listing against a local HTTPS stand-in, and the chain's order.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "GiroProve.h"
#include "supporto/Fixture.h"
#include "supporto/ServerHttpsDiProva.h"

namespace velto::prova {
namespace {
namespace fs = std::filesystem;

using Giro = GiroProve;

TEST(VeltoProve, EsecuzioneInSabbiera) {
    Giro g;
    // Gives the fixture home a .claude folder with something in it, so that the skip has a real
    // target and the file's survival can be checked at the end.
    scriviFile(g.luoghi.casa() / ".claude/settings.json", "{}");
    const std::string sabbia = (g.uscite / "sabbia").string();
    const auto e = g.esegui({"--prova-esecuzione", sabbia});
    ASSERT_EQ(e.stato, 0) << e.errore;
    std::smatch m;
    // Group 1 holds the items to be done and group 2 those to be skipped. The match points into
    // e.uscita, so that string has to stay alive and unchanged while m is read.
    ASSERT_TRUE(std::regex_search(e.uscita, m, std::regex("PROVA: si fanno \\[(.*)\\], si saltano \\[(.*)\\]\n")))
        << e.uscita;
    EXPECT_NE(m[1].str().find("\"Cartella di prova\""), std::string::npos);
    EXPECT_NE(m[2].str().find("\"Percorso protetto ("), std::string::npos) << "the real .claude is skipped";
    EXPECT_NE(m[2].str().find("\"Cache di Finder aperto ("), std::string::npos);
    EXPECT_NE(e.uscita.find("\nESITO: fatte ["), std::string::npos);
    // The two disposable entries are gone and the protected one is still there; the media folder
    // itself remains, but with nothing in it.
    EXPECT_NE(e.uscita.find("RESTA: dentro=false due=false claude=true media=true dentroMedia=[]"), std::string::npos)
        << e.uscita;
    EXPECT_TRUE(fs::exists(g.luoghi.casa() / ".claude/settings.json"));
    EXPECT_TRUE(fs::exists(sabbia + "/Registro-prova.md")) << "the run's log goes to the sandbox";
}

TEST(VeltoProve, PermessiCaratteriEFerma) {
    Giro g;
    const auto permessi = g.uscite / "permessi.txt";
    ASSERT_EQ(g.esegui({"--permessi", permessi.string()}).stato, 0);
    // The answers depend on the permissions of the machine running the test, so any of them
    // passes. Only the first question may be left undecided, with "non si sa".
    EXPECT_TRUE(std::regex_match(leggiFile(permessi),
                                 std::regex("gestione app: (sì|no|non si sa)\naccesso completo al disco: (sì|no)")))
        << leggiFile(permessi);

    const auto caratteri = g.uscite / "caratteri.txt";
    ASSERT_EQ(g.esegui({"--sonda-caratteri", caratteri.string()}).stato, 0);
    // Only the first font name and the arrow are fixed; what follows them is left open.
    EXPECT_TRUE(leggiFile(caratteri).starts_with("Jost-Medium → ")) << leggiFile(caratteri);

    const auto ferma = g.uscite / "ferma.txt";
    ASSERT_EQ(g.esegui({"--prova-ferma", ferma.string()}).stato, 0);
    // How far the scan gets before the stop depends on timing, so the counts are free, a run
    // without a result is accepted, and the stopped flag may be either value.
    EXPECT_TRUE(std::regex_match(leggiFile(ferma),
                                 std::regex("(fermata: (true|false) · file: \\d+ · trovati: \\d+ · controlli: \\d+|"
                                            "nessun esito) · \\d+\\.\\d s\n")))
        << leggiFile(ferma);
}

TEST(VeltoProve, AggiornamentiEOrdineDellaCatena) {
    Giro g;
    ServerHttpsDiProva server({"feed.esempio.it"});
    // The feed offers 2.0 while the app installed below declares 1.0, which makes exactly one
    // update to find.
    server.imposta("feed.esempio.it", "/a.xml",
                   {200, "<rss xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel><item>"
                         "<sparkle:version>2.0</sparkle:version></item></channel></rss>"});
    scriviFile(g.luoghi.radice() / "Applications/Pittore.app/Contents/Info.plist",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
               "<key>CFBundleIdentifier</key><string>it.esempio.pittore</string>"
               "<key>CFBundleShortVersionString</key><string>1.0</string>"
               "<key>SUFeedURL</key><string>https://feed.esempio.it/a.xml</string></dict></plist>");
    const auto file = g.uscite / "aggiornamenti.txt", permessi = g.uscite / "permessi.txt";
    const auto e = g.esegui({"--permessi", permessi.string(), "--aggiornamenti", file.string()},
                            {"VELTO_PROVA_CA=" + server.certificatoCA().string(),
                             "VELTO_PROVA_COLLEGA=" + server.collegamenti().at(0)});
    ASSERT_EQ(e.stato, 0) << e.errore;
    const std::string testo = leggiFile(file);
    // The number of apps is left open and only the count of new versions is fixed.
    EXPECT_TRUE(std::regex_search(testo, std::regex("^\\d+ app in \\d+\\.\\d s · nuove 1\n"))) << testo;
    EXPECT_NE(testo.find("NUOVA\tPittore\t1.0 → 2.0\tdal suo canale\t"), std::string::npos) << testo;
    // The run ended with status 0 without reaching --permessi, although that switch came first on
    // the command line.
    EXPECT_FALSE(fs::exists(permessi)) << "the updates listing comes first in the chain";
}

TEST(VeltoProve, InterruttoreSconosciutoNonAvvia) {
    Giro g;
    const auto permessi = g.uscite / "permessi.txt";
    // A valid switch stands before the misspelt one, so the test shows that the whole command line
    // is checked before anything starts.
    const auto e = g.esegui({"--permessi", permessi.string(), "--permesso"});
    // Status 2 sets a refused command line apart from a run that ended well, and the error text
    // goes on to list the known switches with their arguments.
    EXPECT_EQ(e.stato, 2);
    EXPECT_TRUE(e.errore.starts_with("VeltoProve: interruttore sconosciuto --permesso\n")) << e.errore;
    EXPECT_NE(e.errore.find("\n  --permessi <file>\n"), std::string::npos) << e.errore;
    EXPECT_FALSE(fs::exists(permessi)) << "nothing runs beside an unknown switch";
}

}  // namespace
}  // namespace velto::prova
