#pragma once
// The live performance model: what the menu-bar panel, the big window and the
// general check show about the running machine, filled by a reading cycle
// that runs only while some registered client is visible. It lives on the
// main thread; the expensive readings run on its own serial queue and come
// back through the main-thread executor; the timer is the process's
// Pianificatore, so tests drive the cycle on a clock they move by hand. The
// interface layer wraps it in its observable; `cambiato` names each
// observed field that changed.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "motore/Monitor/DaNonToccare.h"
#include "motore/Monitor/Dispositivi.h"
#include "motore/Monitor/Processi.h"
#include "motore/Monitor/PuliziaRapida.h"
#include "motore/Monitor/SpazzaturaSicura.h"
#include "motore/Monitor/TestVelocita.h"
#include "motore/Monitor/VoceApp.h"
#include "motore/Suoni/Suono.h"
#include "piattaforma/ChiudiFinestre.h"
#include "piattaforma/GestoreServizi.h"
#include "piattaforma/MemoriaSistema.h"
#include "piattaforma/Orologio.h"
#include "piattaforma/Processore.h"
#include "piattaforma/SegnaleProcesso.h"

namespace velto {

class CodaSeriale;

using StatoMemoria = MemoriaSistema;

struct StatoDisco {
    std::int64_t libero = 0;   // bytes an ordinary user can write
    std::int64_t totale = 0;
    std::int64_t riservato = 0;   // free bytes kept for root: not used, not the user's to write
};

enum class Azione { alleggerisci, libera, pulisci };
enum class Lavoro { alleggerisco, libero, cercoSpazzatura, confermaPulizia, pulisco, rendoVelto };

struct AppDaChiudere {
    std::string id;   // the app's path
    std::string nome;
    double cpu = 0;
    std::uint64_t memoria = 0;
    bool bloccata = false;
    bool operator==(const AppDaChiudere&) const = default;
};

// What the monitor reads and runs; each member is replaceable by tests.
struct ServiziMonitor {
    std::function<std::vector<TicchiCore>()> ticchi;
    std::function<StatoMemoria()> memoria;
    std::function<std::optional<StatoDisco>()> disco;
    std::function<std::optional<double>()> accesoDa;
    std::function<std::vector<DiscoEsterno>()> dischi;
    std::function<std::vector<DispositivoUSB>()> usb;
    std::function<std::vector<DispositivoBT>()> bluetooth;
    FontiProcessi processi;
    // The reading queue; empty: a serial queue of the monitor's own.
    std::function<void(std::function<void()>)> codaAsincrona;
    std::function<void(const std::function<void()>&)> codaSincrona;
    // Calls back (from any thread) after every mount or unmount while the
    // returned handle lives; empty: the disks follow only the slow passes.
    std::function<std::shared_ptr<void>(std::function<void()>)> osservaMontaggi;
    // Ejects a disk (off the main thread, through `sfondo`).
    std::function<EsitoEspulsione(const DiscoEsterno&)> espelli;
    std::function<void(std::function<void()>)> sfondo;
    // The stored last speed test ("testVelocita") and the speed tool.
    std::function<std::optional<std::string>()> leggiVelocita;
    std::function<void(const std::string&)> salvaVelocita;
    std::function<std::shared_ptr<TestVelocita>()> nuovoTest;
    // The safe-junk search and the quick clean (off the main thread, through `sfondo`).
    std::function<std::vector<VocePulizia>()> trovaSpazzatura;
    std::function<EsitoPulizia(const std::vector<VocePulizia>&)> puliziaRapida;
    // Closing a chosen app: the window manager's close request, then the
    // signal checked against the launch time. The window members speak to the
    // X server, whose library only the interface links: it sets them at
    // start-up; until then no window can be asked and the list is unreadable.
    std::function<EsitoChiusuraFinestre(const std::vector<int>&)> chiudiFinestre;
    std::function<bool(int pid, std::uint64_t avvio, Segnale)> segnala;
    // The desktop's windows: the processes that own one (nothing: the list is
    // unreadable), the active window's process, and a watch that calls back
    // (from any thread) with the process of each window that becomes active
    // while the returned handle lives.
    std::function<std::optional<std::set<int>>()> pidConFinestre;
    std::function<std::optional<int>()> pidAttivo;
    std::function<std::shared_ptr<void>(std::function<void(int)>)> osservaAttiva;
    // Rest: the app scope of a process and its weights, read and set (these
    // ask the service manager: off the main thread, through `sfondo`).
    std::function<std::optional<std::string>(int pid)> scopeDi;
    std::function<std::optional<PesiScope>(const std::string& scope)> leggiPesi;
    std::function<bool(const std::string& scope, const PesiScope&)> impostaPesi;
    // Why an app is never put to rest nor closed; nothing: it may be.
    std::function<std::optional<std::string>(const AppInEsecuzione&)> daNonToccare;
    // The panel's cues; empty: silence.
    std::function<void(const Suono&)> suona;

