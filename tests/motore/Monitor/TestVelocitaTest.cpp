/*
 * Checks the speed test from the text it reads up to the result it stores. The LetturaVelocita
 * tests feed output by hand through aggiungi() and concludi(), without starting a process. The
 * StrumentoVelocita tests put a shell script in the tool's place and run it for real, with
 * callbacks delivered on a main thread owned by the fixture. There, calls to avvia() and ferma()
 * go through that thread, and the test waits for the outcome before reading it. The last test goes
 * through the whole monitor and reads the saved result from a second one.
 */
#include "motore/Monitor/TestVelocita.h"

#include <gtest/gtest.h>

#include <atomic>

#include "motore/AiutanteVelto/AiutanteFinto.h"
#include "motore/Monitor/MotoreMonitor.h"
#include "supporto/Fixture.h"
#include "supporto/ProcessiDiProva.h"

namespace velto {
namespace {

using namespace std::chrono_literals;
using prova::FiloPrincipaleDiProva;
namespace fs = std::filesystem;

// The figures are inserted as text, so a test can also build a malformed one such as 1.2.3.
constexpr const char* lineaViva = "Downlink: %s Mbps, 120 RPM - Uplink: %s Mbps, 90 RPM";

std::string viva(const char* giu, const char* su) {
    char b[160];
    std::snprintf(b, sizeof b, lineaViva, giu, su);
    return b;
}

TEST(LetturaVelocita, RigheViveRiscritteESpezzate) {
    TestVelocita t("/nessuno");
    // The first 20 characters end just after "12.5 Mbps,": the download figure is already
    // complete, yet nothing may be read before the line ends.
    EXPECT_FALSE(t.aggiungi(viva("12.5", "0.000").substr(0, 20))) << "half a line waits";
    EXPECT_TRUE(t.aggiungi(viva("12.5", "0.000").substr(20) + "\r"));
    EXPECT_EQ(t.lettura().fase, FaseTest::download);
    EXPECT_EQ(t.lettura().storicoGiu, std::vector<double>{12.5});
    // Progress rewritten with carriage returns: each line counts.
    EXPECT_TRUE(t.aggiungi(viva("20", "0") + "\r" + viva("20", "3.5") + "\r\n"));
    EXPECT_EQ(t.lettura().fase, FaseTest::upload);
    EXPECT_EQ(t.lettura().download, 20);
    EXPECT_EQ(t.lettura().storicoGiu, (std::vector<double>{12.5, 20}));
    EXPECT_EQ(t.lettura().storicoSu, std::vector<double>{3.5});
    EXPECT_TRUE(t.aggiungi(viva("1.2.3", "0") + "\n")) << "a figure that does not parse is 0, the line still counts";
    EXPECT_EQ(t.lettura().storicoGiu.size(), 2u);
    // Text that is not a live line reports no update, and trailing white space leaves no text to
    // show.
    EXPECT_FALSE(t.aggiungi("abc\n\n\v\f"));
    EXPECT_TRUE(t.testo().empty());
}

TEST(LetturaVelocita, RiepilogoEFine) {
    struct Caso {
        std::string uscita;
        bool perSegnale;
        std::optional<ErroreTest> errore;
        double giu, su, rpm;
    };
    // The JSON form gives bits per second and a ping in milliseconds: 93500000 becomes 93.5 Mbps
    // and 12.5 ms becomes 60000 / 12.5 = 4800 rpm. A summary lacking one direction, zeros, and
    // values that are not usable numbers all end as senzaRete. An end by signal gives fermato even
    // when the output is complete.
    const std::vector<Caso> casi = {
        {"Uplink capacity: 30.5 Mbps\nDownlink capacity: 200 Mbps\n"
         "Downlink Responsiveness: High (50.1 milliseconds | 1197 RPM)",   // no final line break
         false, std::nullopt, 200, 30.5, 1197},
        {R"({"download": 93500000.0, "upload": 20000000, "ping": 12.5, "server": {}})", false, std::nullopt, 93.5, 20, 4800},
        {R"({"download": 0, "upload": 0, "ping": 0})", false, ErroreTest::senzaRete, 0, 0, 0},
        {"Downlink capacity: 200 Mbps\n", false, ErroreTest::senzaRete, 0, 0, 0},
        {"abc", false, ErroreTest::senzaRete, 0, 0, 0},
        {R"({"download": 1e6, "upload": 1e6, "ping": 10})", true, ErroreTest::fermato, 0, 0, 0},
        {R"({"download": "molto", "upload": -5, "ping": 10})", false, ErroreTest::senzaRete, 0, 0, 0},
    };
    const auto adesso = istanteDaSecondi(1.8e9);
    for (const Caso& c : casi) {
        TestVelocita t("/nessuno");
        // The output arrives in one go, some of it without a final line break, so concludi() has
        // to take in the pending line as well.
        t.aggiungi(c.uscita);
        const EsitoTest e = t.concludi(c.perSegnale, adesso);
        if (c.errore) {
            ASSERT_TRUE(std::holds_alternative<ErroreTest>(e)) << c.uscita;
            EXPECT_EQ(std::get<ErroreTest>(e), *c.errore) << c.uscita;
            // An error carries no figures; the zeros in such rows are only fillers.
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<RisultatoVelocita>(e)) << c.uscita;
        // The comparison includes the date, so the result must bear exactly the instant passed to
        // concludi().
        EXPECT_EQ(std::get<RisultatoVelocita>(e), (RisultatoVelocita{c.giu, c.su, c.rpm, adesso})) << c.uscita;
    }
}

TEST(LetturaVelocita, CarattereTagliatoTraDuePezzi) {
    TestVelocita t("/nessuno");
    const std::string riga = "Velocità ok\n";
    // In UTF-8 the letter à is the two bytes C3 A0. The cut falls between them, after 8 bytes, and
    // the next piece brings A0 alone; the text must join them again instead of dropping or
    // replacing half a letter.
    const auto taglio = riga.find("\xc3") + 1;
    t.aggiungi(riga.substr(0, taglio));
    t.aggiungi(riga.substr(taglio, 1));
    EXPECT_EQ(t.testo(), "Velocità");
}

TEST(LetturaVelocita, FormaSalvata) {
    // The constant is 1 January 2001 in Unix seconds, so the stored date must be just the
    // remaining 1000.5.
    const RisultatoVelocita r{93.5, 20, 4800, istanteDaSecondi(978307200.0 + 1000.5)};
    const auto j = nlohmann::json::parse(codificaRisultato(r));
    EXPECT_DOUBLE_EQ(j["data"].get<double>(), 1000.5) << "seconds since 1 January 2001";
    EXPECT_EQ(decodificaRisultato(codificaRisultato(r)), r);
    EXPECT_TRUE(decodificaRisultato(R"({"download":1,"upload":2,"reattivita":3,"data":4,"altro":5})"));
    // In turn: a missing field, a date far out of range, an array, no JSON at all, and a null
    // figure. Each is refused as a whole rather than filled with defaults, while the unknown key
    // above is ignored.
    for (const char* guasto : {R"({"download":1,"upload":2,"data":4})", R"({"download":1,"upload":2,"reattivita":3,"data":1e300})",
                               "[]", "", R"({"download":null,"upload":2,"reattivita":3,"data":4})"})
        EXPECT_FALSE(decodificaRisultato(guasto)) << guasto;
}

// The tool runs for real, in a terminal; callbacks come on a main thread of the test's own.
class StrumentoVelocita : public ::testing::Test {
protected:
    prova::LuoghiDiProva luoghi;
    std::shared_ptr<FiloPrincipaleDiProva> principale = std::make_shared<FiloPrincipaleDiProva>();
    // Built from luoghi, which therefore has to be declared before it.
    fs::path strumento = luoghi.radice() / "usr/bin/speedtest-cli";
    std::atomic<int> aggiornamenti{0};
    // Guards esito, which the callback writes on the main thread while the test's thread polls it.
    std::mutex blocco;
    std::optional<EsitoTest> esito;

