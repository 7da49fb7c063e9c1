#pragma once
// The devices card's eject: one disk at a time, off the main thread, and the
// line that tells how it went.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "motore/Monitor/StatoMonitor.h"
#include "piattaforma/DispositiviSistema.h"

namespace velto {

// The disks as they are now, the eject itself, and where slow work runs
// (empty: right here).
struct ServiziEspulsione {
    std::function<std::vector<DiscoEsterno>()> dischi;
    std::function<EsitoEspulsione(const DiscoEsterno&)> espelli;
    std::function<void(std::function<void()>)> sfondo;
};

struct StatoEspulsione {
    std::optional<std::string> espellendo;    // the id of the disk being ejected
    std::optional<std::string> avvisoDischi;  // how the last eject went
};

class Espulsione {
public:
    // `finito` runs on the main thread after every eject, so the owner reads the disks again.
    Espulsione(ServiziEspulsione servizi, AvvisoCampo avviso, std::function<void()> finito);
    ~Espulsione();
    Espulsione(const Espulsione&) = delete;
    Espulsione& operator=(const Espulsione&) = delete;

    const StatoEspulsione& stato() const { return stato_; }

    // Ejects `disco` unless another eject runs; a disk gone meanwhile is told as such.
    void espelli(const DiscoEsterno& disco);
    // An eject ended on the main thread: nothing, it went well; else why not.
    void fine(std::optional<std::string> messaggio, const DiscoEsterno& disco);
    // The last eject's line goes.
    void dimentica();

private:
    ServiziEspulsione servizi_;
    AvvisoCampo avviso_;
    std::function<void()> finito_;
    StatoEspulsione stato_;
    std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
};

}  // namespace velto