    // The product's: the platform's readers, the user's settings.
    static ServiziMonitor predefiniti();
};

// Startup-disk reading and time since boot, as the monitor takes them.
std::optional<StatoDisco> leggiDiscoAvvio();

class MotoreMonitor {
public:
    static constexpr auto intervalloLetture = std::chrono::milliseconds(2000);
    static constexpr auto primaLettura = std::chrono::milliseconds(700);
    static constexpr std::size_t lunghezzaStorico = 40;
    static constexpr std::size_t quanteAppPrime = 3;
    static constexpr double sogliaAppPrimePercento = 0.05;
    static constexpr int giriPerLettureLente = 5;
    static constexpr int giriPerTempoAcceso = 30;
    // The disk card's search and clean stay on screen at least this long.
    static constexpr auto durataMinimaRicerca = std::chrono::milliseconds(2400);
    static constexpr auto durataMinimaPulizia = std::chrono::milliseconds(2800);
    // Between asking a chosen app to quit and looking whether it did.
    static constexpr auto attesaChiusura = std::chrono::milliseconds(3000);
    // The rest and free-memory actions stay on screen at least this long.
    static constexpr auto durataMinimaAzione = std::chrono::milliseconds(3400);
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
    void aggiornaLetture();
    void leggiOra();
    void spegni();
    void annullaAzione();

    // The panel's actions on apps: the candidates of the rest (`perProcessore`)
    // or free-memory action, opening an action, closing the app chosen.
    std::vector<AppDaChiudere> trovaCandidate(bool perProcessore) const;
    void apriAzione(Azione nuova);
    // The picker's choice (absent: none), and the closing of the app chosen.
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

    // Rest and free memory, each one press of the panel: the busy background
    // apps put to rest (their scope's weights lowered, given back when one of
    // their windows becomes active), the windowless apps asked to close.
    void alleggerisci();
    void liberaMemoria();
    // Puts one app to rest now: its processes' own scope gets the lowest
    // weights, read back. Off the main thread; the tidy-up of the general
    // check calls it too. False when the app has no scope of its own or the
    // manager did not take the weights; then nothing changed.
    struct Riposo {
        std::string scope;
        PesiScope prima;   // given back on waking
    };
    std::optional<Riposo> mettiARiposo(const std::vector<int>& processi) const;
    // On the main thread, after `mettiARiposo`: remembers the app and starts
    // watching for its windows.
    void ricordaARiposo(const std::string& percorso, std::vector<int> processi, Riposo riposo);
    // A window of process `pid` became active: its app, when at rest, wakes.
    void risveglia(int pid);
    // Every app at rest gets its weights back (at quit); waits for the manager.
    void svegliaTutte();
    // The same on the shared monitor, when it was ever made.
    static void svegliaTutteAllUscita();

    // Safe junk: the panel's search (no minimum duration, no job), the disk
    // card's search and the quick clean of what it found.
    void avviaRicercaSpazzatura();
    void cercaSpazzatura();
    void pulisciSpazzatura();
    // The disk card's "Annulla" on its offer: the list found is dropped.
    void annullaPulizia();
    // Screenshot staging: readings on, a synthetic history, a sample speed result.
    void preparaFoto();

    // Disks.
    void espelli(const DiscoEsterno& disco);
    void fineEspulsione(std::optional<std::string> messaggio, const DiscoEsterno& disco);

    // The speed test.
    void avviaTest();
    void fermaTest();
    void fineTest(const EsitoTest& esito);

    // Called with the name of each observed field after it changed.
    std::function<void(std::string_view campo)> cambiato;
    // The rest diagnostic: when set, receives one line each time the readings
    // are decided and each time a client's visibility is reported (the
    // self-test harness sets it with `stampaDiagnosiRiposo`).
    std::function<void(const std::string& riga)> diagnosiRiposo;

