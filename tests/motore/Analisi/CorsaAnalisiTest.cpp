/*
 * Follows a space analysis run in a child process, from the progress lines it writes to the result
 * the caller receives. The first tests cover the line format, the choice of the child's program
 * and the joining of split reads; the fixture then starts either the real test executable or a
 * small shell script posing as it. Those runs cover success, repeated failure, a fallback into
 * this process and a stop before or during the work. Rapporti records the progress calls, and
 * marker files written by the scripts show what was really started.
 */
#include "motore/Analisi/CorsaAnalisi.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "motore/Analisi/Andatura.h"
#include "motore/Analisi/MisureRicordate.h"
#include "motore/Analisi/TestiAnalisi.h"
#include "motore/Controlli/RigheControllo.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Luoghi.h"
#include "supporto/Fixture.h"
#include "supporto/ProcessiDiProva.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;

// Collects progress calls under a lock, since they may come from another thread. The returned
// function holds a pointer to this object, which must therefore outlive the run; the tests read
// visti without the lock once the calls are over.
struct Rapporti {
    std::mutex lucchetto;
    std::vector<std::pair<std::string, double>> visti;
    Avanzamento funzione() {
        return [this](const std::string& t, double q) {
            std::lock_guard b(lucchetto);
            visti.emplace_back(t, q);
        };
    }
};

TEST(RigaAvanzamento, tabellaDelleRighe) {
    struct Caso {
        std::string riga;
        std::optional<std::pair<double, std::string>> atteso;
    };
    // One leading tab is skipped, then the first tab ends the number and later ones belong to the
    // text. The number must fill its whole field, so 0.5x and 0,5 are refused, as are nan and an
    // empty text. Bytes that are not valid UTF-8 become one replacement character each.
    const Caso casi[] = {
        {"0.25\tLeggo i log", std::make_pair(0.25, std::string("Leggo i log"))},
        {"\t0.5\tx", std::make_pair(0.5, std::string("x"))},
        {"0.5\ta\tb", std::make_pair(0.5, std::string("a\tb"))},
        {"0.5\t\tx", std::make_pair(0.5, std::string("\tx"))},
        {"0.5\t", std::nullopt},
        {"0.5", std::nullopt},
        {"mezzo\tx", std::nullopt},
        {"0,5\tx", std::nullopt},
        {"0.5x\tx", std::nullopt},
        {"nan\tx", std::nullopt},
        {"", std::nullopt},
        {"1e-3\tpoco", std::make_pair(0.001, std::string("poco"))},
        {"0.1\tca\xff\xfe", std::make_pair(0.1, std::string("ca\xEF\xBF\xBD\xEF\xBF\xBD"))},
    };
    for (const auto& c : casi) EXPECT_EQ(leggiRigaAvanzamento(c.riga), c.atteso) << c.riga;
}

TEST(RigaAvanzamento, scrittaERilettaUguale) {
    EXPECT_EQ(rigaAvanzamento("Leggo i log", 0.25), "0.25\tLeggo i log\n");
    // A newline inside the text would split the record in two, so it becomes a space; the tab and
    // the carriage return stay as they are.
    EXPECT_EQ(rigaAvanzamento("a\nb\tc\r", 0.966), "0.966\ta b\tc\r\n");
    // The number must come back bit for bit: 0.1 + 0.2 is 0.30000000000000004 and would be lost
    // with fewer digits.
    for (double q : {0.03, 0.1 + 0.2, 0.965, 1.0 / 3}) {
        // The reader takes a line without its end, so the final newline is cut off.
        const std::string r = rigaAvanzamento("t", q);
        EXPECT_EQ(leggiRigaAvanzamento(r.substr(0, r.size() - 1))->first, q);
    }
}

// The children run the program the entry named only while it is an executable
// file; otherwise (unset, missing, a folder, a file without the right to run)
// they run this executable.
TEST(ComandoFiglio, IlProgrammaDeiFigliSoloSeSiPuoEseguire) {
    CartellaTemporanea t;
    scriviFile(t / "programma", "#!/bin/sh\n");
    fs::permissions(t / "programma", fs::perms::owner_all);
    scriviFile(t / "testo", "x");
    fs::create_directories(t / "cartella.d");
    // A folder with the execute bit passes a plain permission check, so this case proves that the
    // kind of file is looked at as well.
    fs::permissions(t / "cartella.d", fs::perms::owner_all);
    const fs::path questo = eseguibileCorrente();
    const std::pair<fs::path, fs::path> casi[] = {
        {t / "programma", t / "programma"}, {"", questo},      {t / "non-c-e", questo},
        {t / "testo", questo},              {t / "cartella.d", questo},
    };
    for (const auto& [programma, atteso] : casi) {
        impostaProgrammaFigli(programma);
        EXPECT_EQ(comandoFiglioPredefinito().eseguibile, atteso) << programma;
        EXPECT_FALSE(comandoFiglioPredefinito().ambiente);
    }
    // The setting outlives the test, so it is emptied for those that follow.
    impostaProgrammaFigli({});
}

