// The window picture tours: the map, final and AI tours run end to end in the
// harness executable on a fixture home at a small time scale (files, sizes,
// pictures that are not blank, the chain's order); the general-check tour,
// whose real whole check outlasts any test, through its pieces.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>

#include <chrono>
#include <filesystem>

#include "AppProve.h"
#include "FotoProva.h"
#include "GiroProve.h"
#include "Prove/ArgomentiProve.h"
#include "Prove/FotoMappa.h"
#include "Prove/Motore/EsempiControllo.h"
#include "Prove/Motore/GradoImposto.h"
#include "Prove/PassiGiro.h"
#include "Prove/ProvaFlusso.h"
#include "motore/Analisi/StatoMappa.h"
#include "motore/Controlli/MotoreControlli.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {
namespace fs = std::filesystem;

constexpr int margine = 70;   // the shadow canvas around every window picture

// A window picture on its shadow canvas: the expected size and a window that shows something.
void controllaFotoConOmbra(const fs::path& file, std::optional<QSize> finestra = std::nullopt) {
    // The helper runs in loops over many pictures, so each failure below carries the path of the
    // one it was looking at.
    SCOPED_TRACE(file.string());
    const QImage foto = leggiFoto(file);
    // A fatal assertion leaves only this helper: the caller's loop goes on to the next picture.
    ASSERT_FALSE(foto.isNull());
    if (finestra) {
        // The margin counts on both sides: a window of 1200 × 820 must come as a picture of 1340 ×
        // 960.
        EXPECT_EQ(foto.size(), *finestra + QSize(2 * margine, 2 * margine));
    }
    // These two keep the crop below at least one pixel wide and high; a picture exactly 140 wide
    // would leave nothing to look at.
    ASSERT_GT(foto.width(), 2 * margine);
    ASSERT_GT(foto.height(), 2 * margine);
    // Only the inside is judged. The shadow varies by itself, so a blank window on its canvas
    // would pass if the whole picture were compared.
    EXPECT_FALSE(fotoVuota(foto.copy(margine, margine, foto.width() - 2 * margine, foto.height() - 2 * margine)))
        << "the window itself is one colour all over";
}

std::vector<std::string> nomiIn(const fs::path& cartella) {
    std::vector<std::string> nomi;
    for (const auto& e : fs::directory_iterator(cartella)) nomi.push_back(e.path().filename().string());
    // A directory is read in no particular order; sorting lets the tests compare with == against
    // lists written in alphabetical order.
    std::sort(nomi.begin(), nomi.end());
    return nomi;
}

const QSize finestraProve(1200, 820);

// ---- the general-check tour ----

TEST(ProvaFlusso, GradoEtichettaERigaDelTempo) {
    using Prove::ArgomentiProve;
    // In the third case two grade words compete and the one before the option is expected. In the
    // fourth the folder's own name is a grade word, and "intermedio" is expected although
    // "profondo" follows. The last shows that case matters: "Profondo" does not count, which
    // leaves the grade of the first case, where no word is given.
    const std::vector<std::pair<std::vector<std::string>, GradoControllo>> casi = {
        {{"VeltoProve", "--prova-flusso", "out"}, GradoControllo::intermedio},
        {{"VeltoProve", "--prova-flusso", "out", "profondo"}, GradoControllo::profondo},
        {{"VeltoProve", "leggero", "--prova-flusso", "out", "profondo"}, GradoControllo::leggero},
        {{"VeltoProve", "--prova-flusso", "intermedio", "profondo"}, GradoControllo::intermedio},
        {{"VeltoProve", "--prova-flusso", "out", "Profondo"}, GradoControllo::intermedio},
    };
    for (const auto& [argomenti, grado] : casi)
        EXPECT_EQ(Prove::gradoDelFlusso(ArgomentiProve(argomenti)), grado) << argomenti.back();

    // Seconds are cut, not rounded: 12.97 gives 12 and 0.2 gives 0.
    EXPECT_EQ(Prove::rigaTempoFlusso(GradoControllo::leggero, 12.97), "controllo Leggero: 12 s");
    EXPECT_EQ(Prove::rigaTempoFlusso(GradoControllo::intermedio, 0.2), "controllo Intermedio: 0 s");
    EXPECT_EQ(Prove::rigaTempoFlusso(GradoControllo::profondo, 480), "controllo Profondissimo: 480 s");
}

TEST(ProvaFlusso, IlGradoImpostoVincePoiTornaLImpostazione) {
    ServiziControlli servizi;
    // The saved setting is "leggero", different from the grade imposed below, so each reading
    // shows which of the two is in force.
    servizi.gradoSalvato = [] { return std::optional<std::string>("leggero"); };
    MotoreControlli c{servizi};
    EXPECT_EQ(c.giro().gradoScelto(), GradoControllo::leggero);
    {
        // The grade is imposed for as long as this object lives. It needs a name and the inner
        // block: a temporary would be destroyed at the end of its own statement, before the check
        // that follows.
        GradoImposto imposto(c, GradoControllo::profondo);
        EXPECT_EQ(c.giro().gradoScelto(), GradoControllo::profondo);
    }
    EXPECT_EQ(c.giro().gradoScelto(), GradoControllo::leggero);
}

