#pragma once
// The general check ("Controlla tutto") and the checks of one section, held
// as parts: the check run (`giro`: sections, phases, results), the space road
// (`spazio`), the close-apps step (`chiusura`), the tidy-up of the report
// (`riordino`) and the measurements before and after it (`misure`). This
// owner keeps what they share: the injected services, the observer hook, the
// sounds, the waits, the step list and the monitor's job slot. Everything
// lives on the main thread: engines answer through the main-thread executor,
// and every pause is a Pianificatore wait on the process clock, so a test
// drives the whole run on a clock it moves by hand. The interface layer wraps
// this object in its observable; the observer hook tells it when a field of
// any part changed.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "motore/Analisi/AnalisiSpazio.h"
#include "motore/Analisi/SorgentiAnalisi.h"
#include "motore/Controlli/CompitoControllo.h"
#include "motore/Controlli/FonteAntivirus.h"
#include "motore/Controlli/GiroControllo.h"
#include "motore/Controlli/LimitiControllo.h"
#include "motore/Controlli/MisureControllo.h"
#include "motore/Finestra/ModelloControllo.h"
#include "motore/Controlli/RigheControllo.h"
#include "motore/Controlli/PassiVelto.h"
#include "motore/Controlli/PassoChiusura.h"
#include "motore/Controlli/Riordino.h"
#include "motore/Controlli/RiordinoControllo.h"
#include "motore/Controlli/SondePrestazioni.h"
#include "motore/Controlli/SpazioControllo.h"
#include "motore/Pulizia/EsecuzioneSpazio.h"
#include "motore/Pulizia/EsitoSpazio.h"
#include "motore/Pulizia/PassoPulizia.h"
#include "motore/Sistema/EsecutorePrincipale.h"
#include "motore/Sistema/Osservatori.h"
#include "motore/Sistema/Utilita.h"
#include "piattaforma/Orologio.h"

namespace velto {

// The sounds the check asks for; the interface plays them (none without it).
enum class SuonoControllo {
    inizioControllo, sezioneFatta, controlloFinito, minaccia, strumentoLavora, strumentoFatto,
    strumentoPulisce, strumentoPulito, inizioPulizia, puliziaFinita
};

// What the check needs from the rest of the program. Every member may be
// empty: the check then does without it (no sound, no scan, no performance
// section), never pretends it ran.
struct ServiziControlli {
    // Runs work off the main thread (a thread of its own unless replaced).
    std::function<void(std::function<void()>)> sfondo;
    // Starts a space analysis; progress and the end may come from any thread.
    // Returns what stops it (the run then ends with the empty analysis).
    using FineAnalisi = std::function<void(AnalisiSpazio)>;
    std::function<std::function<void()>(GradoControllo, Avanzamento, FineAnalisi)> analizzaSpazio;
    // The readings of the security section (run off the main thread).
    std::function<LetturaProtezione()> protezioneSistema, cifraturaDisco, firewall;
    std::function<std::optional<int>()> regoleMalware;
    // The antivirus of the check, once it exists.
    std::shared_ptr<FonteAntivirus> antivirus;
    // Arrivals the watchdog found that still need the user.
    std::function<int()> daGuardare;
    // The performance section's probes; without them the section does not run.
    std::shared_ptr<const SondePrestazioni> sondePrestazioni;
    // Rows of the performance section handed in whole, in place of its steps
    // (the sample states); through the callback, on the main thread.
    using FineSezione = std::function<void(std::vector<RigaRisultato>)>;
    std::function<void(GradoControllo, FineSezione)> prestazioni;
    std::function<std::vector<Proposta>()> proponiAzioni;
    // Sounds, the progress of a whole check for the sound player, its breathing loop.
    std::function<void(SuonoControllo, int indice)> suona;
    std::function<void(std::optional<double> passo, double totale)> segnaAvanzamento;
    std::function<void(bool acceso)> anello;
    // The stored "controllo.grado".
    std::function<std::optional<std::string>()> gradoSalvato;
    // The measurement: physical and used memory, free bytes, the monitor's apps
    // (path and processor share), and the monitor's client "dopo".
    std::function<std::pair<std::uint64_t, std::uint64_t>()> memoria;
    std::function<std::optional<std::int64_t>()> libero;
    std::function<std::vector<std::pair<std::optional<std::string>, double>>()> appDelMonitor;
    std::function<void(bool registrato)> clienteDopo;
    // The space cleaning: the dry run over the chosen items and the lowercased
    // names of the running apps, those names, the apps the items need closed,
    // the run itself (blocking: called through `sfondo`), the startup disk.
    std::function<std::vector<PassoPulizia>(const std::vector<VoceSpazio>&, const std::set<std::string>&)> preparaPassi;
    std::function<std::set<std::string>()> nomiAppAperte;
    std::function<std::vector<std::string>(const std::vector<VoceSpazio>&)> appAncoraAperte;
    std::function<EsitoSpazio(const std::vector<PassoPulizia>&, const std::string& origine, const EventoPulizia&,
                              double ritmoSecondi)>
        eseguiPulizia;
    std::function<std::optional<SpazioDisco>()> discoAvvio;
    // Asks the apps of the names to quit, politely: `chiusa` for each name
    // whose apps all ended, then `fine` with the names still running, in the
    // given order. Both may be called from any thread.
    using FineChiusura = std::function<void(std::vector<std::string> ancoraAperte)>;
    std::function<void(std::vector<std::string> nomi, std::function<void(std::string)> chiusa, FineChiusura fine)> chiudiApp;
    // The performance monitor as the tidy-up and the space removal use it:
    // its job slot, the apps it closes or puts to rest. Its cleaning members
    // are taken from the ones above when left empty.
    ServiziRiordino monitor;
    // The step list the runs fill; none: the shared one.
    PassiVelto* passiVelto = nullptr;
    // A whole space analysis in this process at the middle grade, blocking
    // (the sample states); absent when none could be made.
    std::function<std::optional<AnalisiSpazio>()> analisiInProcesso;

