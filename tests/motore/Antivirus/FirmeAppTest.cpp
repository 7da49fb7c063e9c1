// The apps' signatures as rows: which list each verdict lands in, how
// unsigned apps of one suite folder share a line, and which apps are listed.
#include <gtest/gtest.h>

#include <map>

#include "motore/Antivirus/FirmeApp.h"
#include "supporto/Fixture.h"
#include "supporto/MachODiProva.h"

namespace velto::prova {
namespace {

using Tipo = FirmaMac::Tipo;
using Livello = ControlloMac::Livello;
namespace fs = std::filesystem;

TEST(FirmeApp, RigheDeiVerdetti) {
    LuoghiDiProva luoghi;
    const std::string app = luoghi.luoghi().diSistema("/Applications").string();
    const std::string casa = luoghi.casa().string();
    // Paired by position with the verdicts in firme: entry i there belongs to app i here. Adding
    // an app means adding its verdict in the same place, and the "su 11" total grows too.
    const std::vector<AppDaFirmare> elenco{
        {"Zeta", app + "/Zeta.app"},           {"Alfa", app + "/Alfa.app"},
        {"Vecchia", app + "/Vecchia.app"},     {"Rotta", casa + "/Applications/Rotta.app"},
        {"Uno", app + "/Suite/Uno.app"},       {"Tre", app + "/Suite/Tre.app"},
        {"Due", app + "/Suite/Due.app"},       {"Sola", app + "/Altra/Sola.app"},
        {"Velto", app + "/Velto.app"},         {"Libera", app + "/Libera.app"},
        {"Sparita", app + "/Sparita.app"},
    };
    const FirmaMac senza{Tipo::nessuna, "fuori dai pacchetti"};
    const std::vector<FirmaMac> firme{
        {Tipo::devid, "Zeta Inc."}, {Tipo::apple, "Debian"}, {Tipo::devid, "Vecchia Srl"},
        {Tipo::nonValida, "firma rotta"}, senza, senza, senza, senza,
        {Tipo::adhoc, "firma fatta in casa (ad-hoc)"}, senza, {Tipo::manca, "?"},
    };
    const auto righe = righeFirmeApp(elenco, firme, false);
    ASSERT_EQ(righe.size(), 4u);
    EXPECT_EQ(righe[0].titolo, "Da un pacchetto");
    // The three are Alfa, Vecchia and Zeta, with verdict apple or devid; the second number is the
    // whole list. The details are sorted by name, not kept in the order given.
    EXPECT_EQ(righe[0].valore, "3 su 11");
    EXPECT_EQ(righe[0].dettagli, (std::vector<std::string>{"Alfa · Debian", "Vecchia · Vecchia Srl", "Zeta · Zeta Inc."}));
    EXPECT_EQ(righe[1].titolo, "Firma rotta");
    EXPECT_EQ(righe[1].livello, Livello::problema);
    // A broken signature shows where the app lies, with the home shortened to ~, while the rows
    // around it show the verdict's text.
    EXPECT_EQ(righe[1].dettagli, std::vector<std::string>{"Rotta · ~/Applications/Rotta.app"});
    EXPECT_EQ(righe[2].titolo, "Firma modificata o sconosciuta");
    EXPECT_EQ(righe[2].livello, Livello::attenzione);
    // An ad-hoc signature and a program that has disappeared land in this same row.
    EXPECT_EQ(righe[2].valore, "2");
    EXPECT_EQ(righe[2].dettagli, (std::vector<std::string>{"Sparita · ?", "Velto · firma fatta in casa (ad-hoc)"}));
    // What no package installed and nobody signed is said, not warned of: the usual case for the home's programs.
    EXPECT_EQ(righe[3].titolo, "Fuori dai pacchetti");
    EXPECT_EQ(righe[3].livello, Livello::info);
    // Counts apps and not lines: Uno, Tre, Due, Sola and Libera make 5, although the first three
    // share the Suite folder.
    EXPECT_EQ(righe[3].valore, "5");

    // On our own development machine an ad-hoc app with one of our app names is home-made.
    const auto delProprietario = righeFirmeApp({{"Velto", app + "/Velto.app"}},
                                               {{Tipo::adhoc, "firma fatta in casa (ad-hoc)"}}, true);
    // The same app and verdict that gave a warning above change row when the last argument is
    // true.
    ASSERT_EQ(delProprietario.size(), 2u);
    EXPECT_EQ(delProprietario[1].titolo, "Fatte in casa, con i nomi delle tue app");

    // With no apps there is still one row, so a caller always has the first total to show.
    const auto vuoto = righeFirmeApp({}, {}, false);
    ASSERT_EQ(vuoto.size(), 1u);
    EXPECT_EQ(vuoto[0].valore, "0 su 0");
}

TEST(FirmeApp, AppElencate) {
    LuoghiDiProva luoghi;
    const fs::path app = luoghi.luoghi().diSistema("/Applications");
    // Under the system folder A.app and one folder down, Suite/B.app, are found;
    // Suite/Dentro/C.app is too deep, the Utilities app is left out, and nota.txt is no app.
    for (const char* p : {"A.app", "Utilities/Terminale.app", "Suite/B.app", "Suite/Dentro/C.app", "nota.txt"})
        fs::create_directories(app / p);
    fs::create_directories(luoghi.casa() / "Applications/D.app");
    // One folder down is not enough in the home, where just the top level counts, so E is missing
    // from the result.
    fs::create_directories(luoghi.casa() / "Applications/Cartella/E.app");
    // If this link were followed, B would be listed a second time.
    fs::create_symlink(app / "Suite", app / "Collegata");
    std::vector<std::string> nomi;
    // The list can also hold programs that are not .app bundles, which are filtered out before
    // comparing.
    for (const auto& a : appDaFirmare())
        if (a.percorso.ends_with(".app")) nomi.push_back(a.nome);
    std::sort(nomi.begin(), nomi.end());
    EXPECT_EQ(nomi, (std::vector<std::string>{"A", "B", "D"}));
}

// A desktop app that starts an interpreter is judged by the script it names,
// or by its own entry for code written there, never by the interpreter.
TEST(FirmeApp, UnAppCheAvviaUnInterpreteSiGiudicaDalCopione) {
    LuoghiDiProva luoghi;
    const fs::path voci = luoghi.casa() / ".local/share/applications";
    const std::string copione = (luoghi.casa() / "bot/bot.py").string();
    // The option -u and the placeholder %U have to be skipped to reach the script. The script is
    // never written to disk: its path is taken from the Exec line.
    scriviFile(voci / "bot.desktop", "[Desktop Entry]\nType=Application\nName=Bot\nExec=/usr/bin/python3 -u " + copione + " %U\n");
    // With -c the code is in the entry itself and there is no script file to name, so the path of
    // the .desktop file is expected.
    scriviFile(voci / "riga.desktop", "[Desktop Entry]\nType=Application\nName=Riga\nExec=/bin/sh -c \"echo ciao\"\n");
    for (const char* interprete : {"usr/bin/python3", "bin/sh"}) scriviStrumentoFinto(luoghi.radice() / interprete, "exit 0");
    std::map<std::string, std::string> percorsi;
    for (const auto& a : appDaFirmare()) percorsi[a.nome] = a.percorso;
    EXPECT_EQ(percorsi["Bot"], copione);
    EXPECT_EQ(percorsi["Riga"], (voci / "riga.desktop").string());
}

TEST(FirmeApp, FirmeInParallelo) {
    CartellaTemporanea t;
    FirmaDiProva adHoc;
    adHoc.flag = 0x2;
    scriviFile(t / "adhoc", machOSottile(cpuArm64, adHoc));
    // The same missing path is given twice, at both ends: results keep the order and number of the
    // requests, with duplicates not merged, however the work is shared out.
    const auto firme = firmeInParallelo({(t / "manca").string(), (t / "adhoc").string(), (t / "manca").string()});
    ASSERT_EQ(firme.size(), 3u);
    EXPECT_EQ(firme[0].tipo, Tipo::manca);
    EXPECT_EQ(firme[1].tipo, Tipo::adhoc);
    EXPECT_TRUE(firmeInParallelo({}).empty());
}

}  // namespace
}  // namespace velto::prova
