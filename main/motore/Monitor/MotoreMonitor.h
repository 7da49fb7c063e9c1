#pragma once
// The live performance model: what the menu-bar panel, the big window and the
// general check show about the running machine, filled by a reading cycle
// that runs only while some registered client is visible. It lives on the
// main thread; the expensive readings run on its own serial queue and come
// back through the main-thread executor; the timer is the process's
// Pianificatore, so tests drive the cycle on a clock they move by hand. The
// interface layer wraps it in its observable; each observed field that
// changed moves on its own version before the observers are told. Its parts
// (apps at rest, the quick clean, the eject, the speed test) each keep their
// own state and tell their fields the same way.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "motore/Monitor/Espulsione.h"
#include "motore/Monitor/Processi.h"
#include "motore/Monitor/PuliziaRapida.h"
#include "motore/Monitor/RiposoApp.h"
#include "motore/Monitor/Saluto.h"
#include "motore/Monitor/ServiziMonitor.h"
#include "motore/Monitor/StatoMonitor.h"
#include "motore/Monitor/VelocitaRete.h"
#include "motore/Sistema/Osservatori.h"
#include "motore/Sistema/VersioneModello.h"

namespace velto {

class CodaSeriale;

class MotoreMonitor {
public:
    static constexpr auto intervalloLetture = std::chrono::milliseconds{2000};
    static constexpr auto primaLettura = std::chrono::milliseconds{700};
    static constexpr std::size_t lunghezzaStorico = 40;
    static constexpr std::size_t quanteAppPrime = 3;
    static constexpr double sogliaAppPrimePercento = 0.05;
    static constexpr int giriPerLettureLente = 5;
    static constexpr int giriPerTempoAcceso = 30;
    // The disk card's search and clean stay on screen at least this long.
    static constexpr auto durataMinimaRicerca = std::chrono::milliseconds{2400};
    static constexpr auto durataMinimaPulizia = std::chrono::milliseconds{2800};
    // Between asking a chosen app to quit and looking whether it did.
    static constexpr auto attesaChiusura = std::chrono::milliseconds{3000};
    // The rest and free-memory actions stay on screen at least this long.
    static constexpr auto durataMinimaAzione = std::chrono::milliseconds{3400};
    // Only apps above this share of the whole machine are put to rest.
    static constexpr double cpuMinimaRiposoPercento = 0.8;
    static constexpr std::size_t nomiNelRisultato = 3;

    // The one the app uses, made on first use and never released.
    static MotoreMonitor& condiviso();
    explicit MotoreMonitor(ServiziMonitor servizi = ServiziMonitor::predefiniti());
    ~MotoreMonitor();
    MotoreMonitor(const MotoreMonitor&) = delete;
    MotoreMonitor& operator=(const MotoreMonitor&) = delete;

    // Clients of the readings.
    void aggiungiCliente(const std::string& nome);
    void togliCliente(const std::string& nome);
    void clienteVisibile(const std::string& nome, bool visibile);
    // Off: no timer; a pass in flight is discarded; the next start measures afresh.
    void spegni();
    // At the process's end: off, the pass in flight finished and the reading
    // queue's thread and the mount watcher's joined, so no thread of the
    // monitor still runs while the process's static objects go. Work handed
    // to the queue afterwards is dropped.
    void chiudi();
    // The registered clients and the passes.
    const CicloLetture& ciclo() const { return ciclo_; }
    // The reading timer runs (switched on, some client visible).
    bool timerAttivo() const { return timer_ != 0; }

    // What the readings found, and the panel's action and job.
    const LettureMonitor& letture() const { return letture_; }
    const StatoPannello& pannello() const { return pannello_; }
    // Take a whole new record, moving on each observed field that changed and
    // telling the observers once: the reading cycle hands over each pass this way.
    void applica(LettureMonitor nuove);
    // Called after every change of an observed field; the token stops it.
    int osserva(std::function<void()> osservatore) { return osservatoriCampi_.aggiungi(std::move(osservatore)); }
    void smettiDiOsservare(int gettone) { osservatoriCampi_.togli(gettone); }
    // Moves on with every change of the field.
    const VersioneModello& versione(CampoMonitor campo) const { return versioni_[static_cast<std::size_t>(campo)]; }
    // The rest diagnostic: when set, receives one line each time the readings
    // are decided and each time a client's visibility is reported.
    void usaDiagnosiRiposo(std::function<void(const std::string& riga)> diagnosi) {
        diagnosiRiposo_ = std::move(diagnosi);
    }

    // The panel's actions on apps: opening an action (the candidates of the
    // rest or free-memory action, or the junk search), the picker's choice
    // (absent: none), the closing of the app chosen.
    void apriAzione(Azione nuova);
    void annullaAzione();
    void scegli(std::optional<AppDaChiudere> app);
    void chiudiApp(const AppDaChiudere& app);
    void usaChiusuraFinestre(std::function<EsitoChiusuraFinestre(const std::vector<int>&)> chiudi) {
        servizi_.chiudiFinestre = std::move(chiudi);
    }
    void usaElencoFinestre(std::function<std::optional<std::set<int>>()> conFinestre,
                           std::function<std::optional<int>()> attivo,
                           std::function<std::shared_ptr<void>(std::function<void(int)>)> osserva) {
        servizi_.pidConFinestre = std::move(conFinestre);
        servizi_.pidAttivo = std::move(attivo);
        servizi_.osservaAttiva = std::move(osserva);
    }
    void usaProcessiDelDesktop(std::function<std::set<int>()> delDesktop) { servizi_.pidDelDesktop = std::move(delDesktop); }

