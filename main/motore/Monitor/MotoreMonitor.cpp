#include "motore/Monitor/MotoreMonitor.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>

#include "motore/AiutanteVelto/Pianificatore.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Monitor/CaricoProcessore.h"
#include "motore/Monitor/CodaSeriale.h"
#include "motore/Monitor/TestiPannello.h"
#include "motore/Sistema/EsecutorePrincipale.h"
#include "motore/Suoni/LettoreSuoni.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/OsservaMontaggi.h"
#include "piattaforma/StrumentiDiSistema.h"
#include "piattaforma/TempoAcceso.h"
#include "piattaforma/Utente.h"
#include "piattaforma/Volume.h"

namespace velto {

namespace {

constexpr const char* chiaveVelocita = "testVelocita";

std::string messaggioEspulsione(EsitoEspulsione e) {
    switch (e) {
        case EsitoEspulsione::fatta: return "";
        case EsitoEspulsione::occupato: return "Il disco è in uso: chiudi i file e le app che lo usano, poi riprova";
        case EsitoEspulsione::giaSmontato: return "Il disco era già smontato";
        case EsitoEspulsione::nonPermesso: return espulsioneNonPermessa;
        case EsitoEspulsione::altro: break;
    }
    return "Non si è espulso: riprova tra un attimo";
}

// The speed tool where a package or pip put it.
std::filesystem::path strumentoVelocita() {
    for (const char* p : {strumentiDiSistema::speedtestCliPip, strumentiDiSistema::speedtestCli}) {
        const auto percorso = luoghi().diSistema(p);
        std::error_code e;
        if (std::filesystem::exists(percorso, e)) return percorso;
    }
    return luoghi().diSistema(strumentiDiSistema::speedtestCli);
}

}  // namespace

std::optional<StatoDisco> leggiDiscoAvvio() {
    const auto v = spazioVolume(luoghi().radice);
    if (!v || v->totale <= 0) return std::nullopt;
    return StatoDisco{v->disponibile, v->totale, v->riservato};
}

ServiziMonitor ServiziMonitor::predefiniti() {
    ServiziMonitor s;
    s.ticchi = [] { return leggiTicchi(); };
    s.memoria = [] { return memoriaDiSistema(); };
    s.disco = leggiDiscoAvvio;
    s.accesoDa = secondiDallAvvio;
    s.dischi = Dispositivi::dischi;
    s.usb = Dispositivi::usb;
    s.bluetooth = Dispositivi::bluetooth;
    s.espelli = [](const DiscoEsterno& d) {
        VolumeMontato v;
        v.punto = d.id;
        v.dispositivo = d.dispositivo;
        v.disco = d.disco;
        v.immagine = d.immagine;
        return espelliVolume(v);
    };
    s.sfondo = [](std::function<void()> lavoro) { std::thread(std::move(lavoro)).detach(); };
    s.trovaSpazzatura = trovaSpazzaturaSicura;
    s.puliziaRapida = eseguiPuliziaRapida;
    s.segnala = segnalaProcesso;
    s.leggiPesi = leggiPesiScope;
    s.impostaPesi = impostaPesiScope;
    s.suona = [](const Suono& cue) { velto::suona(cue); };
    s.osservaMontaggi = [](std::function<void()> cambiati) -> std::shared_ptr<void> {
        return std::make_shared<OsservaMontaggi>(std::move(cambiati));
    };
    s.leggiVelocita = []() -> std::optional<std::string> {
        const auto v = Impostazioni::condivise().leggi(chiaveVelocita);
        if (!v) return std::nullopt;
        if (const auto* dati = std::get_if<DatiImpostazione>(&v->valore)) return std::string(dati->begin(), dati->end());
        return std::nullopt;
    };
    s.salvaVelocita = [](const std::string& json) {
        Impostazioni::condivise().scrivi(chiaveVelocita, {DatiImpostazione(json.begin(), json.end())});
    };
    s.nuovoTest = [] { return std::make_shared<TestVelocita>(strumentoVelocita()); };
    return s;
}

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
std::atomic<MotoreMonitor*> monitorFatto{nullptr};
}  // namespace

