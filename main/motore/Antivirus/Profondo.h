#pragma once
// The deep checks of a whole-disk (`totale`) scan: the system read that the
// privileged helper does as root while the disk is scanned, the app seals,
// the whole-disk walk, and the rows all of it turns into.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "motore/Antivirus/ControlliDellaScansione.h"
#include "motore/Antivirus/DiscoIntero.h"
#include "motore/Antivirus/EsitoAntivirus.h"
#include "motore/Antivirus/LetturaProfonda.h"
#include "motore/Antivirus/SigilliApp.h"

namespace velto {

// Used by the scan's own thread, except `fermaLettura`, which the stop handler
// may call at any time: the read is the only state shared across threads, and
// it guards itself.
class Profondo {
public:
    Profondo(bool svelta, std::function<bool()> ferma, LetturaSistema lettura = LetturaSistema::dellAiutante(),
             VerificaSigillo sigillo = verificaSigilloDellaFirma);

    // Starts the system read in the background.
    void avviaLettura();
    // The scan was stopped: the read is given up and no wait for it goes on.
    void fermaLettura();
    // Checks the app seals, then walks the whole disk: the files for the rules.
    std::vector<std::string> fileDelDisco(const AvanzamentoScansione& avanzamento);
    // The programs the walk found behind a harmless name.
    const std::vector<std::string>& programmiTrovati() const;
    // Every deep row, in the order the report shows them; waits for the system read.
    std::vector<ControlloMac> raccogliControlli(const AvanzamentoScansione& avanzamento,
                                                const ControlliDellaScansione& controlli);

private:
    const bool svelta_;
    const std::function<bool()> ferma_;
    const std::string casa_;
    const std::shared_ptr<LetturaProfonda> lettura_;
    const VerificaSigillo sigillo_;
    SigilliApp sigilli_;
    DiscoIntero disco_;
};

}  // namespace velto
