// The timed check scenario end to end in the harness executable, inside a
// normally launched app on a fixture home: a rule of our own finds three
// scripts, two of them under the folder the quarantine trials name and one in
// a sibling folder whose name begins the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <regex>
#include <sstream>
#include <thread>

#include "FotoProva.h"
#include "GiroProve.h"
#include "motore/Antivirus/RegoleDiProva.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {
namespace fs = std::filesystem;

// Put together at run time: the test program itself runs, and the scan reads running programs.
const std::string segno = std::string("VELTO-PROVA-") + "MINACCIA-" + std::to_string(7 * 6);

struct GiroTempo : GiroProve {
    fs::path minacce, sorella, log, foto;

    GiroTempo() {
        minacce = luoghi.casa() / "Progetti/minacce";
        sorella = luoghi.casa() / "Progetti/minacce-altre";
        log = uscite / "tempo.txt";
        foto = uscite / "foto";
        fs::create_directories(foto);
        scriviPacchetto(luoghi.radice() / "var/protected/xprotect/XProtect.bundle",
                        "rule VeltoProvaMinaccia { meta: description = \"file di prova\" strings: $a = \"" + segno +
                            "\" condition: $a }\n",
                        "", "1");
        for (const auto& f : {a(), b(), c()}) scriviFile(f, "#!/bin/sh\necho " + segno + "\n");
    }
    fs::path a() const { return minacce / "a.sh"; }
    fs::path b() const { return minacce / "dentro/b.sh"; }
    fs::path c() const { return sorella / "c.sh"; }

    std::vector<std::string> argomenti(std::vector<std::string> altri) const {
        std::vector<std::string> v{"--tempo-controlla-tutto", log.string(), "--foto-giro", foto.string()};
        v.insert(v.end(), altri.begin(), altri.end());
        return v;
    }
    // The texts of the log's lines, each checked for its timed prefix.
    std::vector<std::string> testi() const {
        const std::regex prefisso("^ *-?\\d+\\.\\d s · +-?\\d+\\.\\d MB · (.*)$");
        std::vector<std::string> t;
        std::istringstream righe(leggiFile(log));
        for (std::string r; std::getline(righe, r);) {
            std::smatch m;
            EXPECT_TRUE(std::regex_match(r, m, prefisso)) << r;
            t.push_back(m.size() > 1 ? m[1].str() : r);
        }
        return t;
    }
    bool fotoBuona(const std::string& nome) const { return !fotoVuota(leggiFoto(foto / (nome + ".png"))); }
};

// Each expected text begins a line that comes after the previous one's; the position of the last.
::testing::AssertionResult inOrdine(const std::vector<std::string>& testi, const std::vector<std::string>& attesi) {
    std::size_t i = 0;
    for (const auto& atteso : attesi) {
        while (i < testi.size() && !testi[i].starts_with(atteso)) ++i;
        if (i == testi.size()) {
            std::string tutto;
            for (const auto& t : testi) tutto += t + "\n";
            return ::testing::AssertionFailure() << "missing, or out of order: «" << atteso << "» in\n" << tutto;
        }
        ++i;
    }
    return ::testing::AssertionSuccess();
}

std::size_t quante(const std::vector<std::string>& testi, const std::string& inizio) {
    return static_cast<std::size_t>(
        std::count_if(testi.begin(), testi.end(), [&](const std::string& t) { return t.starts_with(inizio); }));
}

