#pragma once
// polkit's word on one request: the helper asks the system's authority whether
// the process that called may do this kind of request, and acts only on its
// yes. Nothing the caller says of itself counts: the subject is the process the
// kernel names at the other end of the connection (pid, start time, user), and
// the yes holds for this request alone (polkit itself may keep it a few
// minutes for the same kind, as its action says).
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velto {

enum class EsitoPolkit {
    si,
    no,             // not authorized: a user who may not, or a password that was wrong
    chiederebbe,    // only without interaction: polkit would ask the person
    respinta,       // the person dismissed the dialog
    senzaAgente,    // polkit would ask, and no agent of this desktop can
    assente,        // no bus, or no polkit on it
    senzaRisposta,  // no answer within the limit
    caduto,         // polkit ended before it answered
    annullata,      // the caller went away while the person was asked
};

struct RispostaPolkit {
    EsitoPolkit esito = EsitoPolkit::no;
    // polkit keeps a yes given through the password a while for this action
    // (its detail "polkit.retains_authorization_after_challenge": polkitd
    // writes "1" on the question that asks nobody, "true" after the password).
    bool resta = false;
    bool operator==(const RispostaPolkit&) const = default;
};

// The calling process as the kernel names it; the start time (ticks since
// boot, as /proc/<pid>/stat gives it) tells this process from a later one that
// took its pid.
struct SoggettoPolkit {
    pid_t pid = -1;
    std::uint64_t inizio = 0;
    uid_t utente = static_cast<uid_t>(-1);
    bool operator==(const SoggettoPolkit&) const = default;
};

// One question: Velto's action for the kind of request, with the details its
// message shows ("$(velto.cosa)").
struct DomandaPolkit {
    std::string azione;
    std::vector<std::pair<std::string, std::string>> dettagli;
};

class AutoritaPolkit {
public:
    virtual ~AutoritaPolkit() = default;
    // With `interazione` polkit may ask the person for the password, for as
    // long as `attesa`. A hang-up on `chiamante` (the caller's connection,
    // -1 for none) while it waits cancels the question: `annullata`.
    virtual RispostaPolkit chiedi(const SoggettoPolkit& soggetto, const DomandaPolkit& domanda, bool interazione,
                                  int chiamante, std::chrono::milliseconds attesa) = 0;
};

// polkit on the D-Bus system bus at `indirizzo` (a D-Bus address).
std::shared_ptr<AutoritaPolkit> autoritaSulBus(std::string indirizzo);
inline constexpr const char* busDiSistema = "unix:path=/run/dbus/system_bus_socket";

// The start time of a process, from its stat; nothing when it is gone.
std::optional<std::uint64_t> inizioDelProcesso(pid_t pid);

}  // namespace velto
