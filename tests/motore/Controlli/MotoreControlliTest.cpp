/*
 * Runs whole and single checks on a virtual clock, with the system's services replaced by fakes
 * that answer at once or when the test says. A test sets the services, starts a check, moves the
 * scheduler forward and then reads what the engine left: phase, section states, rows, sounds,
 * progress and log entries. The fakes write what they are asked into the fixture's members, which
 * the tests compare or clear between passes. Time moves just when a test calls scorri, so limits
 * are checked to the millisecond. Many tests stop a check and then let old timers and late answers
 * arrive, to show that these change nothing.
 */
#include "motore/Controlli/MotoreControlli.h"
#include "motore/Analisi/TestiAnalisi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "motore/AiutanteVelto/Pianificatore.h"
#include "supporto/Fixture.h"
#include "supporto/ServizioBGDiProva.h"
#include "supporto/PianificatoreFinto.h"

namespace velto {
namespace {

using namespace std::chrono_literals;
using Caso = StatoControllo::Caso;

using prova::PianificatoreFinto;

// An antivirus whose scan ends when the test says.
class AntivirusFinto final : public FonteAntivirus {
public:
    // Keeps both callbacks instead of calling them, so the scan stays open until concludi. The
    // function it returns counts the stop and does not call fine: a stopped scan can therefore
    // still answer late, which the stop tests rely on.
    std::function<void()> scansiona(std::string_view modo, std::function<void(const std::string&)> av, Fine f) override {
        modi.emplace_back(modo);
        avanzamento = std::move(av);
        fine = std::move(f);
        punto_.scansione = true;
        return [this] { ++fermate; };
    }
    // Ends the scan with a result, or with nullopt for an antivirus that did not start. The state
    // is updated before the callback runs, so whoever reads it from there sees a finished scan.
    // The callback is moved out first, so it can start another scan without overwriting the
    // function being run.
    void concludi(std::optional<EsitoScansioneControllo> e) {
        punto_.scansione = false;
        trovato = e && e->trovati > 0;
        if (auto f = std::move(fine)) f(std::move(e));
    }
    Punto punto() const override { return punto_; }
    int spostati() const override { return 0; }
    int trovatiScelti() const override { return 0; }
    std::optional<EsitoScansioneControllo> esito() const override { return std::nullopt; }
    bool haTrovato() const override { return trovato; }
    void chiediConferma() override {}
    void annota(const std::string& riga) override { annotate.push_back(riga); }

    std::vector<std::string> modi;
    std::vector<std::string> annotate;   // the log's entries
    std::function<void(const std::string&)> avanzamento;
    Fine fine;
    // Open to the tests, which set a scan's position here before calling avanzamento.
    Punto punto_;
    int fermate = 0;
    bool trovato = false;
};

// A fixture that cannot be decoded gives an empty analysis instead of an exception; the tests that
// count its rows then fail on their own checks.
AnalisiSpazio analisiDiProva() {
    const auto a = decodificaAnalisi(prova::leggiFile(std::filesystem::path(VELTO_CARTELLA_DATI_PROVE) /
                                                      "Analisi/analisi-piena.json"));
    return a.value_or(AnalisiSpazio{});
}

// Holds an engine wired to fakes that record their calls. There is no antivirus until conAntivirus
// adds one, and the performance section gets one ready-made row.
class Controllo : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock and the scheduler are set for the whole process, so they go in before any
        // check starts and TearDown takes them out again.
        impostaOrologio(orologio_);
        impostaPianificatore(pianificatore_);
        ServiziControlli s;
        // Background work runs inside the call, so there are no threads and a result is ready as
        // soon as the virtual clock reaches its step.
        s.sfondo = [](std::function<void()> lavoro) { lavoro(); };
        s.analizzaSpazio = [this](GradoControllo g, Avanzamento av, ServiziControlli::FineAnalisi fine) {
            gradiAnalisi.push_back(g);
            av("Guardo le cache", 0.4);
            // With analisiSubito off, the callback is kept in fineAnalisi and the test decides
            // when, and with what, the analysis ends.
            if (analisiSubito) fine(analisiDiProva());
            else fineAnalisi = std::move(fine);
            // Stopping is just counted. The kept callback stays usable, so a test can still send
            // an answer after the stop.
            return std::function<void()>([this] { ++analisiFermate; });
        };
        s.protezioneSistema = [] { return LetturaProtezione{true, "AppArmor"}; };
        // An empty reading counts as a protection that is off: its row reads "spenta".
        s.cifraturaDisco = [] { return LetturaProtezione{}; };
        s.firewall = [] { return LetturaProtezione{true, "nftables"}; };
        s.regoleMalware = [] { return ContoRegole{std::nullopt, 42, std::nullopt}; };
        s.prestazioni = [](GradoControllo, ServiziControlli::FineSezione fine) {
            fine({RigaRisultato::nuova("Processore", "12%", RigaRisultato::Livello::bene)});
        };
        s.suona = [this](SuonoControllo x, int i) { suoni.emplace_back(x, i); };
        s.segnaAvanzamento = [this](std::optional<double> p, double t) { avanzamenti.emplace_back(p, t); };
        s.gradoSalvato = [this] { return gradoSalvato; };
        m_.impostaServizi(std::move(s));
        // Observers are also told of changes that leave the phase as it was, such as progress, so
        // a phase is added just when it differs from the last one. fasi is then the path through
        // the phases without repeats.
        m_.osserva([this] {
            if (fasi.empty() || !(fasi.back() == m_.giro().fase())) fasi.push_back(m_.giro().fase());
        });
    }
    void TearDown() override {
        impostaPianificatore(nullptr);
        impostaOrologio(nullptr);
    }
    // Looks for the sound alone and ignores the number that came with it.
    bool suonato(SuonoControllo s) const {
        for (const auto& [x, i] : suoni)
            if (x == s) return true;
        return false;
    }
    // Services are replaced as a whole, so this takes a copy, adds the antivirus and hands it all
    // back. The tests call it before they start a check.
    void conAntivirus() {
        auto s = m_.servizi();
        s.antivirus = antivirus_;
        m_.impostaServizi(std::move(s));
    }

