// The rest scenarios after a normal launch of the harness executable: their
// time-stamped trace in order, the monitor's own lines among it, and the app
// still running at the end (the test stops it once the last line is out).
#include "Prove/ProvaRiposo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <regex>
#include <sstream>

#include "GiroProve.h"
#include "supporto/Fixture.h"

namespace velto::Prove {
namespace {
namespace fs = std::filesystem;

struct Traccia {
    std::vector<std::string> righe;   // the scenario's lines, without their time
    std::string tutto;
    bool fermata = false;             // still running after its last line: stopped by the test
};

// Runs a normal launch with the switches until `ultima` is printed (or 60 s
// pass). The trace goes to standard output, read here as it comes through
// standard error, which the runner hands over chunk by chunk.
Traccia giro(std::vector<std::string> argomenti, const std::string& ultima) {
    prova::GiroProve g;
    argomenti.insert(argomenti.begin(), "--prova-riposo");
    const auto veltoProve = fs::path(VELTO_ESEGUIBILE_PROVA).parent_path() / "VeltoProve";
    auto r = prova::richiestaVeltoDiProva({}, g.luoghi.casa(), g.luoghi.radice(),
                                          {"QT_QPA_PLATFORM=offscreen", "VELTO_PROVE_SCALA=0.05"});
    r.eseguibile = "/bin/sh";
    r.argomenti = {"-c", "exec \"$0\" \"$@\" 1>&2", veltoProve.string()};
    r.argomenti.insert(r.argomenti.end(), argomenti.begin(), argomenti.end());
    r.erroreInUscita = false;
    r.limite = std::chrono::seconds(60);
    std::atomic<bool> fermati = false;
    std::mutex m;
    std::string letto;
    r.fermati = &fermati;
    r.suErrore = [&](std::string_view pezzo) {
        const std::lock_guard blocco(m);
        letto += pezzo;
        if (letto.find(ultima) != std::string::npos) fermati = true;
    };
    const auto p = eseguiProcesso(r);
    Traccia t;
    t.tutto = letto;
    t.fermata = p.fermato;
    std::istringstream righe(letto);
    const std::regex conOra("\\d{9,}\\.\\d (.*)");
    for (std::string riga; std::getline(righe, riga);)
        if (std::smatch s; std::regex_match(riga, s, conOra)) t.righe.push_back(s[1]);
    return t;
}

TEST(ProvaRiposo, SenzaControlliLaFinestraChiusaEIlPannello) {
    const auto t = giro({"--senza-controlli"}, "pannello chiuso: da qui si misura");
    EXPECT_TRUE(t.fermata) << "the app stays running after the scenario\n" << t.tutto;
    ASSERT_EQ(t.righe.size(), 6u) << t.tutto;
    EXPECT_EQ(t.righe[0], "finestra aperta");
    EXPECT_EQ(t.righe[1], "resoconto pronto");
    EXPECT_EQ(t.righe[2], "finestra chiusa · ancora viva: false");
    EXPECT_EQ(t.righe[3], "pannello aperto");
    EXPECT_EQ(t.righe[4], "analisi finita, pannello aperto e fermo: si misura per 12 secondi");
    EXPECT_TRUE(std::regex_match(t.righe[5], std::regex("pannello chiuso: da qui si misura · campiona: (true|false)")))
        << t.righe[5];
    // The monitor's own diagnostic, switched on by the same switch, without a time.
    EXPECT_NE(t.tutto.find("\nletture "), std::string::npos) << t.tutto;
}

TEST(ProvaRiposo, SoloSpazioPrevaleENascostaVaNelDock) {
    const auto t = giro({"--solo-spazio", "--senza-controlli", "--nascosta"}, "pannello chiuso: da qui si misura");
    ASSERT_GE(t.righe.size(), 4u) << t.tutto;
    EXPECT_EQ(t.righe[1], "analisi dello Spazio partita");
    EXPECT_EQ(t.righe[2], "resoconto pronto");
    EXPECT_EQ(t.righe[3], "finestra nel Dock");
    EXPECT_EQ(std::count(t.righe.begin(), t.righe.end(), "analisi del pannello partita"), 0)
        << "--senza-controlli still leaves out the panel's search";
}

// Every page comes up once between the report and the closing, and the app
// still reaches its rest.
TEST(ProvaRiposo, TutteLePagineTraResocontoEChiusura) {
    const auto t = giro({"--senza-controlli", "--tutte-le-pagine"}, "pannello chiuso: da qui si misura");
    ASSERT_GE(t.righe.size(), 4u) << t.tutto;
    EXPECT_EQ(t.righe[1], "resoconto pronto");
    EXPECT_EQ(t.righe[2], "pagine visitate");
    EXPECT_EQ(t.righe[3], "finestra chiusa · ancora viva: false");
    EXPECT_TRUE(t.fermata) << t.tutto;
}

TEST(ProvaRiposo, MemoriaSetteTappeEIgnoraGliAltriInterruttori) {
    const auto t = giro({"--memoria", "--solo-spazio"}, " fine\n");
    const std::vector<std::string> attese = {"tappa avvio", "tappa pannello", "tappa finestra-aperta",
                                             "tappa finestra-chiusa", "", "tappa sollievo", "tappa seconda-volta",
                                             "fine"};
    ASSERT_EQ(t.righe.size(), attese.size()) << t.tutto;
    for (std::size_t i = 0; i < attese.size(); ++i) {
        if (!attese[i].empty()) {
            EXPECT_EQ(t.righe[i], attese[i]);
        }
    }
    EXPECT_TRUE(std::regex_match(t.righe[4], std::regex("malloc ha ridato \\d+ KB"))) << t.righe[4];
}

TEST(ProvaRiposo, RigaDelMallocInKBTroncati) {
    EXPECT_EQ(rigaMallocRidato(1500), "malloc ha ridato 1 KB");
    EXPECT_EQ(rigaMallocRidato(0), "malloc ha ridato 0 KB");
}

}  // namespace
}  // namespace velto::Prove