TEST(ProvaFlusso, RigaDelloStato) {
    MotoreControlli c{ServiziControlli{}};
    // An engine nothing has touched: the phase is the sections and the list after "inizio" is
    // empty.
    EXPECT_EQ(Prove::rigaStatoFlusso("chiaro", "0-resoconto", c),
              "chiaro 0-resoconto: fase sezioni, inizio [], spazio scelta");
    // Storage is sent back first and security second, yet the line expected below lists security
    // first: its order is not that of the calls.
    c.giro().tornaAllInizio(Sezione::spazio);
    c.giro().tornaAllInizio(Sezione::sicurezza);
    mostraInCorsoPerFoto(c, Sezione::prestazioni, "Memoria", 0.5);
    EXPECT_EQ(Prove::rigaStatoFlusso("scuro", "x", c),
              "scuro x: fase giro(prestazioni), inizio [\"sicurezza\", \"spazio\"], spazio scelta");
}

TEST(ProvaFlusso, SceltaSenzaLeAppAncoraAperte) {
    // Only the two fields that matter here are set; an item without a value for app belongs to no
    // application.
    auto voce = [](std::string id, std::optional<std::string> app) {
        VoceSpazio v;
        v.id = std::move(id);
        v.app = std::move(app);
        return v;
    };
    const std::vector<VoceSpazio> scelte = {voce("a", std::nullopt), voce("b", "Slack"), voce("c", "slack"),
                                            voce("d", "Mail")};
    // "a" stays because it has no app and "d" because Mail is not open. Only "b" goes: "c" says
    // "slack", which is not the open "Slack".
    EXPECT_EQ(Prove::scelteSenzaAppAperte(scelte, {"Slack"}), (std::set<std::string>{"a", "c", "d"}))
        << "names compare exactly";
    EXPECT_EQ(Prove::scelteSenzaAppAperte(scelte, {}), (std::set<std::string>{"a", "b", "c", "d"}));
    EXPECT_TRUE(Prove::scelteSenzaAppAperte({voce("b", "Slack")}, {"Slack"}).empty())
        << "every chosen item's app still open: nothing is left to trial";
    EXPECT_TRUE(Prove::scelteSenzaAppAperte({}, {"Slack"}).empty());
}

TEST(ProvaFlusso, AlResocontoGiaPrimaIlTempoEZero) {
    appProve();
    MotoreControlli c{ServiziControlli{}};
    riempiDiEsempio(c);
    // The precondition of this test: the sample data must already have brought the engine to the
    // report, otherwise a real check would be measured.
    ASSERT_EQ(c.giro().fase().caso, FaseControllo::resoconto);
    std::optional<std::string> riga;
    // The result arrives through the callback, which writes into the local above; the loop below
    // keeps Qt's events moving until it is there or 30 seconds have passed.
    Prove::misuraControlloIntero(c, GradoControllo::profondo, [&](std::string r) { riga = std::move(r); });
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!riga && std::chrono::steady_clock::now() < limite) QApplication::processEvents(QEventLoop::AllEvents, 20);
    // If time ran out the optional is still empty, which differs from any text, so this one
    // comparison covers the timeout too.
    EXPECT_EQ(riga, "controllo Profondissimo: 0 s");
}

// The condition counts its calls and never comes true, so only the deadline of one second can set
// the flag.
TEST(PassiGiro, UnaAttesaSenzaFineSiFermaAllaScadenza) {
    appProve();
    const auto inizio = std::chrono::steady_clock::now();
    bool finito = false;
    int sguardi = 0;
    Prove::aspettaFinche(
        [&] {
            ++sguardi;
            return false;
        },
        0.05, Prove::fraSecondi(1), [&] { finito = true; });
    // The test's own guard, far beyond the deadline under test: a wait that never ended would fail
    // the assertion below instead of hanging the suite.
    const auto limite = inizio + std::chrono::seconds(30);
    while (!finito && std::chrono::steady_clock::now() < limite) QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(finito) << "a state that is never reached holds the tour only until the deadline";
    // The start was taken before the wait was set up, so a correct wait cannot measure less than
    // its full second.
    EXPECT_GE(std::chrono::steady_clock::now() - inizio, std::chrono::milliseconds(1000));

    // The condition must be asked again and again, not just once at the start and once at the
    // deadline.
    EXPECT_GT(sguardi, 2);
}

// ---- the map pictures ----

TEST(FotoMappa, LaMappaRiconosceOgniMisuraDelCampione) {
    StatoMappa mappa(StatoMappa::Servizi{});
    mappa.ricominciaDa(Prove::analisiDellaMappa());
    // Fatal, because the lines below index the first level.
    ASSERT_EQ(mappa.livelli().size(), 1u);
    EXPECT_EQ(mappa.livelli()[0].nome, "Disco");
    // Every sample measure is a place the first level knows, and what none of them holds is one row more.
    EXPECT_EQ(mappa.livelli()[0].nodi.size(), 7u);
}