    std::shared_ptr<OrologioFinto> orologio_ = std::make_shared<OrologioFinto>(Orologio::Istante{} + 1000h);
    // Built from orologio_, so it must stay declared after it: members are initialised in the
    // order of their declaration.
    std::shared_ptr<PianificatoreFinto> pianificatore_ = std::make_shared<PianificatoreFinto>(orologio_);
    std::shared_ptr<AntivirusFinto> antivirus_ = std::make_shared<AntivirusFinto>();
    // Starts with no services, since the fakes capture the fixture; SetUp gives it the real set.
    MotoreControlli m_{ServiziControlli{}};
    bool analisiSubito = true;
    // Filled when an analysis starts with analisiSubito off; the tests assert that it is set
    // before calling it.
    ServiziControlli::FineAnalisi fineAnalisi;
    int analisiFermate = 0;
    std::vector<GradoControllo> gradiAnalisi;
    std::vector<std::pair<SuonoControllo, int>> suoni;
    std::vector<std::pair<std::optional<double>, double>> avanzamenti;
    std::vector<Fase> fasi;
    std::optional<std::string> gradoSalvato;
};

TEST(ModelloControllo, ValoriGrezziFasiERighe) {
    EXPECT_EQ(sezioneDaTesto("prestazioni"), Sezione::prestazioni);
    EXPECT_EQ(sezioneDaTesto("Spazio"), std::nullopt);
    EXPECT_EQ(sezioneDaTesto("spazio "), std::nullopt);
    EXPECT_NE(Fase::giro(Sezione::spazio), Fase::giro(Sezione::prestazioni));
    EXPECT_NE(Fase::giro(Sezione::spazio), Fase{});
    EXPECT_NE(StatoControllo::inCorso("Comincio", 0.01), StatoControllo::inCorso("Comincio", 0.02));
    EXPECT_NE(StatoControllo::pronto(), StatoControllo::fatto());
    const auto a = RigaRisultato::nuova("Firewall", "attivo", RigaRisultato::Livello::bene);
    const auto b = RigaRisultato::nuova("Firewall", "attivo", RigaRisultato::Livello::bene);
    // Two rows with the same text are still different, because each gets an id of its own.
    EXPECT_NE(a, b);
    // The id has the text form of a random UUID: 36 characters, with the version digit 4 at index
    // 14.
    EXPECT_EQ(a.id.size(), 36u);
    EXPECT_EQ(a.id[14], '4');
    Proposta p{"chiudi:1", Proposta::Tipo::chiudi, "A", "", std::nullopt, {1, 2}, 0, {}};
    Proposta q = p;
    // The order of the process ids counts too: {1, 2} and {2, 1} make two different proposals.
    q.pids = {2, 1};
    EXPECT_NE(p, q);
}

TEST(ModelloControllo, GradoDaImpostazioneAccettaSoloIValoriEsatti) {
    // A capital letter, an empty text, bytes that are no text and a missing setting all fall back
    // to the middle grade. The byte string is given its length, 3, because the zero inside it
    // would otherwise end it after one byte.
    const std::vector<std::pair<std::optional<std::string>, GradoControllo>> casi{
        {"leggero", GradoControllo::leggero},       {"profondo", GradoControllo::profondo},
        {"Profondo", GradoControllo::intermedio},   {"", GradoControllo::intermedio},
        {std::string("\xff\x00\x01", 3), GradoControllo::intermedio}, {std::nullopt, GradoControllo::intermedio},
    };
    for (const auto& [testo, grado] : casi) EXPECT_EQ(gradoDaImpostazione(testo), grado) << testo.value_or("(assente)");
}

TEST_F(Controllo, UnControlloNuovoNonHaNienteDaFare) {
    for (Sezione s : tutteLeSezioni) EXPECT_EQ(m_.giro().statoSezione(s), StatoControllo::pronto());
    EXPECT_FALSE(m_.occupato());
    EXPECT_TRUE(m_.riordino().nienteScelto());
    // Before an analysis there is nothing to recommend, and the sum is zero rather than an error.
    EXPECT_EQ(m_.spazio().byteConsigliati(), 0);
}

