#pragma once
// The helper as the system's service manager knows it. Here the helper is a
// pair of systemd units (a socket and the service it starts): "enabled" means
// approved, units that systemd knows but that are not enabled wait for the
// approval, and units it does not know mean the helper is off. Approving runs
// the enabling as root through pkexec, whose password dialog is the approval.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace velto {

enum class StatoServizio { abilitato, daApprovare, assente };

class ServizioAiutante {
public:
    virtual ~ServizioAiutante() = default;
    // The app runs from its installed place, the only copy that uses the helper.
    virtual bool inInstallazione() const = 0;
    virtual StatoServizio stato() const = 0;
    // Registers and enables the helper; nothing on success, else the error's description.
    virtual std::optional<std::string> registra() = 0;
    // Switches the helper off; failures are not reported.
    virtual void deregistra() = 0;
    // Leads the user to where the helper is switched on.
    virtual void apriImpostazioni() = 0;
};

struct NomiServizioAiutante {
    static constexpr std::string_view presa = "com.zelk.velto.aiutante.socket";
    static constexpr std::string_view servizio = "com.zelk.velto.aiutante.service";
    static constexpr int attesaSystemctlMillisecondi = 5000;
};

// The systemd units of the installed app, read with `systemctl is-enabled`
// through the command runner (systemd's own answer: it knows every unit folder,
// links, masks and presets, which a reading of the unit files would have to redo).
class ServizioSystemd final : public ServizioAiutante {
public:
    bool inInstallazione() const override;
    StatoServizio stato() const override;
    std::optional<std::string> registra() override;
    void deregistra() override;
    // There is no settings pane for system units: the place where the user
    // switches the helper on is the password dialog of the enabling itself.
    void apriImpostazioni() override;
};

// The answer of `systemctl is-enabled` (its first line) as a service state.
StatoServizio statoDaSystemctl(std::string_view uscita);

// The process-wide service (systemd's unless replaced).
ServizioAiutante& servizioAiutante();
void impostaServizioAiutante(std::shared_ptr<ServizioAiutante> nuovo);

// True exactly when the app runs from its installed place and the helper is
// enabled. Reads the system each time; callable from any thread.
bool aiutanteDisponibile();

}  // namespace velto