MotoreMonitor& MotoreMonitor::condiviso() {
    // Never released: readings may still be in flight at exit.
    static MotoreMonitor* m = monitorFatto = new MotoreMonitor();
    return *m;
}

void MotoreMonitor::svegliaTutteAllUscita() {
    if (MotoreMonitor* m = monitorFatto.load()) m->svegliaTutte();
}

MotoreMonitor::MotoreMonitor(ServiziMonitor servizi) : servizi_(std::move(servizi)), processi_(servizi_.processi) {
    if (!servizi_.codaAsincrona) coda_ = std::make_unique<CodaSeriale>();
    if (servizi_.leggiVelocita)
        if (const auto dati = servizi_.leggiVelocita()) velocita = decodificaRisultato(*dati);
    if (servizi_.memoria) memoria.totale = servizi_.memoria().totale;
    inizioLavoro = orologio().adesso();
}

MotoreMonitor::~MotoreMonitor() {
    vivo_.reset();   // what is still on its way back finds nobody
    osservatori_.reset();
    if (test) test->ferma();
    coda_.reset();   // what is queued runs before the sampler goes
}

void MotoreMonitor::notifica(std::string_view campo) {
    if (cambiato) cambiato(campo);
}

void MotoreMonitor::suCoda(std::function<void()> lavoro) {
    if (coda_) coda_->asincrona(std::move(lavoro));
    else servizi_.codaAsincrona(std::move(lavoro));
}

void MotoreMonitor::suCodaSincrona(const std::function<void()>& lavoro) {
    if (coda_) coda_->sincrona(lavoro);
    else if (servizi_.codaSincrona) servizi_.codaSincrona(lavoro);
    else lavoro();
}

// The first client switches the readings on: baselines, one sample of the
// processes, the slow readings at once, then the timer.
void MotoreMonitor::aggiungiCliente(const std::string& nome) {
    clienti.insert(nome);
    nascosti.erase(nome);
    if (acceso) return aggiornaLetture();
    acceso = true;
    if (!lavoro) {
        imposta(esitoCPU, std::optional<std::string>(), "esitoCPU");
        imposta(esitoMemoria, std::optional<std::string>(), "esitoMemoria");
        imposta(esitoDisco, std::optional<std::string>(), "esitoDisco");
    }
    giro = 0;
    imposta(storico, std::vector<double>(), "storico");
    imposta(cpuPronta, false, "cpuPronta");
    ticchi = servizi_.ticchi();
    std::vector<VoceApp> app;
    std::map<std::string, std::vector<int>> gruppi;
    suCodaSincrona([&] {
        processi_.visti.clear();
        processi_.istantePrima = 0;
        app = processi_.campiona().voci;
        gruppi = processi_.pidPerGruppo;
    });
    ultimeApp = std::move(app);
    gruppiPid = std::move(gruppi);
    memoria = servizi_.memoria();
    notifica("memoria");
    disco = servizi_.disco();
    notifica("disco");
    imposta(accesoDa, servizi_.accesoDa(), "accesoDa");
    imposta(dischi, servizi_.dischi(), "dischi");
    imposta(usb, servizi_.usb(), "usb");
    imposta(bluetooth, servizi_.bluetooth(), "bluetooth");
    if (servizi_.osservaMontaggi) {
        const std::weak_ptr<bool> vivo = vivo_;
        osservatori_ = servizi_.osservaMontaggi([this, vivo] {
            eseguiSulPrincipale([this, vivo] {
                if (vivo.lock() && acceso) imposta(dischi, servizi_.dischi(), "dischi");
            });
        });
    }
    aggiornaLetture();
}

void MotoreMonitor::togliCliente(const std::string& nome) {
    clienti.erase(nome);
    nascosti.erase(nome);
    if (!clienti.empty()) aggiornaLetture();
    else spegni();
}

void MotoreMonitor::clienteVisibile(const std::string& nome, bool visibile) {
    if (diagnosiRiposo) diagnosiRiposo(rigaVisibileRiposo(nome, visibile, clienti, nascosti));
    if (!clienti.contains(nome)) return;
    if (visibile) nascosti.erase(nome);
    else nascosti.insert(nome);
    aggiornaLetture();
}