    void SetUp() override { impostaEsecutorePrincipale(principale); }
    void TearDown() override { impostaEsecutorePrincipale(nullptr); }

    std::shared_ptr<TestVelocita> avvia() {
        auto t = std::make_shared<TestVelocita>(strumento);
        // The callbacks capture the fixture by reference, so a test has to wait for the outcome
        // before it ends. The caller keeps the returned pointer for as long as the run matters.
        principale->eseguiEAspetta([&] {
            t->avvia([&](const LetturaTest&) { ++aggiornamenti; },
                     [&](EsitoTest e) {
                         std::lock_guard b(blocco);
                         esito = e;
                     });
        });
        return t;
    }
    std::optional<EsitoTest> attendi() {
        // The lock is held only during each check, so the callback can get in between. After 30 s
        // without an outcome the optional comes back empty and the caller's ASSERT fails.
        prova::aspettaChe([&] { std::lock_guard b(blocco); return esito.has_value(); }, 30s);
        std::lock_guard b(blocco);
        return esito;
    }
};

TEST_F(StrumentoVelocita, RisultatoDelloStrumento) {
    // The script exits with 3 unless it gets exactly these two arguments. It then writes a
    // progress line ended by a carriage return and splits the JSON in the middle of a key, with a
    // pause, so the pieces must be joined.
    prova::scriviStrumentoFinto(strumento,
                                "[ \"$1 $2\" = '--json --secure' ] || exit 3\n"
                                "printf 'Retrieving config\\r'; printf '{\"download\": 5e7, \"upl'; sleep 0.1\n"
                                "printf 'oad\": 1e7, \"ping\": 20}\\n'");
    auto t = avvia();
    const auto e = attendi();
    ASSERT_TRUE(e);
    ASSERT_TRUE(std::holds_alternative<RisultatoVelocita>(*e));
    EXPECT_EQ(std::get<RisultatoVelocita>(*e).download, 50);
    EXPECT_EQ(std::get<RisultatoVelocita>(*e).upload, 10);
    // 60000 / 20 ms.
    EXPECT_EQ(std::get<RisultatoVelocita>(*e).reattivita, 3000);
}

TEST_F(StrumentoVelocita, StrumentoMancanteUccisoBloccatoOConFigliRimasti) {
    // No script has been written yet, so the path leads to nothing.
    auto mancante = avvia();
    ASSERT_TRUE(attendi());
    EXPECT_EQ(std::get<ErroreTest>(*esito), ErroreTest::senzaStrumento);
    EXPECT_NE(testoErroreTest(ErroreTest::senzaStrumento).find("speedtest-cli"), std::string::npos)
        << "the missing tool is named";

    // Without the reset, attendi() would return at once with the outcome of the previous run.
    esito.reset();
    prova::scriviStrumentoFinto(strumento, "echo abc; kill -9 $$");
    auto ucciso = avvia();
    ASSERT_TRUE(attendi());
    EXPECT_EQ(std::get<ErroreTest>(*esito), ErroreTest::fermato);

    esito.reset();
    // exec replaces the shell, so the process to be stopped is the sleep itself.
    prova::scriviStrumentoFinto(strumento, "exec sleep 600");
    auto bloccato = avvia();
    // No outcome may come while the tool hangs; this also shows that the later one is due to
    // ferma().
    EXPECT_FALSE(prova::aspettaChe([&] { std::lock_guard b(blocco); return esito.has_value(); }, 300ms));
    principale->eseguiEAspetta([&] { bloccato->ferma(); });
    ASSERT_TRUE(attendi());
    EXPECT_EQ(std::get<ErroreTest>(*esito), ErroreTest::fermato);

    // A leftover of the tool keeps the terminal open: the test still ends, and the leftover goes.
    esito.reset();
    const fs::path pidFile = luoghi.radice() / "rimasto";
    // The background sleep inherits the terminal. Its pid is written before the JSON, so the file
    // is ready once the result has arrived.
    prova::scriviStrumentoFinto(strumento, "sleep 600 & echo $! > '" + pidFile.string() + "'\n"
                                           "echo '{\"download\": 1e6, \"upload\": 1e6, \"ping\": 1}'");
    auto conFigli = avvia();
    ASSERT_TRUE(attendi());
    EXPECT_TRUE(std::holds_alternative<RisultatoVelocita>(*esito));
    const int rimasto = std::stoi(prova::leggiFile(pidFile));
    EXPECT_TRUE(prova::aspettaChe([&] { return !prova::processoVivo(rimasto); }, 30s));
}

TEST_F(StrumentoVelocita, IlMonitorSalvaERileggeIlRisultato) {
    prova::scriviStrumentoFinto(strumento, R"(echo '{"download": 182e6, "upload": 261e6, "ping": 93.75}')");
    auto m = std::make_unique<MotoreMonitor>(ServiziMonitor::predefiniti());
    principale->eseguiEAspetta([&] {
        m->velocita().avvia();
        // The reading is there as soon as avvia() returns, before any output.
        EXPECT_TRUE(m->velocita().stato().lettura);
        m->velocita().avvia();   // pressed again while it runs: nothing
    });
    // The state is read on the main thread, where it changes. An empty lettura marks the end of
    // the run.
    ASSERT_TRUE(prova::aspettaChe([&] {
        bool finito = false;
        principale->eseguiEAspetta([&] { finito = !m->velocita().stato().lettura; });
        return finito;
    }, 20s));
    principale->eseguiEAspetta([&] {
        const auto& stato = m->velocita().stato();
        ASSERT_TRUE(stato.velocita);
        EXPECT_EQ(stato.velocita->download, 182);
        EXPECT_FALSE(stato.erroreVelocita);
        EXPECT_FALSE(m->velocita().inCorso());
    });
    // No test is started on this second monitor, so its figures can only come from what the first
    // one saved. The 640 is 60000 / 93.75.
    const MotoreMonitor nuovo(ServiziMonitor::predefiniti());
    ASSERT_TRUE(nuovo.velocita().stato().velocita);
    EXPECT_EQ(nuovo.velocita().stato().velocita->upload, 261);
    EXPECT_EQ(nuovo.velocita().stato().velocita->reattivita, 640);
}

}  // namespace
}  // namespace velto
