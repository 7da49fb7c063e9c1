/*
 * Follows the tidy-up from the report through the confirmation and the work to its end, and checks
 * what each action does at each stage. The fixture gives the engine fake services that record
 * calls, run background work at once and share one scheduler, so time passes only when a test
 * moves it. Tests fill the report, ask for the confirmation, confirm, then advance the clock and
 * read the steps, the measurements and the final lines. The clock and scheduler are global: they
 * are installed before the services and removed after each test. The last two suites check the
 * summary of a run and the step list without an engine.
 */
#include "motore/Controlli/Riordino.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "Prove/Motore/EsempiControllo.h"
#include "motore/AiutanteVelto/Pianificatore.h"
#include "motore/Controlli/MotoreControlli.h"
#include "motore/Controlli/TestiFine.h"
#include "motore/Formato/FormatoByte.h"
#include "supporto/Fixture.h"
#include "supporto/PianificatoreFinto.h"
#include "motore/Controlli/VoceDiProva.h"

namespace velto {
namespace {

using namespace std::chrono_literals;
using prova::PianificatoreFinto;
using Stato = PassoVelto::Stato;

using prova::voce;

// Proposes closing one process. The pid and launch time sit at the same position in their two
// lists and together identify the process, so a reused pid can be recognised. The id holds only
// the pid, which stays the same when another launch takes it over.
Proposta chiudi(std::string nome, int pid, std::uint64_t avvio, std::uint64_t memoria) {
    return {"chiudi:" + std::to_string(pid), Proposta::Tipo::chiudi, nome, "1 GB, senza finestre", std::nullopt,
            {pid}, memoria, {avvio}};
}

// Proposes putting one process to rest. The id uses the path when there is one and falls back to
// the name, so unlike a closing it does not depend on the pid.
Proposta riposo(std::string nome, std::optional<std::string> percorso, int pid, std::uint64_t avvio) {
    return {"riposo:" + percorso.value_or(nome), Proposta::Tipo::riposo, nome, "40% di processore", percorso,
            {pid}, 1000, {avvio}};
}

// A running app of the test: its launch time, whether it has a window to
// ask, and how long after the request it quits (never, when absent).
struct AppDiProva {
    std::uint64_t avvio = 0;
    bool finestra = true;
    std::optional<std::chrono::milliseconds> chiudeDopo;
};

// The tidy-up of the report on a clock moved by hand, with a fake monitor
// (its job slot, its apps) and a fake cleaning.
class RendiVelto : public ::testing::Test {
protected:
    void SetUp() override {
        impostaOrologio(orologio_);
        impostaPianificatore(pianificatore_);
        ServiziControlli s;
        // Running the work in place means a confirmation has already finished its cleaning when it
        // returns.
        s.sfondo = [](std::function<void()> lavoro) { lavoro(); };
        s.analisiInProcesso = [this]() -> std::optional<AnalisiSpazio> {
            // Counted so that tests can tell whether an existing analysis was reused or made
            // again.
            ++analisiFatte;
            AnalisiSpazio a;
            a.voci = {voce("a", 5'000'000), voce("b", 7'000'000)};
            return a;
        };
        // Returns the list as it is at the time of the call, so a test that edits it changes what
        // the next reading finds.
        s.proponiAzioni = [this] { return proposte; };
        s.preparaPassi = [this](const std::vector<VoceSpazio>& voci, const std::set<std::string>&) {
            // One step per item with its paths untouched; the set of open apps is ignored.
            std::vector<PassoPulizia> passi;
            for (const auto& v : voci) passi.push_back({v, v.percorsi, std::nullopt});
            return passi;
        };
        // A list that is not empty sends the confirmation through the closing step first.
        s.appAncoraAperte = [this](const std::vector<VoceSpazio>&) { return aperte; };
        // Reports each item as started and done before returning, so the cleaning's lines are
        // complete at once whatever the clock says.
        s.eseguiPulizia = [this](const std::vector<PassoPulizia>& p, const std::string& origine, const EventoPulizia& e,
                                 double ritmo) {
            origini.push_back(origine);
            ritmi.push_back(ritmo);
            for (const auto& x : p) {
                e({EsecuzioneSpazio::Evento::Tipo::comincia, x.voce.id, {}});
                e({EsecuzioneSpazio::Evento::Tipo::fatta, x.voce.id, {}});
            }
            // Free space of 100 before and 400 after, nothing in the Trash, one line done, none
            // skipped, 300 freed. The 100 and 400 differ on purpose from the engine's own reading
            // of 300, so a test can tell which source a text used.
            return EsitoSpazio{100, 400, 0, {"fatta"}, {}, 300};
        };
        // Reports every app closed and ends with an empty list, all inside the call. The test on
        // cancelling replaces this to hold the callbacks back.
        s.chiudiApp = [](std::vector<std::string> nomi, std::function<void(std::string)> chiusa,
                         ServiziControlli::FineChiusura fine) {
            for (const auto& n : nomi) chiusa(n);
            fine({});
        };
        s.memoria = [] { return std::pair<std::uint64_t, std::uint64_t>{1000, 500}; };
        s.libero = [this] { return std::optional<std::int64_t>(libero); };
        s.suona = [this](SuonoControllo x, int) { suoni.push_back(x); };
        s.anello = [this](bool acceso) { anello.push_back(acceso); };
        s.monitor.occupato = [this] { return monitorOccupato; };
        // A refused request leaves no trace, so lavori lists only the jobs that really got the
        // slot.
        s.monitor.prendiPosto = [this](Lavoro l) {
            if (monitorOccupato) return false;
            lavori.push_back(l);
            return true;
        };
        s.monitor.lasciaPosto = [this] { ++lasciati; };
        // No value means the process is gone; a different value means the pid belongs to another
        // launch.
        s.monitor.avvio = [this](int pid) -> std::optional<std::uint64_t> {
            const auto it = app.find(pid);
            if (it == app.end()) return std::nullopt;
            return it->second.avvio;
        };
        // The request is recorded and the app disappears from the map only when the clock reaches
        // its delay, as a real app would take time to quit. The returned flag says whether there
        // was a window to ask. An unknown pid throws here, so the engine has to check the launch
        // time first.
        s.monitor.chiediChiusura = [this](int pid) {
            chieste.push_back(pid);
            const AppDiProva a = app.at(pid);
            if (a.chiudeDopo) pianificatore_->dopo(*a.chiudeDopo, [this, pid] { app.erase(pid); });
            return a.finestra;
        };
        s.monitor.mettiARiposo = [this](const std::vector<int>& pids) {
            riposati.insert(riposati.end(), pids.begin(), pids.end());
            return true;
        };
        s.monitor.ricordaRiposo = [this](const std::string& percorso, const std::vector<int>&) { ricordati.push_back(percorso); };
        // Counts how often listening for wake-ups is started, which should follow a rest that took
        // place.
        s.monitor.ascoltaRisvegli = [this] { ++ascolti; };
        s.passiVelto = &passi_;
        m_.impostaServizi(std::move(s));
    }
    void TearDown() override {
        // Global state is cleared even when a test stops at a fatal check, since this runs in
        // either case.
        impostaPianificatore(nullptr);
        impostaOrologio(nullptr);
    }
    // The report of a whole check, everything preselected, asked to confirm.
    void allaConferma() {
        riempiDiEsempio(m_);
        m_.riordino().chiediConferma();
        ASSERT_EQ(m_.riordino().rifinitura(), Rifinitura::conferma);
    }
    std::vector<Stato> stati() const {
        std::vector<Stato> v;
        for (const auto& p : passi_.passi()) v.push_back(p.stato);
        return v;
    }

