#pragma once
// The arrival watchdog's controller: the on/off switch and the network
// switch kept in the settings, the folder watcher, the queue of paths and its
// one batch child at a time, the history "arrivi.json", and the alerts of
// suspicious and dangerous arrivals. It lives on one thread (the app's main
// thread); what it needs of the app (posting back to that thread, the alert,
// the threat cue, the uninstaller, start at login) the app hands in.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "motore/Antivirus/Quarantena.h"
#include "motore/Antivirus/RegolePreparate.h"
#include "motore/Sentinella/EsitoArrivo.h"
#include "motore/Sentinella/TestiSentinella.h"
#include "motore/Sistema/VersioneModello.h"

namespace velto {

class Vedetta;

class Sentinella {
public:
    enum class Accesso { si, no, daApprovare, nonInstallata };

    // Start at login of the app itself.
    struct AvvioAllAccesso {
        std::function<Accesso()> stato;        // si, no or daApprovare
        std::function<bool()> spento;          // the entry is there, switched off by the person
        std::function<bool()> registra;        // false when it failed
        std::function<bool()> togli;
        std::function<void()> apriImpostazioni;
    };

    struct Ospite {
        // Runs a closure later on the controller's thread; callable from any thread.
        std::function<void(std::function<void()>)> sulPrincipale;
        // The alert of kind "minaccia": title, text, own key. Not forced.
        std::function<void(const std::string&, const std::string&, const std::string&)> avvisoMinaccia;
        std::function<bool()> minacceAccese;   // the "minaccia" switch
        std::function<void()> suonoMinaccia;
        std::function<void(const std::string&)> alCestino;   // an app thrown into the Trash
        std::function<bool()> installata;      // the app runs from its installed place
        std::function<std::optional<std::string>()> eseguibile;   // the app's own, for the batch child
        // Prepares the downloaded rules' set, blocking (off this thread);
        // true when the preparation answered. Arrivals the download's rules
        // did not weigh are judged again once it has: one preparation at a
        // time serves every arrival waiting for it, and they go back to the
        // one queue, so the batch child stays the only check child alive.
        std::function<bool()> preparaRegole;
        // The downloaded rules as the batch child can have them now: their
        // sealed set, or that it is still to be prepared (the batch is then
        // judged by the installed rules alone, and again later).
        std::function<ScaricatePerIFigli()> regoleScaricate;
        AvvioAllAccesso accesso;
        std::function<void()> cambiato;        // an observed field changed
        std::function<void(const std::string&)> registroDiSistema;   // one line for the system log
        // The move into the quarantine (the antivirus store's when not set); called off this thread.
        std::function<EsitoQuarantena(const DaSpostare&)> sposta;
        // The quarantine's cards, newest first, after an arrival went in.
        std::function<void(const std::vector<ElementoQuarantena>&)> quarantenaCambiata;
    };

    explicit Sentinella(Ospite ospite);
    ~Sentinella();   // stops the watch and waits for a running batch
    Sentinella(const Sentinella&) = delete;
    Sentinella& operator=(const Sentinella&) = delete;

    // Reads the login entry's state and, when this copy is the installed one,
    // starts the watch and queues the files of the history to be judged again.
    void accendi(std::optional<std::uint64_t> daEvento);
    void spegni();
    void impostaAccesa(bool valore);
    void impostaRete(bool valore);
    void cambiaAvvioAllAccesso();
    void aggiornaAccesso();

    // The arrivals that need the user: suspicious or dangerous, neither moved
    // nor let be, their file still there. `chiesto`, the arrival whose move is
    // being asked about, stays even once its file is gone, so its card can say so.
    std::vector<EsitoArrivo> daGuardare(const std::optional<std::string>& chiesto = std::nullopt) const;
    // The user lets the arrival be: it leaves what needs looking at, and the history is saved.
    void lascia(const std::string& idArrivo);
    static std::vector<EsitoArrivo> caricaArrivi();
    static std::filesystem::path fileArrivi();

    // The queue (paths from the watcher and from mounted volumes).
    void accogli(const std::vector<std::string>& percorsi);
    void avanza();
    // `finoAllaFine` holds the alerts back while a batch is still being
    // judged, so the batch's one alert names its most serious arrival; the
    // rows change at once.
    void riceviEsiti(const std::vector<EsitoArrivo>& esiti, bool finoAllaFine = false);
    void alMontaggio(const std::string& punto);

