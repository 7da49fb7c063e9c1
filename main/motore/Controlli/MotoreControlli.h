#pragma once
// The general check ("Controlla tutto") and the checks of one section, held
// as parts: the check run (`giro`: sections, phases, results), the space road
// (`spazio`), the close-apps step (`chiusura`), the tidy-up of the report
// (`riordino`) and the measurements before and after it (`misure`). They
// share one core (`NucleoControllo`: the injected services, the observer hook,
// the sounds, the waits, the step list, the monitor's job slot and the fields
// more than one part reads); none of them reaches another, and this owner
// wires what follows what between them. Everything lives on the main thread: engines answer through the main-thread executor,
// and every pause is a Pianificatore wait on the process clock, so a test
// drives the whole run on a clock it moves by hand. The interface layer wraps
// this object in its observable; the observer hook tells it when a field of
// any part changed.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "motore/Analisi/AnalisiSpazio.h"
#include "motore/Analisi/SorgentiAnalisi.h"
#include "motore/Controlli/CompitoControllo.h"
#include "motore/Controlli/FonteAntivirus.h"
#include "motore/Controlli/GiroControllo.h"
#include "motore/Controlli/LimitiControllo.h"
#include "motore/Controlli/MisureControllo.h"
#include "motore/Finestra/ModelloControllo.h"
#include "motore/Controlli/NucleoControllo.h"
#include "motore/Controlli/RigheControllo.h"
#include "motore/Controlli/PassiVelto.h"
#include "motore/Controlli/PassoChiusura.h"
#include "motore/Controlli/Riordino.h"
#include "motore/Controlli/RiordinoControllo.h"
#include "motore/Controlli/ServiziControlli.h"
#include "motore/Controlli/SondePrestazioni.h"
#include "motore/Controlli/SpazioControllo.h"
#include "motore/Pulizia/EsecuzioneSpazio.h"
#include "motore/Pulizia/EsitoSpazio.h"
#include "motore/Pulizia/PassoPulizia.h"
#include "motore/Sistema/EsecutorePrincipale.h"
#include "motore/Sistema/Osservatori.h"
#include "motore/Sistema/Utilita.h"
#include "piattaforma/Orologio.h"

namespace velto {

class MotoreControlli {
public:
    static MotoreControlli& condiviso();
    explicit MotoreControlli(ServiziControlli servizi = ServiziControlli::predefiniti());
    MotoreControlli(const MotoreControlli&) = delete;
    MotoreControlli& operator=(const MotoreControlli&) = delete;

    void impostaServizi(ServiziControlli servizi) { nucleo_.impostaServizi(std::move(servizi)); }
    const ServiziControlli& servizi() const { return nucleo_.servizi(); }

    // Called after every change of any part (never for a value stored again unchanged).
    int osserva(std::function<void()> osservatore) { return nucleo_.osserva(std::move(osservatore)); }
    void smettiDiOsservare(int gettone) { nucleo_.smettiDiOsservare(gettone); }

    // The parts.
    GiroControllo& giro() { return giro_; }
    const GiroControllo& giro() const { return giro_; }
    SpazioControllo& spazio() { return spazio_; }
    const SpazioControllo& spazio() const { return spazio_; }
    PassoChiusura& chiusura() { return chiusura_; }
    const PassoChiusura& chiusura() const { return chiusura_; }
    RiordinoControllo& riordino() { return riordino_; }
    const RiordinoControllo& riordino() const { return riordino_; }
    MisureControllo& misure() { return misure_; }
    const MisureControllo& misure() const { return misure_; }
    // The core the parts are given: the fields they share, set as they are.
    NucleoControllo& nucleo() { return nucleo_; }
    const NucleoControllo& nucleo() const { return nucleo_; }
    // Moves on when a section's case changes (at rest, running, done), when
    // its rows change, and when it starts or stops being the one checked: a
    // section's view rebuilds on it, and follows a running section's step
    // and fraction in place.
    const VersioneModello& versioneSezione(Sezione s) const { return nucleo_.versioneSezione(s); }

    // A check runs, or the space road rechecks the disk.
    bool occupato() const { return nucleo_.occupato(); }

    // The step list the runs fill.
    PassiVelto& passiVelto() const { return nucleo_.passiVelto(); }
    const std::vector<PassoVelto>& passi() const { return passiVelto().passi(); }
    Orologio::Istante inizioPassi() const { return passiVelto().inizio(); }

    // The monitor's job as far as the check's views need it.
    bool pulisco() const { return lavoroMonitor() == Lavoro::pulisco; }
    bool rendoVelto() const { return lavoroMonitor() == Lavoro::rendoVelto; }
    std::optional<Lavoro> lavoroMonitor() const { return nucleo_.lavoroMonitor(); }

    // Tells the observers (the parts tell them through their core).
    void avvisa() { nucleo_.avvisa(); }

private:
    // What follows what between the parts.
    void colleghiParti();

    // Declared first: the parts hold it, and it outlives them.
    NucleoControllo nucleo_;
    // Declared in the order they may be reached while one is torn down:
    // the run goes first, and its stop still finds the others.
    MisureControllo misure_{nucleo_};
    PassoChiusura chiusura_{nucleo_};
    SpazioControllo spazio_{nucleo_};
    RiordinoControllo riordino_{nucleo_};
    GiroControllo giro_{nucleo_};
};

}  // namespace velto