    // Declaration order matters from here: the scheduler is built from the clock, and passi_ must
    // outlive m_, which is given a pointer to it.
    std::shared_ptr<OrologioFinto> orologio_ = std::make_shared<OrologioFinto>(Orologio::Istante{} + 1000h);
    std::shared_ptr<PianificatoreFinto> pianificatore_ = std::make_shared<PianificatoreFinto>(orologio_);
    PassiVelto passi_;
    MotoreControlli m_{ServiziControlli{}};
    std::vector<Proposta> proposte;
    std::map<int, AppDiProva> app;
    std::vector<std::string> aperte;
    bool monitorOccupato = false;
    std::vector<Lavoro> lavori;
    int lasciati = 0, analisiFatte = 0, ascolti = 0;
    std::vector<int> chieste, riposati;
    std::vector<std::string> ricordati, origini;
    std::vector<double> ritmi;
    std::vector<SuonoControllo> suoni;
    std::vector<bool> anello;
    // What the engine reads as free space; a test changes it between the measurements before and
    // after.
    std::int64_t libero = 300;
};

// The whole path with one app to close, one to rest and two items to clean, checked at each moment
// of the clock.
TEST_F(RendiVelto, DallaConfermaAlRisultatoConLeMisurePrimaEDopo) {
    proposte = {chiudi("Gimp", 10, 5, 2'000'000'000), riposo("Blender", "/app/blender.desktop", 20, 7)};
    // Gimp quits one second after being asked. Blender never quits, which does not matter since it
    // is only put to rest. The launch times match those in the proposals.
    app = {{10, {5, true, 1s}}, {20, {7, true, std::nullopt}}};
    allaConferma();
    m_.riordino().confermaScelte();
    m_.riordino().confermaScelte();   // a double confirmation starts one run
    ASSERT_EQ(m_.riordino().rifinitura(), Rifinitura::lavoro);
    // A single entry although the confirmation was given twice.
    EXPECT_EQ(lavori, std::vector<Lavoro>{Lavoro::rendoVelto});
    EXPECT_TRUE(m_.rendoVelto());
    ASSERT_TRUE(m_.misure().misuraPrima());
    EXPECT_EQ(m_.misure().misuraPrima()->libero, 300);
    EXPECT_EQ(m_.misure().percorsiRiposo(), std::vector<std::string>{"/app/blender.desktop"});

    // One line per proposal, then the cleaning's; the cleaning ran alongside.
    ASSERT_EQ(passi_.passi().size(), 4u);
    EXPECT_EQ(passi_.passi()[0].titolo, "Chiudo Gimp");
    EXPECT_EQ(passi_.passi()[1].titolo, "A riposo: Blender");
    EXPECT_EQ(passi_.passi()[1].sezione, Sezione::prestazioni);
    // The lines for apps go one at a time on the clock, while the two for the cleaning are already
    // done.
    EXPECT_EQ(stati(), (std::vector<Stato>{Stato::inCorso, Stato::attesa, Stato::fatto, Stato::fatto}));
    EXPECT_EQ(origini, std::vector<std::string>{"analisi intermedia dello spazio"});

    pianificatore_->scorri(449ms);
    EXPECT_TRUE(chieste.empty());   // each line is seen running before it acts
    pianificatore_->scorri(1ms);
    EXPECT_EQ(chieste, std::vector<int>{10});
    // Asked at 450 ms, Gimp is gone at 1450; by 1650 a look has noticed it and the next line has
    // started.
    pianificatore_->scorri(1200ms);   // quits 1 s after the request, seen at the next look
    EXPECT_EQ(stati(), (std::vector<Stato>{Stato::fatto, Stato::inCorso, Stato::fatto, Stato::fatto}));
    // Blender's line also waits 450 ms before it acts, which brings the clock to 2100 ms.
    pianificatore_->scorri(450ms);
    EXPECT_EQ(riposati, std::vector<int>{20});
    EXPECT_EQ(ricordati, std::vector<std::string>{"/app/blender.desktop"});
    EXPECT_EQ(ascolti, 1);

    // The run lasts at least 3.6 s, then gives the slot back and ends once.
    EXPECT_EQ(m_.riordino().rifinitura(), Rifinitura::lavoro);
    // 449 + 1 + 1200 + 450 + 1500 makes 3600 ms, exactly the shortest length of a run.
    pianificatore_->scorri(1500ms);
    ASSERT_EQ(m_.riordino().rifinitura(), Rifinitura::fatta);
    EXPECT_EQ(lasciati, 1);
    EXPECT_FALSE(m_.lavoroMonitor());
    const auto& e = m_.riordino().esitoFinale();
    EXPECT_EQ(e.at(Sezione::spazio), std::vector<RigaFinale>{{"Liberati 300 byte di disco. Scritto nel Registro di Velto."}});
    // The end's free space is the cleaning's own measurement, the one its log
    // line gives, not the check's readings around the whole run (300 before).
    EXPECT_EQ(m_.riordino().liberiPulizia(), (std::pair<std::int64_t, std::int64_t>{100, 400}));
    EXPECT_EQ(testoLiberiDellaFine(m_.riordino().liberiPulizia(), m_.misure().misuraPrima(), MisuraMac{}),
              testoLiberiPrimaEDopo(100, 400));
    EXPECT_EQ(e.at(Sezione::prestazioni),
              (std::vector<RigaFinale>{{"Chiuse Gimp: circa " + testoByte(2'000'000'000, StileByte::memoria) + " di memoria."},
                                       {"A riposo: Blender. Si risvegliano quando le riapri."}}));
    EXPECT_EQ(titoloFine(e, false), std::string("Il tuo computer è velto."));
    // The same run after a check that left threats to the user: not "velto".
    EXPECT_EQ(titoloFine(e, true), std::string("Resta qualcosa da guardare."));
    // No threat was moved, so the section is missing altogether rather than present and empty.
    EXPECT_FALSE(e.contains(Sezione::sicurezza));
    EXPECT_EQ(m_.riordino().chiuseDavvero(), std::vector<std::string>{"Gimp"});
    EXPECT_EQ(m_.riordino().memoriaLiberata(), 2'000'000'000u);
    // The ring goes on once and off once, so it does not stay lit after the end.
    EXPECT_EQ(anello, (std::vector<bool>{true, false}));
    // Both items were cleaned, so nothing is left in the analysis or among the choices, and none
    // of it can be cleaned twice.
    EXPECT_TRUE(m_.spazio().analisi()->voci.empty());
    EXPECT_TRUE(m_.spazio().scelteSpazio().empty());

    // The measurement after comes about four seconds later.
    EXPECT_FALSE(m_.misure().misuraDopo());
    // Changed only after the end, so reading 600 proves the second measurement is made late and
    // not together with the last step.
    libero = 600;
    pianificatore_->scorri(4s);
    ASSERT_TRUE(m_.misure().misuraDopo());
    EXPECT_EQ(m_.misure().misuraDopo()->libero, 600);
    EXPECT_EQ(m_.riordino().rifinitura(), Rifinitura::fatta);
    // The analysis made for the report is the only one; the end updates it without running
    // another.
    EXPECT_EQ(analisiFatte, 1);
}

// The running apps change while the report waits: the close proposals are
// read again before the confirmation and before anything is closed, and one
// no longer proposed for the same process (it ended, its number was reused,
// it turned out to be the desktop's) leaves the report.
TEST_F(RendiVelto, LeChiusureSiRileggonoPrimaDiChiudere) {
    // Four proposals: picom has already ended, and Inkscape will change launch while the
    // confirmation is shown.
    proposte = {chiudi("Gimp", 10, 5, 1), chiudi("picom", 11, 6, 1), chiudi("Inkscape", 12, 8, 1),
                riposo("Blender", "/app/blender.desktop", 20, 7)};
    app = {{10, {5, true, 1s}}, {12, {8, true, 1s}}, {20, {7, true, std::nullopt}}};
    riempiDiEsempio(m_);
    proposte.erase(proposte.begin() + 1);   // picom ended while the report was shown
    m_.riordino().chiediConferma();
    ASSERT_EQ(m_.riordino().rifinitura(), Rifinitura::conferma);
    // Asking for the confirmation read the list again. picom leaves both the proposals and the
    // choices, since a choice left behind would point at nothing.
    EXPECT_EQ(m_.riordino().proposte().size(), 3u);
    EXPECT_FALSE(m_.riordino().scelteApp().contains("chiudi:11"));

    proposte = {chiudi("Gimp", 10, 5, 1), chiudi("Inkscape", 12, 99, 1)};   // 12 is now another launch
    m_.riordino().confermaScelte();
    ASSERT_EQ(m_.riordino().rifinitura(), Rifinitura::lavoro);
    std::vector<std::string> titoli;
    // Titles are collected to show that Inkscape never got a line, which is stronger than seeing
    // its line skipped. Its pid is still 12, but the launch time went from 8 to 99.
    for (const auto& p : passi_.passi()) titoli.push_back(p.titolo);
    EXPECT_EQ(std::count(titoli.begin(), titoli.end(), "Chiudo Inkscape"), 0);
    EXPECT_EQ(std::count(titoli.begin(), titoli.end(), "Chiudo Gimp"), 1);
    // The new reading no longer lists Blender at all, yet it stays: only closings are dropped for
    // being absent.
    EXPECT_EQ(std::count(titoli.begin(), titoli.end(), "A riposo: Blender"), 1) << "a rest choice stays";
    // Long enough for the remaining lines to act, so a request to pid 12 would have been seen by
    // now.
    pianificatore_->scorri(10s);
    EXPECT_EQ(chieste, std::vector<int>{10});
}

// A busy monitor must stop the run before anything starts and leave the user where they can try
// again.
TEST_F(RendiVelto, UnMonitorOccupatoLasciaAllaConfermaEPoiRiparte) {
    proposte = {chiudi("Gimp", 10, 5, 1)};
    allaConferma();
    monitorOccupato = true;
    m_.riordino().confermaScelte();
    EXPECT_EQ(m_.riordino().rifinitura(), Rifinitura::conferma);
    // No step lines are created when the slot is refused, so no half-started run is shown.
    EXPECT_TRUE(passi_.passi().empty());

    // Busy again when the close-apps step ends: the report stays at the confirmation.
    monitorOccupato = false;
    aperte = {"Firefox"};
    m_.riordino().confermaScelte();
    // An open app needed by the cleaning opens the closing step, which remembers that the tidy-up
    // comes next.
    ASSERT_EQ(m_.chiusura().daChiudere(), aperte);
    EXPECT_EQ(m_.chiusura().dopoChiusura(), DopoChiusura::rendiVelto);
    // The slot is taken while the apps are closing, so being free at the first confirmation is not
    // enough: it is asked for again afterwards.
    monitorOccupato = true;
    m_.chiusura().chiudiTutte();
    // The closing step waits 450 ms after its last app before it goes on, and only then meets the
    // busy monitor.
    pianificatore_->scorri(450ms);
    EXPECT_TRUE(m_.chiusura().daChiudere().empty());
    EXPECT_EQ(m_.riordino().rifinitura(), Rifinitura::conferma);
    EXPECT_TRUE(lavori.empty());

    // Once free, a confirmation runs the tidy-up to its one end.
    monitorOccupato = false;
    aperte.clear();
    int fini = 0;
    m_.osserva([&] { fini += m_.riordino().rifinitura() == Rifinitura::fatta && fini == 0; });
    m_.riordino().confermaScelte();
    EXPECT_EQ(m_.riordino().rifinitura(), Rifinitura::lavoro);
    pianificatore_->scorri(20s);
    EXPECT_EQ(m_.riordino().rifinitura(), Rifinitura::fatta);
    // Released once for the one run that took it; the refused attempts must not release a slot
    // that belongs to someone else.
    EXPECT_EQ(lasciati, 1);
    EXPECT_EQ(std::count(suoni.begin(), suoni.end(), SuonoControllo::puliziaFinita), 1);
}

TEST_F(RendiVelto, SiAgisceSoloSulProcessoVistoDallaProposta) {
    // Gimp's pid now belongs to another process, Blender's is gone, Krita never quits.
    proposte = {chiudi("Gimp", 10, 5, 100), riposo("Blender", "/app/b", 20, 7), chiudi("Krita", 30, 9, 50)};
    // Three mismatches with the proposals: pid 10 has launch time 6 instead of 5, pid 20 is
    // missing, and pid 30 matches but never quits.
    app = {{10, {6, true, 1s}}, {30, {9, true, std::nullopt}}};
    allaConferma();
    m_.riordino().confermaScelte();
    // Two lines of 450 ms each. Neither needs any waiting after acting, so Krita's line starts
    // right at 900.
    pianificatore_->scorri(900ms);
    EXPECT_EQ(stati()[0], Stato::fatto);    // counted closed, never asked
    EXPECT_EQ(stati()[1], Stato::saltato);  // nothing of it runs any more to rest
    // With no live process left to rest, the call to the monitor is not made at all.
    EXPECT_TRUE(riposati.empty());
    pianificatore_->scorri(450ms);
    // Only Krita is asked: sending the request to pid 10 would have closed a process the user
    // never agreed to close.
    EXPECT_EQ(chieste, std::vector<int>{30});
    // Krita was asked at 1350 ms, so this stops 7.9 seconds later, just inside the wait, and the
    // next 200 ms pass its end.
    pianificatore_->scorri(7900ms);
    EXPECT_EQ(stati()[2], Stato::inCorso);  // watched for 8 s after the request
    pianificatore_->scorri(200ms);
    EXPECT_EQ(stati()[2], Stato::saltato);
    EXPECT_EQ(passi_.passi()[2].nota, "ti chiede qualcosa prima di chiudersi");
    pianificatore_->scorri(1s);
    ASSERT_EQ(m_.riordino().rifinitura(), Rifinitura::fatta);
    // Gimp counts as closed with its 100 bytes because the process in the proposal no longer
    // exists. Krita gets a line of its own marked as not done, and its 50 bytes are not counted.
    EXPECT_EQ(m_.riordino().esitoFinale().at(Sezione::prestazioni),
              (std::vector<RigaFinale>{{"Chiuse Gimp: circa " + testoByte(100, StileByte::memoria) + " di memoria."},
                                       {"Krita ti chiede qualcosa prima di chiudersi.", RigaFinale::Tipo::nonFatto}}));
    EXPECT_EQ(m_.riordino().chiuseDavvero(), std::vector<std::string>{"Gimp"});
    EXPECT_EQ(m_.riordino().memoriaLiberata(), 100u);
}

// When there is no window to ask, the line is skipped at once instead of watching for 8 seconds.
TEST_F(RendiVelto, SenzaFinestraDaChiedereLAppRestaAperta) {
    proposte = {chiudi("Xterm", 10, 5, 100)};
    app = {{10, {5, false, std::nullopt}}};
    allaConferma();
    m_.riordino().confermaScelte();
    // The line acts and is skipped at the same moment, since the monitor's answer already says the
    // app cannot be asked.
    pianificatore_->scorri(450ms);
    EXPECT_EQ(stati()[0], Stato::saltato);
    pianificatore_->scorri(4s);
    EXPECT_EQ(m_.riordino().rifinitura(), Rifinitura::fatta);
    // An app that was not asked must not be reported as closed.
    EXPECT_TRUE(m_.riordino().chiuseDavvero().empty());
}

TEST_F(RendiVelto, SoloLeMinacceDannoLeRigheDiQuarantena) {
    // An antivirus whose move reports a threat moved and one that stayed; nothing else chosen.
    class AntivirusFinto final : public FonteAntivirus {
    public:
        // The scan never calls its end; the test reads only the answers below and the move.
        std::function<void()> scansiona(std::string_view, std::function<void(const std::string&)>, Fine) override {
            return [] {};
        }
        Punto punto() const override { return {}; }
        int spostati() const override { return 1; }
        // One chosen threat is what makes a confirmation possible here, with no items and no apps
        // to act on.
        int trovatiScelti() const override { return 1; }
        std::optional<EsitoScansioneControllo> esito() const override { return std::nullopt; }
        bool haTrovato() const override { return true; }
        void chiediConferma() override {}
        // Answers at once with one line done and one not done, which have to reach the final lines
        // unchanged and in this order.
        void spostaScelti(std::function<void(std::vector<RigaFinale>)> fine) override {
            fine({{"In quarantena: ~/x"}, {"Non spostato, ~/y: non si è spostato", RigaFinale::Tipo::nonFatto}});
        }
    };
    // Takes the fixture's services, replaces two and sets them again, so the other fakes keep
    // working.
    auto s = m_.servizi();
    s.antivirus = std::make_shared<AntivirusFinto>();
    // Without this service the sample report has no space analysis, so nothing can be chosen for
    // cleaning.
    s.analisiInProcesso = nullptr;
    m_.impostaServizi(std::move(s));
    riempiDiEsempio(m_);   // no analysis at all
    ASSERT_EQ(m_.giro().risultati().at(Sezione::sicurezza).size(), 4u);
    m_.riordino().chiediConferma();
    m_.riordino().confermaScelte();
    // Moving threats adds no step lines; its outcome is seen only in the final result.
    EXPECT_TRUE(passi_.passi().empty());
    // The shortest length of 3.6 seconds holds even when the work finished immediately.
    pianificatore_->scorri(3600ms);
    ASSERT_EQ(m_.riordino().rifinitura(), Rifinitura::fatta);
    EXPECT_EQ(m_.riordino().esitoFinale().at(Sezione::sicurezza),
              (std::vector<RigaFinale>{{"In quarantena: ~/x"}, {"Non spostato, ~/y: non si è spostato", RigaFinale::Tipo::nonFatto}}));
    // A threat left where it was: the end does not say "velto".
    EXPECT_EQ(titoloFine(m_.riordino().esitoFinale(), true), std::string("Non tutto è andato a buon fine."));
    EXPECT_FALSE(m_.riordino().esitoFinale().contains(Sezione::spazio));
    EXPECT_FALSE(m_.riordino().liberiPulizia()) << "nothing cleaned: the readings around the run speak";
    EXPECT_GT(m_.giro().risultati().at(Sezione::sicurezza).size(), 4u);   // the antivirus rows follow the four
}

// The bar's entry offers the tidy-up only when the report is at the choice and something is
// chosen. The test goes through no report, the choice, the confirmation and back.
TEST_F(RendiVelto, LaVoceDellaBarraDiceRendiVeltoSoloAllaSceltaConQualcosaDiScelto) {
    EXPECT_FALSE(m_.riordino().allaSceltaConScelte()) << "no report yet";
    riempiDiEsempio(m_);
    ASSERT_EQ(m_.riordino().rifinitura(), Rifinitura::scelta);
    ASSERT_FALSE(m_.riordino().nienteScelto());
    EXPECT_TRUE(m_.riordino().allaSceltaConScelte());
    m_.riordino().chiediConferma();
    EXPECT_FALSE(m_.riordino().allaSceltaConScelte()) << "at the confirmation the entry is the check's again";
    m_.riordino().tornaAllaScelta();
    EXPECT_TRUE(m_.riordino().allaSceltaConScelte());
}

// Each action works only from its own stage and is silently ignored elsewhere, so a late or
// repeated press cannot start or undo a run.
TEST_F(RendiVelto, TornareIndietroEdEsserciDueVolte) {
    allaConferma();
    m_.riordino().tornaAllaScelta();
    EXPECT_EQ(m_.riordino().rifinitura(), Rifinitura::scelta);
    m_.riordino().confermaScelte();   // not at the confirmation: nothing
    // Starting the run directly is refused too, not only through the confirmation.
    m_.riordino().rendiVelto();
    EXPECT_EQ(m_.riordino().rifinitura(), Rifinitura::scelta);
    m_.riordino().chiediConferma();
    m_.riordino().confermaScelte();
    m_.riordino().tornaAllaScelta();   // no way back once it works
    // Leaving by way of the check's sections is blocked as well while the run works.
    m_.giro().tornaAlleSezioni();
    EXPECT_EQ(m_.riordino().rifinitura(), Rifinitura::lavoro);
}

TEST_F(RendiVelto, LeAppSiChiudonoPrimaEUnAnnulloMentreChiudeFermaTutto) {
    // The closing's two callbacks are kept here so the test decides when an app closes and when
    // the attempt ends, even after a cancel.
    std::function<void(std::string)> chiusa;
    ServiziControlli::FineChiusura fine;
    auto s = m_.servizi();
    s.chiudiApp = [&](std::vector<std::string>, std::function<void(std::string)> c, ServiziControlli::FineChiusura f) {
        chiusa = std::move(c);
        fine = std::move(f);
    };
    m_.impostaServizi(std::move(s));
    allaConferma();
    aperte = {"Firefox"};
    m_.riordino().confermaScelte();
    ASSERT_EQ(m_.chiusura().daChiudere(), aperte);
    m_.chiusura().chiudiTutte();
    // Neither callback has been called yet, so the closing is caught halfway.
    EXPECT_TRUE(m_.chiusura().chiudendo());
    int proseguito = 0;
    m_.chiusura().chiediChiusura({"Altra"}, [&] { ++proseguito; });   // dropped while closing
    m_.chiusura().annullaChiusura();
    EXPECT_FALSE(m_.chiusura().chiudendo());
    EXPECT_TRUE(m_.chiusura().daChiudere().empty());
    chiusa("Firefox");
    fine({});   // the cancelled attempt ends: nothing opens again, nothing follows
    pianificatore_->scorri(1s);
    // Callbacks of a cancelled attempt must not mark apps as closed; otherwise the next attempt
    // would start with Firefox already ticked.
    EXPECT_TRUE(m_.chiusura().chiuse().empty());
    EXPECT_TRUE(m_.chiusura().daChiudere().empty());
    EXPECT_EQ(m_.riordino().rifinitura(), Rifinitura::conferma);
    // The second request was ignored together with its continuation, so the cancel had nothing of
    // it to run.
    EXPECT_EQ(proseguito, 0);

    // Cancelling left the report at the confirmation, so the same confirmation opens the closing
    // step again and new callbacks are stored.
    m_.riordino().confermaScelte();
    m_.chiusura().chiudiTutte();
    chiusa("Firefox");
    EXPECT_TRUE(m_.chiusura().chiuse().contains("Firefox"));
    fine({});
    // The run starts 450 ms after the closing ends: one millisecond earlier the report is still at
    // the confirmation.
    pianificatore_->scorri(449ms);
    EXPECT_EQ(m_.riordino().rifinitura(), Rifinitura::conferma);
    pianificatore_->scorri(1ms);
    EXPECT_EQ(m_.riordino().rifinitura(), Rifinitura::lavoro);
    EXPECT_TRUE(m_.chiusura().daChiudere().empty());
}

// Sample states are set directly, without running a check, and each has to look as it would in the
// middle of a real one.
TEST_F(RendiVelto, StatiDiEsempioPerLeFoto) {
    mostraInCorsoPerFoto(m_, Sezione::spazio, "Guardo le cache", 0.4);
    EXPECT_EQ(m_.giro().fase(), Fase::giro(Sezione::spazio));
    EXPECT_EQ(m_.giro().statoSezione(Sezione::spazio), StatoControllo::inCorso("Guardo le cache", 0.4));
    // The section's start is placed 1.3 seconds before the present, so elapsed time is not zero
    // although the clock does not move.
    EXPECT_EQ(*m_.giro().inizioAttiva(), orologio_->adesso() - 1300ms);
    EXPECT_TRUE(m_.giro().risultati().empty());
    mostraInCorsoPerFoto(m_, Sezione::sicurezza, "Firewall", 0.7);
    // A security check under way already has three rows, while the space one above had no results
    // yet.
    EXPECT_EQ(m_.giro().risultati().at(Sezione::sicurezza).size(), 3u);

    riempiDiEsempio(m_);
    // Filling the sample twice must give the same report as once.
    riempiDiEsempio(m_);
    EXPECT_EQ(analisiFatte, 1);   // an existing analysis is kept
    // A finished report has no active section, even though one was left active by the sample
    // before it.
    EXPECT_FALSE(m_.giro().attiva());
    EXPECT_EQ(m_.giro().fase(), Fase::di(FaseControllo::resoconto));
    EXPECT_EQ(m_.giro().risultati().at(Sezione::sicurezza).at(2).valore, "spento");   // the firewall
    // Both items of the fixture's analysis are preselected.
    EXPECT_EQ(m_.spazio().scelteSpazio().size(), 2u);

    // Without the flag the sample stops at the choice and has no dry run. With it the sample is at
    // the confirmation, and the dry run holds one step for each of the two items.
    mostraSpazioDiEsempio(m_, false);
    EXPECT_EQ(m_.giro().fase(), Fase::di(FaseControllo::spazio));
    EXPECT_EQ(m_.spazio().rifSpazio(), Rifinitura::scelta);
    EXPECT_FALSE(m_.spazio().provaSpazio());
    mostraSpazioDiEsempio(m_, true);
    EXPECT_EQ(m_.spazio().rifSpazio(), Rifinitura::conferma);
    EXPECT_EQ(m_.spazio().provaSpazio()->size(), 2u);

    // One section in each state: the first done, the second running and active, the third still to
    // start.
    preparaStatoDiProva(m_);
    EXPECT_EQ(m_.giro().statoSezione(Sezione::spazio), StatoControllo::fatto());
    EXPECT_EQ(m_.giro().statoSezione(Sezione::sicurezza), StatoControllo::inCorso("Firewall", 0.75));
    EXPECT_EQ(m_.giro().statoSezione(Sezione::prestazioni), StatoControllo::pronto());
    EXPECT_EQ(m_.giro().attiva(), Sezione::sicurezza);
}

TEST_F(RendiVelto, LaChiusuraPreparataPerLeFoto) {
    // With a count of 1, the first name in the list is shown as already closed while the closing
    // goes on.
    preparaChiusura(m_, 1, false, std::vector<std::string>{"Mail", "Note"});
    EXPECT_EQ(m_.chiusura().daChiudere(), (std::vector<std::string>{"Mail", "Note"}));
    EXPECT_TRUE(m_.chiusura().chiudendo());
    EXPECT_EQ(m_.chiusura().chiuse(), std::set<std::string>{"Mail"});
    EXPECT_EQ(m_.chiusura().dopoChiusura(), DopoChiusura::rendiVelto);
    // Ends the first sample, so that nothing closed in it carries over to the next.
    m_.chiusura().annullaChiusura();
    preparaChiusura(m_, 5, true);   // no analysis chosen: the sample pair, none closed
    EXPECT_EQ(m_.chiusura().daChiudere(), (std::vector<std::string>{"WhatsApp", "Spotify"}));
    EXPECT_FALSE(m_.chiusura().chiudendo());
    EXPECT_TRUE(m_.chiusura().chiuse().empty());
}

// Builds runs by hand and compares the full summary, so a section or line too many fails just like
// a missing one.
TEST(RiassuntoRiordino, RigheDiOgniSezione) {
    using T = RigaFinale::Tipo;
    // A run holds the cleaning's outcome, if any, then the apps closed, the apps that stayed open
    // and the names put to rest. The expected value maps a section to its lines.
    struct Caso {
        CorsaRiordino corsa;
        EsitoRiordino atteso;
    };
    // Only the name matters for these lines; memory is 0 and no process is given.
    const auto nome = [](std::string n) { return Proposta{"", Proposta::Tipo::chiudi, n, "", std::nullopt, {}, 0, {}}; };
    // The figures are free space before, free space after and bytes moved to the Trash, then the
    // lines done and skipped, the bytes freed and the lines done in part. Here 24 MB went to the
    // Trash and nothing was freed.
    EsitoSpazio soloCestino{0, 0, 24'000'000, {"Voce · 24 MB · nel Cestino (1 elemento)"}, {}, 0};
    // A partial item still frees bytes, so this run has both a line for the 90 MB and a warning.
    EsitoSpazio inParte{0, 0, 0, {"Voce a · eliminato"}, {}, 90'000'000, {"Voce b · eliminato in parte: …"}};
    // With two partial items the line gives the number and points to the log; a single one is
    // quoted in full.
    EsitoSpazio dueInParte{0, 0, 0, {}, {}, 1000, {"b", "c"}};
    // The cases cover each wording and the limits between them. In the run with free space from 0
    // to 500, the line says 2000 because it uses the bytes freed, not the difference of 500. With
    // one skipped item the reason is quoted; with two only the number is given.
    const std::vector<Caso> casi = {
        {{}, {}},
        // Nothing to do and nothing done: no line, and no "Liberati" of nothing.
        {{EsitoSpazio{500, 400, 0, {}, {}}, {}, {}, {}}, {}},
        // An item done whole that freed nothing (an empty folder emptied): said in words, never "Zero KB".
        {{EsitoSpazio{500, 400, 0, {"Voce · svuotato (0 elementi)"}, {}}, {}, {}, {}},
         {{Sezione::spazio, {{"Niente liberato. Scritto nel Registro di Velto."}}}}},
        // Only moved to the Trash: nothing freed yet, so no "Liberati" line; the Trash has its own.
        {{soloCestino, {}, {}, {}},
         {{Sezione::spazio, {{"Nel Cestino " + testoByte(24'000'000) + ": tornano liberi quando lo svuoti."}}}}},
        // Done in part: its own line, in the warning colour, never among the lines done.
        {{inParte, {}, {}, {}},
         {{Sezione::spazio,
           {{"Liberati " + testoByte(90'000'000) + " di disco. Scritto nel Registro di Velto."},
            {"Una voce tolta in parte: Voce b · eliminato in parte: ….", T::inParte}}}}},
        {{dueInParte, {}, {}, {}},
         {{Sezione::spazio,
           {{"Liberati " + testoByte(1000) + " di disco. Scritto nel Registro di Velto."},
            {"2 voci tolte in parte: le trovi nel Registro.", T::inParte}}}}},
        // What went, whatever the free space did meanwhile.
        {{EsitoSpazio{0, 500, 1500, {}, {"in uso"}, 2000}, {}, {}, {}},
         {{Sezione::spazio,
           {{"Liberati " + testoByte(2000) + " di disco. Scritto nel Registro di Velto."},
            {"Nel Cestino " + testoByte(1500) + ": tornano liberi quando lo svuoti."},
            {"Una voce saltata: in uso.", T::nonFatto}}}}},
        // Every item failed: no "Liberati" line, only what was skipped.
        {{EsitoSpazio{0, 0, 0, {}, {"a", "b"}}, {}, {}, {}},
         {{Sezione::spazio, {{"2 voci saltate: le trovi nel Registro.", T::nonFatto}}}}},
        // The singular verb stays for any number of names.
        {{std::nullopt, {}, {nome("A"), nome("B")}, {"C", "D"}},
         {{Sezione::prestazioni,
           {{"A, B ti chiede qualcosa prima di chiudersi.", T::nonFatto},
            {"A riposo: C, D. Si risvegliano quando le riapri."}}}}},
    };
    // The index is printed on failure because the cases have no names.
    for (std::size_t i = 0; i < casi.size(); ++i) EXPECT_EQ(riassuntoRiordino(casi[i].corsa), casi[i].atteso) << i;

    // The end's verdict over those lines: green "Fatto" only when everything went whole.
    const std::vector<std::pair<CorsaRiordino, Verdetto>> verdetti = {
        {{}, Verdetto::niente},
        {{soloCestino, {}, {}, {}}, Verdetto::fatto},
        {{inParte, {}, {}, {}}, Verdetto::inParte},
        {{EsitoSpazio{0, 0, 0, {}, {"a"}}, {}, {}, {}}, Verdetto::nonFatto},
        {{soloCestino, {}, {nome("A")}, {}}, Verdetto::inParte},
    };
    // The verdict is taken from the summary lines and not from the run, so summary and verdict are
    // checked together. Moving things to the Trash with one app left open gives a partial result.
    for (const auto& [corsa, atteso] : verdetti) {
        const auto esito = riassuntoRiordino(corsa);
        EXPECT_EQ(verdettoDi(esito), atteso) << ::testing::PrintToString(esito.size());
        // The flag must agree with the verdict: true for partial and failed runs, false when all
        // went well and when there was nothing to do.
        EXPECT_EQ(qualcosaNonFatto(esito), atteso == Verdetto::inParte || atteso == Verdetto::nonFatto);
    }

    // The memory of the closed apps is capped, never wrapped.
    auto grande = nome("A");
    grande.memoria = UINT64_MAX;
    // Adding the two largest values in 64 bits would wrap around. The sum has to stop at the
    // largest signed value, which is also the most the byte formatter is given here.
    const auto r = riassuntoRiordino({std::nullopt, {grande, grande}, {}, {}});
    EXPECT_EQ(r.at(Sezione::prestazioni).at(0).testo,
              "Chiuse A, A: circa " + testoByte(INT64_MAX, StileByte::memoria) + " di memoria.");
}

// Covers the step list on its own: who is notified, how the fraction moves, and the half-done
// state built for stills.
TEST(PassiVelto, AggiornaSimulaEAvanzamento) {
    PassiVelto p;
    int avvisi = 0;
    std::vector<double> frazioni;
    p.osserva([&] { ++avvisi; });
    p.impostaSuAvanzamento([&](double f) { frazioni.push_back(f); });
    // One step done, one skipped and two waiting, so the list starts with half of its steps over.
    p.impostaPassi({{"a", Sezione::spazio, "A", "", Stato::fatto, ""},
                    {"b", Sezione::spazio, "B", "", Stato::saltato, ""},
                    {"c", Sezione::spazio, "C", "", Stato::attesa, ""},
                    {"d", Sezione::spazio, "D", "", Stato::attesa, ""}});
    // Setting the steps may notify observers, so the count restarts to measure only the updates
    // that follow.
    avvisi = 0;
    p.aggiorna("zz", Stato::fatto);   // unknown: nothing at all
    EXPECT_EQ(avvisi, 0);
    EXPECT_TRUE(frazioni.empty());
    p.aggiorna("c", Stato::inCorso);
    // Skipped counts as over and running does not: 2 of 4 gives 0.5, the same as before c started.
    EXPECT_EQ(frazioni, std::vector<double>{0.5});
    // The event's text becomes the note of the step, which explains to the user why it was
    // skipped.
    p.applicaEvento({EsecuzioneSpazio::Evento::Tipo::saltata, "c", "non c'è più"});
    EXPECT_EQ(p.passi()[2].nota, "non c'è più");
    // One notice for each of the two changes, and none for the unknown id.
    EXPECT_EQ(avvisi, 2);
    // A step done in part is over, on a state of its own (never the one of a step done whole).
    p.applicaEvento({EsecuzioneSpazio::Evento::Tipo::inParte, "d", {}});
    EXPECT_EQ(p.passi()[3].stato, Stato::inParte);
    // Skipped and partial steps complete the list as much as done ones do, so the fraction reaches
    // exactly 1.
    EXPECT_EQ(frazioni.back(), 1.0);

    // Half-done for the stills: proposals done, then done / running / waiting.
    impostaOrologio(std::make_shared<OrologioFinto>(Orologio::Istante{} + 1000h));
    const std::vector<std::pair<std::size_t, std::vector<Stato>>> casi = {
        {3, {Stato::fatto, Stato::fatto, Stato::inCorso, Stato::attesa}},
        {1, {Stato::fatto, Stato::inCorso}},
        {0, {Stato::fatto}},
    };
    // Holds the files the items point to and is removed with them when the test ends.
    const prova::CartellaTemporanea cartella;
    for (const auto& [n, attesi] : casi) {
        std::vector<VoceSpazio> voci;
        for (std::size_t i = 0; i < n; ++i) {
            auto v = voce("v" + std::to_string(i), 1000 * static_cast<std::int64_t>(i + 1));
            // The path is replaced with a real file in the temporary folder, so the simulation
            // meets items that exist on disk.
            v.percorsi = {(cartella / v.id).string()};
            prova::scriviFile(v.percorsi[0], "x");
            voci.push_back(std::move(v));
        }
        // The proposal comes first and is done. With three items they are done, running and
        // waiting; with a single item it is running; with none only the proposal is left.
        p.simulaAMeta(voci, {chiudi("Gimp", 1, 1, 1)});
        std::vector<Stato> stati;
        for (const auto& x : p.passi()) stati.push_back(x.stato);
        EXPECT_EQ(stati, attesi) << n << " " << (p.passi().size() > 1 ? p.passi()[1].nota : "");
        // The start is set 260 ms before the fixed clock, for every number of items.
        EXPECT_EQ(p.inizio(), Orologio::Istante{} + 1000h - 260ms);
    }
    // This suite has no fixture to clean up after it, so the global clock is removed by hand.
    impostaOrologio(nullptr);
}

}  // namespace
}  // namespace velto