TEST_F(Controllo, ControllaTuttoPassaPerLeTreSezioniInAlmeno159Secondi) {
    gradoSalvato = "profondo";
    m_.giro().controllaTutto();
    EXPECT_TRUE(m_.giro().tutto());
    EXPECT_EQ(m_.giro().gradoInCorso(), GradoControllo::profondo);
    // One millisecond short of 15.9 s, which is the length the run would have if the security
    // section kept to its floor. Its readings add 3.6 - 3.4 = 0.2 s, so the report comes at 15,899
    // + 200 + 1 = 16,100 ms.
    pianificatore_->scorri(15899ms);
    EXPECT_NE(m_.giro().fase(), Fase::di(FaseControllo::resoconto));
    // The four security readings take 3.6 s, longer than the section's 3.4 s floor.
    pianificatore_->scorri(200ms);
    EXPECT_NE(m_.giro().fase(), Fase::di(FaseControllo::resoconto));
    pianificatore_->scorri(1ms);
    // The first entry is the start phase, as observers are notified before the check has left it.
    const std::vector<Fase> attese{Fase{}, Fase::giro(Sezione::spazio), Fase::giro(Sezione::sicurezza),
                                   Fase::giro(Sezione::prestazioni), Fase::di(FaseControllo::resoconto)};
    EXPECT_EQ(fasi, attese);
    EXPECT_FALSE(m_.giro().tutto());
    EXPECT_FALSE(m_.giro().attiva());
    // One analysis, at the saved grade: the setting reaches the service and the section is not
    // analysed twice.
    EXPECT_EQ(gradiAnalisi, std::vector<GradoControllo>{GradoControllo::profondo});
    for (Sezione s : tutteLeSezioni) {
        EXPECT_EQ(m_.giro().statoSezione(s), StatoControllo::fatto());
        ASSERT_TRUE(m_.giro().ultimoControllo().contains(s));
        EXPECT_TRUE(m_.giro().ultimoControllo().at(s).generale);
        EXPECT_EQ(m_.giro().ultimoControllo().at(s).grado, GradoControllo::profondo);
    }
    // The fixture's recommended item is chosen for the report.
    EXPECT_EQ(m_.spazio().scelteSpazio(), std::set<std::string>{"2|Cache delle app|Spotify|/home/u/.cache/spotify"});
    // The section cue carries the section's place, 0 to 2, and the closing cue comes after the
    // last of them.
    const std::vector<std::pair<SuonoControllo, int>> suoniAttesi{
        {SuonoControllo::inizioControllo, 0}, {SuonoControllo::sezioneFatta, 0}, {SuonoControllo::sezioneFatta, 1},
        {SuonoControllo::sezioneFatta, 2},    {SuonoControllo::controlloFinito, 0}};
    EXPECT_EQ(suoni, suoniAttesi);
    EXPECT_EQ(avanzamenti.back(), (std::pair<std::optional<double>, double>{std::nullopt, 1.0}));
    // Nothing starts again from the report.
    m_.giro().controllaTutto();
    EXPECT_FALSE(m_.giro().tutto());
}

TEST_F(Controllo, LeRigheDelloSpazioVengonoDallAnalisi) {
    m_.giro().controllaSezione(Sezione::spazio);
    pianificatore_->scorri(1s);
    const auto& righe = m_.giro().risultati().at(Sezione::spazio);
    // The rows appear in a fixed order: what can go at once, what the user must choose, what could
    // not be read.
    ASSERT_EQ(righe.size(), 3u);
    EXPECT_EQ(righe[0].testo, "Da togliere subito");
    EXPECT_EQ(righe[0].valore, "1,5 MB");
    EXPECT_EQ(righe[0].livello, RigaRisultato::Livello::attenzione);
    EXPECT_EQ(righe[1].testo, "Da scegliere tu");
    EXPECT_EQ(righe[1].valore, "2 KB");
    EXPECT_EQ(righe[1].livello, RigaRisultato::Livello::info);
    EXPECT_EQ(righe[2].testo, "Non vedo senza accesso");
    EXPECT_EQ(righe[2].valore, "284,38 GB");
    // A single check runs at the middle grade and is no whole check.
    EXPECT_EQ(gradiAnalisi, std::vector<GradoControllo>{GradoControllo::intermedio});
    EXPECT_FALSE(m_.giro().ultimoControllo().at(Sezione::spazio).generale);
    EXPECT_FALSE(m_.giro().inizioArea().contains(Sezione::spazio));
    EXPECT_TRUE(suonato(SuonoControllo::strumentoFatto));
}

TEST_F(Controllo, FermaInOgniAttesaTornaAlleSezioniSenzaSuonoFinale) {
    conAntivirus();
    // Stops the check at 65 different moments, from 0 to 16 s in steps of a quarter of a second,
    // so that the stop falls in the sections as well as in the pauses between them. The engine is
    // the same in each pass, so a leftover from one stop would also show in the next.
    for (auto t = 0ms; t <= 16000ms; t += 250ms) {
        SCOPED_TRACE(t.count());
        suoni.clear();
        m_.giro().tornaAlleSezioni();
        m_.giro().controllaTutto();
        ASSERT_TRUE(m_.giro().tutto());
        EXPECT_FALSE(m_.giro().fermato()) << "a new check forgets the last stop's words";
        pianificatore_->scorri(t);
        m_.giro().ferma();
        EXPECT_EQ(m_.giro().fase(), Fase{});
        // The start page it comes back to says it stopped, and what it had done.
        ASSERT_TRUE(m_.giro().fermato());
        EXPECT_TRUE(m_.giro().fermato()->starts_with("Controllo fermato prima della fine")) << *m_.giro().fermato();
        // Stopped before time has moved, the check has no finished part to list, so the sentence
        // has its own ending.
        if (t == 0ms) {
            EXPECT_EQ(m_.giro().fermato(), "Controllo fermato prima della fine: nessuna parte finita.");
        }
        EXPECT_FALSE(m_.giro().tutto());
        EXPECT_FALSE(m_.giro().attiva());
        for (Sezione s : tutteLeSezioni) EXPECT_NE(m_.giro().statoSezione(s).caso, Caso::inCorso);
        // A scan still waited for ends later; its answer after the stop is dropped.
        antivirus_->concludi(EsitoScansioneControllo{10, 0, false, {}});
        // Gives any timer left over from the stopped run the time to fire; the phase must stay at
        // the start and no closing or threat cue may sound.
        pianificatore_->scorri(20s);
        EXPECT_EQ(m_.giro().fase(), Fase{});
        EXPECT_FALSE(suonato(SuonoControllo::controlloFinito));
        EXPECT_FALSE(suonato(SuonoControllo::minaccia));
    }
}