// Active while switched on and some client is visible. A resume after a
// pause takes the baselines again, so the first pass measures the last
// fraction of a second and not the whole pause.
void MotoreMonitor::aggiornaLetture() {
    const bool attivo =
        acceso && std::any_of(clienti.begin(), clienti.end(), [&](const std::string& c) { return !nascosti.contains(c); });
    if (diagnosiRiposo) diagnosiRiposo(rigaLettureRiposo(attivo, clienti, nascosti));
    if (!attivo) {
        timer_ = 0;
        return;
    }
    if (timer_) return;
    if (giro > 0) {
        ticchi = servizi_.ticchi();
        suCoda([this] { processi_.campiona(); });
        memoria = servizi_.memoria();
        notifica("memoria");
    }
    timer_ = ++generazioni_;
    programmaTimer(timer_);
    const std::weak_ptr<bool> vivo = vivo_;
    pianificatore().dopo(primaLettura, [this, vivo] {
        if (!vivo.lock() || !timer_ || leggendo) return;
        avviaGiro();
    });
}

void MotoreMonitor::programmaTimer(std::uint64_t generazione) {
    const std::weak_ptr<bool> vivo = vivo_;
    pianificatore().dopo(intervalloLetture, [this, vivo, generazione] {
        if (!vivo.lock() || timer_ != generazione) return;
        if (!leggendo) avviaGiro();
        programmaTimer(generazione);
    });
}

void MotoreMonitor::leggiOra() {
    if (!leggendo) avviaGiro();
}

void MotoreMonitor::avviaGiro() {
    leggendo = true;
    ++giro;
    const bool lento = giro % giriPerLettureLente == 0;
    suCoda([this, lento] { raccogliLetture(lento); });
}

// On the reading queue: the expensive probes, handed back as one copy.
void MotoreMonitor::raccogliLetture(bool lento) {
    Letture l;
    l.ticchi = servizi_.ticchi();
    l.campione = processi_.campiona();
    l.gruppi = processi_.pidPerGruppo;
    l.memoria = servizi_.memoria();
    l.lento = lento;
    if (lento) {
        l.disco = servizi_.disco();
        l.dischi = servizi_.dischi();
        l.usb = servizi_.usb();
        // Asking the Bluetooth service over the bus may wait on it: never on the main thread.
        l.bluetooth = servizi_.bluetooth();
    }
    const std::weak_ptr<bool> vivo = vivo_;
    eseguiSulPrincipale([this, vivo, l = std::move(l)]() mutable {
        if (vivo.lock()) applicaLetture(std::move(l));
    });
}

std::optional<std::string> MotoreMonitor::gruppoDelPid(int pid) const {
    for (const auto& [id, pids] : gruppiPid)
        if (std::find(pids.begin(), pids.end(), pid) != pids.end()) return id;
    return std::nullopt;
}

void MotoreMonitor::applicaLetture(Letture l) {
    leggendo = false;
    if (!acceso) return;
    const double carico = 100.0 * frazioneOccupata(ticchi, l.ticchi);
    imposta(core, l.ticchi.size() == ticchi.size() ? frazioniPerCore(ticchi, l.ticchi) : std::vector<double>(), "core");
    ticchi = std::move(l.ticchi);
    ultimeApp = l.campione.voci;
    gruppiPid = std::move(l.gruppi);
    imposta(cpu, carico, "cpu");
    storico.push_back(carico);
    if (storico.size() > lunghezzaStorico) storico.erase(storico.begin(), storico.end() - lunghezzaStorico);
    notifica("storico");
    std::vector<VoceApp> prime;
    for (const VoceApp& v : l.campione.voci)
        if (v.cpu >= sogliaAppPrimePercento) prime.push_back(v);
    std::stable_sort(prime.begin(), prime.end(), [](const VoceApp& a, const VoceApp& b) { return a.cpu > b.cpu; });
    if (prime.size() > quanteAppPrime) prime.resize(quanteAppPrime);
    imposta(primeApp, std::move(prime), "primeApp");
    imposta(sistema, std::max(0.0, carico - l.campione.totale), "sistema");
    imposta(cpuPronta, true, "cpuPronta");
    memoria = l.memoria;
    notifica("memoria");
    if (l.lento) {
        disco = l.disco;
        notifica("disco");
        imposta(dischi, std::move(l.dischi), "dischi");
        imposta(usb, std::move(l.usb), "usb");
        imposta(bluetooth, std::move(l.bluetooth), "bluetooth");
    }
    if (giro % giriPerTempoAcceso == 0) imposta(accesoDa, servizi_.accesoDa(), "accesoDa");
    // The open rest action's list follows the load until an app is chosen.
    if (azione == Azione::alleggerisci && !scelta) imposta(candidate, trovaCandidate(true), "candidate");
}

