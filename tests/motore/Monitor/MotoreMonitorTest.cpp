/*
 * Drives MotoreMonitor through its services, with time moved by hand. The base fixture builds a
 * ServiziMonitor whose functions read and count on the fixture's own fields; a test changes those
 * fields, lets the scheduler run for a while, and then compares the readings, the cycle and the
 * panel. The derived fixtures replace some services to cover cleaning, closing apps and putting
 * them to rest. The services hold references to the fixture or to a test's locals, so these must
 * outlive the engine, and a service must be replaced before the engine is built. One test uses a
 * real reading thread, and one a real scope of the user's service manager.
 */
#include "motore/Monitor/MotoreMonitor.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <deque>
#include <future>
#include <thread>
#include <tuple>

#include "motore/AiutanteVelto/Pianificatore.h"
#include "supporto/CambiaMonitor.h"
#include "supporto/Fixture.h"
#include "supporto/PianificatoreFinto.h"
#include "supporto/ProcDiProva.h"
#include "supporto/ScopeDiProva.h"

namespace velto {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using prova::cambiaLetture;

// A monitor on fake readers, a clock and a scheduler moved by hand, and a
// fixture process table; the reading queue runs work at once unless held.
class MonitorDiProva : public ::testing::Test {
protected:
    std::shared_ptr<OrologioFinto> orologio_ = std::make_shared<OrologioFinto>(Orologio::Istante{} + 1000h);
    // Built from orologio_, which must therefore be declared before it.
    std::shared_ptr<prova::PianificatoreFinto> pianificatore_ = std::make_shared<prova::PianificatoreFinto>(orologio_);
    prova::CartellaTemporanea proc;
    // Running totals, as the kernel counts them: the engine works on the difference between two
    // readings, so tests add to these and do not reset them.
    std::vector<TicchiCore> ticchiOra = {{0, 0, 0, 0}, {0, 0, 0, 0}};
    int letturaTicchi = 0, letturaDischi = 0, letturaTempo = 0, letturaBluetooth = 0, espulsioni = 0;
    std::vector<DiscoEsterno> dischiOra;
    EsitoEspulsione esitoEspulsione = EsitoEspulsione::fatta;
    std::optional<std::string> velocitaSalvata;
    // When set, work for the reading queue piles up in trattenuti and runs only when the test
    // takes it out. This makes a pass in flight visible at a chosen moment.
    bool trattieni = false;
    std::deque<std::function<void()>> trattenuti;
    int avvisi = 0;

