#include "motore/Monitor/MotoreMonitor.h"

#include <gtest/gtest.h>

#include <deque>
#include <tuple>

#include "motore/AiutanteVelto/Pianificatore.h"
#include "supporto/Fixture.h"
#include "supporto/PianificatoreFinto.h"
#include "supporto/ProcDiProva.h"

namespace velto {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A monitor on fake readers, a clock and a scheduler moved by hand, and a
// fixture process table; the reading queue runs work at once unless held.
class MonitorDiProva : public ::testing::Test {
protected:
    std::shared_ptr<OrologioFinto> orologio_ = std::make_shared<OrologioFinto>(Orologio::Istante{} + 1000h);
    std::shared_ptr<prova::PianificatoreFinto> pianificatore_ = std::make_shared<prova::PianificatoreFinto>(orologio_);
    prova::CartellaTemporanea proc;
    std::vector<TicchiCore> ticchiOra = {{0, 0, 0, 0}, {0, 0, 0, 0}};
    int letturaTicchi = 0, letturaDischi = 0, letturaTempo = 0, letturaBluetooth = 0, espulsioni = 0;
    std::vector<DiscoEsterno> dischiOra;
    EsitoEspulsione esitoEspulsione = EsitoEspulsione::fatta;
    std::optional<std::string> velocitaSalvata;
    bool trattieni = false;
    std::deque<std::function<void()>> trattenuti;
    std::vector<std::string> notifiche;