// Off: no timer; a pass in flight is discarded when it comes back; the
// sampler forgets its history, so the next start measures afresh.
void MotoreMonitor::spegni() {
    acceso = false;
    nascosti.clear();
    timer_ = 0;
    osservatori_.reset();
    ultimeApp.clear();
    imposta(primeApp, std::vector<VoceApp>(), "primeApp");
    annullaAzione();
    imposta(avvisoDischi, std::optional<std::string>(), "avvisoDischi");
    suCoda([this] {
        processi_.visti.clear();
        processi_.istantePrima = 0;
    });
}

void MotoreMonitor::preparaFoto() {
    static constexpr auto attesaFoto = std::chrono::milliseconds(800);
    Dispositivi::chiediAccoppiati(false);
    aggiungiCliente("foto");
    std::this_thread::sleep_for(attesaFoto);
    leggiOra();
    std::vector<double> finto;
    for (int i = 0; i < static_cast<int>(lunghezzaStorico); ++i)
        finto.push_back(std::max(3.0, 6 * std::sin(i / 2.6) + cpu + static_cast<double>((7 * i) % 5)));
    storico = std::move(finto);
    notifica("storico");
    if (!velocita) imposta(velocita, std::optional(RisultatoVelocita{182, 261, 640, orologio().adesso()}), "velocita");
}

void MotoreMonitor::annullaAzione() {
    imposta(azione, std::optional<Azione>(), "azione");
    imposta(scelta, std::optional<AppDaChiudere>(), "scelta");
    imposta(esito, std::optional<std::string>(), "esito");
    imposta(candidate, std::vector<AppDaChiudere>(), "candidate");
    if (pulendo) return;   // a running clean keeps its list and its result
    imposta(spazzatura, std::optional<std::vector<VocePulizia>>(), "spazzatura");
    imposta(esitoPulizia, std::optional<EsitoPulizia>(), "esitoPulizia");
}

void MotoreMonitor::inSfondo(std::function<void()> lavoro) {
    if (servizi_.sfondo) servizi_.sfondo(std::move(lavoro));
    else lavoro();
}

void MotoreMonitor::dopoIlMinimo(std::chrono::milliseconds minimo, std::function<void()> fine) {
    const auto passato = std::chrono::duration_cast<std::chrono::milliseconds>(orologio().adesso() - inizioLavoro);
    const std::weak_ptr<bool> vivo = vivo_;
    pianificatore().dopo(std::max(minimo - passato, std::chrono::milliseconds(0)), [vivo, fine = std::move(fine)] {
        if (vivo.lock()) fine();
    });
}

void MotoreMonitor::avviaRicercaSpazzatura() {
    if (cercoSpazzatura || pulendo) return;
    imposta(cercoSpazzatura, true, "cercoSpazzatura");
    imposta(spazzatura, std::optional<std::vector<VocePulizia>>(), "spazzatura");
    imposta(esitoPulizia, std::optional<EsitoPulizia>(), "esitoPulizia");
    const std::weak_ptr<bool> vivo = vivo_;
    inSfondo([this, vivo, trova = servizi_.trovaSpazzatura] {
        auto trovate = trova();
        eseguiSulPrincipale([this, vivo, trovate = std::move(trovate)]() mutable {
            if (!vivo.lock()) return;
            imposta(cercoSpazzatura, false, "cercoSpazzatura");
            imposta(spazzatura, std::optional(std::move(trovate)), "spazzatura");
        });
    });
}