    void SetUp() override {
        // Clock and scheduler are set for the whole process, so they must be in place before an
        // engine is built, and TearDown clears them so that the next test does not inherit this
        // one's time.
        impostaOrologio(orologio_);
        impostaPianificatore(pianificatore_);
    }
    void TearDown() override {
        impostaPianificatore(nullptr);
        impostaOrologio(nullptr);
    }
    // Returned by value, so a test can replace single services before it builds an engine. The
    // functions keep a pointer to the fixture and see later changes to its fields, which is how a
    // test moves the machine under a running engine.
    ServiziMonitor servizi() {
        ServiziMonitor s;
        s.ticchi = [this] {
            ++letturaTicchi;
            return ticchiOra;
        };
        // Memory and disk give the same values at each reading. A change in their version numbers
        // can then come only from the reading itself, not from new values.
        s.memoria = [] { return StatoMemoria{16ull << 30, 8ull << 30, 1ull << 30, 0, 1}; };
        s.disco = [] { return std::optional(StatoDisco{10, 100}); };
        s.accesoDa = [this] {
            ++letturaTempo;
            return std::optional(42.0);
        };
        s.dischi = [this] {
            ++letturaDischi;
            return dischiOra;
        };
        s.usb = [] { return std::vector<DispositivoUSB>{}; };
        s.bluetooth = [this] {
            ++letturaBluetooth;
            return std::vector<DispositivoBT>{};
        };
        // The processes come from the temporary folder and no desktop entries are given, so rows
        // are named after the process, as in processo:a. The 2 agrees with the two cores in
        // ticchiOra.
        s.processi = FontiProcessi{TabellaProcessi(proc.percorso()), {}, [] { return std::vector<AppDesktop>{}; }, 2};
        // Run on the spot, a pass has published its readings by the time scorri returns, so tests
        // can compare without waiting.
        s.codaAsincrona = [this](std::function<void()> l) {
            if (trattieni) trattenuti.push_back(std::move(l));
            else l();
        };
        // The disk leaves the list only when the outcome is fatta, so the readings after a failed
        // attempt still show it.
        s.espelli = [this](const DiscoEsterno& d) {
            ++espulsioni;
            std::erase_if(dischiOra, [&](const DiscoEsterno& a) { return a.id == d.id && esitoEspulsione == EsitoEspulsione::fatta; });
            return esitoEspulsione;
        };
        s.leggiVelocita = [this] { return velocitaSalvata; };
        s.salvaVelocita = [this](const std::string& j) { velocitaSalvata = j; };
        return s;
    }
    std::unique_ptr<MotoreMonitor> nuovo() {
        auto m = std::make_unique<MotoreMonitor>(servizi());
        m->osserva([this] { ++avvisi; });
        return m;
    }
    // Both cores busy `occupati` ticks of every 100 since the last call.
    void avanzaTicchi(std::uint32_t occupati) {
        // Busy and idle ticks add up to 100 for each core, so the argument is also the expected
        // percentage: 25 gives 25 busy and 75 idle, a load of 25. It must not exceed 100, or the
        // unsigned subtraction wraps round.
        for (auto& c : ticchiOra) {
            c.utente += occupati;
            c.riposo += 100 - occupati;
        }
    }
};

TEST_F(MonitorDiProva, PrimaLetturaDopoSettecentoMillisecondiPoiOgniDueSecondi) {
    auto m = nuovo();
    EXPECT_EQ(m->letture().memoria.totale, 16ull << 30) << "the total is known before any reading";
    EXPECT_EQ(m->letture().memoria.pressione, 1);
    // Adding the first client takes the tick counts that the first pass will be measured against.
    // That is why cpuPronta stays false until the pass at 700 ms, while the time since boot is
    // there at once.
    m->aggiungiCliente("pannello");
    EXPECT_TRUE(m->ciclo().acceso);
    EXPECT_TRUE(m->timerAttivo());
    EXPECT_FALSE(m->letture().cpuPronta);
    EXPECT_EQ(m->letture().accesoDa, 42.0);
    avanzaTicchi(25);
    pianificatore_->scorri(699ms);
    EXPECT_FALSE(m->letture().cpuPronta);
    pianificatore_->scorri(1ms);
    EXPECT_TRUE(m->letture().cpuPronta);
    EXPECT_DOUBLE_EQ(m->letture().cpu, 25);
    EXPECT_EQ(m->letture().core, (std::vector<double>{0.25, 0.25}));
    EXPECT_EQ(m->ciclo().giro, 1);

    // Passes 5 and 10 read the disks and devices again; pass 30 the time since boot.
    const int dischiPrima = letturaDischi, tempoPrima = letturaTempo, bluetoothPrima = letturaBluetooth;
    // Passes fall at 0.7 s and then every 2 s. This step ends at 6.8 s, after the fourth pass at
    // 6.7 s; the extra 100 ms keep the checks away from the edge. The next 2 s bring pass 5, and
    // 50 s more bring pass 30, so the disks are read at passes 5, 10, 15, 20, 25 and 30, six times
    // in all.
    pianificatore_->scorri(2000ms * 3 + 100ms);
    EXPECT_EQ(m->ciclo().giro, 4);
    EXPECT_EQ(letturaDischi, dischiPrima);
    pianificatore_->scorri(2000ms);
    EXPECT_EQ(m->ciclo().giro, 5);
    EXPECT_EQ(letturaDischi, dischiPrima + 1);
    EXPECT_EQ(letturaBluetooth, bluetoothPrima + 1);
    pianificatore_->scorri(2000ms * 25);
    EXPECT_EQ(m->ciclo().giro, 30);
    EXPECT_EQ(letturaDischi, dischiPrima + 6);
    EXPECT_EQ(letturaTempo, tempoPrima + 1);
}

TEST_F(MonitorDiProva, PausaRipresaESpegnimento) {
    auto m = nuovo();
    m->aggiungiCliente("finestra");
    // Long enough for the passes at 0.7 s and 2.7 s.
    pianificatore_->scorri(2700ms);
    ASSERT_EQ(m->ciclo().giro, 2);
    m->clienteVisibile("finestra", false);
    EXPECT_FALSE(m->timerAttivo());
    EXPECT_TRUE(m->ciclo().acceso);
    const int ticchiPrima = letturaTicchi;
    pianificatore_->scorri(90s);
    EXPECT_EQ(letturaTicchi, ticchiPrima) << "no reading while every client is hidden";

    // The first pass after the pause measures the last 0.7 s, not the pause.
    avanzaTicchi(90);   // what the pause did
    // Showing the client again must take a new starting count at once. If the old one were kept,
    // the pass would see 90 + 10 busy ticks out of 200 and report 50 instead of 10.
    m->clienteVisibile("finestra", true);
    avanzaTicchi(10);
    pianificatore_->scorri(700ms);
    EXPECT_EQ(m->ciclo().giro, 3);
    EXPECT_DOUBLE_EQ(m->letture().cpu, 10);

    m->clienteVisibile("sconosciuto", true);
    // Hiding the last visible client stops the timer but leaves the cycle on; removing the last
    // client turns the cycle off as well.
    m->togliCliente("finestra");
    EXPECT_FALSE(m->ciclo().acceso);
    EXPECT_FALSE(m->timerAttivo());
    const int giro = m->ciclo().giro;
    pianificatore_->scorri(10s);
    EXPECT_EQ(m->ciclo().giro, giro);
    m->clienteVisibile("finestra", true);
    EXPECT_FALSE(m->ciclo().acceso) << "a name never added starts nothing";
}

// The shared monitor is never released: at the process's end its reading
// queue must be idle and joined, or a pass still reading runs into the static
// objects exit destroys meanwhile.
TEST_F(MonitorDiProva, LaChiusuraAttendeLaLetturaInCorsoEFermaLaCoda) {
    ServiziMonitor s = servizi();
    s.codaAsincrona = nullptr;   // the real queue, on its own thread
    std::promise<void> entrata;
    std::atomic<bool> inCoda = false, finita = false, chiudoOra = false;
    std::atomic<int> letture = 0;
    // Calls on the test's own thread return at once, or aggiungiCliente would block here. The
    // exchange lets just the first call from the queue go on to wait, which also keeps set_value
    // from being called twice, since a promise throws on the second. ticchiOra is read from two
    // threads but is not written in this test.
    s.ticchi = [&, primo = std::this_thread::get_id()] {
        ++letture;
        if (std::this_thread::get_id() == primo || inCoda.exchange(true)) return ticchiOra;
        entrata.set_value();
        // Holds the queue, as a slow /proc or bus reading does, until the close has begun.
        while (!chiudoOra) std::this_thread::yield();
        finita = true;
        return ticchiOra;
    };
    MotoreMonitor m(std::move(s));
    m.aggiungiCliente("finestra");
    pianificatore_->scorri(700ms);
    // This wait is in real time, because the pass runs on a real thread; moving the scheduler does
    // not help it along.
    ASSERT_EQ(entrata.get_future().wait_for(30s), std::future_status::ready);
    // Must come before chiudi, which waits for the blocked pass on this same thread: the other way
    // round, neither would ever finish.
    chiudoOra = true;
    m.chiudi();
    EXPECT_TRUE(finita) << "closing returns only once the pass in flight has ended";
    EXPECT_FALSE(m.timerAttivo());
    const int prima = letture;
    pianificatore_->scorri(10s);
    EXPECT_EQ(letture, prima) << "no reading after the close";
    EXPECT_EQ(m.ciclo().giro, 1);
}

// The rest diagnostic says each decision and each visibility report, with both sets.
TEST_F(MonitorDiProva, DiagnosiRiposoDiceDecisioniEVisibilita) {
    auto m = nuovo();
    std::vector<std::string> righe;
    m->usaDiagnosiRiposo([&](const std::string& r) { righe.push_back(r); });
    m->aggiungiCliente("pannello");
    m->aggiungiCliente("finestra");
    m->clienteVisibile("finestra", false);
    m->clienteVisibile("pannello", false);
    m->clienteVisibile("foto", true);
    // A visibility report shows the sets as they were before the change, and the decision after it
    // shows the new ones. The names come out sorted, finestra before pannello although it was
    // added second. Readings pause only once both clients are hidden, and a name never added gets
    // its report but no decision.
    EXPECT_EQ(righe, (std::vector<std::string>{
                         "letture accese · clienti [\"pannello\"] · nascosti []",
                         "letture accese · clienti [\"finestra\", \"pannello\"] · nascosti []",
                         "visibile finestra false · clienti [\"finestra\", \"pannello\"] · nascosti []",
                         "letture accese · clienti [\"finestra\", \"pannello\"] · nascosti [\"finestra\"]",
                         "visibile pannello false · clienti [\"finestra\", \"pannello\"] · nascosti [\"finestra\"]",
                         "letture in pausa · clienti [\"finestra\", \"pannello\"] · nascosti [\"finestra\", \"pannello\"]",
                         "visibile foto true · clienti [\"finestra\", \"pannello\"] · nascosti [\"finestra\", \"pannello\"]",
                     }));
}

TEST_F(MonitorDiProva, StoricoDiQuarantaECambioDeiCore) {
    auto m = nuovo();
    m->aggiungiCliente("pannello");
    std::vector<double> carichi;
    pianificatore_->scorri(700ms);
    for (int i = 0; i < 45; ++i) {
        // The loads run 0, 10, up to 90 and start again, so neighbours differ and a history
        // shifted by one place would fail. Of the 45 loads the last 40 are expected, from i = 5, a
        // load of 50, to i = 44, a load of 40.
        const std::uint32_t occupati = static_cast<std::uint32_t>(i % 10) * 10;
        avanzaTicchi(occupati);
        carichi.push_back(occupati);
        pianificatore_->scorri(2000ms);
    }
    ASSERT_EQ(m->letture().storico.size(), 40u);
    EXPECT_EQ(m->letture().storico, std::vector<double>(carichi.end() - 40, carichi.end()));

    ticchiOra.push_back({0, 0, 0, 0});   // a core came online
    pianificatore_->scorri(2000ms);
    // Two counts with different numbers of cores cannot be compared, so this pass reports no load
    // and no cores, and keeps the new count as the start for the next one.
    EXPECT_EQ(m->letture().cpu, 0);
    EXPECT_TRUE(m->letture().core.empty());
    avanzaTicchi(50);
    pianificatore_->scorri(2000ms);
    EXPECT_DOUBLE_EQ(m->letture().cpu, 50) << "the next pass measures against the new baseline";
}

TEST_F(MonitorDiProva, PrimeAppEQuotaDelSistema) {
    // The process table counts processor time in clock ticks, so seconds are converted before they
    // are written.
    const auto secondi = [](double s) { return prova::ticchiPerSecondi(s); };
    prova::scriviProcesso(proc.percorso(), {.pid = 10, .nome = "a"});
    prova::scriviProcesso(proc.percorso(), {.pid = 11, .nome = "b"});
    prova::scriviProcesso(proc.percorso(), {.pid = 12, .nome = "fermo"});
    auto m = nuovo();
    m->aggiungiCliente("pannello");
    // In 0.7 s of two cores (1.4 s of processor): a used 0.28 s (20 %), b 0.14 s (10 %).
    prova::scriviProcesso(proc.percorso(), {.pid = 10, .nome = "a", .utente = secondi(0.28)});
    prova::scriviProcesso(proc.percorso(), {.pid = 11, .nome = "b", .utente = secondi(0.14)});
    avanzaTicchi(25);
    pianificatore_->scorri(700ms);
    ASSERT_EQ(m->letture().primeApp.size(), 2u) << "the idle process stays out";
    EXPECT_EQ(m->letture().primeApp[0].id, "processo:a");
    EXPECT_NEAR(m->letture().primeApp[0].cpu, 20, 1e-6);
    EXPECT_EQ(m->letture().primeApp[1].id, "processo:b");
    EXPECT_EQ(m->letture().ultimeApp.size(), 3u);
    EXPECT_EQ(m->letture().gruppiPid.at("processo:a"), std::vector<int>{10});
    // The apps add up to 20 + 10 = 30 while the load is 25, which would leave -5 for the system.
    EXPECT_NEAR(m->letture().sistema, 0, 1e-6) << "the apps account for more than the load: never below 0";

    // Writing the same total again means a used no processor time since the last pass; b is not
    // touched either.
    prova::scriviProcesso(proc.percorso(), {.pid = 10, .nome = "a", .utente = secondi(0.28)});
    avanzaTicchi(50);
    pianificatore_->scorri(2000ms);
    // Computed from the published rows rather than from fixed numbers: the system's share is
    // whatever the load of 50 leaves after the three apps.
    EXPECT_NEAR(m->letture().sistema, 50 - m->letture().ultimeApp[0].cpu - m->letture().ultimeApp[1].cpu - m->letture().ultimeApp[2].cpu, 1e-6);
}

TEST_F(MonitorDiProva, UnGiroInVoloDopoLoSpegnimentoNonCambiaNulla) {
    auto m = nuovo();
    m->aggiungiCliente("pannello");
    // Set after the client was added, so from here on the passes are started but not carried out.
    trattieni = true;
    avanzaTicchi(80);
    pianificatore_->scorri(700ms);
    EXPECT_TRUE(m->ciclo().leggendo);
    pianificatore_->scorri(2000ms);
    EXPECT_EQ(m->ciclo().giro, 1) << "a tick while a pass is in flight is dropped";
    m->togliCliente("pannello");
    // Runs the held work after the engine has been turned off. Each job is taken out before it
    // runs, since it may queue another while trattieni is still set, and the loop goes on until
    // none is left. The late results must be thrown away, yet leggendo must be cleared, or a later
    // start would find a pass that never ends.
    while (!trattenuti.empty()) {
        auto l = std::move(trattenuti.front());
        trattenuti.pop_front();
        l();
    }
    EXPECT_FALSE(m->letture().cpuPronta);
    EXPECT_EQ(m->letture().cpu, 0);
    EXPECT_FALSE(m->ciclo().leggendo);
}

TEST_F(MonitorDiProva, SoloICambiamentiSiNotificanoTranneMemoriaEDisco) {
    auto m = nuovo();
    m->aggiungiCliente("pannello");
    pianificatore_->scorri(700ms);
    // Version numbers tell whether a field was announced, even when its value is the same. They
    // are noted after the first pass, so what that pass published does not count.
    const auto versione = [&](CampoMonitor c) { return m->versione(c).attuale(); };
    const auto cpu = versione(CampoMonitor::cpu), memoria = versione(CampoMonitor::memoria),
               storico = versione(CampoMonitor::storico);
    avvisi = 0;
    pianificatore_->scorri(2000ms);   // nothing moved: cpu stays 0
    EXPECT_EQ(versione(CampoMonitor::cpu), cpu);
    // Memory is announced at each pass although its values did not move, and the history because
    // it gains an entry. The load stays at 0 and is left out.
    EXPECT_EQ(versione(CampoMonitor::memoria), memoria + 1);
    EXPECT_EQ(versione(CampoMonitor::storico), storico + 1);
    EXPECT_EQ(avvisi, 1) << "one word for the whole pass";
    avanzaTicchi(30);
    pianificatore_->scorri(2000ms);
    EXPECT_EQ(versione(CampoMonitor::cpu), cpu + 1);
}

// The general check borrows the panel's one job slot for its own cleaning.
TEST_F(MonitorDiProva, IlControlloPrendeIlPostoDelPannelloELoLasciaRileggendoIlDisco) {
    // Read by reference, so a later change to it is seen at the next reading. It is declared
    // before the engine and so outlives it.
    StatoDisco disco{10, 100};
    ServiziMonitor s = servizi();
    s.disco = [&] { return std::optional(disco); };
    MotoreMonitor m(s);
    ASSERT_TRUE(m.prendiLavoro(Lavoro::pulisco));
    EXPECT_FALSE(m.prendiLavoro(Lavoro::rendoVelto)) << "a job holds the slot";
    m.liberaMemoria();   // the panel's button waits too
    EXPECT_EQ(m.pannello().lavoro, Lavoro::pulisco);
    EXPECT_FALSE(m.pannello().esitoMemoria);
    // Changed while the job still holds the slot. The new value can reach the readings only if
    // lasciaLavoro reads the disk, since no client is there to start a pass.
    disco.libero = 60;
    const auto lavoro = m.versione(CampoMonitor::lavoro).attuale(), letto = m.versione(CampoMonitor::disco).attuale();
    m.lasciaLavoro();
    EXPECT_FALSE(m.pannello().lavoro);
    EXPECT_EQ(m.letture().disco, disco) << "the cleaning freed space: the disk is read again";
    EXPECT_GT(m.versione(CampoMonitor::lavoro).attuale(), lavoro);
    EXPECT_GT(m.versione(CampoMonitor::disco).attuale(), letto);
    EXPECT_TRUE(m.prendiLavoro(Lavoro::rendoVelto));
}

TEST_F(MonitorDiProva, EspulsioneUnaAllaVoltaConIlSuoMessaggio) {
    DiscoEsterno chiavetta;
    chiavetta.id = "/media/u/CHIAVE";
    chiavetta.nome = "CHIAVE";
    chiavetta.dispositivo = "/dev/sdb1";
    chiavetta.disco = "/dev/sdb";
    struct Caso {
        EsitoEspulsione esito;
        // The disk is already missing from the list when the ejection starts, as when it was
        // pulled out; the message then does not depend on esito.
        bool sparito;
        std::string messaggio;
    };
    const std::vector<Caso> casi = {
        {EsitoEspulsione::fatta, false, "CHIAVE espulso: puoi staccarlo"},
        {EsitoEspulsione::occupato, false, "Il disco è in uso: chiudi i file e le app che lo usano, poi riprova"},
        {EsitoEspulsione::giaSmontato, false, "Il disco era già smontato"},
        {EsitoEspulsione::nonPermesso, false, "Il sistema non lascia espellere questo disco"},
        {EsitoEspulsione::ancoraMontato, false, "Una parte del disco è ancora montata: non staccarlo, riprova tra un attimo"},
        {EsitoEspulsione::nonSpento, false, "Il disco è smontato ma non si è spento: riprova prima di staccarlo"},
        {EsitoEspulsione::altro, false, "Non si è espulso: riprova tra un attimo"},
        {EsitoEspulsione::fatta, true, "Non trovo più il disco"},
    };
    for (const Caso& c : casi) {
        dischiOra = c.sparito ? std::vector<DiscoEsterno>{} : std::vector{chiavetta};
        esitoEspulsione = c.esito;
        std::function<void()> inSfondo;
        ServiziMonitor s = servizi();
        // Keeps the work instead of running it, so the state while a disk is being ejected can be
        // checked, and a second press arrives before the first has ended.
        s.sfondo = [&](std::function<void()> l) { inSfondo = std::move(l); };
        auto m = std::make_unique<MotoreMonitor>(s);
        m->espulsione().espelli(chiavetta);
        EXPECT_EQ(m->espulsione().stato().espellendo, chiavetta.id);
        m->espulsione().espelli(chiavetta);   // pressed twice
        ASSERT_TRUE(inSfondo);
        const int prima = espulsioni;
        inSfondo();
        // At most one and not exactly one, because a disk that is no longer there need not reach
        // the ejecting service.
        EXPECT_LE(espulsioni - prima, 1);
        EXPECT_FALSE(m->espulsione().stato().espellendo);
        EXPECT_EQ(m->espulsione().stato().avvisoDischi, c.messaggio);
        // The list is empty both after a successful ejection and for the vanished disk, whose row
        // also carries fatta. After the other outcomes the disk must still be listed.
        EXPECT_EQ(m->letture().dischi.empty(), c.esito == EsitoEspulsione::fatta) << c.messaggio;
    }
}

TEST_F(MonitorDiProva, IDischiSeguonoIMontaggiFinCheLeLettureSonoAccese) {
    std::function<void()> montaggio;
    std::weak_ptr<void> maniglia;
    ServiziMonitor s = servizi();
    // The watch lasts as long as the returned handle. The test keeps the callback, to report a
    // mount by hand, and a weak pointer, which shows when the engine lets the handle go without
    // keeping it alive.
    s.osservaMontaggi = [&](std::function<void()> f) {
        montaggio = std::move(f);
        auto m = std::make_shared<int>(0);
        maniglia = m;
        return std::shared_ptr<void>(m);
    };
    MotoreMonitor m(s);
    m.aggiungiCliente("pannello");
    ASSERT_TRUE(montaggio);
    DiscoEsterno nuovo;
    nuovo.id = "/media/u/NUOVO";
    dischiOra = {nuovo};
    montaggio();
    EXPECT_EQ(m.letture().dischi, dischiOra) << "without waiting for a slow pass";
    m.togliCliente("pannello");
    EXPECT_TRUE(maniglia.expired()) << "the watcher goes with the readings";
}

TEST_F(MonitorDiProva, UltimoTestDiVelocitaLettoAllaNascita) {
    // What codificaRisultato writes must come back as an equal value when an engine is built, the
    // date included.
    const RisultatoVelocita r{182, 261, 640, istanteDaSecondi(1.7e9)};
    velocitaSalvata = codificaRisultato(r);
    EXPECT_EQ(nuovo()->velocita().stato().velocita, r);
    // A missing field, text that is not JSON and a field of the wrong type give no result at all,
    // rather than one filled in part. A new engine is built for each, because the saved text is
    // read at construction.
    for (const char* guasto : {R"({"download":1,"upload":2,"data":3})", "abc", R"({"download":"x","upload":2,"reattivita":1,"data":3})"}) {
        velocitaSalvata = guasto;
        EXPECT_FALSE(nuovo()->velocita().stato().velocita) << guasto;
    }
    velocitaSalvata.reset();
    EXPECT_FALSE(nuovo()->velocita().stato().velocita);
}

}  // namespace
}  // namespace velto

