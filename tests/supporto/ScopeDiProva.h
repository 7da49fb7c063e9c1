#pragma once
// A copy of sleep started the way the desktop starts an app: in an app scope
// of its own of the user's service manager ("app-veltoprova-<n>.scope",
// through systemd-run --user --scope). Where no user manager runs, nothing is
// started and `motivoSalto` says why.
#include <optional>
#include <string>

#include "piattaforma/Processi.h"

namespace velto::prova {

class ScopeDiProva {
public:
    ScopeDiProva();
    ~ScopeDiProva();   // the program ends, and with it the scope
    ScopeDiProva(const ScopeDiProva&) = delete;
    ScopeDiProva& operator=(const ScopeDiProva&) = delete;

    const std::optional<std::string>& motivoSalto() const { return motivoSalto_; }
    int pid() const { return pid_; }
    const std::string& unita() const { return unita_; }

private:
    std::optional<std::string> motivoSalto_;
    int pid_ = -1;
    std::string unita_;
};

}  // namespace velto::prova