TEST_F(Controllo, FermaNellaSicurezzaFermaLaScansioneEDopoNonScriveNiente) {
    conAntivirus();
    // Stopped during the five readings, and while the section waits for the scan.
    for (auto dentro : {2000ms, 6000ms}) {
        SCOPED_TRACE(dentro.count());
        // The fake antivirus lives through both passes, so its counters start again from zero.
        antivirus_->fermate = 0;
        antivirus_->modi.clear();
        m_.giro().tornaAlleSezioni();
        m_.giro().controllaTutto();
        // The security section begins after 5,400 + 650 ms. Two seconds into it the readings are
        // still running; six seconds in, their 3.6 s are over and the section is held open by the
        // scan alone.
        pianificatore_->scorri(5400ms + 650ms + dentro);
        ASSERT_EQ(m_.giro().fase(), Fase::giro(Sezione::sicurezza));
        ASSERT_EQ(m_.giro().statoSezione(Sezione::sicurezza).caso, Caso::inCorso);
        m_.giro().ferma();
        EXPECT_EQ(m_.giro().fermato(),
                  "Controllo fermato prima della fine. Fatto: spazio. Non fatto: sicurezza e prestazioni.");
        EXPECT_EQ(antivirus_->fermate, 1) << "the scan the section took is stopped with the run";
        // The late answer reports three threats, so a result that slipped through would show as a
        // row.
        antivirus_->concludi(EsitoScansioneControllo{10, 3, false, {}});
        pianificatore_->scorri(30s);
        EXPECT_EQ(antivirus_->modi.size(), 1u) << "no scan starts after the stop";
        EXPECT_EQ(m_.giro().fase(), Fase{});
        for (Sezione s : tutteLeSezioni) EXPECT_NE(m_.giro().statoSezione(s).caso, Caso::inCorso);
        // At most the four readings shown before the scan; the stopped scan's row never lands.
        if (m_.giro().risultati().contains(Sezione::sicurezza)) {
            EXPECT_EQ(m_.giro().risultati().at(Sezione::sicurezza).size(), 4u);
        }
    }
}

// Each check writes one entry in the log, stopped or not: a whole check its
// scan's line at its end, a stopped one its words with the scan when that had
// ended, a single section its scan's line, a stopped scan's saying so.
TEST_F(Controllo, OgniControlloScriveUnaVoceNelRegistroFermatoONo) {
    conAntivirus();
    EsitoScansioneControllo esito{10, 4, false, {}};
    // The scan's own line for the log, which the engine copies word for word or joins to the words
    // of a stop.
    esito.rigaRegistro = "scansione leggera: 10 file in 3 s, regole di Velto 1, 4 trovati";
    m_.giro().controllaTutto();
    antivirus_->concludi(esito);   // the scan begun with the check ends before its section
    m_.giro().ferma();
    // No section had finished but the scan had, so the entry joins both: the words of the stop,
    // then the scan's line.
    EXPECT_EQ(antivirus_->annotate, (std::vector<std::string>{
                                        "Controllo fermato prima della fine: nessuna parte finita. Già finita la "
                                        "scansione leggera: 10 file in 3 s, regole di Velto 1, 4 trovati"}));

    antivirus_->annotate.clear();
    m_.giro().tornaAlleSezioni();
    m_.giro().controllaTutto();
    // Six seconds into the security section, with the scan still open: the entry names the
    // sections and says nothing of the scan.
    pianificatore_->scorri(5400ms + 650ms + 6000ms);
    ASSERT_EQ(m_.giro().fase(), Fase::giro(Sezione::sicurezza));
    m_.giro().ferma();
    antivirus_->concludi(esito);   // its answer after the stop writes nothing more
    pianificatore_->scorri(30s);
    EXPECT_EQ(antivirus_->annotate, (std::vector<std::string>{
                                        "Controllo fermato prima della fine. Fatto: spazio. Non fatto: sicurezza e prestazioni."}));

    antivirus_->annotate.clear();
    m_.giro().tornaAlleSezioni();
    m_.giro().controllaTutto();
    antivirus_->concludi(esito);
    // Moves in short steps until the report, for at most 1,200 × 100 ms = 120 s of virtual time.
    // If the report does not come, the loop ends and the assertion after it fails instead of the
    // test hanging.
    for (int i = 0; i < 1200 && m_.giro().fase() != Fase::di(FaseControllo::resoconto); ++i) pianificatore_->scorri(100ms);
    ASSERT_EQ(m_.giro().fase(), Fase::di(FaseControllo::resoconto));
    EXPECT_EQ(antivirus_->annotate, std::vector<std::string>{esito.rigaRegistro}) << "once, at the check's end";

    antivirus_->annotate.clear();
    m_.giro().tornaAlleSezioni();
    m_.giro().controllaSezione(Sezione::sicurezza);
    pianificatore_->scorri(20s);
    // A scan that ended early, after 3 files. Its line is logged as it stands even though the
    // check itself was not stopped.
    EsitoScansioneControllo fermata{3, 0, true, {}};
    fermata.rigaRegistro = "scansione leggera: fermata dopo 3 file";
    antivirus_->concludi(fermata);
    pianificatore_->scorri(5s);
    EXPECT_EQ(antivirus_->annotate, std::vector<std::string>{fermata.rigaRegistro});
}

// An analysis that measured nothing (its children all killed) is no verdict
// on the disk: the analysis there was stays, and the row says it failed.
TEST_F(Controllo, UnAnalisiNonRiuscitaTieneLaPrecedente) {
    m_.giro().controllaSezione(Sezione::spazio);
    pianificatore_->scorri(1s);
    const auto precedente = m_.spazio().analisi();
    ASSERT_TRUE(precedente);
    // The first check stored a good analysis; from here on the test gives the answer itself.
    analisiSubito = false;
    m_.giro().controllaSezione(Sezione::spazio);
    pianificatore_->scorri(2s);
    ASSERT_TRUE(fineAnalisi);
    // An empty analysis could also mean a disk with nothing to remove; the added notice is what
    // marks it as failed.
    AnalisiSpazio fallita = AnalisiSpazio::vuota();
    fallita.avvisi.push_back(avvisoAnalisiNonRiuscita);
    fineAnalisi(fallita);
    pianificatore_->scorri(20s);
    EXPECT_EQ(m_.spazio().analisi(), precedente);
    const auto& righe = m_.giro().risultati().at(Sezione::spazio);
    // The three rows of the earlier check are replaced by a single one, so old figures are not
    // shown next to a failure.
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].valore, "non riuscita");
}

