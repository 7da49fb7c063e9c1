#pragma once
// The one model behind everything the user sees of the antivirus: the page's
// phase, the progress of a running scan, the last result, the findings chosen
// for quarantine, the last move run, the quarantine list, the facts about the
// installed rules, the running scan child and the summary of the last finished
// scan ("antivirus.ultimo"). It lives on one thread (the app's main thread):
// every field is read and written there; the slow work (the scan child, the
// moves, the put-back, the "xprotect status" reading) runs through `sfondo`
// and comes back through `sulPrincipale`, so that thread never waits.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "motore/Antivirus/ElementoQuarantena.h"
#include "motore/Controlli/FonteAntivirus.h"
#include "motore/Antivirus/EsitoAntivirus.h"
#include "motore/Antivirus/LancioScansione.h"
#include "motore/Antivirus/ModoAntivirus.h"
#include "motore/Antivirus/Quarantena.h"
#include "motore/Finestra/StatoLavori.h"
#include "motore/Suoni/Suono.h"
#include "piattaforma/Orologio.h"

namespace velto {

class Impostazioni;

// The summary of the last finished scan, kept in the user's settings.
struct UltimoAntivirus {
    Orologio::Istante data{};
    std::string modo;        // "arrivi", "veloce", "profonda" or "totale"
    std::int64_t file = 0;
    double durata = 0;       // seconds
    std::int64_t trovati = 0;
    bool operator==(const UltimoAntivirus&) const = default;
};
// The stored form: one JSON object with exactly the keys "data" (seconds since
// 2001-01-01 00:00:00 UTC, a number), "modo", "file", "durata", "trovati".
// Reading ignores other keys; a missing key or a value of another type gives
// nothing. A summary that cannot be encoded (a mode that is not UTF-8) gives nothing.
std::optional<std::string> codificaUltimo(const UltimoAntivirus& u);
std::optional<UltimoAntivirus> decodificaUltimo(std::string_view json);
inline constexpr const char* chiaveUltimoAntivirus = "antivirus.ultimo";

// The state of the general check's security section, as far as the antivirus reads it.
struct StatoSicurezza {
    bool inCorso = false;
    double avanzamento = 0;
};

// Everything the model needs from the rest of the program; every member may
// be empty, and the model then does without it.
struct ServiziAntivirus {
    // Runs a closure later on the model's thread; callable from any thread.
    std::function<void(std::function<void()>)> sulPrincipale;
    // Runs slow work off the model's thread (a thread of its own by default).
    std::function<void(std::function<void()>)> sfondo;
    // The scan child (blocking; called through `sfondo`).
    std::function<std::optional<EsitoAntivirus>(ModoAntivirus, bool svelta, ScansioneFiglia::Figlio&,
                                                std::function<void(const ScansioneFiglia::Avanzamento&)>)>
        esegui;
    // The quarantine store (blocking; called through `sfondo`).
    std::function<EsitoQuarantena(const TrovatoAntivirus&)> sposta;
    std::function<std::optional<MotivoQuarantena>(const ElementoQuarantena&)> rimetti;
    std::function<std::vector<ElementoQuarantena>()> elencoQuarantena;
    // The user's settings ("antivirus.ultimo", "sentinella.rete").
    std::function<Impostazioni&()> impostazioni;
    // One "antivirus" line in "Registro.md".
    std::function<bool(const std::string&)> registro;
    std::function<bool(const std::string&)> strumentoDelProprietario;
    // The general check.
    std::function<std::optional<StatoSicurezza>()> statoSicurezza;
    std::function<void()> apriAntivirus, chiudiAntivirus, aggiornaRigheAntivirus;
    // The arrivals the watchdog still wants the user to look at.
    std::function<int()> daGuardare;
    std::function<std::optional<std::string>()> nomeUtente;
    std::function<void(Suono)> suona;
    // The rules: the Elastic file in use, the platform rules bundle, the output
    // of "xprotect status" (blocking; empty when the tool is missing).
    std::function<std::optional<std::string>()> testoRegoleElastic;
    std::function<std::optional<std::string>()> pacchettoRegole;
    std::function<std::string()> statoXProtect;

