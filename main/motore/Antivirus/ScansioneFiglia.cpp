#include "motore/Antivirus/ScansioneFiglia.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "motore/Antivirus/Archivi.h"
#include "motore/Antivirus/MotoreAntivirus.h"
#include "motore/Antivirus/ProtocolloScansione.h"
#include "piattaforma/Argomenti.h"
#include "piattaforma/FermataFiglio.h"
#include "piattaforma/Impostazioni.h"

namespace velto::ScansioneFiglia {

void fermaScansione(ScansioneAntivirus& scansione) {
    const std::shared_ptr<Profondo> profondo = scansione.ferma();
    fermataRichiesta.store(true);
    // The read's own lock is taken only after the scan's is released.
    if (profondo) profondo->fermaLettura();
}

std::optional<EsitoAntivirus> scansionaConArchivi(ScansioneAntivirus& scansione,
                                                  const std::function<void(std::string_view)>& scriviRiga,
                                                  const MondoScansione& mondo) {
    const AvanzamentoScansione avanzamento = [&](std::string_view testo, std::int64_t fatti, std::int64_t totale) {
        scriviRiga(rigaAvanzamento(testo, fatti, totale));
    };
    MondoScansione conRegole = mondo;
    conRegole.regolePronte = [&](const MotoreAntivirus& motore) {
        scriviRiga(rigaRegole(motore.numeroInstallate(), motore.numeroScaricate()));
    };
    std::optional<EsitoAntivirus> esito = eseguiScansione(scansione, avanzamento, conRegole);
    // A stop during the archive check is not seen: it runs to its end and
    // the result keeps the driver's answer.
    if (!esito || esito->fermata) return esito;
    ControlloArchivi archivi = controllaArchivi(scansione.modo, std::nullopt, scriviRiga);
    for (auto& t : archivi.trovati) {
        const bool gia = std::any_of(esito->trovati.begin(), esito->trovati.end(),
                                     [&](const TrovatoAntivirus& x) { return x.percorso == t.percorso; });
        if (!gia) esito->trovati.push_back(std::move(t));
    }
    if (archivi.riga) esito->controlli.push_back(std::move(*archivi.riga));
    return esito;
}

void principale(ModoAntivirus modo) {
    const auto& argomenti = argomentiProcesso();
    const bool svelta = std::find(argomenti.begin(), argomenti.end(), "--svelta") != argomenti.end();
    ScansioneAntivirus scansione(modo, svelta);
    ascoltaFermata([&scansione] {
        // A stop while the rules are still read ends the child at once: no
        // file was looked at yet, and a huge rule file compiles for minutes.
        if (scansione.leggeLeRegole()) std::_Exit(0);
        fermaScansione(scansione);
    });
    impostaUscitaFiglio(separaUscitaStandard());
    Impostazioni::soloLetturaNelProcesso();
    const std::optional<EsitoAntivirus> esito = scansionaConArchivi(scansione, scriviRigaFiglio);
    if (esito) {
        try {
            scriviRigaFiglio(rigaEsito(*esito));
        } catch (const std::exception&) {
            // A result that cannot be encoded writes no line; the parent reads no result.
        }
    }
    // Background reads (the helper's system read) may still wait: end without unwinding them.
    std::_Exit(0);
}

}  // namespace velto::ScansioneFiglia