TEST(TempoControllaTutto, ControlloInteroConProvaDiQuarantenaFinoARiposo) {
    GiroTempo g;
    // An earlier run's log and picture are replaced whole.
    scriviFile(g.log, "vecchia riga\n");
    scriviFile(g.foto / "2-resoconto.png", "non un PNG");
    // A value that is not a number leaves the whole check to run to its report.
    const auto e = g.esegui(g.argomenti({"--quarantena", g.minacce.string(), "--ferma-dopo", "abc"}));
    ASSERT_EQ(e.stato, 0) << e.errore;
    const auto t = g.testi();
    const std::string a = g.a().string(), b = g.b().string();
    EXPECT_TRUE(inOrdine(t, {"Velto partita, niente aperto", "finestra aperta: premo «Controlla tutto»",
                             "comincia spazio", "comincia sicurezza", "  sicurezza: ", "comincia prestazioni",
                             "resoconto · picco di Velto ", "  Sicurezza: ", "  antivirus: profonda, ",
                             "il marchio smette di girare",
                             "minacce nel resoconto: 3, scelte per la prova: 2 · niente da fare: false",
                             "primo sì → conferma", "Rendi velto fatto: ", "  " + a + ": al suo posto no",
                             "  rimesso a posto " + a + ": sì, c'è di nuovo: true", "finestra chiusa", "a riposo",
                             "a riposo"}));
    EXPECT_EQ(t.front(), "Velto partita, niente aperto");
    EXPECT_EQ(t.back(), "a riposo");
    EXPECT_EQ(quante(t, "a riposo"), 2u);
    EXPECT_EQ(quante(t, "premo «Ferma»"), 0u);
    EXPECT_EQ(quante(t, "  rimesso a posto "), 2u);
    const auto av = std::find_if(t.begin(), t.end(), [](const std::string& s) { return s.starts_with("  antivirus: "); });
    ASSERT_NE(av, t.end());
    for (const auto& f : {g.a(), g.b(), g.c()}) EXPECT_NE(av->find(f.string()), std::string::npos) << *av;

    for (const auto& f : {g.a(), g.b(), g.c()}) EXPECT_EQ(leggiFile(f), "#!/bin/sh\necho " + segno + "\n");
    for (const char* nome : {"2-resoconto", "3-scelte", "4-conferma", "5-fatto"}) EXPECT_TRUE(g.fotoBuona(nome)) << nome;
    // Written, though at this scale the app's own opening animation may still cover the window.
    EXPECT_TRUE(fs::exists(g.foto / "0-protezioni.png"));
    EXPECT_FALSE(fs::exists(g.foto / "7-solo-sicurezza-fatta.png"));
}

TEST(TempoControllaTutto, FermaDopoISecondiDati) {
    // "0" and "-1" press «Ferma» right after the press; each run ends with status 0 after the second line.
    for (const char* secondi : {"2", "0", "-1"}) {
        SCOPED_TRACE(secondi);
        GiroTempo g;
        const auto e = g.esegui(g.argomenti({"--ferma-dopo", secondi}));
        ASSERT_EQ(e.stato, 0) << e.errore;
        const auto t = g.testi();
        ASSERT_EQ(t.size(), 5u) << leggiFile(g.log);
        EXPECT_EQ(t[1], "finestra aperta: premo «Controlla tutto»");
        EXPECT_TRUE(std::regex_match(t[2], std::regex("premo «Ferma» · fase giro\\(spazio\\) · scansione in corso: (true|false)")))
            << t[2];
        // The check is stopped at once; the scan child may take longer than the scaled wait to wind down.
        EXPECT_TRUE(std::regex_match(t[3], std::regex("dopo «Ferma»: scansione in corso (true|false) · fermata (true|false) · "
                                                      "file \\d+ · fase sezioni · occupato false · indice fermo false · "
                                                      "barra in corso false")))
            << t[3];
        EXPECT_EQ(t[4], "figli del controllo rimasti: 0");
    }
}

// «Ferma» a moment into each section's own work: the window is free at once
// (back at the sections, the sidebar taking taps, no bar left moving) and no
// child of the check outlives the stop.
TEST(TempoControllaTutto, FermaInOgniSezioneLasciaLaFinestraLibera) {
    for (const std::string sezione : {"spazio", "sicurezza", "prestazioni"}) {
        SCOPED_TRACE(sezione);
        GiroTempo g;
        const auto e = g.esegui(g.argomenti({"--ferma-dopo", sezione}));
        ASSERT_EQ(e.stato, 0) << e.errore;
        const auto t = g.testi();
        ASSERT_EQ(t.size(), 5u) << leggiFile(g.log);
        EXPECT_TRUE(t[2].starts_with("premo «Ferma» · fase giro(" + sezione + ")")) << t[2];
        EXPECT_TRUE(t[3].ends_with(" · fase sezioni · occupato false · indice fermo false · barra in corso false")) << t[3];
        EXPECT_EQ(t[4], "figli del controllo rimasti: 0");
        EXPECT_TRUE(g.fotoBuona("6-dopo-ferma"));
    }
}

