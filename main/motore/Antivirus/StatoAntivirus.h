#pragma once
// The one model behind everything the user sees of the antivirus. It owns its
// parts and hands them out by reference: the scan run (`corsa`), the last
// result and the user's ticks (`risultato`), the quarantine's moves and list
// (`quarantena`) and the facts about the installed rules (`regole`); itself it
// keeps the page's navigation between them. It lives on one thread (the app's
// main thread): every field is read and written there; the slow work (the scan
// child, the moves, the put-back, the "xprotect status" reading) runs through
// `sfondo` and comes back through `sulPrincipale`, so that thread never waits.
#include <cstdint>
#include <functional>
#include <string>

#include "motore/Antivirus/ContoRegole.h"
#include "motore/Antivirus/CorsaAntivirus.h"
#include "motore/Antivirus/NucleoAntivirus.h"
#include "motore/Antivirus/QuarantenaAntivirus.h"
#include "motore/Antivirus/RegoleAntivirus.h"
#include "motore/Antivirus/RisultatoAntivirus.h"
#include "motore/Antivirus/ServiziAntivirus.h"
#include "motore/Antivirus/UltimoAntivirus.h"
#include "motore/Antivirus/RigaSpostamento.h"
#include "motore/Finestra/RigaFinale.h"
#include "motore/Finestra/StatoLavori.h"

namespace velto {

// numero + " " + unita + " · " + strada + " · " + nota.
std::string rigaResocontoInTesto(const RigaSpostamento& riga);

class StatoAntivirus {
public:
    using Fase = FaseAntivirus;
    using Ultimo = UltimoAntivirus;

    // The app's one instance, with the product's services; first used on the main thread.
    static StatoAntivirus& condiviso();
    // An instance of its own (tests, stills). Reads "antivirus.ultimo".
    explicit StatoAntivirus(ServiziAntivirus servizi);
    StatoAntivirus(const StatoAntivirus&) = delete;
    StatoAntivirus& operator=(const StatoAntivirus&) = delete;

    // The interface adds what only it has (its thread, the sounds, the
    // watchdog's arrivals); work already started keeps the services it had.
    const ServiziAntivirus& servizi() const { return nucleo_.servizi(); }
    void impostaServizi(ServiziAntivirus servizi) { nucleo_.impostaServizi(std::move(servizi)); }

    // Called after every change of any part (never for a value stored again
    // unchanged, except the result, the moved cards, the quarantine list and the summary).
    int osserva(std::function<void()> osservatore) { return nucleo_.osserva(std::move(osservatore)); }
    void smettiDiOsservare(int gettone) { nucleo_.smettiDiOsservare(gettone); }

    Fase fase() const { return nucleo_.fase(); }
    const VersioneModello& versioneFase() const { return nucleo_.versioneFase(); }
    // The quarantine was opened from another page, and closing it goes back there.
    bool quarantenaDallaPagina() const { return quarantenaDallaPagina_; }

    // The parts.
    CorsaAntivirus& corsa() { return corsa_; }
    const CorsaAntivirus& corsa() const { return corsa_; }
    RisultatoAntivirus& risultato() { return risultato_; }
    const RisultatoAntivirus& risultato() const { return risultato_; }
    QuarantenaAntivirus& quarantena() { return quarantena_; }
    const QuarantenaAntivirus& quarantena() const { return quarantena_; }
    const RegoleAntivirus& regole() const { return regole_; }

    // The one count of rules every screen shows: what this run's last scan
    // loaded, beside the installed ones counted in their files.
    ContoRegole contoRegole() const;

    // The page's facts, each time it is shown.
    void aggiorna();

    // Moving into quarantine and back, and the navigation.
    void chiediConferma();
    void confermaESposta();
    // The general check's move of the ticked findings; `fine` gets the lines of its report.
    void spostaScelti(std::function<void(std::vector<RigaFinale>)> fine);
    void mostraQuarantena();
    void apriQuarantenaDallaPagina();
    void apriDettagliDallaPagina();
    void esciDallaQuarantena();
    void tornaAiRisultati();
    // The threat notification's action, after the check's antivirus step is open.
    void apriDaAvviso();

    // The one-line status of the page, and the check's step line.
    std::string frase() const;
    std::string passoNelControllo() const;

private:
    // Declared first: the parts hold it, and it outlives them.
    NucleoAntivirus nucleo_;
    RisultatoAntivirus risultato_{nucleo_};
    CorsaAntivirus corsa_{nucleo_, risultato_};
    QuarantenaAntivirus quarantena_{nucleo_, risultato_};
    RegoleAntivirus regole_{nucleo_};
    bool quarantenaDallaPagina_ = false;
};

}  // namespace velto