    // Observed fields: read freely on the main thread, written only here.
    double cpu = 0;
    std::vector<double> storico;
    std::vector<VoceApp> primeApp;
    double sistema = 0;
    bool cpuPronta = false;
    std::vector<double> core;
    StatoMemoria memoria;
    std::optional<StatoDisco> disco;
    std::optional<double> accesoDa;
    std::optional<RisultatoVelocita> velocita;
    std::optional<LetturaTest> lettura;
    std::optional<std::string> erroreVelocita;
    std::vector<DiscoEsterno> dischi;
    std::vector<DispositivoUSB> usb;
    std::vector<DispositivoBT> bluetooth;
    std::optional<std::string> espellendo;
    std::optional<std::string> avvisoDischi;
    std::optional<Azione> azione;
    std::optional<AppDaChiudere> scelta;
    std::vector<AppDaChiudere> candidate;
    std::optional<std::string> esito;
    std::optional<Lavoro> lavoro;
    Orologio::Istante inizioLavoro;
    std::optional<std::string> esitoCPU, esitoMemoria, esitoDisco;
    bool cercoSpazzatura = false;
    std::optional<std::vector<VocePulizia>> spazzatura;
    bool pulendo = false;
    std::optional<EsitoPulizia> esitoPulizia;

    // Unobserved state.
    struct AppARiposo {
        std::vector<int> processi;
        Riposo riposo;
    };
    std::map<std::string, AppARiposo> aRiposo;   // app path → what was lowered
    std::set<std::string> clienti;
    std::set<std::string> nascosti;
    bool acceso = false;
    int giro = 0;
    bool leggendo = false;
    std::vector<TicchiCore> ticchi;
    std::map<std::string, std::vector<int>> gruppiPid;
    // The group of the last reading that holds the process `pid`, if any.
    std::optional<std::string> gruppoDelPid(int pid) const;
    std::vector<VoceApp> ultimeApp;
    std::shared_ptr<TestVelocita> test;
    bool timerAttivo() const { return timer_ != 0; }

private:
    struct Letture;
    void notifica(std::string_view campo);
    template <typename T>
    void imposta(T& campo, T valore, std::string_view nome) {
        if (campo == valore) return;
        campo = std::move(valore);
        notifica(nome);
    }
    void avviaGiro();
    void programmaTimer(std::uint64_t generazione);
    void raccogliLetture(bool lento);
    void applicaLetture(Letture l);
    void suCoda(std::function<void()> lavoro);
    void suCodaSincrona(const std::function<void()>& lavoro);
    void inSfondo(std::function<void()> lavoro);
    // Runs `fine` on the main thread once `minimo` has passed since `inizioLavoro`.
    void dopoIlMinimo(std::chrono::milliseconds minimo, std::function<void()> fine);
    void fineRicerca(std::vector<VocePulizia> trovate);
    void finePulizia(EsitoPulizia esito);
    // Starts a panel job unless one runs: its result line cleared, the start noted, the cue.
    bool iniziaLavoro(Lavoro nuovo, std::optional<std::string>& esitoDelLavoro, std::string_view nomeEsito);
    void ascoltaRisvegli();
    void suonaCue(Suono::Tipo tipo);
    std::vector<AppInEsecuzione> appInEsecuzione() const;
    std::optional<std::string> percorsoDelPid(int pid) const;
    void fineLiberaMemoria(const std::vector<std::pair<AppInEsecuzione, std::vector<std::pair<int, std::uint64_t>>>>& chieste,
                           const std::map<std::string, std::uint64_t>& memorie);
    bool ancoraViva(const std::vector<std::pair<int, std::uint64_t>>& processi) const;
    void fineChiusura(const AppDaChiudere& app, const std::vector<std::pair<int, std::uint64_t>>& processi, bool libera);

    ServiziMonitor servizi_;
    Processi processi_;
    std::unique_ptr<CodaSeriale> coda_;
    std::shared_ptr<void> osservatori_;   // the mount watcher while readings are on
    std::shared_ptr<void> osservaRisveglio_;   // the active-window watch while an app is at rest
    std::uint64_t timer_ = 0;         // the running timer's generation; 0: none
    std::uint64_t generazioni_ = 0;
    std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
};

// The rest diagnostic's lines: "letture accese · clienti [\"pannello\"] ·
// nascosti []" and "visibile finestra false · clienti […] · nascosti […]".
std::string rigaLettureRiposo(bool attive, const std::set<std::string>& clienti, const std::set<std::string>& nascosti);
std::string rigaVisibileRiposo(const std::string& nome, bool visibile, const std::set<std::string>& clienti,
                               const std::set<std::string>& nascosti);
// Prints the monitor's rest diagnostic on standard output, flushed line by
// line. The product never calls it: its argument filter drops the switch
// "--prova-riposo"; the self-test harness calls it when given that switch.
void stampaDiagnosiRiposo(MotoreMonitor& monitor);

// The user's first name for greetings: "VELTO_NOME_PROVA" when set, the
// maker's own login name unchanged, else the first word of the full name.
std::optional<std::string> nomeDaSalutare();
// The same rule on given values (tests).
std::optional<std::string> nomeDaSalutareDa(const char* variabileProva, const std::string& login,
                                            const std::string& nomeCompleto);

}  // namespace velto