    void SetUp() override {
        impostaOrologio(orologio_);
        impostaPianificatore(pianificatore_);
    }
    void TearDown() override {
        impostaPianificatore(nullptr);
        impostaOrologio(nullptr);
    }
    ServiziMonitor servizi() {
        ServiziMonitor s;
        s.ticchi = [this] {
            ++letturaTicchi;
            return ticchiOra;
        };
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
        s.processi = FontiProcessi{TabellaProcessi(proc.percorso()), {}, [] { return std::vector<AppDesktop>{}; }, 2};
        s.codaAsincrona = [this](std::function<void()> l) {
            if (trattieni) trattenuti.push_back(std::move(l));
            else l();
        };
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
        m->cambiato = [this](std::string_view c) { notifiche.emplace_back(c); };
        return m;
    }
    // Both cores busy `occupati` ticks of every 100 since the last call.
    void avanzaTicchi(std::uint32_t occupati) {
        for (auto& c : ticchiOra) {
            c.utente += occupati;
            c.riposo += 100 - occupati;
        }
    }
};

TEST_F(MonitorDiProva, PrimaLetturaDopoSettecentoMillisecondiPoiOgniDueSecondi) {
    auto m = nuovo();
    EXPECT_EQ(m->memoria.totale, 16ull << 30) << "the total is known before any reading";
    EXPECT_EQ(m->memoria.pressione, 1);
    m->aggiungiCliente("pannello");
    EXPECT_TRUE(m->acceso);
    EXPECT_TRUE(m->timerAttivo());
    EXPECT_FALSE(m->cpuPronta);
    EXPECT_EQ(m->accesoDa, 42.0);
    avanzaTicchi(25);
    pianificatore_->scorri(699ms);
    EXPECT_FALSE(m->cpuPronta);
    pianificatore_->scorri(1ms);
    EXPECT_TRUE(m->cpuPronta);
    EXPECT_DOUBLE_EQ(m->cpu, 25);
    EXPECT_EQ(m->core, (std::vector<double>{0.25, 0.25}));
    EXPECT_EQ(m->giro, 1);

    // Passes 5 and 10 read the disks and devices again; pass 30 the time since boot.
    const int dischiPrima = letturaDischi, tempoPrima = letturaTempo, bluetoothPrima = letturaBluetooth;
    pianificatore_->scorri(2000ms * 3 + 100ms);
    EXPECT_EQ(m->giro, 4);
    EXPECT_EQ(letturaDischi, dischiPrima);
    pianificatore_->scorri(2000ms);
    EXPECT_EQ(m->giro, 5);
    EXPECT_EQ(letturaDischi, dischiPrima + 1);
    EXPECT_EQ(letturaBluetooth, bluetoothPrima + 1);
    pianificatore_->scorri(2000ms * 25);
    EXPECT_EQ(m->giro, 30);
    EXPECT_EQ(letturaDischi, dischiPrima + 6);
    EXPECT_EQ(letturaTempo, tempoPrima + 1);
}

TEST_F(MonitorDiProva, PausaRipresaESpegnimento) {
    auto m = nuovo();
    m->aggiungiCliente("finestra");
    pianificatore_->scorri(2700ms);
    ASSERT_EQ(m->giro, 2);
    m->clienteVisibile("finestra", false);
    EXPECT_FALSE(m->timerAttivo());
    EXPECT_TRUE(m->acceso);
    const int ticchiPrima = letturaTicchi;
    pianificatore_->scorri(90s);
    EXPECT_EQ(letturaTicchi, ticchiPrima) << "no reading while every client is hidden";

    // The first pass after the pause measures the last 0.7 s, not the pause.
    avanzaTicchi(90);   // what the pause did
    m->clienteVisibile("finestra", true);
    avanzaTicchi(10);
    pianificatore_->scorri(700ms);
    EXPECT_EQ(m->giro, 3);
    EXPECT_DOUBLE_EQ(m->cpu, 10);

    m->clienteVisibile("sconosciuto", true);
    m->togliCliente("finestra");
    EXPECT_FALSE(m->acceso);
    EXPECT_FALSE(m->timerAttivo());
    const int giro = m->giro;
    pianificatore_->scorri(10s);
    EXPECT_EQ(m->giro, giro);
    m->clienteVisibile("finestra", true);
    EXPECT_FALSE(m->acceso) << "a name never added starts nothing";
}

// The rest diagnostic says each decision and each visibility report, with both sets.
TEST_F(MonitorDiProva, DiagnosiRiposoDiceDecisioniEVisibilita) {
    auto m = nuovo();
    std::vector<std::string> righe;
    m->diagnosiRiposo = [&](const std::string& r) { righe.push_back(r); };
    m->aggiungiCliente("pannello");
    m->aggiungiCliente("finestra");
    m->clienteVisibile("finestra", false);
    m->clienteVisibile("pannello", false);
    m->clienteVisibile("foto", true);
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
        const std::uint32_t occupati = static_cast<std::uint32_t>(i % 10) * 10;
        avanzaTicchi(occupati);
        carichi.push_back(occupati);
        pianificatore_->scorri(2000ms);
    }
    ASSERT_EQ(m->storico.size(), 40u);
    EXPECT_EQ(m->storico, std::vector<double>(carichi.end() - 40, carichi.end()));

    ticchiOra.push_back({0, 0, 0, 0});   // a core came online
    pianificatore_->scorri(2000ms);
    EXPECT_EQ(m->cpu, 0);
    EXPECT_TRUE(m->core.empty());
    avanzaTicchi(50);
    pianificatore_->scorri(2000ms);
    EXPECT_DOUBLE_EQ(m->cpu, 50) << "the next pass measures against the new baseline";
}

TEST_F(MonitorDiProva, PrimeAppEQuotaDelSistema) {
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
    ASSERT_EQ(m->primeApp.size(), 2u) << "the idle process stays out";
    EXPECT_EQ(m->primeApp[0].id, "processo:a");
    EXPECT_NEAR(m->primeApp[0].cpu, 20, 1e-6);
    EXPECT_EQ(m->primeApp[1].id, "processo:b");
    EXPECT_EQ(m->ultimeApp.size(), 3u);
    EXPECT_EQ(m->gruppiPid.at("processo:a"), std::vector<int>{10});
    EXPECT_NEAR(m->sistema, 0, 1e-6) << "the apps account for more than the load: never below 0";

    prova::scriviProcesso(proc.percorso(), {.pid = 10, .nome = "a", .utente = secondi(0.28)});
    avanzaTicchi(50);
    pianificatore_->scorri(2000ms);
    EXPECT_NEAR(m->sistema, 50 - m->ultimeApp[0].cpu - m->ultimeApp[1].cpu - m->ultimeApp[2].cpu, 1e-6);
}