namespace velto {
namespace {

using namespace std::chrono_literals;

// Adds a search and a clean with fixed results to the base fixture. trovate is read at the time of
// the search, so a test may empty it first, and with trattieniSfondo the background work waits in
// inSfondo until the test calls it.
class SpazzaturaNelMonitor : public MonitorDiProva {
protected:
    std::vector<VocePulizia> trovate{{"log", "Log delle app più vecchi di 7 giorni (2 file)", "", {"/x"}, 2'000'000}};
    int ricerche = 0;
    std::function<void()> inSfondo;
    std::unique_ptr<MotoreMonitor> monitor(bool trattieniSfondo = false) {
        ServiziMonitor s = servizi();
        s.trovaSpazzatura = [this] {
            ++ricerche;
            return trovate;
        };
        // Uses the first item without checking that there is one, so a test may clean only when
        // trovate is not empty.
        s.puliziaRapida = [](const std::vector<VocePulizia>& v) {
            return EsitoPulizia{1'500'000, 10, 1'500'010, {v.front().titolo + ": x non si è cancellato"}, Verdetto::inParte};
        };
        if (trattieniSfondo) s.sfondo = [this](std::function<void()> l) { inSfondo = std::move(l); };
        return std::make_unique<MotoreMonitor>(s);
    }
};

TEST_F(SpazzaturaNelMonitor, RicercaEPuliziaRestanoAlmenoIlLoroTempo) {
    auto m = monitor();
    m->pulizia().cerca();
    EXPECT_EQ(m->pannello().lavoro, Lavoro::cercoSpazzatura);
    m->pulizia().cerca();   // pressed again while searching
    EXPECT_EQ(ricerche, 1);
    // The search itself has already run, as the count shows, but its result is held back until
    // 2400 ms have passed. Cleaning is held in the same way for 2800 ms.
    pianificatore_->scorri(2399ms);
    EXPECT_EQ(m->pannello().lavoro, Lavoro::cercoSpazzatura);
    pianificatore_->scorri(1ms);
    EXPECT_EQ(m->pannello().lavoro, Lavoro::confermaPulizia);
    EXPECT_EQ(m->pulizia().stato().spazzatura, trovate);

    m->pulizia().pulisci();
    EXPECT_EQ(m->pannello().lavoro, Lavoro::pulisco);
    m->annullaAzione();   // a running clean keeps its list
    EXPECT_TRUE(m->pulizia().stato().spazzatura);
    pianificatore_->scorri(2799ms);
    EXPECT_EQ(m->pannello().lavoro, Lavoro::pulisco);
    pianificatore_->scorri(1ms);
    EXPECT_FALSE(m->pannello().lavoro);
    EXPECT_FALSE(m->pulizia().stato().spazzatura);
    // The end says how it went and what stayed, in the colour of how it went.
    EXPECT_EQ(m->pulizia().stato().esitoDisco, "Fatto in parte: liberati 1,5 MB · Log delle app più vecchi di 7 giorni "
                                               "(2 file): x non si è cancellato · scritto nel Registro di Velto");
    EXPECT_EQ(m->pulizia().stato().verdettoDisco, Verdetto::inParte);
    ASSERT_TRUE(m->pulizia().stato().esitoPulizia);
    // Shown as 1,5 MB in the sentence above: freed disk space is counted in millions of bytes and
    // written with a decimal comma.
    EXPECT_EQ(m->pulizia().stato().esitoPulizia->liberati, 1'500'000);
    m->pulizia().pulisci();   // nothing left to confirm
    EXPECT_FALSE(m->pannello().lavoro);
}

TEST_F(SpazzaturaNelMonitor, NienteDaTogliereChiudeSubitoIlLavoro) {
    trovate.clear();
    auto m = monitor();
    m->pulizia().cerca();
    pianificatore_->scorri(2400ms);
    EXPECT_FALSE(m->pannello().lavoro);
    EXPECT_EQ(m->pulizia().stato().esitoDisco, "Niente da togliere nei log e nelle cache che Velto pulisce da qui");
    EXPECT_EQ(m->pulizia().stato().verdettoDisco, std::nullopt);
    // An empty list, not a missing one: the search took place and found nothing. No verdict goes
    // with it, since nothing was cleaned.
    EXPECT_EQ(m->pulizia().stato().spazzatura, std::vector<VocePulizia>{});
}

TEST_F(SpazzaturaNelMonitor, RicercaDelPannelloUnaAllaVolta) {
    auto m = monitor(true);
    // Unlike cerca, this search shows itself through cercoSpazzatura, and its result appears as
    // soon as the work ends, with no least time to wait. The second call comes while the first is
    // still waiting and must not add another search.
    m->pulizia().avviaRicerca();
    m->pulizia().avviaRicerca();
    EXPECT_TRUE(m->pulizia().stato().cercoSpazzatura);
    ASSERT_TRUE(inSfondo);
    inSfondo();
    EXPECT_EQ(ricerche, 1);
    EXPECT_FALSE(m->pulizia().stato().cercoSpazzatura);
    EXPECT_EQ(m->pulizia().stato().spazzatura, trovate);
    // With no clean running, cancelling drops the list that was found; during a clean it is kept.
    m->annullaAzione();
    EXPECT_FALSE(m->pulizia().stato().spazzatura);
}

}  // namespace
}  // namespace velto