    // The product's: real analysis, platform readings, stored settings.
    static ServiziControlli predefiniti();
};

// The depth that a harness tour imposes on the checks it starts; while
// present it stands before the stored "controllo.grado". Main thread only.
std::optional<GradoControllo>& gradoImposto();

class MotoreControlli {
public:
    static MotoreControlli& condiviso();
    explicit MotoreControlli(ServiziControlli servizi = ServiziControlli::predefiniti());
    MotoreControlli(const MotoreControlli&) = delete;
    MotoreControlli& operator=(const MotoreControlli&) = delete;
    ~MotoreControlli();

    void impostaServizi(ServiziControlli servizi);
    const ServiziControlli& servizi() const { return servizi_; }

    // Called after every change of any part (never for a value stored again unchanged).
    int osserva(std::function<void()> osservatore);
    void smettiDiOsservare(int gettone);

    // The parts.
    GiroControllo& giro() { return giro_; }
    const GiroControllo& giro() const { return giro_; }
    SpazioControllo& spazio() { return spazio_; }
    const SpazioControllo& spazio() const { return spazio_; }
    PassoChiusura& chiusura() { return chiusura_; }
    const PassoChiusura& chiusura() const { return chiusura_; }
    RiordinoControllo& riordino() { return riordino_; }
    const RiordinoControllo& riordino() const { return riordino_; }
    MisureControllo& misure() { return misure_; }
    const MisureControllo& misure() const { return misure_; }
    // Moves on when a section's case changes (at rest, running, done), when
    // its rows change, and when it starts or stops being the one checked: a
    // section's view rebuilds on it, and follows a running section's step
    // and fraction in place.
    const VersioneModello& versioneSezione(Sezione s) const;

    // A check runs, or the space road rechecks the disk.
    bool occupato() const;

    // The step list the runs fill.
    PassiVelto& passiVelto() const { return *passiVelto_; }
    const std::vector<PassoVelto>& passi() const { return passiVelto_->passi(); }
    Orologio::Istante inizioPassi() const { return passiVelto_->inizio(); }

    // The monitor's job as far as the check's runs need it: one run at a
    // time holds the monitor's slot (false when it or the monitor is busy).
    bool pulisco() const { return lavoroMonitor_ == Lavoro::pulisco; }
    bool rendoVelto() const { return lavoroMonitor_ == Lavoro::rendoVelto; }
    std::optional<Lavoro> lavoroMonitor() const { return lavoroMonitor_; }
    bool prendiMonitor(Lavoro lavoro);
    void lasciaMonitor();

    // What the parts share: telling the observers, storing a field and
    // telling them only when it changed, a sound played on the main thread,
    // and a wait of a run that its stop wakes at once (none: no run stops it).
    void avvisa();
    template <typename T>
    void imposta(T& campo, T valore) {
        if (campo == valore) return;
        campo = std::move(valore);
        avvisa();
    }
    void suona(SuonoControllo s, int indice = 0) const;
    void attendi(const std::shared_ptr<CompitoControllo>& c, std::chrono::milliseconds quanto, std::function<void()> poi);
    // Runs the work through the `sfondo` service, or here without one.
    void inSfondo(std::function<void()> lavoro) const;

private:
    void seguiPassi();

    ServiziControlli servizi_;
    Osservatori osservatori_;
    PassiVelto* passiVelto_;
    int gettonePassi_ = 0;
    std::optional<Lavoro> lavoroMonitor_;

    // Written by the run, read by the views.
    GiroControllo::VersioniSezioni versioniSezioni_;

    // Declared in the order they may call each other while one is torn down:
    // the run goes first, and its stop still finds the others.
    MisureControllo misure_{*this};
    PassoChiusura chiusura_{*this};
    SpazioControllo spazio_{*this};
    RiordinoControllo riordino_{*this};
    GiroControllo giro_{*this, versioniSezioni_};
};

template <typename T>
void GiroControllo::eseguiPasso(const std::shared_ptr<CompitoControllo>& c, Sezione s, std::string testo,
                                double avanzamento, std::function<T()> sonda, std::function<void(T)> poi) {
    // A stopped run's chain ends here: a step that wrote its state after the
    // stop would leave its section's bar frozen beside an idle "Controlla".
    if (c && c->annullato) return;
    impostaStato(s, StatoControllo::inCorso(std::move(testo), avanzamento));
    const auto inizio = orologio().monotono();
    auto lavoro = [this, c, inizio, sonda = std::move(sonda), poi = std::move(poi)]() mutable {
        T valore = sonda ? sonda() : T{};
        eseguiSulPrincipale([this, c, inizio, valore = std::move(valore), poi = std::move(poi)]() mutable {
            if (c && c->annullato) return;
            const auto passato = orologio().monotono() - inizio;
            const auto resto = std::chrono::duration_cast<std::chrono::milliseconds>(limiti_controllo::pavimentoPasso - passato);
            auto fine = [valore = std::move(valore), poi = std::move(poi)]() mutable { poi(std::move(valore)); };
            if (resto.count() > 0) m_.attendi(c, resto, std::move(fine));
            else fine();
        });
    };
    m_.inSfondo(std::move(lavoro));
}

}  // namespace velto