TEST_F(Controllo, UnAnalisiCheRispondeDopoLoStopNonCambiaNiente) {
    m_.giro().controllaSezione(Sezione::spazio);
    pianificatore_->scorri(1s);
    const auto precedente = m_.spazio().analisi();
    analisiSubito = false;
    m_.giro().controllaTutto();
    pianificatore_->scorri(2s);
    ASSERT_TRUE(fineAnalisi);
    // Shows the text and the fraction that the fake analysis reported when it started.
    EXPECT_EQ(m_.giro().statoSezione(Sezione::spazio), StatoControllo::inCorso("Guardo le cache", 0.4));
    m_.giro().ferma();
    EXPECT_EQ(analisiFermate, 1);
    EXPECT_EQ(m_.giro().statoSezione(Sezione::spazio), StatoControllo::pronto());
    // The late answer has its entries removed, so it would differ from the stored analysis if the
    // engine took it.
    AnalisiSpazio tarda = analisiDiProva();
    tarda.voci.clear();
    fineAnalisi(tarda);
    pianificatore_->scorri(20s);
    EXPECT_EQ(m_.spazio().analisi(), precedente);
    // The rows of the first check are gone although its analysis is kept: the interrupted run does
    // not bring them back.
    EXPECT_FALSE(m_.giro().risultati().contains(Sezione::spazio));
    EXPECT_EQ(m_.giro().fase(), Fase{});
}

TEST_F(Controllo, LaSicurezzaDaSolaLeggeQuattroProtezioniEPoiLAntivirus) {
    gradoSalvato = "profondo";
    conAntivirus();
    m_.giro().controllaSezione(Sezione::sicurezza);
    // The first reading is on show as soon as the check starts, before the clock has moved.
    EXPECT_EQ(m_.giro().statoSezione(Sezione::sicurezza), StatoControllo::inCorso("Protezione di sistema", 0.15));
    // The four readings appear together once 3.6 s have passed; a millisecond earlier the section
    // has no rows at all.
    pianificatore_->scorri(3599ms);
    EXPECT_FALSE(m_.giro().risultati().contains(Sezione::sicurezza));
    pianificatore_->scorri(1ms);
    ASSERT_EQ(m_.giro().risultati().at(Sezione::sicurezza).size(), 4u);
    EXPECT_EQ(m_.giro().statoSezione(Sezione::sicurezza).avanzamento, 1.0);
    // A single check's scan runs at the middle grade's mode.
    EXPECT_EQ(antivirus_->modi, std::vector<std::string>{"profonda"});
    // With the readings at 1.0 the section is still running: the scan changes the words and the
    // fraction stays full.
    antivirus_->avanzamento("Cerco nei file scaricati");
    EXPECT_EQ(m_.giro().statoSezione(Sezione::sicurezza), StatoControllo::inCorso("Cerco nei file scaricati", 1.0));
    // 12,345 files are shown in thousands, "12 mila file", and the one threat becomes "1 da
    // togliere" in the fifth row.
    antivirus_->concludi(EsitoScansioneControllo{12345, 1, false, {}});
    const auto& righe = m_.giro().risultati().at(Sezione::sicurezza);
    ASSERT_EQ(righe.size(), 5u);
    const std::vector<std::pair<std::string, std::string>> attese{
        {"Protezione di sistema (AppArmor)", "attiva"},
        {"Cifratura del disco", "spenta"},             {"Firewall (nftables)", "attivo"},
        {"Regole contro i malware", "42 regole installate"}, {"Virus e malware · 12 mila file", "1 da togliere"}};
    for (std::size_t i = 0; i < attese.size(); ++i) {
        EXPECT_EQ(righe[i].testo, attese[i].first);
        EXPECT_EQ(righe[i].valore, attese[i].second);
    }
    EXPECT_EQ(m_.giro().statoSezione(Sezione::sicurezza), StatoControllo::fatto());
    // The threat's cue, and no "done" cue after it.
    EXPECT_TRUE(suonato(SuonoControllo::minaccia));
    EXPECT_FALSE(suonato(SuonoControllo::strumentoFatto));
}

// Rules counted in the files are no protection when no engine loaded them:
// an antivirus that did not start leaves the rules row a warning, so the
// title counts one protection fewer; a scan gives its engine's own count.
TEST_F(Controllo, LeRegoleNonContanoSeLAntivirusNonParte) {
    conAntivirus();
    m_.giro().controllaSezione(Sezione::sicurezza);
    pianificatore_->scorri(3600ms);
    ASSERT_EQ(m_.giro().risultati().at(Sezione::sicurezza).size(), 4u);
    // Before the scan the rules are only installed: neither good nor bad.
    EXPECT_EQ(m_.giro().risultati().at(Sezione::sicurezza)[3].valore, "42 regole installate");
    EXPECT_EQ(m_.giro().risultati().at(Sezione::sicurezza)[3].livello, RigaRisultato::Livello::info);
    // No result means that the antivirus did not start. The rules row, already on show, is
    // rewritten in place at index 3, and the fifth row says why.
    antivirus_->concludi(std::nullopt);
    const auto& righe = m_.giro().risultati().at(Sezione::sicurezza);
    ASSERT_GE(righe.size(), 5u);
    EXPECT_EQ(righe[3].testo, "Regole contro i malware");
    EXPECT_EQ(righe[3].valore, "non caricate");
    EXPECT_EQ(righe[3].livello, RigaRisultato::Livello::attenzione);
    EXPECT_EQ(righe[4].valore, "non è partito");

    m_.giro().controllaSezione(Sezione::sicurezza);
    pianificatore_->scorri(3600ms);
    EsitoScansioneControllo e{10, 0, false, {}};
    // The engine's count of 13 replaces the 42 counted in the files, and the row becomes a good
    // result.
    e.regole = 13;
    antivirus_->concludi(e);
    EXPECT_EQ(m_.giro().risultati().at(Sezione::sicurezza)[3].valore, "13 regole installate");
    EXPECT_EQ(m_.giro().risultati().at(Sezione::sicurezza)[3].livello, RigaRisultato::Livello::bene);
}