void MotoreMonitor::cercaSpazzatura() {
    if (lavoro) return;
    imposta(esitoDisco, std::optional<std::string>(), "esitoDisco");
    imposta(spazzatura, std::optional<std::vector<VocePulizia>>(), "spazzatura");
    imposta(lavoro, std::optional(Lavoro::cercoSpazzatura), "lavoro");
    imposta(inizioLavoro, orologio().adesso(), "inizioLavoro");
    const std::weak_ptr<bool> vivo = vivo_;
    inSfondo([this, vivo, trova = servizi_.trovaSpazzatura] {
        auto trovate = trova();
        eseguiSulPrincipale([this, vivo, trovate = std::move(trovate)]() mutable {
            if (!vivo.lock()) return;
            dopoIlMinimo(durataMinimaRicerca, [this, trovate = std::move(trovate)]() mutable {
                fineRicerca(std::move(trovate));
            });
        });
    });
}

void MotoreMonitor::fineRicerca(std::vector<VocePulizia> trovate) {
    const bool vuota = trovate.empty();
    imposta(spazzatura, std::optional(std::move(trovate)), "spazzatura");
    if (vuota) {
        imposta(lavoro, std::optional<Lavoro>(), "lavoro");
        imposta(esitoDisco, std::optional<std::string>("Il disco è già velto: niente spazzatura sicura da togliere"),
                "esitoDisco");
    } else {
        imposta(lavoro, std::optional(Lavoro::confermaPulizia), "lavoro");
    }
}

void MotoreMonitor::pulisciSpazzatura() {
    if (lavoro != Lavoro::confermaPulizia || !spazzatura || spazzatura->empty()) return;
    imposta(lavoro, std::optional(Lavoro::pulisco), "lavoro");
    imposta(inizioLavoro, orologio().adesso(), "inizioLavoro");
    imposta(pulendo, true, "pulendo");
    const std::weak_ptr<bool> vivo = vivo_;
    inSfondo([this, vivo, voci = *spazzatura, pulisci = servizi_.puliziaRapida] {
        auto esito = pulisci(voci);
        eseguiSulPrincipale([this, vivo, esito = std::move(esito)]() mutable {
            if (!vivo.lock()) return;
            dopoIlMinimo(durataMinimaPulizia, [this, esito = std::move(esito)]() mutable {
                finePulizia(std::move(esito));
            });
        });
    });
}

void MotoreMonitor::annullaPulizia() {
    if (lavoro != Lavoro::confermaPulizia) return;
    imposta(lavoro, std::optional<Lavoro>(), "lavoro");
    imposta(spazzatura, std::optional<std::vector<VocePulizia>>(), "spazzatura");
}

void MotoreMonitor::scegli(std::optional<AppDaChiudere> app) { imposta(scelta, std::move(app), "scelta"); }

void MotoreMonitor::finePulizia(EsitoPulizia esito) {
    imposta(lavoro, std::optional<Lavoro>(), "lavoro");
    imposta(spazzatura, std::optional<std::vector<VocePulizia>>(), "spazzatura");
    disco = servizi_.disco();
    notifica("disco");
    imposta(esitoDisco, std::optional("Liberati " + testoByte(esito.liberati) + " · scritto nel Registro di Velto"),
            "esitoDisco");
    imposta(pulendo, false, "pulendo");
    imposta(esitoPulizia, std::optional(std::move(esito)), "esitoPulizia");
}

// One eject at a time; the list is read again after every eject.
void MotoreMonitor::espelli(const DiscoEsterno& d) {
    if (espellendo) return;
    imposta(espellendo, std::optional(d.id), "espellendo");
    imposta(avvisoDischi, std::optional<std::string>(), "avvisoDischi");
    const std::weak_ptr<bool> vivo = vivo_;
    auto lavoro = [this, vivo, d, elenco = servizi_.dischi, espelliDisco = servizi_.espelli] {
        const auto ora = elenco();
        const bool ancora = std::any_of(ora.begin(), ora.end(), [&](const DiscoEsterno& a) {
            return a.id == d.id && a.dispositivo == d.dispositivo;
        });
        std::optional<std::string> messaggio;
        if (!ancora) messaggio = "Non trovo più il disco";
        else if (const auto esito = espelliDisco(d); esito != EsitoEspulsione::fatta) messaggio = messaggioEspulsione(esito);
        eseguiSulPrincipale([this, vivo, messaggio, d] {
            if (vivo.lock()) fineEspulsione(messaggio, d);
        });
    };
    if (servizi_.sfondo) servizi_.sfondo(std::move(lavoro));
    else lavoro();
}