TEST_F(MonitorDiProva, UnGiroInVoloDopoLoSpegnimentoNonCambiaNulla) {
    auto m = nuovo();
    m->aggiungiCliente("pannello");
    trattieni = true;
    avanzaTicchi(80);
    pianificatore_->scorri(700ms);
    EXPECT_TRUE(m->leggendo);
    pianificatore_->scorri(2000ms);
    EXPECT_EQ(m->giro, 1) << "a tick while a pass is in flight is dropped";
    m->togliCliente("pannello");
    while (!trattenuti.empty()) {
        auto l = std::move(trattenuti.front());
        trattenuti.pop_front();
        l();
    }
    EXPECT_FALSE(m->cpuPronta);
    EXPECT_EQ(m->cpu, 0);
    EXPECT_FALSE(m->leggendo);
}

TEST_F(MonitorDiProva, SoloICambiamentiSiNotificanoTranneMemoriaEDisco) {
    auto m = nuovo();
    m->aggiungiCliente("pannello");
    pianificatore_->scorri(700ms);
    notifiche.clear();
    pianificatore_->scorri(2000ms);   // nothing moved: cpu stays 0
    const auto conta = [&](const char* c) { return std::count(notifiche.begin(), notifiche.end(), c); };
    EXPECT_EQ(conta("cpu"), 0);
    EXPECT_EQ(conta("memoria"), 1);
    EXPECT_EQ(conta("storico"), 1);
    avanzaTicchi(30);
    pianificatore_->scorri(2000ms);
    EXPECT_EQ(conta("cpu"), 1);
}

TEST_F(MonitorDiProva, EspulsioneUnaAllaVoltaConIlSuoMessaggio) {
    DiscoEsterno chiavetta;
    chiavetta.id = "/media/u/CHIAVE";
    chiavetta.nome = "CHIAVE";
    chiavetta.dispositivo = "/dev/sdb1";
    chiavetta.disco = "/dev/sdb";
    struct Caso {
        EsitoEspulsione esito;
        bool sparito;
        std::string messaggio;
    };
    const std::vector<Caso> casi = {
        {EsitoEspulsione::fatta, false, "CHIAVE espulso: puoi staccarlo"},
        {EsitoEspulsione::occupato, false, "Il disco è in uso: chiudi i file e le app che lo usano, poi riprova"},
        {EsitoEspulsione::giaSmontato, false, "Il disco era già smontato"},
        {EsitoEspulsione::nonPermesso, false, "macOS non lascia espellere questo disco"},
        {EsitoEspulsione::altro, false, "Non si è espulso: riprova tra un attimo"},
        {EsitoEspulsione::fatta, true, "Non trovo più il disco"},
    };
    for (const Caso& c : casi) {
        dischiOra = c.sparito ? std::vector<DiscoEsterno>{} : std::vector{chiavetta};
        esitoEspulsione = c.esito;
        std::function<void()> inSfondo;
        ServiziMonitor s = servizi();
        s.sfondo = [&](std::function<void()> l) { inSfondo = std::move(l); };
        auto m = std::make_unique<MotoreMonitor>(s);
        m->espelli(chiavetta);
        EXPECT_EQ(m->espellendo, chiavetta.id);
        m->espelli(chiavetta);   // pressed twice
        ASSERT_TRUE(inSfondo);
        const int prima = espulsioni;
        inSfondo();
        EXPECT_LE(espulsioni - prima, 1);
        EXPECT_FALSE(m->espellendo);
        EXPECT_EQ(m->avvisoDischi, c.messaggio);
        EXPECT_EQ(m->dischi.empty(), c.esito == EsitoEspulsione::fatta) << c.messaggio;
    }
}