// The base fixture sets no antivirus. The section must then end after its four readings, with no
// fifth row and without waiting for a scan that will not come.
TEST_F(Controllo, SenzaAntivirusLaSicurezzaMostraSoloCiCheCe) {
    m_.giro().controllaSezione(Sezione::sicurezza);
    pianificatore_->scorri(5s);
    EXPECT_EQ(m_.giro().risultati().at(Sezione::sicurezza).size(), 4u);
    EXPECT_FALSE(m_.occupato());
}

TEST_F(Controllo, SenzaLeSuePrestazioniLaSezioneNonInventaRighe) {
    auto s = m_.servizi();
    // The probes are not set in this fixture either, so the section has no way to measure. It goes
    // back to ready rather than done, since nothing was checked.
    s.prestazioni = nullptr;
    m_.impostaServizi(s);
    m_.giro().controllaSezione(Sezione::prestazioni);
    pianificatore_->scorri(1s);
    EXPECT_FALSE(m_.giro().risultati().contains(Sezione::prestazioni));
    EXPECT_EQ(m_.giro().statoSezione(Sezione::prestazioni), StatoControllo::pronto());
    EXPECT_FALSE(m_.occupato());
}

// The performance section on fake probes: the light grade's four steps, and
// the deep grade's eight steps, its minute sampled on the virtual clock, and
// the two searches.
class Prestazioni : public Controllo {
protected:
    void SetUp() override {
        Controllo::SetUp();
        auto s = m_.servizi();
        // Takes away the ready-made row of the base fixture, so that the section works through the
        // probes set below.
        s.prestazioni = nullptr;
        auto p = std::make_shared<SondePrestazioni>();
        // Velto has the higher figure, 90 against 42, yet the tests expect Alfa in the row: the
        // program does not name itself as the busiest.
        p->ultimeApp = [] { return std::vector<VoceApp>{{"a", "Alfa", {}, 42}, {"v", "Velto", "/opt/Velto.app", 90}}; };
        p->memoria = [this] {
            ++lettureMemoria;
            MemoriaSistema mm;
            // 8 × 2^30 bytes, shown as "8 GB". The memory in use is left at zero and reads "Zero
            // KB".
            mm.totale = 8ull << 30;
            mm.pressione = 1;
            return mm;
        };
        p->temperatura = [] { return std::optional<double>(55.4); };
        p->appBloccate = [] { return std::optional<int>(0); };
        p->servizi = [] { return std::vector<ServizioBG>{prova::servizioDiProva("a.service", 4)}; };
        p->mettiServizi = [this](const std::vector<ServizioBG>& l) { messiNelPannello = l.size(); };
        // Three days in seconds, shown as "3 giorni".
        p->accesoDa = [] { return std::optional<double>(3 * 86400); };
        p->appFerme = [] { return std::vector<RigaRisultato>{RigaRisultato::nuova("App ferme da 6 mesi", "nessuna", RigaRisultato::Livello::bene)}; };
        // The minute reads the memory probe itself, not the probes that hold it.
        p->nuovoMinuto = [this, memoria = p->memoria](const std::vector<ServizioBG>& sv) {
            // The memory probe was copied into this function because p owns the function: holding
            // p here would make p keep itself alive. The copy also adds to lettureMemoria, so the
            // minute's samples are counted.
            return std::make_shared<MinutoPrestazioni>(
                sv, FontiProcessi{TabellaProcessi(proc_.percorso()), [] { return std::uint64_t{1}; },
                                  [] { return std::vector<AppDesktop>{}; }},
                LettureMinuto{memoria, [] { return 0; }, [] { return std::optional<double>(); }});
        };
        s.sondePrestazioni = p;
        m_.impostaServizi(std::move(s));
        // Records a step when its words change, together with the fraction it had at that moment.
        // Later changes of the fraction under the same words are not kept.
        m_.osserva([this] {
            const auto st = m_.giro().statoSezione(Sezione::prestazioni);
            if (st.caso == Caso::inCorso && (passi.empty() || passi.back().first != st.passo))
                passi.emplace_back(st.passo, st.avanzamento);
        });
    }
    // Runs the section on its own. Its rows and its length go to this callback, and the engine's
    // own results stay without them.
    void controlla(GradoControllo g) {
        m_.giro().controllaPrestazioni(g, [this](std::vector<RigaRisultato> r, double s) {
            righe = std::move(r);
            secondi = s;
        });
    }
    // Call it after asserting that righe is set, since it reads the optional without a check.
    std::vector<std::string> testiRighe() const {
        std::vector<std::string> t;
        for (const auto& r : *righe) t.push_back(r.testo + " = " + r.valore);
        return t;
    }
    // Empty until the section answers, which tells a missing answer from an answer with no rows.
    std::optional<std::vector<RigaRisultato>> righe;
    double secondi = 0;
    prova::CartellaTemporanea proc_;
    int lettureMemoria = 0;
    std::size_t messiNelPannello = 0;
    std::vector<std::pair<std::string, double>> passi;
};