    // The product's: the real child, store, settings, log and rules.
    static ServiziAntivirus predefiniti();
};

// numero + " " + unita + " · " + strada + " · " + nota.
std::string rigaResocontoInTesto(const RigaSpostamento& riga);

class StatoAntivirus {
public:
    using Fase = FaseAntivirus;
    using Ultimo = UltimoAntivirus;

    // The app's one instance, with the product's services; first used on the main thread.
    static StatoAntivirus& condiviso();
    // An instance of its own (tests, stills). Reads "antivirus.ultimo".
    explicit StatoAntivirus(ServiziAntivirus servizi);
    ~StatoAntivirus();
    StatoAntivirus(const StatoAntivirus&) = delete;
    StatoAntivirus& operator=(const StatoAntivirus&) = delete;

    // The interface adds what only it has (its thread, the sounds, the
    // watchdog's arrivals); work already started keeps the services it had.
    const ServiziAntivirus& servizi() const { return servizi_; }
    void impostaServizi(ServiziAntivirus servizi) { servizi_ = std::move(servizi); }

    // Called after every change (never for a value stored again unchanged,
    // except the result, the moved cards, the quarantine list and the summary).
    int osserva(std::function<void()> osservatore);
    void smettiDiOsservare(int gettone);

    // The fields.
    Fase fase() const { return fase_; }
    ModoAntivirus modo() const { return modo_; }
    std::int64_t passo() const { return passo_; }
    std::int64_t fatti() const { return fatti_; }
    std::int64_t totale() const { return totale_; }
    const std::string& attuale() const { return attuale_; }
    Orologio::Istante inizio() const { return inizio_; }
    const std::optional<EsitoAntivirus>& esito() const { return esito_; }
    const std::set<std::string>& scelti() const { return scelti_; }
    const std::vector<ElementoQuarantena>& spostati() const { return spostati_; }
    const std::vector<std::string>& nonSpostati() const { return nonSpostati_; }
    std::int64_t spostando() const { return spostando_; }
    const std::vector<ElementoQuarantena>& inQuarantena() const { return inQuarantena_; }
    const std::string& versione() const { return versione_; }
    const std::optional<std::string>& aggiornate() const { return aggiornate_; }
    std::optional<bool> automatici() const { return automatici_; }
    std::int64_t numeroElastic() const { return numeroElastic_; }
    const std::shared_ptr<ScansioneFiglia::Figlio>& figlio() const { return figlio_; }
    const std::optional<Ultimo>& ultimo() const { return ultimo_; }
    const std::string& testoPasso() const { return testoPasso_; }
    bool quarantenaDallaPagina() const { return quarantenaDallaPagina_; }

    // The pages' own writes: the user's ticks, and the list after an arrival
    // went into quarantine.
    void impostaScelti(std::set<std::string> scelti);
    void cambiaScelta(const std::string& percorso);
    void impostaInQuarantena(std::vector<ElementoQuarantena> elenco);

    // Derived.
    std::vector<TrovatoAntivirus> trovati() const;
    std::vector<TrovatoAntivirus> trovatiScelti() const;
    std::int64_t numeroRegole() const;

    // The scan. Refused (at once `fine` with nothing) while a scan or a move
    // runs. `avanzamento` gets the step sentence each time it may have
    // changed, `fine` the result; both on the model's thread. Returns what
    // abandons this scan: its child is stopped (as `ferma` does), the page
    // leaves the scan at once, and whatever the child still sends, lines or
    // result, is dropped and `fine` is never called. A later scan is no
    // business of it.
    using FineScansione = std::function<void(std::optional<EsitoAntivirus>)>;
    std::function<void()> scansiona(ModoAntivirus modo, bool svelta,
                                    std::function<void(const std::string&)> avanzamento, FineScansione fine);
    // The "Ferma" button: stops the running child through its handle.
    void ferma();
    // One progress line of the child; callable from any thread.
    void riceviAvanzamento(std::string testo, std::int64_t fatti, std::int64_t totale,
                           std::function<void(const std::string&)> avanzamento);
    // The sentence of the current step.
    std::string testoAvanzamento() const;

