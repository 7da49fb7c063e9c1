#pragma once
// Whether the privileged helper is approved, and the flow that asks the user
// for the approval when a feature needs root. All of it lives on the main
// thread: waiting for the user and polling never block it (answers arrive as
// calls, the polling runs on the Pianificatore). The interface layer wraps this
// object in its observable; the observer hook tells it when `stato` or `fase` changed.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "motore/AiutanteVelto/ChiamaAiutante.h"
#include "motore/AiutanteVelto/ServizioAiutante.h"
#include "motore/Sistema/Osservatori.h"
#include "piattaforma/Orologio.h"

namespace velto {

class AiutanteDiSistema {
public:
    // `soloAmministratori`: the person is no administrator, whom alone the helper serves.
    enum class Stato { approvato, daApprovare, spento, soloInApplicazioni, soloAmministratori };
    // `password`: a request of the helper waits while polkit asks the person.
    enum class Fase { spiega, aspetta, password };

    // How long the flow waits for the user to switch the helper on, and how often it looks.
    static constexpr std::chrono::seconds attesaApprovazione{180};
    static constexpr std::chrono::milliseconds intervalloControllo{1000};
    // A question polkit ends at once (nobody to ask) shows no card: the card
    // comes only once the password has been asked for this long.
    static constexpr std::chrono::milliseconds ritardoSchedaPassword{300};

    // The one instance of the app, made on first use and never released.
    static AiutanteDiSistema& condiviso();
    AiutanteDiSistema() = default;
    AiutanteDiSistema(const AiutanteDiSistema&) = delete;
    AiutanteDiSistema& operator=(const AiutanteDiSistema&) = delete;

    Stato stato() const { return stato_; }
    std::optional<Fase> fase() const { return fase_; }
    // Why the last try to switch the helper on failed (no one could ask the
    // password, the password was not given…); empty while none failed.
    const std::optional<std::string>& motivoNonAcceso() const { return motivoNonAcceso_; }
    // The last try failed because no program of the desktop (no polkit
    // agent) could ask for the password: asking again cannot change it.
    // (A computer without systemd is another matter: see `nonSiAccendeQui`;
    // there the password's way still asks through the agent.)
    bool nessunoPuoChiedere() const;
    // Why the helper cannot start on this computer at all (its services are
    // not started by systemd), as the last reading found it; the card says
    // it first and offers no approval. Empty where it can.
    const std::optional<std::string>& nonSiAccendeQui() const { return nonQui_; }
    int finestre() const { return finestre_; }
    // Why the helper, switched on, does not serve this Velto (its refusal in
    // Velto's words); empty while it serves or is off.
    const std::optional<std::string>& rifiutoDellAiutante() const { return rifiuto_; }
    // The requests for which polkit asks the password now (the card's `password` step).
    ChiamaAiutante::AttesePassword attesePassword() const { return attese_; }
    // What polkit said of the last password it asked for a request of this
    // Velto: kept a few minutes (true) or asked at every request (false);
    // nothing before it asked one.
    std::optional<bool> passwordResta() const { return passwordResta_; }

    // Called after every change of `stato` or `fase` (never for a value stored again).
    int osserva(std::function<void()> osservatore);
    void smettiDiOsservare(int gettone);
    // Played when the flow ends approved (the interface's sound).
    void impostaSuonoApprovato(std::function<void()> suono) { suono_ = std::move(suono); }
    // Writes one line in the cleaning log (the log sits above the helper's client, so the app hands it over).
    void impostaRegistro(std::function<void(const std::string&)> registro) { registro_ = std::move(registro); }

    // Reads the service's state; `poi` runs once it is stored. With a
    // background runner the reading happens there and the answer comes back
    // through the main-thread executor, so the main thread never waits on the
    // service manager or on its password dialog.
    void aggiornaStato(std::function<void()> poi = {});
    void impostaSfondo(std::function<void(std::function<void()>)> sfondo) { sfondo_ = std::move(sfondo); }
    // Answers true when the helper is approved at the end; may show the card
    // and wait for the user. Concurrent callers share one request and its answer.
    // After a try failed because nobody could ask the password, it answers
    // false with no card until the settings' action asks again.
    void assicura(std::function<void(bool)> risposta);
    // The card's answer: true for "Approva l'aiutante", false for "Non ora".
    void scegli(bool risposta);
    // The card's "Annulla" while it waits: a password dialog still up is
    // ended with its request, which never takes effect later, and the flow
    // ends at once then, else at its next look. Once the password was given
    // root goes on: the flow waits for its answer and tells what root did.
    // In the `password` step it cancels the requests whose password is asked.
    void annulla();
    // The requests that wait for the password changed (on the main thread).
    void attesePasswordCambiate();
    // The card's "Richiedi la password": the administrator prompt again; the
    // flow's wait goes on from where it was. The card offers it only while
    // someone can ask (see `nessunoPuoChiedere`). While a request of the flow
    // is still out (its dialog up, or root at work) it asks nothing more.
    void richiediDiNuovo();
    // A request to root is out: its dialog is up, or root is at work.
    bool richiestaInCorso() const { return radiceAlLavoro_; }
    // The settings page's action on the helper row.
    void alterna();
    void finestraAperta();
    void finestraChiusa();

private:
    void chiedi();
    void dopoLaScelta(bool risposta);
    void controlla(std::uint64_t richiesta);
    void concludi(bool risposta);
    void impostaStato(Stato nuovo, std::optional<std::string> rifiuto = std::nullopt,
                      std::optional<std::string> nonQui = std::nullopt);
    void impostaFase(std::optional<Fase> nuova);
    void ricordaMotivo(std::optional<std::string> motivo);
    void avvisa();
    // Runs `lavoro` in the background when there is a runner (else here), then `poi` on the main thread.
    void inSfondo(std::function<void()> lavoro, std::function<void()> poi);
    // Starts the enabling as root off the main thread; `fine` gets, on the
    // main thread, its error and whether a cancel stopped it before root ran.
    void accendiComeRadice(std::function<void(std::optional<std::string> errore, bool annullata)> fine);

    Stato stato_ = Stato::spento;
    std::optional<Fase> fase_;
    std::optional<std::string> motivoNonAcceso_;
    std::optional<std::string> rifiuto_;
    std::optional<std::string> nonQui_;
    ChiamaAiutante::AttesePassword attese_;
    std::optional<bool> passwordResta_;
    int finestre_ = 0;
    bool richiestaAperta_ = false;
    bool sceltaInAttesa_ = false;
    bool radiceAlLavoro_ = false;
    std::uint64_t numeroRichiesta_ = 0;
    Orologio::Monotono scadenza_{};
    std::vector<std::function<void(bool)>> inCorso_;
    Osservatori osservatori_;
    std::function<void()> suono_;
    std::function<void(const std::string&)> registro_;
    std::function<void(std::function<void()>)> sfondo_;
    // The enabling under way, if any: set to end it.
    std::shared_ptr<std::atomic<bool>> annullata_;
};

// The raw names that the states are known by ("approvato", "daApprovare", "spento", "soloInApplicazioni",
// "soloAmministratori").
std::string_view nomeStato(AiutanteDiSistema::Stato stato);

}  // namespace velto