TEST(RigheAnalisi, righeSpezzateTraPiuLetture) {
    RigheAnalisi righe;
    Rapporti r;
    // Text is held until its newline arrives: the first two pieces make only "0.25\tLeggo" and
    // report nothing.
    righe.ricevi("0.", r.funzione());
    righe.ricevi("25\tLeggo", r.funzione());
    EXPECT_TRUE(r.visti.empty());
    righe.ricevi(" i log\n0.3\tsenza fine", r.funzione());
    ASSERT_EQ(r.visti.size(), 1u);
    EXPECT_EQ(r.visti[0], std::make_pair(std::string("Leggo i log"), 0.25));
    // The leading newline completes the 0.3 line left pending above. The malformed and the empty
    // line are dropped without stopping the reading, so the count goes from one to three.
    righe.ricevi("\nriga rotta\n\n0.4\tancora\n", r.funzione());
    ASSERT_EQ(r.visti.size(), 3u);
    EXPECT_EQ(r.visti[1].first, "senza fine");
    EXPECT_EQ(r.visti[2].second, 0.4);
}

// The members are built in the order declared, and that order matters: impostazioni needs the
// folder strumenti, and andatura needs impostazioni.
class CorsaAnalisi : public ::testing::Test {
protected:
    LuoghiDiProva luoghi;
    CartellaTemporanea strumenti;
    Impostazioni impostazioni{strumenti / "andatura.plist"};
    AndaturaAnalisi andatura{impostazioni};

    // Gives the real child an explicit environment, so that it measures the test's home and root,
    // not those of the user running the tests.
    ComandoFiglio comandoDiProva() const {
        return {VELTO_ESEGUIBILE_PROVA,
                std::vector<std::string>{"HOME=" + luoghi.casa().string(),
                                         "VELTO_PROVA_RADICE=" + luoghi.radice().string(), "PATH=/usr/bin:/bin"}};
    }
    // Writes the script at one fixed path, so a second call in the same test replaces the first
    // child.
    ComandoFiglio figlioFinto(const std::string& corpo) const {
        const auto p = strumenti / "figlio";
        scriviStrumentoFinto(p, corpo);
        return {p, std::nullopt};
    }
};

TEST_F(CorsaAnalisi, ilFiglioMisuraERiportaIlSuoAvanzamento) {
    scriviFile(luoghi.casa() / "Library/Caches/app/dati", std::string(300000, 'x'));
    FiglioAnalisi figlio;
    Rapporti r;
    const AnalisiSpazio a = analizzaSpazio(GradoControllo::intermedio, r.funzione(), figlio, comandoDiProva(), &andatura);
    EXPECT_EQ(a.grado, "intermedio");
    ASSERT_FALSE(a.misure.empty());
    EXPECT_EQ(a.misure[0].nome, "Library");
    EXPECT_GE(a.misure[0].byte, 300000);
    ASSERT_FALSE(r.visti.empty());
    EXPECT_EQ(r.visti.front(), std::make_pair(std::string("Guardo le app installate"), 0.03));
    EXPECT_EQ(r.visti.back(), std::make_pair(std::string("Ultimi conti"), 0.97));
}

// A child that ends without an answer is started again, a few times at most,
// and then the run says it failed: the window never takes the analysis
// into its own memory and threads because a child was killed. Only when no
// child can be started at all does the run happen here.
TEST_F(CorsaAnalisi, unFiglioCheNonRispondeVieneRilanciatoPoiLaCorsaFallisce) {
    const std::string casi[] = {
        "echo '0.5\tdal figlio' >&2; exit 0",            // nothing on the output
        "echo 'non è json'; exit 0",                      // garbage
        "echo '{\"data\":1'; exit 0",                     // cut short
        "echo '{}'; exit 3",                              // failed
        "kill -9 $$",                                     // killed
        "kill -ABRT $$",                                  // crashed
    };
    // Each start appends one x line here, so the file counts the launches across processes; it is
    // removed before each case to begin from zero.
    const fs::path conta = strumenti / "avvii";
    for (const auto& corpo : casi) {
        fs::remove(conta);
        FiglioAnalisi figlio;
        Rapporti r;
        const AnalisiSpazio a = analizzaSpazio(GradoControllo::leggero, r.funzione(), figlio,
                                               figlioFinto("echo x >> '" + conta.string() + "'; " + corpo), &andatura);
        EXPECT_EQ(a.grado, "leggero") << corpo;
        EXPECT_EQ(a.avvisi, std::vector<std::string>{avvisoAnalisiNonRiuscita}) << corpo;
        EXPECT_TRUE(a.voci.empty()) << corpo;
        // Three lines mean the first start and two more, for every kind of failure in the table.
        EXPECT_EQ(leggiFile(conta), std::string("x\nx\nx\n")) << corpo;
        // Nothing ran in this process.
        EXPECT_EQ(std::find(r.visti.begin(), r.visti.end(), std::make_pair(std::string("Ultimi conti"), 0.97)),
                  r.visti.end())
            << corpo;
    }
    // The check's space section says the analysis failed, not that nothing is to be removed.
    FiglioAnalisi fallito;
    const auto righe = righeRisultatoSpazio(
        analizzaSpazio(GradoControllo::leggero, {}, fallito, figlioFinto("kill -9 $$"), &andatura));
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].valore, "non riuscita");
    EXPECT_EQ(righe[0].livello, RigaRisultato::Livello::attenzione);

    FiglioAnalisi figlio;
    Rapporti r;
    // An empty command has nothing to start. The closing "Ultimi conti" report is the proof that
    // the run took place here, the same report whose absence is checked above.
    const AnalisiSpazio a = analizzaSpazio(GradoControllo::leggero, r.funzione(), figlio, ComandoFiglio{}, &andatura);
    EXPECT_EQ(a.grado, "leggero");
    EXPECT_TRUE(a.avvisi.empty());
    ASSERT_FALSE(r.visti.empty());
    EXPECT_EQ(r.visti.back().first, "Ultimi conti");
}

