#pragma once
// Apps at rest: an app is put to rest by lowering the weights of its own scope
// of the user's service manager, and wakes (its weights given back) when one
// of its windows becomes active, or when Velto quits. An app that shares its
// scope with other programs (started from a terminal, or by another app)
// cannot rest without them, so it is not put to rest at all.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "motore/Monitor/ServiziMonitor.h"

namespace velto {

// What one app's rest lowered.
struct ScopeARiposo {
    std::string scope;
    PesiScope prima;   // given back on waking
};

// Puts the app of `processi` to rest now, off the main thread: its scope gets
// the lowest weights, read back. Nothing when the app has no scope of its
// own or the manager did not take the weights; then nothing changed.
std::optional<ScopeARiposo> riposaIn(const ServiziMonitor& servizi, const std::vector<int>& processi);

class RiposoApp {
public:
    struct AppARiposo {
        std::vector<int> processi;
        ScopeARiposo riposo;
    };

    // `servizi` are the owner's and outlive this object; they are read when used.
    explicit RiposoApp(const ServiziMonitor& servizi);
    ~RiposoApp();
    RiposoApp(const RiposoApp&) = delete;
    RiposoApp& operator=(const RiposoApp&) = delete;

    // `riposaIn` on the owner's services: the tidy-up of the general check calls it too.
    std::optional<ScopeARiposo> metti(const std::vector<int>& processi) const;
    // On the main thread, after `metti`: remembers the app and starts watching for its windows.
    void ricorda(const std::string& percorso, std::vector<int> processi, ScopeARiposo riposo);
    // A window of process `pid` became active: its app, when at rest, wakes.
    void risveglia(int pid);
    // Every app at rest gets its weights back (at quit); waits for the manager.
    void svegliaTutte();

    // App path → what was lowered.
    const std::map<std::string, AppARiposo>& aRiposo() const { return aRiposo_; }

private:
    void ascoltaRisvegli();

    const ServiziMonitor& servizi_;
    std::map<std::string, AppARiposo> aRiposo_;
    std::shared_ptr<void> osservaRisveglio_;   // the active-window watch while an app is at rest
    std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
};

}  // namespace velto
