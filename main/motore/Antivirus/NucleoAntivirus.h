#pragma once
// What the parts of the antivirus model share: the services, the observers,
// the page's phase and the way back to the model's thread. Every part lives on
// that one thread; slow work goes through `inSfondo` and its answer comes back
// through `postino`, which drops it once the model is gone.
#include <functional>
#include <memory>

#include "motore/Antivirus/ServiziAntivirus.h"
#include "motore/Finestra/StatoLavori.h"
#include "motore/Sistema/Osservatori.h"
#include "motore/Sistema/VersioneModello.h"

namespace velto {

class NucleoAntivirus {
public:
    using Posta = std::function<void(std::function<void()>)>;

    explicit NucleoAntivirus(ServiziAntivirus servizi);
    ~NucleoAntivirus();
    NucleoAntivirus(const NucleoAntivirus&) = delete;
    NucleoAntivirus& operator=(const NucleoAntivirus&) = delete;

    // Work already started keeps the services it had.
    const ServiziAntivirus& servizi() const { return servizi_; }
    void impostaServizi(ServiziAntivirus servizi) { servizi_ = std::move(servizi); }

    int osserva(std::function<void()> osservatore);
    void smettiDiOsservare(int gettone);
    // Tells every observer; an observer may stop observing while it is told.
    void avvisa();
    // A value equal to the stored one is not stored again and tells nobody.
    template <class T>
    void poni(T& campo, T valore) {
        if (campo == valore) return;
        campo = std::move(valore);
        avvisa();
    }
    // The same, moving on `versione` (the version of the part that shows the
    // field) before anyone is told.
    template <class T>
    void poni(T& campo, T valore, VersioneModello& versione) {
        if (campo == valore) return;
        campo = std::move(valore);
        versione.avanza();
        avvisa();
    }

    FaseAntivirus fase() const { return fase_; }
    // Moves on with every change of the phase.
    const VersioneModello& versioneFase() const { return versioneFase_; }
    void poniFase(FaseAntivirus fase) { poni(fase_, fase, versioneFase_); }
    // A scan or a move runs: neither a new scan nor a move may start.
    bool occupato() const { return fase_ == FaseAntivirus::scansione || fase_ == FaseAntivirus::sposto; }

    // Posts to the model's thread, dropping the closure once the model is gone;
    // safe to keep and call from any thread.
    Posta postino() const;
    void inSfondo(std::function<void()> lavoro);
    // Whether the model still lives, for a closure kept outside it.
    std::weak_ptr<const bool> vivo() const { return vivo_; }

private:
    ServiziAntivirus servizi_;
    FaseAntivirus fase_ = FaseAntivirus::scelta;
    VersioneModello versioneFase_;
    Osservatori osservatori_;
    // Shared with the work the model starts, so a late answer finds out it is gone.
    std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
};

}  // namespace velto