    // Rest and free memory, each one press of the panel: the busy background
    // apps put to rest (their scope's weights lowered, given back when one of
    // their windows becomes active), the windowless apps asked to close.
    void alleggerisci();
    // Some busy app in the background that `alleggerisci` could rest: the
    // button is offered only then (never for root's or another user's).
    bool haAppDaAlleggerire() const;
    void liberaMemoria();

    // The panel's one job slot, which the general check takes for its own
    // cleaning: false when a job holds it. Leaving it reads the disk again.
    bool prendiLavoro(Lavoro lavoro);
    void lasciaLavoro();

    // The parts: apps at rest, the quick clean, the eject, the speed test.
    RiposoApp& riposo() { return riposo_; }
    PuliziaRapida& pulizia() { return pulizia_; }
    const PuliziaRapida& pulizia() const { return pulizia_; }
    Espulsione& espulsione() { return espulsione_; }
    const Espulsione& espulsione() const { return espulsione_; }
    VelocitaRete& velocita() { return velocita_; }
    const VelocitaRete& velocita() const { return velocita_; }

private:
    friend class PuliziaRapida;
    struct Letture;
    void notifica(CampoMonitor campo);
    template <typename T>
    void imposta(T& campo, T valore, CampoMonitor nome) {
        impostaCampo(campo, std::move(valore), nome, avviso_);
    }
    void aggiornaLetture();
    void avviaGiro();
    void programmaTimer(std::uint64_t generazione);
    void raccogliLetture(bool lento);
    void applicaLetture(Letture l);
    void rileggiDisco();
    void suCoda(std::function<void()> lavoro);
    void suCodaSincrona(const std::function<void()>& lavoro);
    void inSfondo(std::function<void()> lavoro);
    // Runs `fine` on the main thread once `minimo` has passed since the job started.
    void dopoIlMinimo(std::chrono::milliseconds minimo, std::function<void()> fine);
    // Starts a panel job unless one runs: its result line cleared, the start noted, the cue.
    bool iniziaLavoro(Lavoro nuovo, std::optional<std::string>& esitoDelLavoro, CampoMonitor nomeEsito);
    void impostaLavoro(std::optional<Lavoro> lavoro);
    void suonaCue(Suono::Tipo tipo);
    std::vector<AppDaChiudere> trovaCandidate(bool perProcessore) const;
    std::vector<AppInEsecuzione> appInEsecuzione() const;
    struct DaRiposare {
        std::string percorso, nome;
        std::vector<int> processi;
    };
    // The busy apps of `inEsecuzione` that may rest, busiest first, without the one in front.
    std::vector<DaRiposare> daRiposare(std::vector<AppInEsecuzione> inEsecuzione,
                                       const std::optional<std::string>& davanti) const;
    std::optional<std::string> percorsoDelPid(int pid) const;
    void fineLiberaMemoria(const std::vector<std::pair<AppInEsecuzione, std::vector<std::pair<int, std::uint64_t>>>>& chieste,
                           const std::map<std::string, std::uint64_t>& memorie);
    bool ancoraViva(const std::vector<std::pair<int, std::uint64_t>>& processi) const;
    void fineChiusura(const AppDaChiudere& app, const std::vector<std::pair<int, std::uint64_t>>& processi, bool libera);

    ServiziMonitor servizi_;
    std::array<VersioneModello, static_cast<std::size_t>(CampoMonitor::quanti)> versioni_;
    Osservatori osservatoriCampi_;
    const AvvisoCampo avviso_ = [this](CampoMonitor c) { notifica(c); };
    std::function<void(const std::string&)> diagnosiRiposo_;
    LettureMonitor letture_;
    StatoPannello pannello_;
    CicloLetture ciclo_;
    std::vector<TicchiCore> ticchi_;
    Processi processi_;
    std::unique_ptr<CodaSeriale> coda_;
    std::shared_ptr<void> osservatori_;   // the mount watcher while readings are on
    std::uint64_t timer_ = 0;         // the running timer's generation; 0: none
    std::uint64_t generazioni_ = 0;
    bool chiuso_ = false;
    std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
    RiposoApp riposo_;
    PuliziaRapida pulizia_;
    Espulsione espulsione_;
    VelocitaRete velocita_;
};

// Every app at rest gets its weights back, on the shared monitor when it was ever made (at quit).
void svegliaTutteAllUscita();
// The shared monitor, when it was ever made, closed (the end of a program
// that never quits through the interface: a test program).
void chiudiMonitorAllUscita();

// The rest diagnostic's lines: "letture accese · clienti [\"pannello\"] ·
// nascosti []" and "visibile finestra false · clienti […] · nascosti […]".
std::string rigaLettureRiposo(bool attive, const std::set<std::string>& clienti, const std::set<std::string>& nascosti);
std::string rigaVisibileRiposo(const std::string& nome, bool visibile, const std::set<std::string>& clienti,
                               const std::set<std::string>& nascosti);

}  // namespace velto