namespace velto {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using prova::cambiaLetture;

// Adds signals that are recorded but not sent, and a window service that gives a chosen answer.
// finestre must be set before monitor() is called, because the service is installed only if it has
// a value then; without one, the engine has no way to ask windows to close.
class ChiusuraNelMonitor : public MonitorDiProva {
protected:
    const AppDaChiudere app{"/usr/share/applications/editor.desktop", "Editor", 1, 300ull << 20, false};
    std::vector<std::tuple<int, std::uint64_t, Segnale>> segnali;
    std::optional<EsitoChiusuraFinestre> finestre;
    std::vector<int> chiesteFinestre;
    std::unique_ptr<MotoreMonitor> monitor() {
        ServiziMonitor s = servizi();
        s.segnala = [this](int pid, std::uint64_t avvio, Segnale g) {
            segnali.emplace_back(pid, avvio, g);
            return true;
        };
        if (finestre) {
            s.chiudiFinestre = [this](const std::vector<int>& pid) {
                chiesteFinestre = pid;
                return *finestre;
            };
        }
        auto m = std::make_unique<MotoreMonitor>(s);
        // The number and the start time together identify a process. Later steps write the same
        // number with another start time to show that it is a different one.
        prova::scriviProcesso(proc.percorso(), {.pid = 4100, .nome = "editor", .avvio = 777});
        // Puts the app into the readings directly, without a pass, so its figures are exactly
        // those of app. apriAzione then builds the candidates from these readings, and the check
        // below makes sure that the starting point is right.
        cambiaLetture(*m, [&](LettureMonitor& r) {
            r.ultimeApp = {{app.id, app.nome, app.id, app.cpu, app.memoria}};
            r.gruppiPid[app.id] = {4100, 4101};   // 4101 has gone already
        });
        m->apriAzione(Azione::alleggerisci);
        EXPECT_EQ(m->pannello().candidate, std::vector{app});
        return m;
    }
};

TEST_F(ChiusuraNelMonitor, LAppCheSeNeVaLasciaLaMemoriaLiberata) {
    finestre = EsitoChiusuraFinestre::chiesta;
    // Runs once with the process gone and once with its number in use by another. In both cases
    // the app counts as closed; looking at the number alone would report it as still open in the
    // second.
    for (const bool riusato : {false, true}) {   // the number now belongs to another process
        auto m = monitor();
        m->apriAzione(Azione::libera);
        m->scegli(app);
        m->chiudiApp(app);
        EXPECT_FALSE(m->pannello().scelta);
        EXPECT_EQ(m->pannello().esito, "Chiudo Editor…");
        // 4101 is left out because it has no process any more; just the living one is asked.
        EXPECT_EQ(chiesteFinestre, std::vector<int>{4100});
        EXPECT_TRUE(segnali.empty());
        if (riusato) prova::scriviProcesso(proc.percorso(), {.pid = 4100, .nome = "altro", .avvio = 900});
        else fs::remove_all(proc / "4100");
        // The request only asks the windows, so whether the app has really gone is looked at 3 s
        // later.
        pianificatore_->scorri(3000ms);
        // 300 times 2 to the power of 20 bytes is shown as 300 MB, so memory is counted in binary
        // units here, unlike the freed disk space.
        EXPECT_EQ(m->pannello().esito, "Editor chiusa: circa 300 MB liberati");
        EXPECT_TRUE(m->pannello().candidate.empty());
    }
}

TEST_F(ChiusuraNelMonitor, SenzaFinestreDaChiedereNessunSegnale) {
    // No window service, an unreadable answer and an app without windows all end alike: the
    // failure is said at once, the app stays a candidate, and no signal is sent in place of the
    // request.
    for (const auto f : {std::optional<EsitoChiusuraFinestre>(), std::optional(EsitoChiusuraFinestre::illeggibile),
                         std::optional(EsitoChiusuraFinestre::nessunaFinestra)}) {
        finestre = f;
        auto m = monitor();
        m->chiudiApp(app);
        EXPECT_EQ(m->pannello().esito, "Editor non si è chiusa");
        EXPECT_TRUE(segnali.empty());
        EXPECT_EQ(m->pannello().candidate.size(), 1u);
        // Nothing was asked of the app, so no later check may be waiting in the scheduler.
        EXPECT_EQ(pianificatore_->inAttesa(), 0u);
    }
}

TEST_F(ChiusuraNelMonitor, AncoraApertaOGiaChiusa) {
    finestre = EsitoChiusuraFinestre::chiesta;
    auto m = monitor();
    m->chiudiApp(app);
    pianificatore_->scorri(3000ms);
    EXPECT_EQ(m->pannello().esito, "Editor è ancora aperta: forse ti chiede di salvare qualcosa");
    EXPECT_EQ(m->pannello().candidate.size(), 1u);

    // The process is gone before the second press, so the answer comes at once, without the 3 s
    // wait, and the app leaves the candidates.
    fs::remove_all(proc / "4100");
    segnali.clear();
    m->chiudiApp(app);
    EXPECT_EQ(m->pannello().esito, "Editor era già chiusa");
    EXPECT_TRUE(segnali.empty());
    EXPECT_TRUE(m->pannello().candidate.empty());
}

TEST_F(ChiusuraNelMonitor, UnaBloccataSiForzaSenzaChiedere) {
    finestre = EsitoChiusuraFinestre::chiesta;
    auto m = monitor();
    // A copy, because app is constant and shared by the tests of this fixture.
    auto bloccata = app;
    bloccata.bloccata = true;
    m->chiudiApp(bloccata);
    EXPECT_TRUE(chiesteFinestre.empty());
    // One signal for two listed processes: 4101 no longer exists and gets none. The windows are
    // not asked, since a blocked app could not answer.
    ASSERT_EQ(segnali.size(), 1u);
    EXPECT_EQ(std::get<2>(segnali[0]), Segnale::uccidi);
    fs::remove_all(proc / "4100");
    pianificatore_->scorri(3000ms);
    EXPECT_EQ(m->pannello().esito, "Editor chiusa");
}

}  // namespace
}  // namespace velto