TEST_F(Prestazioni, IlGradoLeggeroFaQuattroPassi) {
    controlla(GradoControllo::leggero);
    pianificatore_->scorri(10s);
    ASSERT_TRUE(righe);
    // Four steps of 0.9 s each.
    EXPECT_DOUBLE_EQ(secondi, 3.6);
    EXPECT_EQ(m_.giro().statoSezione(Sezione::prestazioni), StatoControllo::fatto());
    EXPECT_FALSE(m_.giro().risultati().contains(Sezione::prestazioni));
    EXPECT_EQ(testiRighe(), (std::vector<std::string>{"Lavora di più: Alfa = 42%", "Memoria = pressione normale",
                                                      "Memoria usata = Zero KB su 8 GB", "Temperatura = 55 °C",
                                                      "App bloccate = nessuna"}));
    ASSERT_EQ(passi.size(), 4u);
    EXPECT_EQ(passi[2], (std::pair<std::string, double>{"Temperatura", 0.7}));
    // The light grade does not hand the services to the panel; the deep one does.
    EXPECT_EQ(messiNelPannello, 0u);
}

TEST_F(Prestazioni, CioCheQuiNonSiLeggeNonDiventaUnBuonRisultato) {
    auto s = m_.servizi();
    // Changes a copy of the probes and puts it in place of the old set, so the shared object made
    // in SetUp stays as it was.
    auto p = std::make_shared<SondePrestazioni>(*s.sondePrestazioni);
    p->appBloccate = [] { return std::optional<int>(); };
    p->termico = [] { return termicoIgnoto; };
    p->temperatura = [] { return std::optional<double>(); };
    s.sondePrestazioni = p;
    m_.impostaServizi(std::move(s));
    controlla(GradoControllo::leggero);
    pianificatore_->scorri(10s);
    ASSERT_TRUE(righe);
    EXPECT_EQ(testiRighe(), (std::vector<std::string>{"Lavora di più: Alfa = 42%", "Memoria = pressione normale",
                                                      "Memoria usata = Zero KB su 8 GB",
                                                      "Temperatura = non si legge su questo computer"}))
        << "no hung-app reading: no row; no thermal zone: the row says so";
}

TEST_F(Prestazioni, IlGradoProfondoAscoltaUnMinuto) {
    controlla(GradoControllo::profondo);
    pianificatore_->scorri(7100ms);   // into the last of eight steps of 0.9 s
    EXPECT_EQ(passi.back().first, "Salute del computer");
    // The last of the eight steps is still below a quarter of the bar, because the minute of
    // listening and the two searches come after it.
    EXPECT_DOUBLE_EQ(passi.back().second, 0.2375);
    pianificatore_->scorri(2min);
    ASSERT_TRUE(righe);
    const auto t = testiRighe();
    // The deep grade words some rows in its own way: the temperature is "normale" here, while the
    // light grade shows 55 °C from the same probe. The rows of the minute stand between the steps
    // and the search for idle apps.
    EXPECT_EQ(t, (std::vector<std::string>{"Lavora di più: Alfa = 42%", "App bloccate = nessuna",
                                           "Memoria = pressione normale", "Temperatura = normale",
                                           "Riavvii improvvisi = nessuno", "App chiuse da sole = nessuna",
                                           "Servizi in background = 1, 1 acceso", "Ultimo riavvio = 3 giorni",
                                           "Memoria nel minuto = pressione sempre normale",
                                           "Servizi in background nel minuto = tranquilli",
                                           "App ferme da 6 mesi = nessuna"}));
    EXPECT_EQ(messiNelPannello, 1u);
    // One sample every two seconds for sixty seconds, each one memory read.
    EXPECT_EQ(lettureMemoria, 1 + 30);
    // The fractions of the recorded steps must not go down when the section passes from its steps
    // to the minute and then to the searches.
    std::vector<double> avanzamenti;
    for (const auto& [testo, av] : passi) avanzamenti.push_back(av);
    EXPECT_TRUE(std::is_sorted(avanzamenti.begin(), avanzamenti.end()));
    // Entries 0 to 7 are the eight steps, so listening starts at index 8. Its words change with
    // the seconds, which gives the samples entries of their own.
    EXPECT_EQ(passi[8].first, "Ascolto del computer per un minuto · 0 s di 60");
    EXPECT_EQ(passi[9].first, "Ascolto del computer per un minuto · 2 s di 60");
    EXPECT_EQ(passi.back().first, "Guardo chi si chiude da solo");
}

TEST_F(Prestazioni, FermaNellaTerzaSezioneNonLasciaUnaBarraFerma) {
    for (const char* grado : {"leggero", "profondo"}) {
        SCOPED_TRACE(grado);
        gradoSalvato = grado;
        m_.giro().tornaAlleSezioni();
        m_.giro().controllaTutto();
        // The wait is bounded at 600 × 100 ms = 60 s, so a check that does not reach the third
        // section fails the assertion below instead of looping forever.
        for (int i = 0; i < 600 && m_.giro().fase() != Fase::giro(Sezione::prestazioni); ++i) pianificatore_->scorri(100ms);
        pianificatore_->scorri(2000ms);   // into the section's second step
        ASSERT_EQ(m_.giro().statoSezione(Sezione::prestazioni).caso, Caso::inCorso);
        m_.giro().ferma();
        EXPECT_EQ(m_.giro().fermato(), "Controllo fermato prima della fine. Fatto: spazio e sicurezza. Non fatto: prestazioni.");
        const auto passiAlloStop = passi.size();
        // Longer than the deep grade's minute of listening, so a sample or step left on the
        // scheduler would have time to show itself.
        pianificatore_->scorri(3min);
        EXPECT_EQ(m_.giro().statoSezione(Sezione::prestazioni), StatoControllo::pronto());
        EXPECT_EQ(passi.size(), passiAlloStop) << "no step of the stopped run shows afterwards";
        EXPECT_FALSE(m_.occupato());
        EXPECT_EQ(m_.giro().fase(), Fase{});
    }
}