    // The alert of one verdict (suspicious or dangerous), saying what the
    // `altri` arrivals judged with it were.
    void notificaArrivo(const EsitoArrivo& e, const AltriArrivi& altri = {});
    // The one alert of a batch: it names the most serious of the verdicts to
    // tell (`daAvvisare`: a real malware, then a test file, then one unchecked
    // or suspicious, then one too large for the rules), and says what every
    // other arrival of the batch (`lotto`, each path's last verdict) was.
    void notificaArrivi(const std::vector<EsitoArrivo>& daAvvisare, const std::vector<EsitoArrivo>& lotto);
    // Moves the arrival into the quarantine on a thread of its own, when it
    // is a verdict of this run's and its file is still the one judged (else
    // the reason, and a changed file is queued to be judged again); `fine`
    // gets, on this thread, the reason when the move failed, nothing when it
    // worked (the verdict is then marked with its card and the history saved).
    void quarantenaArrivo(const EsitoArrivo& e, std::function<void(std::optional<std::string>)> fine);
    // The quarantine as read now, whichever page changed it: every record of
    // an arrival says what became of its file (allineaAllaQuarantena), and
    // the history is saved when one changed.
    void allineaAllaQuarantena(const std::vector<ElementoQuarantena>& schede);

    bool accesa() const { return accesa_; }
    bool rete() const { return rete_; }
    const std::vector<EsitoArrivo>& arrivi() const { return arrivi_; }
    // Move on with the history of arrivals, and with the switches, the login
    // entry's state, the watched folders and the batch being checked.
    const VersioneModello& versioneArrivi() const { return versioneArrivi_; }
    const VersioneModello& versioneStato() const { return versioneStato_; }
    int inControllo() const { return inControllo_; }
    const std::vector<std::string>& guardate() const { return guardate_; }
    Accesso accesso() const { return accesso_; }
    bool lavora() const { return lavora_; }
    const std::vector<std::string>& inFila() const { return inFila_; }

private:
    template <class T>
    void poni(T& campo, T valore);
    void salvaArrivi();
    void osservaMontaggi();
    void segnaInQuarantena(const std::string& idArrivo, const std::string& scheda,
                           const std::vector<ElementoQuarantena>& schede);
    // A batch's verdicts that the rules did not weigh in time wait for the set.
    void attendiRegole(const std::vector<EsitoArrivo>& esiti);
    void preparaSeServe();
    void regolePreparate(bool pronte);
    // A batch's paths whose verdict could not be read are checked again, once.
    void rileggiIlleggibili(const std::vector<EsitoArrivo>& esiti);

    Ospite ospite_;
    bool accesa_ = true;
    bool rete_ = true;
    std::vector<EsitoArrivo> arrivi_;
    VersioneModello versioneArrivi_;
    VersioneModello versioneStato_;
    int inControllo_ = 0;
    std::vector<std::string> guardate_;
    std::unique_ptr<Vedetta> vedetta_;
    bool lavora_ = false;
    // The verdicts of the running batch that will be told in its one alert,
    // and every path's last verdict of that batch, which the alert counts.
    std::vector<EsitoArrivo> daAvvisare_;
    std::vector<EsitoArrivo> nelLotto_;
    std::vector<std::string> inFila_;
    Accesso accesso_ = Accesso::no;
    std::thread lotto_;
    // Arrivals waiting for the rules' set, the one preparation running, and
    // the arrivals queued again after it (judged again once, never twice).
    std::vector<std::string> daRifare_;
    bool preparando_ = false;
    std::set<std::string> rifatti_;
    std::set<std::string> riletti_;   // checked again for a verdict that could not be read
    // Shared with the threads this object starts, so a late reply finds out it is gone.
    std::shared_ptr<Sentinella*> vivo_;
    // The mount watcher.
    std::thread montaggi_;
    std::shared_ptr<std::atomic<bool>> fermaMontaggi_;
    std::function<void()> svegliaMontaggi_;
};

}  // namespace velto