// The remembered sizes go to Velto's cache folder only: with a link in the
// folder's place, nothing is written where the link leads.
TEST_F(CorsaAnalisi, leMisureNonSiScrivonoAttraversoUnCollegamento) {
    const fs::path altrove = strumenti / "altrove";
    fs::create_directories(altrove);
    // The qualification is needed: inside the fixture, plain luoghi is the member and hides the
    // function.
    const fs::path cache = velto::luoghi().cacheApp();
    fs::remove_all(cache);
    fs::create_directories(cache.parent_path());
    fs::create_directory_symlink(altrove, cache);
    MisureRicordate misure(cache / "misure-spazio.json");
    misure.carica();
    misure.annota("/home/x", 42);
    misure.salva();
    EXPECT_TRUE(fs::is_empty(altrove));
    // With the folder itself, they are written.
    fs::remove(cache);
    // Only the link was removed, so the folder itself does not exist yet and saving has to create
    // it. The refused save above must also have kept the noted size, since nothing is noted again.
    misure.salva();
    EXPECT_TRUE(fs::exists(cache / "misure-spazio.json"));
}

// A stop requested before the start is remembered by the handle. The run was asked for at
// profondo, yet the empty result carries intermedio, and the absent marker file shows that the
// script did not run.
TEST_F(CorsaAnalisi, fermataPrimaDellAvvioDaIlRisultatoVuoto) {
    FiglioAnalisi figlio;
    figlio.ferma();
    const auto segno = strumenti / "partito";
    Rapporti r;
    const AnalisiSpazio a = analizzaSpazio(GradoControllo::profondo, r.funzione(), figlio,
                                           figlioFinto("touch '" + segno.string() + "'"), &andatura);
    EXPECT_EQ(a.grado, "intermedio");
    EXPECT_TRUE(a.voci.empty());
    EXPECT_TRUE(a.misure.empty());
    EXPECT_FALSE(fs::exists(segno));
    EXPECT_TRUE(r.visti.empty());
}

TEST_F(CorsaAnalisi, fermareIlFiglioFermaAncheGliStrumentiCheHaAvviato) {
    // The fake tool writes its own process number and then sleeps ten minutes, far longer than the
    // waits below, so it cannot end by itself and pass for stopped.
    const auto pidBrew = strumenti / "brew.pid";
    scriviStrumentoFinto(luoghi.radice() / "opt/homebrew/bin/brew",
                         "echo $$ > '" + pidBrew.string() + "'\nsleep 600\n");
    // The handle is shared because the run goes on in the background while the test keeps it to
    // call ferma.
    auto figlio = std::make_shared<FiglioAnalisi>();
    Rapporti r;
    auto futuro = avviaAnalisiSpazio(GradoControllo::intermedio, r.funzione(), figlio, comandoDiProva(), &andatura);
    // The number is whole once its line ends.
    ASSERT_TRUE(aspettaChe([&] { return leggiFile(pidBrew).ends_with('\n'); }, std::chrono::seconds(60)));
    const int pid = std::stoi(leggiFile(pidBrew));
    figlio->ferma();
    const AnalisiSpazio a = futuro.get();
    EXPECT_EQ(a.grado, "intermedio");
    EXPECT_TRUE(a.misure.empty());   // the empty result, not a finished run
    // The tool is a grandchild of this process and may take a moment to disappear after the run
    // has answered, hence a wait instead of a single look.
    EXPECT_TRUE(aspettaChe([&] { return !processoVivo(pid); }, std::chrono::seconds(30))) << "the child's tool still runs";
}

}  // namespace
}  // namespace velto::prova