TEST_F(Controllo, LAvanzamentoDellaSicurezzaContieneLaScansione) {
    conAntivirus();
    m_.giro().controllaTutto();
    pianificatore_->scorri(5400ms + 650ms + 1ms);   // inside the security section
    ASSERT_EQ(m_.giro().fase(), Fase::giro(Sezione::sicurezza));
    avanzamenti.clear();
    // Three readings of 0.9 s are over and the fourth is on show, with the section's own fraction
    // at 0.90.
    pianificatore_->scorri(2700ms);   // the fourth and last reading
    ASSERT_EQ(m_.giro().statoSezione(Sezione::sicurezza).avanzamento, 0.90);
    // The finished section counts 1 and the readings fill the first 30% of the second: (1 + 0.27)
    // / 3, about 0.423 of the whole.
    EXPECT_NEAR(avanzamenti.back().second, (1 + 0.3 * 0.90) / 3, 1e-9);
    pianificatore_->scorri(2s);
    // The scan is halfway through its files, 50 of 100. The file step covers the section from 0.45
    // to 1, so 0.45 + 0.5 × 0.55 = 0.725, and the whole stands at 1.725 / 3 = 0.575.
    antivirus_->punto_ = {true, false, PassoScansione::file, 50, 100, "Guardo"};
    antivirus_->avanzamento("Guardo");
    EXPECT_NEAR(avanzamenti.back().second, (1 + 0.725) / 3, 1e-9);
    // A position that is not a number, out of a total of zero, must not reach the bar. The section
    // falls back to 0.45, where the file step begins.
    antivirus_->punto_ = {true, false, PassoScansione::file, std::nan(""), 0, "Guardo"};
    antivirus_->avanzamento("Ancora");
    EXPECT_NEAR(avanzamenti.back().second, (1 + 0.45) / 3, 1e-9);
    m_.giro().ferma();
}

TEST_F(Controllo, PassaggiTraLeFasi) {
    m_.giro().controllaSezione(Sezione::spazio);
    pianificatore_->scorri(1s);
    m_.giro().apriAntivirus();
    m_.spazio().apriSceltaSpazio();
    // The space page remembers the page it was opened from, so closing it leads back to the
    // antivirus and not to the sections.
    EXPECT_EQ(m_.spazio().ritornoSpazio(), Fase::di(FaseControllo::antivirus));
    m_.spazio().chiudiSpazio();
    EXPECT_EQ(m_.giro().fase(), Fase::di(FaseControllo::antivirus));
    m_.giro().chiudiAntivirus();
    m_.spazio().apriSceltaSpazio();
    // Opened from the space page, the antivirus page still returns to the sections. Otherwise the
    // two pages could name each other as the way back.
    m_.giro().apriAntivirus();
    EXPECT_EQ(m_.giro().ritornoAntivirus(), Fase{});
    m_.spazio().apriSceltaSpazio();
    // Sending a section back to its start leaves the phase alone when another section's page is
    // open; here it is just noted in inizioArea.
    m_.giro().tornaAllInizio(Sezione::sicurezza);
    EXPECT_EQ(m_.giro().fase(), Fase::di(FaseControllo::spazio));
    EXPECT_TRUE(m_.giro().inizioArea().contains(Sezione::sicurezza));
    // The space page is the one open, so this closes it and goes back to the antivirus, from which
    // it was opened.
    m_.giro().tornaAllInizio(Sezione::spazio);
    EXPECT_EQ(m_.giro().fase(), Fase::di(FaseControllo::antivirus));
    // An equal choice notifies nobody.
    int avvisi = 0;
    // The space page is already closed, so closing it again changes nothing and the count must
    // stay at zero.
    m_.osserva([&] { ++avvisi; });
    m_.spazio().chiudiSpazio();
    EXPECT_EQ(avvisi, 0);
}

TEST_F(Controllo, LaMisuraSopportaMemoriaZeroEDiscoIlleggibile) {
    auto s = m_.servizi();
    // A total of zero would make any share of memory a division by zero; the measure must come out
    // as 0, as it does for the disk that cannot be read.
    s.memoria = [] { return std::pair<std::uint64_t, std::uint64_t>{0, 0}; };
    s.libero = [] { return std::optional<std::int64_t>{}; };
    s.appDelMonitor = [] {
        return std::vector<std::pair<std::optional<std::string>, double>>{
            {"/opt/a", 12.5}, {std::nullopt, 40}, {"/opt/b", 3}, {"/opt/a", std::nan("")}};
    };
    m_.impostaServizi(s);
    MisuraMac m = m_.misure().misuraMac();
    EXPECT_EQ(m.libero, 0);
    EXPECT_EQ(m.memoria, 0);
    // No apps have been chosen yet, so their load is 0 although the monitor lists several.
    EXPECT_EQ(m.cpuRiposo, 0);
    // From here on the load is summed over /opt/a alone: the 40 without a path and the 3 of /opt/b
    // are left out. Its second entry is not a number and is skipped, as adding it would spoil the
    // 12.5.
    m_.misure().misuraIniziale({"/opt/a"});
    EXPECT_EQ(m_.misure().misuraMac().cpuRiposo, 12.5);
    bool fatto = false;
    // The final measure waits 4 s on the virtual clock before it answers: nothing at 3,999 ms, and
    // the callback runs one millisecond later with the measure stored.
    m_.misure().misuraFinale([&] { fatto = true; });
    pianificatore_->scorri(3999ms);
    EXPECT_FALSE(fatto);
    pianificatore_->scorri(1ms);
    EXPECT_TRUE(fatto);
    EXPECT_TRUE(m_.misure().misuraDopo());
}

}  // namespace
}  // namespace velto
