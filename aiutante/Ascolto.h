#pragma once
// The helper's listener: the socket systemd hands over, one call per
// connection, each on a thread of its own, and the idle exit once no call has
// been open for a while. The exit waits for every open call, never cuts one.
// A caller the identity filter refuses has its no before anything it sends is
// read. A call is served only on polkit's yes for its request
// (AzioniAiutante.h), and before that yes only the request's text is judged;
// while polkit asks the person for the password the caller is told so, and a
// caller that shuts its side of the connection meanwhile cancels the question.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

#include <nlohmann/json.hpp>

#include "aiutante/Aiutante.h"
#include "aiutante/Ammissione.h"
#include "aiutante/AutoritaPolkit.h"
#include "aiutante/ContaRifiuti.h"
#include "aiutante/StoriaAzioni.h"
#include "piattaforma/ProtocolloAiutante.h"

namespace velto {

struct OpzioniAscolto {
    std::chrono::milliseconds attesaChiusura;
    std::chrono::milliseconds attesaRichiesta;
    std::chrono::milliseconds attesaInvio;
    int connessioniMassime;
    // The first filter, applied to the one that connected and, once the
    // request is read, to every process that holds the connection.
    Ammissione ammissione;
    // Who says yes to each request, and how long it may take: without asking
    // anyone, and while the person is asked for the password.
    std::shared_ptr<AutoritaPolkit> autorita;
    std::chrono::milliseconds attesaPolkit;
    std::chrono::milliseconds attesaPassword;
    // The work context of an admitted caller.
    std::function<ContestoAiutante(const Pari&)> contesto;
    // The listener's own lines (the refusals, counted per process and
    // method); without it, each caller's context's log.
    RegistroAiutante registro;
    // The history of the actions, where the services' switches are folded
    // a minute at a time; without it, each caller's context's, unfolded.
    RegistroAiutante azioni;
    // How often the counted refusals and folded switches are written while they keep coming.
    std::chrono::milliseconds intervalloRiassunti{std::chrono::minutes(1)};
    // A descriptor that turns readable when the helper is asked to stop (a
    // signal's self-pipe); -1 for none. The listener then takes no new call,
    // writes what it counted at once, and ends when the open calls have.
    int fermata = -1;

    // The product's: the constants of NomiAiutante, the system's admission, the process's places.
    static OpzioniAscolto diSistema();
};

// The work context for a caller, on the process's system root and log.
ContestoAiutante contestoDiSistema(const Pari& pari);

class Ascolto {
public:
    // Takes the listening socket.
    Ascolto(int presa, OpzioniAscolto opzioni);
    ~Ascolto();
    Ascolto(const Ascolto&) = delete;
    Ascolto& operator=(const Ascolto&) = delete;

    // Serves until no call has been open for `attesaChiusura`; returns then.
    void servi();
    int chiamateAperte() const;

private:
    void serviConnessione(int connessione);
    // Writes a refusal of the caller in the log, counted with its others.
    void annotaRifiuto(const ContestoAiutante& contesto, const Pari& pari, const std::string& che,
                       std::string_view motivo);
    // polkit's yes for the request, or the refusal to send instead of its reply.
    std::optional<RifiutoAiutante> permesso(int connessione, const SoggettoPolkit& soggetto, const DomandaPolkit& domanda,
                                            const ContestoAiutante& contesto, const RichiestaAiutante& richiesta);
    // Nothing when every process that holds the connection passes the filter.
    std::optional<RifiutoAiutante> esameDeiDetentori(int connessione, pid_t chiamante) const;
    void finita();
    void raccogliFiniti(bool tutti);
    // What the minutes that are over counted, in the log and the history.
    void scriviDovuti();
    // All that was counted and is not yet written.
    void scriviRestanti();
    // True once the stop's descriptor was readable (emptied meanwhile).
    bool fermataChiesta();

    int presa_;
    OpzioniAscolto opzioni_;
    mutable std::mutex blocco_;
    int aperte_ = 0;
    std::chrono::steady_clock::time_point ultimaFine_;
    struct Lavoro {
        std::thread filo;
        std::shared_ptr<std::atomic<bool>> finito;
    };
    std::list<Lavoro> lavori_;
    ContaRifiuti rifiuti_;
    std::unique_ptr<StoriaAzioni> storia_;
    bool fermando_ = false;
};

// The reply as it goes on the wire: when it would not fit one frame, its
// longest text is cut in half (at a character boundary, ended with "…") until
// it fits, so every reply is delivered.
inline constexpr std::string_view testoTroncato = "…";
nlohmann::json rispostaCheSta(MetodoAiutante metodo, RispostaAiutante risposta);

// The listening socket of systemd's socket activation (LISTEN_PID, LISTEN_FDS,
// descriptor 3), or nothing when the process was not started that way.
std::optional<int> presaDaSystemd();

// The whole helper process: takes the socket from systemd and serves until
// idle, or until SIGTERM or SIGINT, which end it as an idle exit does (what
// was counted is written first). 0 after either; 78 when no socket was handed over.
int eseguiAiutante(const OpzioniAscolto& opzioni);

}  // namespace velto