    // The page's facts, each time it is shown.
    void aggiorna();

    // Moving into quarantine and back, and the navigation.
    void chiediConferma();
    void confermaESposta();
    void spostaTrovati(std::vector<TrovatoAntivirus> trovati, std::function<void()> fine);
    void spostaScelti(std::function<void(std::vector<std::string>)> fine);
    void rimettiElemento(ElementoQuarantena elemento, std::function<void(std::optional<std::string>)> fine);
    void mostraQuarantena();
    void apriQuarantenaDallaPagina();
    void apriDettagliDallaPagina();
    void esciDallaQuarantena();
    void tornaAiRisultati();
    // The threat notification's action, after the check's antivirus step is open.
    void apriDaAvviso();

    // The words and the sound.
    std::string frase() const;
    std::string passoNelControllo() const;
    Suono suonoFinale() const;
    std::optional<PropostaAntivirus> propostaResoconto() const;
    std::optional<RigaSpostamento> esitoSpostamento() const;

private:
    // A value equal to the stored one is not stored again and tells nobody.
    template <class T>
    void poni(T& campo, T valore) {
        if (campo == valore) return;
        campo = std::move(valore);
        avvisa();
    }
    void avvisa();
    // Posts to the model's thread, dropping the closure once the model is gone;
    // safe to keep and call from any thread.
    std::function<void(std::function<void()>)> postino() const;
    void inSfondo(std::function<void()> lavoro);
    // A scan or a move runs: neither a new scan nor a move may start.
    bool occupato() const { return fase_ == Fase::scansione || fase_ == Fase::sposto; }
    void applicaAvanzamento(const std::string& testo, std::int64_t fatti, std::int64_t totale,
                            const std::function<void(const std::string&)>& avanzamento);
    void fineScansione(std::uint64_t corsa, std::optional<EsitoAntivirus> esito, FineScansione fine);
    void abbandona(std::uint64_t corsa);
    void ricaricaQuarantena();
    void leggiRegole();
    std::string fraseRisultato() const;

    ServiziAntivirus servizi_;
    Fase fase_ = Fase::scelta;
    ModoAntivirus modo_ = ModoAntivirus::veloce;
    std::int64_t passo_ = 0;
    std::int64_t fatti_ = 0;
    std::int64_t totale_ = 0;
    std::string attuale_;
    Orologio::Istante inizio_{};
    std::optional<EsitoAntivirus> esito_;
    std::set<std::string> scelti_;
    std::vector<ElementoQuarantena> spostati_;
    std::vector<std::string> nonSpostati_;
    std::int64_t spostando_ = 0;
    std::vector<ElementoQuarantena> inQuarantena_;
    std::string versione_ = "–";
    std::optional<std::string> aggiornate_;
    std::optional<bool> automatici_;
    std::int64_t numeroElastic_ = 0;
    std::shared_ptr<ScansioneFiglia::Figlio> figlio_;
    // The number of the scan whose lines and result are taken; a child whose
    // scan was abandoned or replaced writes to nobody.
    std::uint64_t corsa_ = 0;
    std::optional<Ultimo> ultimo_;
    std::string testoPasso_;
    bool quarantenaDallaPagina_ = false;

    // Entries being put back, with who waits for each.
    std::map<std::string, std::vector<std::function<void(std::optional<std::string>)>>> rimettendo_;
    std::map<int, std::function<void()>> osservatori_;
    int prossimoGettone_ = 1;
    // Shared with the work this object starts, so a late answer finds out it is gone.
    std::shared_ptr<StatoAntivirus*> vivo_;
};

}  // namespace velto