void MotoreMonitor::fineEspulsione(std::optional<std::string> messaggio, const DiscoEsterno& d) {
    imposta(espellendo, std::optional<std::string>(), "espellendo");
    imposta(avvisoDischi, std::optional(messaggio.value_or(d.nome + " espulso: puoi staccarlo")), "avvisoDischi");
    imposta(dischi, servizi_.dischi(), "dischi");
}

void MotoreMonitor::avviaTest() {
    if (lettura) return;
    imposta(erroreVelocita, std::optional<std::string>(), "erroreVelocita");
    imposta(lettura, std::optional(LetturaTest{}), "lettura");
    test = servizi_.nuovoTest();
    const std::weak_ptr<bool> vivo = vivo_;
    test->avvia(
        [this, vivo](const LetturaTest& l) {
            if (vivo.lock()) imposta(lettura, std::optional(l), "lettura");
        },
        [this, vivo](EsitoTest e) {
            if (vivo.lock()) fineTest(e);
        });
}

void MotoreMonitor::fermaTest() {
    if (test) test->ferma();
}

void MotoreMonitor::fineTest(const EsitoTest& e) {
    imposta(lettura, std::optional<LetturaTest>(), "lettura");
    test.reset();
    if (const auto* errore = std::get_if<ErroreTest>(&e)) {
        imposta(erroreVelocita, std::optional(testoErroreTest(*errore)), "erroreVelocita");
        return;
    }
    const auto& r = std::get<RisultatoVelocita>(e);
    imposta(velocita, std::optional(r), "velocita");
    if (servizi_.salvaVelocita) servizi_.salvaVelocita(codificaRisultato(r));
}

namespace {

// A set as the diagnostic writes it: ["a", "b"], in name order.
std::string descriviInsieme(const std::set<std::string>& nomi) {
    std::string r = "[";
    for (const std::string& n : nomi) {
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
    return std::string(attive ? "letture accese" : "letture in pausa") + codaInsiemi(clienti, nascosti);
}

std::string rigaVisibileRiposo(const std::string& nome, bool visibile, const std::set<std::string>& clienti,
                               const std::set<std::string>& nascosti) {
    return "visibile " + nome + (visibile ? " true" : " false") + codaInsiemi(clienti, nascosti);
}

void stampaDiagnosiRiposo(MotoreMonitor& monitor) {
    monitor.diagnosiRiposo = [](const std::string& riga) {
        std::fputs((riga + "\n").c_str(), stdout);
        std::fflush(stdout);
    };
}

std::optional<std::string> nomeDaSalutareDa(const char* variabileProva, const std::string& login,
                                            const std::string& nomeCompleto) {
    // The maker's own account is greeted by its login name.
    static constexpr std::string_view accountDelProduttore = "zelk";
    std::string r;
    if (variabileProva) {
        r = variabileProva;
        const auto inizio = r.find_first_not_of(" \t\n\r\f\v");
        const auto fine = r.find_last_not_of(" \t\n\r\f\v");
        r = inizio == std::string::npos ? "" : r.substr(inizio, fine - inizio + 1);
    } else if (login == accountDelProduttore) {
        r = login;
    } else {
        const auto inizio = nomeCompleto.find_first_not_of(' ');
        if (inizio != std::string::npos) r = nomeCompleto.substr(inizio, nomeCompleto.find(' ', inizio) - inizio);
    }
    if (r.empty()) return std::nullopt;
    return r;
}

std::optional<std::string> nomeDaSalutare() {
    static const std::optional<std::string> nome =
        nomeDaSalutareDa(std::getenv("VELTO_NOME_PROVA"), nomeAccesso(), nomeCompletoUtente());
    return nome;
}

}  // namespace velto