TEST_F(MonitorDiProva, IDischiSeguonoIMontaggiFinCheLeLettureSonoAccese) {
    std::function<void()> montaggio;
    std::weak_ptr<void> maniglia;
    ServiziMonitor s = servizi();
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
    EXPECT_EQ(m.dischi, dischiOra) << "without waiting for a slow pass";
    m.togliCliente("pannello");
    EXPECT_TRUE(maniglia.expired()) << "the watcher goes with the readings";
}

TEST_F(MonitorDiProva, UltimoTestDiVelocitaLettoAllaNascita) {
    const RisultatoVelocita r{182, 261, 640, istanteDaSecondi(1.7e9)};
    velocitaSalvata = codificaRisultato(r);
    EXPECT_EQ(nuovo()->velocita, r);
    for (const char* guasto : {R"({"download":1,"upload":2,"data":3})", "abc", R"({"download":"x","upload":2,"reattivita":1,"data":3})"}) {
        velocitaSalvata = guasto;
        EXPECT_FALSE(nuovo()->velocita) << guasto;
    }
    velocitaSalvata.reset();
    EXPECT_FALSE(nuovo()->velocita);
}

TEST(NomeDaSalutare, Regole) {
    EXPECT_EQ(nomeDaSalutareDa(nullptr, "anna", "Anna  Maria Rossi"), "Anna");
    EXPECT_EQ(nomeDaSalutareDa(nullptr, "anna", "   "), std::nullopt);
    EXPECT_EQ(nomeDaSalutareDa(nullptr, "anna", ""), std::nullopt);
    EXPECT_EQ(nomeDaSalutareDa("  Gio \n", "anna", "Anna"), "Gio");
    EXPECT_EQ(nomeDaSalutareDa(nullptr, "zelk", "Studio Zelk"), "zelk");
}

}  // namespace
}  // namespace velto

namespace velto {
namespace {

using namespace std::chrono_literals;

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
        s.puliziaRapida = [](const std::vector<VocePulizia>& v) {
            return EsitoPulizia{1'500'000, 10, 1'500'010, {v.front().titolo + ": x non si è cancellato"}};
        };
        if (trattieniSfondo) s.sfondo = [this](std::function<void()> l) { inSfondo = std::move(l); };
        return std::make_unique<MotoreMonitor>(s);
    }
};

TEST_F(SpazzaturaNelMonitor, RicercaEPuliziaRestanoAlmenoIlLoroTempo) {
    auto m = monitor();
    m->cercaSpazzatura();
    EXPECT_EQ(m->lavoro, Lavoro::cercoSpazzatura);
    m->cercaSpazzatura();   // pressed again while searching
    EXPECT_EQ(ricerche, 1);
    pianificatore_->scorri(2399ms);
    EXPECT_EQ(m->lavoro, Lavoro::cercoSpazzatura);
    pianificatore_->scorri(1ms);
    EXPECT_EQ(m->lavoro, Lavoro::confermaPulizia);
    EXPECT_EQ(m->spazzatura, trovate);

    m->pulisciSpazzatura();
    EXPECT_EQ(m->lavoro, Lavoro::pulisco);
    m->annullaAzione();   // a running clean keeps its list
    EXPECT_TRUE(m->spazzatura);
    pianificatore_->scorri(2799ms);
    EXPECT_EQ(m->lavoro, Lavoro::pulisco);
    pianificatore_->scorri(1ms);
    EXPECT_FALSE(m->lavoro);
    EXPECT_FALSE(m->spazzatura);
    EXPECT_EQ(m->esitoDisco, "Liberati 1,5 MB · scritto nel Registro di Velto");
    ASSERT_TRUE(m->esitoPulizia);
    EXPECT_EQ(m->esitoPulizia->liberati, 1'500'000);
    m->pulisciSpazzatura();   // nothing left to confirm
    EXPECT_FALSE(m->lavoro);
}

TEST_F(SpazzaturaNelMonitor, NienteDaTogliereChiudeSubitoIlLavoro) {
    trovate.clear();
    auto m = monitor();
    m->cercaSpazzatura();
    pianificatore_->scorri(2400ms);
    EXPECT_FALSE(m->lavoro);
    EXPECT_EQ(m->esitoDisco, "Il disco è già velto: niente spazzatura sicura da togliere");
    EXPECT_EQ(m->spazzatura, std::vector<VocePulizia>{});
}

