/*
 * Builds a monitor engine whose services answer from the fixture's own fields, and offers helpers
 * that bring that engine into the states a view needs. The helpers receive just the engine, so a
 * static map keyed by its address leads back to the fixture holding the fakes. Readings are edited
 * through cambiaLetture, while jobs, actions and ejections go through the engine's own calls. The
 * fixture must stay alive as long as its engine is in use.
 */
#include "MonitorFinto.h"

#include <cmath>
#include <map>

#include "supporto/ProcDiProva.h"

namespace velto::prova {

namespace {

// The fakes of each live MonitorFinto, found from the engine monitor the helpers get.
std::map<const MotoreMonitor*, MonitorFinto*>& finti() {
    static std::map<const MotoreMonitor*, MonitorFinto*> f;
    return f;
}

// at() throws std::out_of_range for an engine that no live MonitorFinto registered, such as one a
// test builds by itself.
MonitorFinto& fintoDi(const MotoreMonitor& m) { return *finti().at(&m); }

}  // namespace

MonitorFinto::MonitorFinto() {
    ServiziMonitor s;
    // Runs queued work on the spot, so it is done when the call that queued it returns.
    s.codaAsincrona = [](std::function<void()> l) { l(); };
    s.processi = FontiProcessi{TabellaProcessi(proc.percorso()), {}, [] { return std::vector<AppDesktop>{}; }, 2};
    s.appBloccate = [this] { return bloccate; };
    s.trovaSpazzatura = [this] { return spazzatura; };
    s.puliziaRapida = [this](const std::vector<VocePulizia>&) { return esitoPulizia; };
    // The disk reading stays the one the test handed over.
    s.disco = [this] { return motore->letture().disco; };
    // An ejected disk leaves the readings, as it leaves the machine.
    s.dischi = [this] { return motore->letture().dischi; };
    // Reaches the engine through this when called, because motore is assigned further down.
    // std::erase removes by equality, so the disk passed in must match the one in the readings in
    // full.
    s.espelli = [this](const DiscoEsterno& d) {
        cambiaLetture(*motore, [&](LettureMonitor& l) { std::erase(l.dischi, d); });
        return EsitoEspulsione::fatta;
    };
    // The services hold this, so the fixture must not move. Members die in reverse order: monitor
    // before the engine it refers to, the engine before the fields its services read.
    motore = std::make_unique<MotoreMonitor>(std::move(s));
    monitor = std::make_unique<Monitor>(*motore);
    finti()[motore.get()] = this;
}

// This body runs before the members are destroyed, so motore still gives the key to erase.
MonitorFinto::~MonitorFinto() { finti().erase(motore.get()); }

void conLavoro(MotoreMonitor& m, std::optional<Lavoro> lavoro) {
    // The job in hand is left first, so a test can pass from one job straight to another.
    if (m.pannello().lavoro) m.lasciaLavoro();
    if (lavoro) m.prendiLavoro(*lavoro);
}

void trovataSpazzatura(MotoreMonitor& m, std::vector<VocePulizia> voci) {
    // Stored before the action opens, so a search started by it already finds these entries.
    fintoDi(m).spazzatura = std::move(voci);
    m.apriAzione(Azione::pulisci);
}

void espulso(MotoreMonitor& m, const std::string& nome) {
    const DiscoEsterno disco{"/media/espulso/" + nome, nome, "file:///media/espulso/" + nome, 1, 2, "USB", "/dev/sdz1",
                             "/dev/sdz", false};
    cambiaLetture(m, [&](LettureMonitor& l) { l.dischi.push_back(disco); });
    m.espulsione().espelli(disco);
}

void apriSu(MotoreMonitor& m, Azione azione, const std::vector<AppDaChiudere>& app) {
    MonitorFinto& f = fintoDi(m);
    cambiaLetture(m, [&](LettureMonitor& l) {
        for (const AppDaChiudere& a : app) {
            // The list grows with each turn, so pids stay distinct: 4000 for the first app in an
            // empty list, then 4001.
            const int pid = 4000 + static_cast<int>(l.ultimeApp.size());
            scriviProcesso(f.proc.percorso(), {.pid = pid, .nome = "app" + std::to_string(pid)});
            l.ultimeApp.push_back({a.id, a.nome, a.id, a.cpu, a.memoria});
            l.gruppiPid[a.id] = {pid};
            if (a.bloccata) f.bloccate.insert(pid);
        }
    });
    m.apriAzione(azione);
}

void riempiMacchina(MotoreMonitor& m, int core) {
    constexpr std::uint64_t GiB = 1ull << 30;
    cambiaLetture(m, [core](LettureMonitor& l) {
        l.cpuPronta = true;
        l.core.clear();
        // Repeatable loads between 0.15 and 0.95; core 0 gets 0.15 because sin(0) is 0.
        for (int i = 0; i < core; ++i) l.core.push_back(0.15 + 0.8 * std::fabs(std::sin(i * 1.7)));
        double somma = 0;
        for (double c : l.core) somma += c;
        // Cores hold fractions while cpu is a percentage: a mean of 0.6 gives 60. The division
        // needs at least one core.
        l.cpu = 100 * somma / core;
        l.primeApp = {VoceApp{"/usr/share/applications/firefox-esr.desktop", "Firefox ESR",
                              "/usr/share/applications/firefox-esr.desktop", 23.4, 2 * GiB, 0},
                      VoceApp{"code", "Visual Studio Code", std::nullopt, 11, GiB, 0}};
        l.memoria.totale = 24 * GiB;
        l.memoria.usata = static_cast<std::uint64_t>(15.3 * GiB);
        l.memoria.cache = 4 * GiB;
        l.disco = StatoDisco{612'000'000'000, 2'000'000'000'000};
        l.accesoDa = 3 * 86400 + 4 * 3600;
        l.usb = {DispositivoUSB{"1-1", "Logitech USB Keyboard", "Logitech"},
                 DispositivoUSB{"1-2", "HD Pro Webcam C920", "Logitech"}};
        l.bluetooth = {DispositivoBT{"aa-bb", "AirPods Pro di Maria Rossi", 80, "airpodspro"},
                       DispositivoBT{"cc-dd", "MX Master 3", 35, "computermouse"}};
        l.dischi = {DiscoEsterno{"/media/maria/BACKUP", "BACKUP", "file:///media/maria/BACKUP", 1, 2, "USB",
                                 "/dev/sdb1", "/dev/sdb", false}};
    });
    // The last test's result, as one that ended here shows it.
    m.velocita().fine(RisultatoVelocita{312.4, 41.8, 640, {}});
}

void riempiCentoDispositivi(MotoreMonitor& m) {
    cambiaLetture(m, [](LettureMonitor& l) {
        l.usb.clear();
        l.bluetooth.clear();
        const std::string lungo(200, 'W');
        for (int i = 0; i < 50; ++i)
            l.usb.push_back({"usb-" + std::to_string(i),
                             i % 10 == 0 ? "Audio " + lungo : "Dispositivo USB " + std::to_string(i), std::nullopt});
        for (int i = 0; i < 50; ++i)
            l.bluetooth.push_back({"bt-" + std::to_string(i),
                                   i % 10 == 0 ? lungo + " di Maria Rossi" : "Cuffie " + std::to_string(i),
                                   i % 3 == 0 ? std::optional<int>() : std::optional<int>(i * 2 + 1), "headphones"});
    });
}

}  // namespace velto::prova