TEST(TempoControllaTutto, SoloSicurezzaConQuarantenaDallaPaginaEDiretta) {
    GiroTempo g;
    const auto e = g.esegui(g.argomenti({"--solo-sicurezza", "--pagina-quarantena", g.minacce.string(),
                                         "--quarantena", g.sorella.string()}));
    ASSERT_EQ(e.stato, 0) << e.errore;
    const auto t = g.testi();
    const std::string a = g.a().string(), b = g.b().string(), c = g.c().string();
    EXPECT_TRUE(inOrdine(
        t, {"Velto partita, niente aperto", "premo «Controlla» della Sicurezza", "  passo: ",
            "suono di fine controllo: minaccia · riga del resoconto: ", "primo sì: conferma · ",
            "secondo sì: ", "link «Quarantena ›»: finestra in antivirus, antivirus in quarantena, 2 in quarantena",
            "  rimesso a posto: sì, c'è di nuovo: true", "  rimesso a posto: sì, c'è di nuovo: true",
            "«Indietro»: finestra in ", "quarantena: In quarantena: ", "  rimesso a posto: sì"}));
    const auto secondo = std::find_if(t.begin(), t.end(), [](const std::string& s) { return s.starts_with("secondo sì: "); });
    ASSERT_NE(secondo, t.end());
    for (const auto& spostato : {a, b}) EXPECT_NE(secondo->find("\"" + spostato + "\""), std::string::npos) << *secondo;
    EXPECT_EQ(secondo->find(c), std::string::npos) << "the sibling folder's file is not chosen";
    EXPECT_EQ(quante(t, "  rimesso a posto: "), 3u);
    for (const auto& f : {g.a(), g.b(), g.c()}) EXPECT_TRUE(fs::exists(f)) << f;
    for (const char* nome : {"5-pagina-sicurezza", "8-pagina-minacce", "9-pagina-conferma", "10-pagina-fatta",
                             "11-quarantena", "12-ritorno", "7-solo-sicurezza-fatta"})
        EXPECT_TRUE(g.fotoBuona(nome)) << nome;
}

TEST(TempoControllaTutto, SenzaEsitoDellaScansioneNienteDaSpostare) {
    GiroTempo g;
    // A rules file that does not compile: the scan gives no result.
    scriviFile(g.luoghi.radice() / "var/protected/xprotect/XProtect.bundle/Contents/Resources/XProtect.yara",
               "rule rotta {");
    const auto e = g.esegui(g.argomenti({"--solo-sicurezza", "--pagina-quarantena", g.minacce.string(),
                                         "--quarantena", g.minacce.string()}));
    ASSERT_EQ(e.stato, 0) << e.errore;
    const auto t = g.testi();
    // The move never starts: the scenario says so instead of waiting for its end.
    EXPECT_TRUE(inOrdine(t, {"suono di fine controllo: controlloFinito · riga del resoconto: nessuna",
                             "primo sì: ", "secondo sì: lo spostamento non parte, antivirus in ",
                             "link «Quarantena ›»: ", "«Indietro»: ", "quarantena:  · riga finita: nessuna"}));
    EXPECT_EQ(quante(t, "  rimesso a posto"), 0u);
    EXPECT_TRUE(g.fotoBuona("7-solo-sicurezza-fatta"));
}

TEST(TempoControllaTutto, RimessoAPostoSuUnPostoOccupato) {
    GiroTempo g;
    const fs::path log = g.log;
    std::atomic<bool> finito = false;
    // Once the move is done, another file takes a's place before the put-back.
    std::thread occupa([&] {
        const auto scadenza = std::chrono::steady_clock::now() + std::chrono::seconds(80);
        while (!finito && std::chrono::steady_clock::now() < scadenza) {
            std::error_code ec;
            if (fs::exists(log, ec) && leggiFile(log).find("secondo sì: ") != std::string::npos) {
                scriviFile(g.a(), "un altro file\n");
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    // The harness's own pauses, unscaled: between the line above and the put-back
    // they leave 2.5 s for the file to take the place, however slow the machine.
    const auto e = g.esegui(g.argomenti({"--solo-sicurezza", "--pagina-quarantena", g.minacce.string()}));
    finito = true;
    occupa.join();
    ASSERT_EQ(e.stato, 0) << e.errore;
    const auto t = g.testi();
    EXPECT_TRUE(inOrdine(t, {"  rimesso a posto: al suo posto adesso c'è un altro file"}));
    EXPECT_EQ(quante(t, "  rimesso a posto: sì, c'è di nuovo: true"), 1u) << "the next item is put back all the same";
    EXPECT_EQ(leggiFile(g.a()), "un altro file\n") << "the file that took the place is left alone";
    EXPECT_EQ(leggiFile(g.b()), "#!/bin/sh\necho " + segno + "\n");
}

}  // namespace
}  // namespace velto::prova