TEST_F(SpazzaturaNelMonitor, RicercaDelPannelloUnaAllaVolta) {
    auto m = monitor(true);
    m->avviaRicercaSpazzatura();
    m->avviaRicercaSpazzatura();
    EXPECT_TRUE(m->cercoSpazzatura);
    ASSERT_TRUE(inSfondo);
    inSfondo();
    EXPECT_EQ(ricerche, 1);
    EXPECT_FALSE(m->cercoSpazzatura);
    EXPECT_EQ(m->spazzatura, trovate);
    m->annullaAzione();
    EXPECT_FALSE(m->spazzatura);
}

}  // namespace
}  // namespace velto

namespace velto {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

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
        prova::scriviProcesso(proc.percorso(), {.pid = 4100, .nome = "editor", .avvio = 777});
        m->gruppiPid[app.id] = {4100, 4101};   // 4101 has gone already
        m->candidate = {app};
        return m;
    }
};

TEST_F(ChiusuraNelMonitor, LAppCheSeNeVaLasciaLaMemoriaLiberata) {
    struct Caso {
        std::optional<EsitoChiusuraFinestre> finestre;
        bool riusato;   // the number now belongs to another process
        std::size_t segnali;
    };
    for (const Caso c : {Caso{std::nullopt, false, 1}, Caso{EsitoChiusuraFinestre::chiesta, false, 0},
                         Caso{EsitoChiusuraFinestre::illeggibile, true, 1}}) {
        segnali.clear();
        finestre = c.finestre;
        auto m = monitor();
        m->azione = Azione::libera;
        m->scelta = app;
        m->chiudiApp(app);
        EXPECT_FALSE(m->scelta);
        EXPECT_EQ(m->esito, "Chiudo Editor…");
        ASSERT_EQ(segnali.size(), c.segnali);
        if (c.segnali) {
            EXPECT_EQ(segnali[0], std::make_tuple(4100, std::uint64_t{777}, Segnale::termina));
        }
        if (c.finestre) {
            EXPECT_EQ(chiesteFinestre, std::vector<int>{4100});
        }
        if (c.riusato) prova::scriviProcesso(proc.percorso(), {.pid = 4100, .nome = "altro", .avvio = 900});
        else fs::remove_all(proc / "4100");
        pianificatore_->scorri(3000ms);
        EXPECT_EQ(m->esito, "Editor chiusa: circa 300 MB liberati");
        EXPECT_TRUE(m->candidate.empty());
    }
}

TEST_F(ChiusuraNelMonitor, AncoraApertaOGiaChiusa) {
    auto m = monitor();
    m->azione = Azione::alleggerisci;
    m->chiudiApp(app);
    pianificatore_->scorri(3000ms);
    EXPECT_EQ(m->esito, "Editor è ancora aperta: forse ti chiede di salvare qualcosa");
    EXPECT_EQ(m->candidate.size(), 1u);

    fs::remove_all(proc / "4100");
    segnali.clear();
    m->chiudiApp(app);
    EXPECT_EQ(m->esito, "Editor era già chiusa");
    EXPECT_TRUE(segnali.empty());
    EXPECT_TRUE(m->candidate.empty());
}

TEST_F(ChiusuraNelMonitor, UnaBloccataSiForzaSenzaChiedere) {
    finestre = EsitoChiusuraFinestre::chiesta;
    auto m = monitor();
    auto bloccata = app;
    bloccata.bloccata = true;
    m->chiudiApp(bloccata);
    EXPECT_TRUE(chiesteFinestre.empty());
    ASSERT_EQ(segnali.size(), 1u);
    EXPECT_EQ(std::get<2>(segnali[0]), Segnale::uccidi);
    fs::remove_all(proc / "4100");
    pianificatore_->scorri(3000ms);
    EXPECT_EQ(m->esito, "Editor chiusa");
}

}  // namespace
}  // namespace velto