namespace velto {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using prova::cambiaLetture;

// Rest and free memory on a fixture process table, a fake service manager
// (scope → weights) and fake windows. "Editor" runs alone in its own scope;
// "Shell" shares a terminal's scope with another program; "Fronte" owns the
// active window; "Lento" is below the rest floor.
class RiposoNelMonitor : public MonitorDiProva {
protected:
    // An empty pair means that neither weight is set. Lento's scope is missing on purpose, so a
    // weight set for it would be refused, and an entry appearing for it would show that it had
    // been put to rest.
    std::map<std::string, PesiScope> pesi{{"app-editor.scope", {}}, {"app-terminale.scope", {200, std::nullopt}},
                                          {"app-fronte.scope", {}}};
    std::map<int, std::string> scopeDelPid{{500, "app-editor.scope"},  {501, "app-editor.scope"},
                                           {600, "app-terminale.scope"}, {601, "app-terminale.scope"},
                                           {700, "app-fronte.scope"}, {800, "app-lento.scope"}};
    std::vector<std::pair<std::string, PesiScope>> impostati;
    // No value means the list of windows could not be read, which is not the same as an empty set,
    // where no process has a window.
    std::optional<std::set<int>> finestre = std::set<int>{600, 700};
    std::optional<int> attivo = 700;
    // The engine's callback while it watches the active window, and empty otherwise; tests call it
    // to bring a process to the front and check it to see whether the watch is on.
    std::function<void(int)> attivata;
    int osservazioni = 0;
    std::vector<int> chiesteFinestre;
    std::set<std::string> protette;
    std::vector<Suono::Tipo> suoni;
    // The desktop's own processes as the display names them, and whether the
    // session is judged (Velto on display :0, in no login session).
    std::set<int> delDesktop;
    bool soloDellaSessione = false;