TEST(FotoMappa, QuattroFotoInUnaCartellaNuova) {
    GiroProve g;
    // None of these three nested folders exists yet, so the tour has to make the parents too.
    const auto cartella = g.uscite / "non/ancora/qui";
    const auto e = g.esegui({"--foto-mappa", cartella.string()});
    ASSERT_EQ(e.stato, 0) << e.errore;
    // The whole listing is compared, so a leftover or extra file fails as much as a missing
    // picture.
    ASSERT_EQ(nomiIn(cartella),
              (std::vector<std::string>{"1-spazio-chiaro.png", "1-spazio-scuro.png", "2-mappa-chiaro.png",
                                        "2-mappa-scuro.png"}));
    for (const auto& n : nomiIn(cartella)) controllaFotoConOmbra(cartella / n, finestraProve);
    EXPECT_TRUE(leggiFoto(cartella / "1-spazio-chiaro.png") != leggiFoto(cartella / "2-mappa-chiaro.png"))
        << "the map changes the page";
}

TEST(FotoMappa, UnaCartellaCheEUnFileResta) {
    GiroProve g;
    const auto file = g.uscite / "occupato";
    scriviFile(file, "mio");
    // A folder that cannot be used still ends with status 0; what matters is that the user's file
    // keeps its content.
    EXPECT_EQ(g.esegui({"--foto-mappa", file.string()}).stato, 0);
    EXPECT_EQ(leggiFile(file), "mio");
}

// ---- the final pictures and the AI pictures, with the chain's order ----

TEST(FotoFinali, FinestraBarraEPannelloInDueAspetti) {
    GiroProve g;
    const auto cartella = g.uscite / "finali";
    // "--foto-mappa" given last has no folder: it counts as absent and the chain goes on.
    const auto e = g.esegui({"--foto-finali", cartella.string(), "--foto-mappa"});
    ASSERT_EQ(e.stato, 0) << e.errore;
    ASSERT_EQ(nomiIn(cartella), (std::vector<std::string>{"barra-chiaro.png", "barra-scuro.png",
                                                          "controllo-generale-chiaro.png",
                                                          "controllo-generale-scuro.png", "widget-chiaro.png",
                                                          "widget-scuro.png"}));
    for (const char* a : {"chiaro", "scuro"}) {
        controllaFotoConOmbra(cartella / ("controllo-generale-" + std::string(a) + ".png"), finestraProve);
        // No size is given for the widget: it only has to be larger than its margins and not
        // blank.
        controllaFotoConOmbra(cartella / ("widget-" + std::string(a) + ".png"));
        const QImage barra = leggiFoto(cartella / ("barra-" + std::string(a) + ".png"));
        // The bar has no shadow canvas: it is exactly 300 × 820, so the blank check can take the
        // whole picture.
        EXPECT_EQ(barra.size(), QSize(300, 820)) << a;
        EXPECT_FALSE(fotoVuota(barra)) << a;
    }
    // One pixel halfway across the bar and near its middle height stands for the whole picture.
    EXPECT_GT(leggiFoto(cartella / "barra-chiaro.png").pixelColor(150, 400).lightness(),
              leggiFoto(cartella / "barra-scuro.png").pixelColor(150, 400).lightness())
        << "the dark pass is darker";
}

TEST(FotoAI, DisinstallaElencoEConfermaPrimaDelleFinali) {
    GiroProve g;
    const auto ai = g.uscite / "ai", finali = g.uscite / "finali";
    // The final tour is named first on the command line, yet the AI tour is the one that must run:
    // the order is the chain's, not that of the arguments.
    const auto e = g.esegui({"--foto-finali", finali.string(), "--foto-ai", ai.string()});
    ASSERT_EQ(e.stato, 0) << e.errore;
    EXPECT_FALSE(fs::exists(finali)) << "only the first tour of the chain runs";
    std::vector<std::string> attesi;
    for (const char* b : {"1-disinstalla", "2-ai", "3-ai-conferma"})
        for (const char* a : {"chiaro", "scuro"}) attesi.push_back(std::string(b) + "-" + a + ".png");
    // The vectors are compared position by position and nomiIn returns its names sorted, so the
    // expected ones must be too.
    std::sort(attesi.begin(), attesi.end());
    ASSERT_EQ(nomiIn(ai), attesi);
    for (const auto& n : attesi) controllaFotoConOmbra(ai / n, finestraProve);
    // Two blank-free pictures could still show the same page; this proves the window moved on
    // between them.
    EXPECT_TRUE(leggiFoto(ai / "1-disinstalla-chiaro.png") != leggiFoto(ai / "2-ai-chiaro.png"));
}

}  // namespace
}  // namespace velto::prova
