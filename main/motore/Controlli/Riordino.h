#pragma once
// The tidy-up that follows a general check, as the performance monitor runs
// it: it takes the monitor's one job slot, fills the shared step list, works
// the chosen proposals one at a time (close politely, or put to rest) while
// the chosen space items are cleaned alongside, and ends with a short summary
// per section ("Liberati …", "Chiuse …"). It lives on the main thread; its
// pauses are Pianificatore waits, so tests run it on a clock moved by hand.
//
// An app is acted on only while its process is still the one the proposal
// saw: a pid whose launch time changed (or that is gone) counts as closed.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "motore/Analisi/VoceSpazio.h"
#include "motore/Analisi/TitoloPulizia.h"
#include "motore/Finestra/ModelloControllo.h"
#include "motore/Controlli/PassiVelto.h"
#include "motore/Finestra/RigaFinale.h"
#include "motore/Finestra/StatoLavori.h"
#include "motore/Pulizia/EsecuzioneSpazio.h"
#include "motore/Pulizia/EsitoSpazio.h"
#include "motore/Pulizia/PassoPulizia.h"

namespace velto {

namespace limiti_riordino {
using namespace std::chrono_literals;
// Each proposal's line shows running this long before it is acted on.
inline constexpr std::chrono::milliseconds attesaProposta = 450ms;
// An app asked to quit is looked at this often, for at most this long.
inline constexpr std::chrono::milliseconds intervalloChiusura = 300ms;
inline constexpr std::chrono::milliseconds massimoChiusura = 8s;
// The whole tidy-up stays on screen at least this long.
inline constexpr std::chrono::milliseconds durataMinima = 3600ms;
}  // namespace limiti_riordino

// The monitor's job slot and what it does to apps, as the tidy-up uses them.
// Every member may be empty: the tidy-up then does without it.
struct ServiziRiordino {
    // Takes the monitor's one job slot for a run of the check (its job becomes
    // that one); false when the monitor already runs a job of its own.
    std::function<bool(Lavoro)> prendiPosto;
    // Whether the monitor runs a job of its own now.
    std::function<bool()> occupato;
    // Gives the slot back (the job becomes none) and reads the startup disk again.
    std::function<void()> lasciaPosto;
    // The disk bytes the tidy-up freed, for the monitor's disk card (absent: none cleaned).
    std::function<void(std::optional<std::int64_t>)> liberatoAdesso;
    // The launch time of a live process, absent when it is gone.
    std::function<std::optional<std::uint64_t>(int pid)> avvio;
    // Asks the app of the process to quit the ordinary way (never forced);
    // false when nothing could be asked.
    std::function<bool(int pid)> chiediChiusura;
    // Lowers the processes to the background; false when they cannot rest here.
    std::function<bool(const std::vector<int>& pids)> mettiARiposo;
    // Remembers a rested app by its path, so it wakes when reopened, and
    // starts listening for that once the proposals are done.
    std::function<void(const std::string& percorso, const std::vector<int>& pids)> ricordaRiposo;
    std::function<void()> ascoltaRisvegli;
    // The sound player's step progress (no overall progress).
    std::function<void(double frazione)> segnaPasso;
    // The space cleaning: the dry run over the items and the lowercased names
    // of the running apps, those names, and the run (blocking, through `sfondo`).
    std::function<std::vector<PassoPulizia>(const std::vector<VoceSpazio>&, const std::set<std::string>&)> preparaPassi;
    std::function<std::set<std::string>()> nomiAppAperte;
    std::function<EsitoSpazio(const std::vector<PassoPulizia>&, const std::string& origine, const EventoPulizia&,
                              double ritmoSecondi)>
        eseguiPulizia;
    std::function<void(std::function<void()>)> sfondo;
};

// The outcome lines per section (the run fills `spazio` and `prestazioni`, the
// quarantine's moves `sicurezza`), a key only with lines.
using EsitoRiordino = std::map<Sezione, std::vector<RigaFinale>>;

// A line failed or done in part in any section: the end does not call the
// computer "velto".
bool qualcosaNonFatto(const EsitoRiordino& esito);
// How the whole tidy-up went, over the lines of every section (notes aside).
Verdetto verdettoDi(const EsitoRiordino& esito);

// What a finished tidy-up knew: the cleaning's outcome (absent without
// items), the close proposals that closed and those that did not, the names
// put to rest.
struct CorsaRiordino {
    std::optional<EsitoSpazio> spazio;
    std::vector<Proposta> chiuse;
    std::vector<Proposta> nonChiuse;
    std::vector<std::string> aRiposo;
};

// The summary lines of a finished run ("Liberati …", "Nel Cestino …",
// skipped items, "Chiuse …", apps that asked something, "A riposo: …").
EsitoRiordino riassuntoRiordino(const CorsaRiordino& corsa);

// Whether the process of a proposal is still the one it saw.
bool stessoProcesso(const Proposta& p, std::size_t indice, const std::function<std::optional<std::uint64_t>(int)>& avvio);
// Whether every process of a proposal is gone (or is another by now).
bool propostaChiusa(const Proposta& p, const std::function<std::optional<std::uint64_t>(int)>& avvio);

class Riordino {
public:
    using Fine = std::function<void(EsitoRiordino)>;
    Riordino(ServiziRiordino servizi, PassiVelto& passi);
    ~Riordino();
    Riordino(const Riordino&) = delete;
    Riordino& operator=(const Riordino&) = delete;

    void impostaServizi(ServiziRiordino servizi) { servizi_ = std::move(servizi); }

    // Starts a run on the chosen items and proposals (worked in the given
    // order); the caller holds the monitor's slot, which the run gives back
    // at its end. Returns false, and never calls `fine`, while a run is going;
    // otherwise `fine` is called exactly once, on the main thread, with the summary.
    // `origine` titles the cleaning's section in the log.
    bool avvia(std::vector<VoceSpazio> voci, std::vector<Proposta> proposte, Fine fine,
               std::string origine = std::string(titoloPuliziaDelGrado(GradoControllo::intermedio)));
    bool inCorso() const { return corsa_ != nullptr; }
    // The cleaning of the last run that ended, as its log line reads it
    // (its free space before and after); nothing when that run cleaned nothing.
    const std::optional<EsitoSpazio>& ultimaPulizia() const { return ultimaPulizia_; }

private:
    struct Corsa;
    void prossimaProposta(const std::shared_ptr<Corsa>& c);
    void chiudi(const std::shared_ptr<Corsa>& c, const Proposta& p);
    void guardaChiusura(const std::shared_ptr<Corsa>& c, const Proposta& p, std::chrono::milliseconds passato);
    void riposa(const std::shared_ptr<Corsa>& c, const Proposta& p);
    void concludiProposta(const std::shared_ptr<Corsa>& c);
    void forseFinito(const std::shared_ptr<Corsa>& c);
    void finisci(const std::shared_ptr<Corsa>& c);

    ServiziRiordino servizi_;
    PassiVelto& passi_;
    std::shared_ptr<Corsa> corsa_;
    std::optional<EsitoSpazio> ultimaPulizia_;
    std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
};

}  // namespace velto