    std::unique_ptr<MotoreMonitor> monitor() {
        ServiziMonitor s = servizi();
        s.scopeDi = [this](int pid) -> std::optional<std::string> {
            const auto i = scopeDelPid.find(pid);
            return i == scopeDelPid.end() ? std::nullopt : std::optional(i->second);
        };
        s.leggiPesi = [this](const std::string& scope) -> std::optional<PesiScope> {
            const auto i = pesi.find(scope);
            return i == pesi.end() ? std::nullopt : std::optional(i->second);
        };
        // A scope that is not in the map is refused and not added, as a manager would do with a
        // unit it does not know.
        s.impostaPesi = [this](const std::string& scope, const PesiScope& p) {
            impostati.emplace_back(scope, p);
            if (!pesi.contains(scope)) return false;
            pesi[scope] = p;
            return true;
        };
        s.pidConFinestre = [this] { return finestre; };
        s.pidAttivo = [this] { return attivo; };
        s.osservaAttiva = [this](std::function<void(int)> f) -> std::shared_ptr<void> {
            ++osservazioni;
            attivata = std::move(f);
            // The deleter clears the callback when the engine lets the handle go, which makes the
            // end of the watch visible to the test. It reaches into the fixture, so the engine
            // must be destroyed first.
            return std::shared_ptr<int>(new int(0), [this](int* p) {
                delete p;
                attivata = nullptr;
            });
        };
        s.chiudiFinestre = [this](const std::vector<int>& pid) {
            // Adds to the list rather than replacing it, so a test with several engines must clear
            // it between them.
            chiesteFinestre.insert(chiesteFinestre.end(), pid.begin(), pid.end());
            return finestre ? EsitoChiusuraFinestre::chiesta : EsitoChiusuraFinestre::illeggibile;
        };
        s.daNonToccare = [this](const AppInEsecuzione& a) -> std::optional<std::string> {
            if (a.nome && protette.contains(*a.nome)) return "protetta";
            return std::nullopt;
        };
        s.suona = [this](const Suono& cue) { suoni.push_back(cue.tipo); };
        s.pidDelDesktop = [this] { return delDesktop; };
        // Looked at while the engine is being built: soloDellaSessione must be set before
        // monitor() is called.
        if (soloDellaSessione)
            s.sessione = [this](std::set<int> d) {
                return SessioneDellUtente({std::nullopt, ":0", std::move(d), {}}, TabellaProcessi(proc.percorso()));
            };
        auto m = std::make_unique<MotoreMonitor>(s);
        // Keeps the three places that describe an app in step: its row, its list of processes and
        // their folders. The start time is 100 plus the number, so 501 starts at 601.
        const auto app = [&](const std::string& nome, double cpu, std::uint64_t memoria, std::vector<int> pid) {
            const std::string percorso = "/home/u/.local/share/applications/" + nome + ".desktop";
            cambiaLetture(*m, [&](LettureMonitor& r) { r.ultimeApp.push_back({percorso, nome, percorso, cpu, memoria}); });
            cambiaLetture(*m, [&](LettureMonitor& r) { r.gruppiPid[percorso] = pid; });
            for (const int p : pid) prova::scriviProcesso(proc.percorso(), {.pid = p, .nome = nome, .avvio = 100u + p});
        };
        // Lento's 0.5 is too little to be worth resting, and Fronte has the highest load but is
        // the active app, so Editor and Shell are left as apps worth putting to rest.
        app("Lento", 0.5, 1u << 20, {800});
        app("Editor", 20, 300u << 20, {500, 501});
        app("Shell", 30, 100u << 20, {600});
        app("Fronte", 90, 50u << 20, {700});
        // Belongs to no row but sits in Shell's scope. Lowering that scope's weight would slow
        // this program too, so Shell cannot be put to rest.
        prova::scriviProcesso(proc.percorso(), {.pid = 601, .nome = "altro"});
        return m;
    }
};

TEST_F(RiposoNelMonitor, SoloLAppConUnoSpazioTuttoSuoVaARiposoESiSvegliaQuandoTornaDavanti) {
    // Two different values that are not the defaults, so waking the app must give back exactly
    // these and not merely clear the weights.
    pesi["app-editor.scope"] = {50, 70};
    auto m = monitor();
    m->alleggerisci();
    EXPECT_EQ(m->pannello().lavoro, Lavoro::alleggerisco);
    m->alleggerisci();   // a second press while the first runs
    EXPECT_EQ(pesi["app-editor.scope"], (PesiScope{pesoARiposo, pesoARiposo}));
    EXPECT_EQ(pesi["app-terminale.scope"], (PesiScope{200, std::nullopt})) << "another program shares that scope";
    EXPECT_EQ(pesi["app-fronte.scope"], PesiScope{}) << "the active app is never put to rest";
    EXPECT_FALSE(pesi.contains("app-lento.scope"));
    ASSERT_EQ(m->riposo().aRiposo().size(), 1u);
    EXPECT_EQ(osservazioni, 1);
    // The weights are already lowered, but the job and its sentence are held until 3400 ms have
    // passed.
    pianificatore_->scorri(3399ms);
    EXPECT_EQ(m->pannello().lavoro, Lavoro::alleggerisco);
    EXPECT_FALSE(m->pannello().esitoCPU);
    pianificatore_->scorri(1ms);
    EXPECT_FALSE(m->pannello().lavoro);
    EXPECT_EQ(m->pannello().esitoCPU, "A riposo: Editor. Si risvegliano quando le riapri. "
                           "Velto non riesce a mettere a riposo Shell: non girano in uno spazio tutto loro");
    EXPECT_EQ(suoni, (std::vector{Suono::Tipo::strumentoPulisce, Suono::Tipo::strumentoPulito}));

    // Resting it again keeps the weights from before the first rest.
    m->alleggerisci();
    pianificatore_->scorri(3400ms);
    // Still one: an app already at rest does not start a second watch.
    EXPECT_EQ(osservazioni, 1);
    ASSERT_TRUE(attivata);
    attivata(700);   // another app comes to the front: nothing wakes
    EXPECT_EQ(m->riposo().aRiposo().size(), 1u);
    scopeDelPid[502] = "app-editor.scope";   // a window the editor opened after resting
    const auto avvisa = attivata;   // the watch may end inside the call
    // 502 is in no list of the readings and is known only through its scope, so waking must go by
    // scope. The call goes through a copy because the end of the watch clears attivata, which
    // would destroy the function while it runs.
    avvisa(502);
    EXPECT_TRUE(m->riposo().aRiposo().empty());
    EXPECT_EQ(pesi["app-editor.scope"], (PesiScope{50, 70}));
    EXPECT_FALSE(attivata) << "the watch ends with the last app at rest";
}

TEST_F(RiposoNelMonitor, SenzaAppDaAlleggerireOConPesiNonPresi) {
    // With these two protected, Fronte active and Lento under the floor, no app is left to rest,
    // and no watch may start.
    protette = {"Editor", "Shell"};
    auto m = monitor();
    m->alleggerisci();
    pianificatore_->scorri(3400ms);
    EXPECT_EQ(m->pannello().esitoCPU, "Niente da alleggerire: nessuna app in secondo piano sta sforzando il processore");
    EXPECT_EQ(osservazioni, 0);

    // A scope the manager no longer knows: the app is not said to rest.
    protette = {"Shell"};
    auto n = monitor();
    // Removed after the engine was built but before the press, so the app is still a candidate and
    // the failure shows up only when its weights are needed.
    pesi.erase("app-editor.scope");
    n->alleggerisci();
    pianificatore_->scorri(3400ms);
    EXPECT_TRUE(n->riposo().aRiposo().empty());
    EXPECT_EQ(n->pannello().esitoCPU, "Velto non riesce a mettere a riposo Editor: non girano in uno spazio tutto loro");
}

// An app that runs a process of another user (root's, a second login's) is
// none the panel can end or rest: it is neither a candidate nor the reason the
// button is offered.
TEST_F(RiposoNelMonitor, UnProcessoDiUnAltroUtenteNonEOfferto) {
    auto m = monitor();
    EXPECT_TRUE(m->haAppDaAlleggerire());
    // The owner of a process's folder tells whose process it is, as in the real /proc. One of the
    // editor's two processes is given away, and that is enough to rule out the whole app.
    if (::chown((proc.percorso() / "500").c_str(), 65534, 65534) != 0) GTEST_SKIP() << "needs root to give a process away";
    protette = {"Shell", "Fronte"};
    EXPECT_FALSE(m->haAppDaAlleggerire()) << "the editor runs a process of another user";
    m->apriAzione(Azione::alleggerisci);
    for (const AppDaChiudere& a : m->pannello().candidate) EXPECT_NE(a.nome, "Editor");
    m->alleggerisci();
    pianificatore_->scorri(3400ms);
    EXPECT_EQ(m->pannello().esitoCPU, "Niente da alleggerire: nessuna app in secondo piano sta sforzando il processore");
    EXPECT_EQ(pesi["app-editor.scope"], PesiScope{});
    protette.clear();
    EXPECT_TRUE(m->haAppDaAlleggerire()) << "the shell is still this user's";
}

TEST_F(RiposoNelMonitor, AllUscitaTutteRiprendonoIPesiDiPrima) {
    pesi["app-editor.scope"] = {50, 70};
    auto m = monitor();
    m->alleggerisci();
    ASSERT_EQ(m->riposo().aRiposo().size(), 1u);
    // Gives the weights back without waiting for a window to come to the front, and ends the watch
    // too. Without this, the scopes would keep the lowered weights once nothing is left to wake
    // them.
    m->riposo().svegliaTutte();
    EXPECT_EQ(pesi["app-editor.scope"], (PesiScope{50, 70}));
    EXPECT_TRUE(m->riposo().aRiposo().empty());
    EXPECT_FALSE(attivata);
}

TEST_F(RiposoNelMonitor, LiberaMemoriaChiedeSoloAlleAppSenzaFinestre) {
    finestre = std::set<int>{600, 700, 800};   // only the editor has no window
    auto m = monitor();
    m->liberaMemoria();
    EXPECT_EQ(chiesteFinestre, (std::vector<int>{500, 501}));
    // One process really ends, and the other's number passes to a process with start time 9999
    // instead of 601. Both must count as closed for the app to be reported as such.
    fs::remove_all(proc / "500");
    prova::scriviProcesso(proc.percorso(), {.pid = 501, .nome = "riusato", .avvio = 9999});   // number reused
    pianificatore_->scorri(3400ms);
    EXPECT_EQ(m->pannello().esitoMemoria, "Chiuse perché senza finestre: Editor · circa 300 MB");

    // One that stays open after the request.
    auto n = monitor();
    // monitor() has written 500 and 501 again with their first start times, so here the app is
    // still open at the check and no freed memory is claimed.
    n->liberaMemoria();
    pianificatore_->scorri(3400ms);
    EXPECT_EQ(n->pannello().esitoMemoria, "Le app ferme ti chiedono qualcosa prima di chiudersi");
}

// «Libera» acts at once: the compositor the display names (Lento here) and
// an app of another display are never asked, whatever their desktop entry.
TEST_F(RiposoNelMonitor, LiberaMemoriaNonChiudeIlDesktopNeUnAltroSchermo) {
    // Entries in environ end with a zero byte. It is added as a string of length one, since a zero
    // inside a plain literal would end the text there.
    const auto schermo = [this](int pid, const std::string& display) {
        prova::scriviFile(proc / std::to_string(pid) / "environ", "DISPLAY=" + display + std::string(1, '\0'));
    };
    finestre = std::set<int>{600, 700};   // the editor and Lento have no window
    // Lento has no window and would otherwise be asked to close; being named as part of the
    // desktop is what spares it.
    delDesktop = {800};
    soloDellaSessione = true;
    auto m = monitor();
    for (const int pid : {500, 501, 800}) schermo(pid, ":0");
    m->liberaMemoria();
    EXPECT_EQ(chiesteFinestre, (std::vector<int>{500, 501}));

    chiesteFinestre.clear();
    // Turns the case round: Lento is no longer part of the desktop and sits on :0, so it may be
    // asked, while the editor now belongs to :1 and must be left alone.
    delDesktop.clear();
    auto n = monitor();
    for (const int pid : {500, 501}) schermo(pid, ":1");
    schermo(800, ":0");
    n->liberaMemoria();
    EXPECT_EQ(chiesteFinestre, (std::vector<int>{800}));
    n->apriAzione(Azione::libera);
    ASSERT_EQ(n->pannello().candidate.size(), 1u) << "the picker offers only the app of this display";
    EXPECT_EQ(n->pannello().candidate[0].nome, "Lento");
}

TEST_F(RiposoNelMonitor, UnElencoDiFinestreIlleggibileNonChiudeNiente) {
    // The first case is an unreadable list, the second one in which every app has a window. Taking
    // an unreadable list for an empty one would ask apps with open windows to close.
    for (const auto& f : {std::optional<std::set<int>>(), std::optional(std::set<int>{500, 600, 700, 800})}) {
        finestre = f;
        chiesteFinestre.clear();
        auto m = monitor();
        m->liberaMemoria();
        EXPECT_TRUE(chiesteFinestre.empty());
        pianificatore_->scorri(3400ms);
        EXPECT_EQ(m->pannello().esitoMemoria, "Nessuna app ferma da chiudere: quelle con una finestra restano aperte");
    }
}

// The whole rest on a real app scope, where a user manager runs: a busy row
// whose process is the scope's copy of sleep, its weights lowered and read
// back, the sentence, and the weights given back when its window becomes active.
TEST_F(MonitorDiProva, RiposoSuUnoScopeVeroDelGestoreDellUtente) {
    const prova::ScopeDiProva app;
    if (app.motivoSalto()) GTEST_SKIP() << *app.motivoSalto();
    ServiziMonitor s = servizi();
    // The scope's process is a real one, so the real process table replaces the temporary folder.
    // The weights below also go through the real functions, while time and the active window stay
    // under the test's control.
    s.processi.tabella = TabellaProcessi();
    s.leggiPesi = leggiPesiScope;
    s.impostaPesi = impostaPesiScope;
    s.daNonToccare = [](const AppInEsecuzione&) { return std::optional<std::string>(); };
    std::function<void(int)> attivata;
    s.osservaAttiva = [&](std::function<void(int)> f) -> std::shared_ptr<void> {
        attivata = std::move(f);
        // Letting this handle go does not clear attivata, so the callback can be called directly
        // below, without the copy that the other fixture needs.
        return std::make_shared<int>(0);
    };
    MotoreMonitor m(s);
    const std::string percorso = "/home/u/.local/share/applications/sonno.desktop";
    // The load of 40 is written in by hand, because a sleeping process uses no processor time and
    // would never be chosen.
    cambiaLetture(m, [&](LettureMonitor& r) { r.ultimeApp = {{percorso, "Sonno", percorso, 40, 1u << 20}}; });
    cambiaLetture(m, [&](LettureMonitor& r) { r.gruppiPid[percorso] = {app.pid()}; });
    // Whatever the scope starts with is noted here and expected back at the end, so the test does
    // not depend on the manager's defaults.
    const auto prima = leggiPesiScope(app.unita());
    ASSERT_TRUE(prima);
    m.alleggerisci();
    pianificatore_->scorri(3400ms);
    EXPECT_EQ(m.pannello().esitoCPU, "A riposo: Sonno. Si risvegliano quando le riapri");
    // Read back from the manager and not from the engine, which shows that the weights really took
    // hold.
    EXPECT_EQ(leggiPesiScope(app.unita()), (PesiScope{pesoARiposo, pesoARiposo}));
    ASSERT_TRUE(attivata);
    attivata(app.pid());
    EXPECT_EQ(leggiPesiScope(app.unita()), prima);
}

}  // namespace
}  // namespace velto
