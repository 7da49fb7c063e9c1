#pragma once
// The helper as a service of the system: whether the app may use it, and the
// switching on and off that the approval flow asks for. The service manager
// itself is the platform's (UnitaAiutante); tests replace the whole service.
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "piattaforma/UnitaAiutante.h"

namespace velto {

class ServizioAiutante {
public:
    virtual ~ServizioAiutante() = default;
    // The app runs from its installed place, the only copy that uses the helper.
    virtual bool inInstallazione() const = 0;
    virtual StatoServizio stato() const = 0;
    // Registers and enables the helper; nothing on success, else the error's description.
    virtual std::optional<std::string> registra() = 0;
    // The same, ended at once when `annullata` turns true while it waits for
    // the person (the password dialog): a cancelled request never takes
    // effect later.
    virtual std::optional<std::string> registraAnnullabile(const std::atomic<bool>& annullata) {
        (void)annullata;
        return registra();
    }
    // Whether the helper, enabled, answers on its socket: only then is it
    // approved. `rifiuto` receives why it refuses this Velto, when it answers
    // with a refusal.
    virtual bool risponde(std::optional<RifiutoAiutante>* rifiuto = nullptr) const {
        (void)rifiuto;
        return true;
    }
    // Whether the person may switch the helper on and be served by it: the
    // helper serves administrators only.
    virtual bool perQuestoUtente() const { return true; }
    // Why the helper cannot start on this computer at all (its service
    // manager is not systemd), which no password changes; nothing where it can.
    virtual std::optional<std::string> nonSiAccendeQui() const { return std::nullopt; }
    // Switches the helper off; failures are not reported.
    virtual void deregistra() = 0;
    // Leads the user to where the helper is switched on.
    virtual void apriImpostazioni() = 0;
    // True where registering already asked the user for the approval (the
    // password dialog of the enabling): the settings are not opened after it,
    // so the person is asked once.
    virtual bool approvaRegistrando() const { return false; }
};

// The helper's units under the system's service manager.
class ServizioDiSistema final : public ServizioAiutante {
public:
    bool inInstallazione() const override;
    StatoServizio stato() const override;
    std::optional<std::string> registra() override;
    std::optional<std::string> registraAnnullabile(const std::atomic<bool>& annullata) override;
    bool risponde(std::optional<RifiutoAiutante>* rifiuto = nullptr) const override;
    bool perQuestoUtente() const override;
    std::optional<std::string> nonSiAccendeQui() const override;
    void deregistra() override;
    // There is no settings pane for system services: the place where the user
    // switches the helper on is the password dialog of the enabling itself.
    void apriImpostazioni() override;
    bool approvaRegistrando() const override { return true; }
};

// The process-wide service (the system's unless replaced).
ServizioAiutante& servizioAiutante();
void impostaServizioAiutante(std::shared_ptr<ServizioAiutante> nuovo);

// True exactly when the app runs from its installed place and the helper is
// enabled and answers: units left enabled by a switch-on that failed are no
// helper, and the password's way stands in. Reads the system each time;
// callable from any thread.
bool aiutanteDisponibile();

// Whether root's work of this copy goes to the helper: the installed copy on
// a computer where the helper can start. Elsewhere the password's way
// (pkexec of root's program, asked through the desktop's polkit agent) stands in.
bool radiceDallAiutante();
// Whether the helper can start on this computer at all (its services are
// started by systemd), whatever copy of Velto asks.
bool aiutantePuoPartireQui();

}  // namespace velto
