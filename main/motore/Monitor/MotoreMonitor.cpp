/*
 * Runs the reading cycle and publishes what it finds. A client's arrival takes baselines and
 * starts a timer; a tick sends a pass to the serial queue, whose readings come back to the main
 * thread in one piece, are compared with the previous record and replace it. The process sampler
 * is reached through the queue, while the published state belongs to the main thread. A flag keeps
 * passes from overlapping, and a generation number retires the ticks of an earlier timer. The
 * panel's job slot and action live here too, and switching off clears the action but not the job.
 */
#include "motore/Monitor/MotoreMonitor.h"

#include <algorithm>
#include <atomic>

#include "motore/AiutanteVelto/Pianificatore.h"
#include "motore/Monitor/CaricoProcessore.h"
#include "motore/Monitor/CodaSeriale.h"
#include "motore/Monitor/TestiPannello.h"
#include "motore/Sistema/EsecutorePrincipale.h"

namespace velto {

// One pass on its way from the queue to the main thread. The fields after `lento` are filled only
// when it is true, so the receiver must test it first, or empty lists would replace the last known
// devices.
struct MotoreMonitor::Letture {
    std::vector<TicchiCore> ticchi;
    CampioneProcessi campione;
    std::map<std::string, std::vector<int>> gruppi;
    StatoMemoria memoria;
    bool lento = false;
    std::optional<StatoDisco> disco;
    std::vector<DiscoEsterno> dischi;
    std::vector<DispositivoUSB> usb;
    std::vector<DispositivoBT> bluetooth;
};

namespace {

// Null until the shared monitor is first asked for, so the exit functions can tell whether there
// is one without making it.
std::atomic<MotoreMonitor*> monitorFatto{nullptr};

ServiziEspulsione serviziEspulsione(const ServiziMonitor& s) { return {s.dischi, s.espelli, s.sfondo}; }

ServiziVelocita serviziVelocita(const ServiziMonitor& s) { return {s.leggiVelocita, s.salvaVelocita, s.nuovoTest}; }

}  // namespace

// Searches the groups of the last sample taken over, so a process started since then gives
// nothing.
std::optional<std::string> LettureMonitor::gruppoDelPid(int pid) const {
    for (const auto& [id, pids] : gruppiPid)
        if (std::find(pids.begin(), pids.end(), pid) != pids.end()) return id;
    return std::nullopt;
}

// The function's static runs the constructor once, and the pointer reaches the exit functions only
// when construction has finished.
MotoreMonitor& MotoreMonitor::condiviso() {
    // Never released: readings may still be in flight at exit.
    static MotoreMonitor* m = monitorFatto = new MotoreMonitor();
    return *m;
}

void svegliaTutteAllUscita() {
    if (MotoreMonitor* m = monitorFatto.load()) m->riposo().svegliaTutte();
}

void chiudiMonitorAllUscita() {
    if (MotoreMonitor* m = monitorFatto.load()) m->chiudi();
}

MotoreMonitor::MotoreMonitor(ServiziMonitor servizi)
    : servizi_(std::move(servizi)),
      processi_(servizi_.processi),
      riposo_(servizi_),
      pulizia_(*this),
      espulsione_(serviziEspulsione(servizi_), avviso_,
                  [this] { imposta(letture_.dischi, servizi_.dischi(), CampoMonitor::dischi); }),
      velocita_(serviziVelocita(servizi_), avviso_) {
    // An own queue is made only when none was handed in; from here on, a null `coda_` sends work
    // to the handed-in functions.
    if (!servizi_.codaAsincrona) coda_ = std::make_unique<CodaSeriale>();
    // Only the total is kept at this point; the full memory reading waits for the first client.
    if (servizi_.memoria) letture_.memoria.totale = servizi_.memoria().totale;
    pannello_.inizioLavoro = orologio().adesso();
}

MotoreMonitor::~MotoreMonitor() {
    vivo_.reset();   // what is still on its way back finds nobody
    osservatori_.reset();
    coda_.reset();   // what is queued runs before the sampler goes; a running speed test ends with its part
}

// The version moves before the observers are told, so an observer that compares versions already
// finds the change.
void MotoreMonitor::notifica(CampoMonitor campo) {
    versioni_[static_cast<std::size_t>(campo)].avanza();
    osservatoriCampi_.avvisa();
}

void MotoreMonitor::applica(LettureMonitor n) {
    // The whole record first, then the versions and one word: an observer reads the whole pass.
    std::vector<CampoMonitor> cambiati;
    const auto segna = [&](bool cambiato, CampoMonitor nome) {
        if (cambiato) cambiati.push_back(nome);
    };
    // This refers to the old record, so every comparison has to come before the new one is moved
    // in.
    const LettureMonitor& v = letture_;
    segna(v.core != n.core, CampoMonitor::core);
    segna(v.cpu != n.cpu, CampoMonitor::cpu);
    // Every hand-over is a new pass of the history and a new memory reading, equal or not.
    segna(true, CampoMonitor::storico);
    segna(v.primeApp != n.primeApp, CampoMonitor::primeApp);
    segna(v.sistema != n.sistema, CampoMonitor::sistema);
    segna(v.cpuPronta != n.cpuPronta, CampoMonitor::cpuPronta);
    segna(true, CampoMonitor::memoria);
    segna(v.disco != n.disco, CampoMonitor::disco);
    segna(v.dischi != n.dischi, CampoMonitor::dischi);
    segna(v.usb != n.usb, CampoMonitor::usb);
    segna(v.bluetooth != n.bluetooth, CampoMonitor::bluetooth);
    segna(v.accesoDa != n.accesoDa, CampoMonitor::accesoDa);
    // The last apps and the process ids by group are replaced here too, but no field is marked for
    // them: a change in these alone moves no version.
    letture_ = std::move(n);
    for (const CampoMonitor nome : cambiati) versioni_[static_cast<std::size_t>(nome)].avanza();
    osservatoriCampi_.avvisa();
}

void MotoreMonitor::suCoda(std::function<void()> lavoro) {
    // After `chiudi` the own queue is gone and the handed-in function may be empty; calling an
    // empty std::function throws, so this test comes first.
    if (chiuso_) return;
    if (coda_) coda_->asincrona(std::move(lavoro));
    else servizi_.codaAsincrona(std::move(lavoro));
}

// Callers capture locals by reference and use the results on return, so the work must be over by
// then. Without a queue to wait on, it runs on the calling thread.
void MotoreMonitor::suCodaSincrona(const std::function<void()>& lavoro) {
    if (coda_) coda_->sincrona(lavoro);
    else if (servizi_.codaSincrona) servizi_.codaSincrona(lavoro);
    else lavoro();
}

// The first client switches the readings on: baselines, one sample of the
// processes, the slow readings at once, then the timer.
void MotoreMonitor::aggiungiCliente(const std::string& nome) {
    ciclo_.clienti.insert(nome);
    ciclo_.nascosti.erase(nome);
    // Readings are already on and need no new baselines, but a newly visible client may end a
    // pause.
    if (ciclo_.acceso) return aggiornaLetture();
    ciclo_.acceso = true;
    // A fresh start clears the result lines of earlier jobs, unless a job is still running.
    if (!pannello_.lavoro) {
        imposta(pannello_.esitoCPU, std::optional<std::string>(), CampoMonitor::esitoCPU);
        imposta(pannello_.esitoMemoria, std::optional<std::string>(), CampoMonitor::esitoMemoria);
        pulizia_.dimenticaEsito();
    }
    // Zero tells `aggiornaLetture` that the baselines were just taken, so it does not take them a
    // second time.
    ciclo_.giro = 0;
    imposta(letture_.storico, std::vector<double>(), CampoMonitor::storico);
    imposta(letture_.cpuPronta, false, CampoMonitor::cpuPronta);
    ticchi_ = servizi_.ticchi();
    std::vector<VoceApp> app;
    std::map<std::string, std::vector<int>> gruppi;
    // The reset and the baseline sample go through the queue, behind anything already sent to the
    // sampler, and the main thread waits for both results. The groups are asked for after the
    // sample because the sample builds them.
    suCodaSincrona([&] {
        processi_.ricomincia();
        app = processi_.campiona().voci;
        gruppi = processi_.pidPerGruppo();
    });
    letture_.ultimeApp = std::move(app);
    letture_.gruppiPid = std::move(gruppi);
    letture_.memoria = servizi_.memoria();
    notifica(CampoMonitor::memoria);
    rileggiDisco();
    imposta(letture_.accesoDa, servizi_.accesoDa(), CampoMonitor::accesoDa);
    imposta(letture_.dischi, servizi_.dischi(), CampoMonitor::dischi);
    imposta(letture_.usb, servizi_.usb(), CampoMonitor::usb);
    imposta(letture_.bluetooth, servizi_.bluetooth(), CampoMonitor::bluetooth);
    if (servizi_.osservaMontaggi) {
        // The watcher has a thread of its own, so the disks are read again on the main thread.
        // There the weak pointer stops a call that outlived the monitor, and `acceso` one that
        // outlived the readings.
        const std::weak_ptr<bool> vivo = vivo_;
        osservatori_ = servizi_.osservaMontaggi([this, vivo] {
            eseguiSulPrincipale([this, vivo] {
                if (vivo.lock() && ciclo_.acceso) imposta(letture_.dischi, servizi_.dischi(), CampoMonitor::dischi);
            });
        });
    }
    aggiornaLetture();
}

// Clients that remain may all be hidden, which pauses the timer but keeps the action and the
// lists; only the last one to leave switches everything off.
void MotoreMonitor::togliCliente(const std::string& nome) {
    ciclo_.clienti.erase(nome);
    ciclo_.nascosti.erase(nome);
    if (!ciclo_.clienti.empty()) aggiornaLetture();
    else spegni();
}

void MotoreMonitor::clienteVisibile(const std::string& nome, bool visibile) {
    // Written before the name is checked and before the sets change, so the line shows the state
    // as it was and also reports names that are not registered.
    if (diagnosiRiposo_) diagnosiRiposo_(rigaVisibileRiposo(nome, visibile, ciclo_.clienti, ciclo_.nascosti));
    if (!ciclo_.clienti.contains(nome)) return;
    if (visibile) ciclo_.nascosti.erase(nome);
    else ciclo_.nascosti.insert(nome);
    aggiornaLetture();
}

// Active while switched on and some client is visible. A resume after a
// pause takes the baselines again, so the first pass measures the last
// fraction of a second and not the whole pause.
void MotoreMonitor::aggiornaLetture() {
    // With clients a and b and only a hidden, the readings run; when b hides too, they pause.
    const bool attivo = ciclo_.acceso && std::any_of(ciclo_.clienti.begin(), ciclo_.clienti.end(),
                                               [&](const std::string& c) { return !ciclo_.nascosti.contains(c); });
    if (diagnosiRiposo_) diagnosiRiposo_(rigaLettureRiposo(attivo, ciclo_.clienti, ciclo_.nascosti));
    if (!attivo) {
        // Generations start at 1, so zero matches none: a tick already scheduled returns without
        // reading and without scheduling another.
        timer_ = 0;
        return;
    }
    // A timer is running; starting another would retire its chain and put off the next tick.
    if (timer_) return;
    if (ciclo_.giro > 0) {
        ticchi_ = servizi_.ticchi();
        // The sample's result is dropped on purpose: taking it moves the sampler's baseline from
        // before the pause to now. It is queued ahead of the first pass.
        suCoda([this] { processi_.campiona(); });
        letture_.memoria = servizi_.memoria();
        notifica(CampoMonitor::memoria);
    }
    timer_ = ++generazioni_;
    programmaTimer(timer_);
    const std::weak_ptr<bool> vivo = vivo_;
    // One early pass after 700 ms, so that a load appears before the first tick at 2000 ms. It is
    // skipped if the readings were paused meanwhile or a pass is still out.
    pianificatore().dopo(primaLettura, [this, vivo] {
        if (!vivo.lock() || !timer_ || ciclo_.leggendo) return;
        avviaGiro();
    });
}

// Each tick schedules the next and carries the generation it belongs to. After a pause and a
// resume `timer_` has gone from 1 to 0 to 2, so a late tick of 1 ends its own chain. A pass slower
// than the interval costs a tick its reading, but the chain goes on.
void MotoreMonitor::programmaTimer(std::uint64_t generazione) {
    const std::weak_ptr<bool> vivo = vivo_;
    pianificatore().dopo(intervalloLetture, [this, vivo, generazione] {
        if (!vivo.lock() || timer_ != generazione) return;
        if (!ciclo_.leggendo) avviaGiro();
        programmaTimer(generazione);
    });
}

void MotoreMonitor::avviaGiro() {
    // Raised before the work is queued and lowered when the result reaches the main thread, so
    // slow passes do not pile up.
    ciclo_.leggendo = true;
    ++ciclo_.giro;
    // The count was raised just above, so the slow readings fall on passes 5, 10, 15, about ten
    // seconds apart; the start has already taken one set.
    const bool lento = ciclo_.giro % giriPerLettureLente == 0;
    suCoda([this, lento] { raccogliLetture(lento); });
}

// On the reading queue: the expensive probes, handed back as one copy.
void MotoreMonitor::raccogliLetture(bool lento) {
    Letture l;
    l.ticchi = servizi_.ticchi();
    // The sample has to come before the groups, which are those of the latest sample.
    l.campione = processi_.campiona();
    l.gruppi = processi_.pidPerGruppo();
    l.memoria = servizi_.memoria();
    l.lento = lento;
    if (lento) {
        l.disco = servizi_.disco();
        l.dischi = servizi_.dischi();
        l.usb = servizi_.usb();
        // Asking the Bluetooth service over the bus may wait on it: never on the main thread.
        l.bluetooth = servizi_.bluetooth();
    }
    // The check runs on the main thread, where the monitor lives, so the monitor cannot go away
    // between the check and its use.
    const std::weak_ptr<bool> vivo = vivo_;
    eseguiSulPrincipale([this, vivo, l = std::move(l)]() mutable {
        if (vivo.lock()) applicaLetture(std::move(l));
    });
}

void MotoreMonitor::applicaLetture(Letture l) {
    // Lowered even when the pass is about to be discarded; left up, it would keep every later
    // start from reading.
    ciclo_.leggendo = false;
    if (!ciclo_.acceso) return;
    // Starting from a copy lets a fast pass keep the disk and device fields, which then compare
    // equal and are not announced.
    LettureMonitor n = letture_;
    // `ticchi_` still holds the previous counters; both the whole load and the shares per core
    // must be worked out before it is overwritten.
    const double carico = 100.0 * frazioneOccupata(ticchi_, l.ticchi);
    // A different number of cores cannot be paired with the old counters, so the list stays empty
    // for this pass.
    n.core = l.ticchi.size() == ticchi_.size() ? frazioniPerCore(ticchi_, l.ticchi) : std::vector<double>();
    ticchi_ = std::move(l.ticchi);
    n.ultimeApp = l.campione.voci;
    n.gruppiPid = std::move(l.gruppi);
    n.cpu = carico;
    n.storico.push_back(carico);
    // Keeps the newest 40 loads, some 80 seconds at one pass every two seconds; the 41st pushes
    // out the oldest.
    if (n.storico.size() > lunghezzaStorico) n.storico.erase(n.storico.begin(), n.storico.end() - lunghezzaStorico);
    std::vector<VoceApp> prime;
    for (const VoceApp& v : l.campione.voci)
        if (v.cpu >= sogliaAppPrimePercento) prime.push_back(v);
    // Stable, so apps with equal load keep the sampler's order and do not swap places between
    // passes.
    std::stable_sort(prime.begin(), prime.end(), [](const VoceApp& a, const VoceApp& b) { return a.cpu > b.cpu; });
    if (prime.size() > quanteAppPrime) prime.resize(quanteAppPrime);
    n.primeApp = std::move(prime);
    // The load that the sampled processes do not account for, kernel threads included: 30 percent
    // in all and 22.5 in processes leaves 7.5. The two figures come from separate readings, so the
    // difference can fall below zero and is held there.
    n.sistema = std::max(0.0, carico - l.campione.totale);
    n.cpuPronta = true;
    n.memoria = l.memoria;
    if (l.lento) {
        n.disco = l.disco;
        n.dischi = std::move(l.dischi);
        n.usb = std::move(l.usb);
        n.bluetooth = std::move(l.bluetooth);
    }
    // Every thirtieth pass, about once a minute.
    if (ciclo_.giro % giriPerTempoAcceso == 0) n.accesoDa = servizi_.accesoDa();
    applica(std::move(n));
    // The open rest action's list follows the load until an app is chosen.
    if (pannello_.azione == Azione::alleggerisci && !pannello_.scelta)
        imposta(pannello_.candidate, trovaCandidate(true), CampoMonitor::candidate);
}

// Announces the disk even when the figures have not changed, unlike the fields that go through
// `imposta`.
void MotoreMonitor::rileggiDisco() {
    letture_.disco = servizi_.disco();
    notifica(CampoMonitor::disco);
}

// Off: every client forgotten, no timer; a pass in flight is discarded when it
// comes back; the sampler forgets its history, so the next start measures afresh.
void MotoreMonitor::spegni() {
    ciclo_.acceso = false;
    ciclo_.clienti.clear();
    ciclo_.nascosti.clear();
    timer_ = 0;
    osservatori_.reset();
    // Cleared without telling anyone; the history and the last load stay as they are until the
    // next start.
    letture_.ultimeApp.clear();
    imposta(letture_.primeApp, std::vector<VoceApp>(), CampoMonitor::primeApp);
    annullaAzione();
    espulsione_.dimentica();
    // Queued rather than done here, so the sampler is not emptied under a pass that is still using
    // it.
    suCoda([this] { processi_.ricomincia(); });
}

// The shared monitor is never released, so its threads would otherwise still
// read /proc and call into the places and the executor while exit destroys them.
void MotoreMonitor::chiudi() {
    // Has to come before the flag: it still queues the sampler's reset, which `suCoda` would drop
    // afterwards.
    spegni();
    chiuso_ = true;
    coda_.reset();   // the pass in flight ends first; its result finds the readings off
}

void MotoreMonitor::annullaAzione() {
    imposta(pannello_.azione, std::optional<Azione>(), CampoMonitor::azione);
    imposta(pannello_.scelta, std::optional<AppDaChiudere>(), CampoMonitor::scelta);
    imposta(pannello_.esito, std::optional<std::string>(), CampoMonitor::esito);
    imposta(pannello_.candidate, std::vector<AppDaChiudere>(), CampoMonitor::candidate);
    pulizia_.chiudiOfferta();
}

void MotoreMonitor::inSfondo(std::function<void()> lavoro) {
    if (servizi_.sfondo) servizi_.sfondo(std::move(lavoro));
    else lavoro();
}

// Waits for what is left of the minimum: with 3400 ms asked and 1000 already spent, 2400 more;
// with 5000 spent, none. Even then `fine` goes through the scheduler. Time counts from the latest
// job start, so the job must have been set first.
void MotoreMonitor::dopoIlMinimo(std::chrono::milliseconds minimo, std::function<void()> fine) {
    const auto passato =
        std::chrono::duration_cast<std::chrono::milliseconds>(orologio().adesso() - pannello_.inizioLavoro);
    const std::weak_ptr<bool> vivo = vivo_;
    pianificatore().dopo(std::max(minimo - passato, std::chrono::milliseconds(0)), [vivo, fine = std::move(fine)] {
        if (vivo.lock()) fine();
    });
}

void MotoreMonitor::impostaLavoro(std::optional<Lavoro> lavoro) {
    imposta(pannello_.lavoro, lavoro, CampoMonitor::lavoro);
    // Freeing the slot leaves the old start time in place; only a new job moves it.
    if (lavoro) imposta(pannello_.inizioLavoro, orologio().adesso(), CampoMonitor::inizioLavoro);
}

bool MotoreMonitor::prendiLavoro(Lavoro lavoro) {
    if (pannello_.lavoro) return false;
    impostaLavoro(lavoro);
    return true;
}

void MotoreMonitor::lasciaLavoro() {
    impostaLavoro(std::nullopt);
    rileggiDisco();
}

void MotoreMonitor::scegli(std::optional<AppDaChiudere> app) { imposta(pannello_.scelta, std::move(app), CampoMonitor::scelta); }

namespace {

// A set as the diagnostic writes it: ["a", "b"], in name order.
std::string descriviInsieme(const std::set<std::string>& nomi) {
    std::string r = "[";
    for (const std::string& n : nomi) {
        // A length above one means that a name already follows the bracket, so a separator is due.
        if (r.size() > 1) r += ", ";
        r += '"' + n + '"';
    }
    return r + "]";
}

std::string codaInsiemi(const std::set<std::string>& clienti, const std::set<std::string>& nascosti) {
    return " · clienti " + descriviInsieme(clienti) + " · nascosti " + descriviInsieme(nascosti);
}

}  // namespace

std::string rigaLettureRiposo(bool attive, const std::set<std::string>& clienti, const std::set<std::string>& nascosti) {
    return std::string(attive ? lettureAccese : lettureInPausa) + codaInsiemi(clienti, nascosti);
}

std::string rigaVisibileRiposo(const std::string& nome, bool visibile, const std::set<std::string>& clienti,
                               const std::set<std::string>& nascosti) {
    return "visibile " + nome + (visibile ? " true" : " false") + codaInsiemi(clienti, nascosti);
}

}  // namespace velto
