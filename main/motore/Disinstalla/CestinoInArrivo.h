#pragma once
// The apps the watchdog saw land in the Trash, waiting for the uninstaller
// to take their leftovers, and the one announcement a burst of them gives.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "motore/Disinstalla/CampoDisinstalla.h"
#include "motore/Disinstalla/Resto.h"

namespace velto {

class CestinoInArrivo {
public:
    // Runs `f` on the interface's thread after the wait.
    using Dopo = std::function<void(std::chrono::milliseconds, std::function<void()>)>;
    using Annuncia = std::function<void(const std::string& titolo, const std::string& testo, const std::string& chiave)>;

    CestinoInArrivo(Dopo dopo, Annuncia annuncia, AvvisaCampo avvisa);
    ~CestinoInArrivo();
    CestinoInArrivo(const CestinoInArrivo&) = delete;
    CestinoInArrivo& operator=(const CestinoInArrivo&) = delete;

    const std::vector<Disinstallazione>& dalCestino() const { return dalCestino_; }
    bool annuncioInArrivo() const { return pillolaInArrivo_ != 0; }
    // Moves on with the queue and its pending announcement.
    const VersioneModello& versione() const { return versione_; }

    // Queues an app read from the Trash (a second drop of it replaces the
    // first) and sets its announcement off after a short wait.
    void accogli(Disinstallazione d);
    // Says what waits, when something still does.
    void annuncia();
    // Hands over what waits and empties the queue: the uninstaller opens on it.
    std::vector<Disinstallazione> prendi();

private:
    Dopo dopo_;
    Annuncia annuncia_;
    AvvisaCampo avvisa_;
    VersioneModello versione_;
    // Held weakly by the pending announcement, so that it finds the queue gone and does nothing.
    std::shared_ptr<CestinoInArrivo*> vivo_;
    std::vector<Disinstallazione> dalCestino_;
    unsigned pillolaInArrivo_ = 0;   // the pending announcement's number, 0 for none
    unsigned ultimaPillola_ = 0;
};

// The announcement of apps waiting in the Trash: title, text and key.
struct AnnuncioCestino {
    std::string titolo, testo, chiave;
};
AnnuncioCestino testiAnnuncioCestino(const std::vector<Disinstallazione>& inAttesa);

}  // namespace velto
