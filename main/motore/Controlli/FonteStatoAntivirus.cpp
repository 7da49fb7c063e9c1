/*
 * Adapts the antivirus model to what the general check asks of it. A scan goes to the model's own
 * run, and its result passes through `esitoPerIlControllo` before reaching the check. `punto` and
 * `esito` read the model afresh at each call and keep no copy, so the model must outlive this
 * object.
 */
#include "motore/Controlli/FonteStatoAntivirus.h"

#include <limits>

#include "motore/Antivirus/CompletezzaScansione.h"
#include "motore/Antivirus/TestiScansione.h"

namespace velto {

namespace {
// Holds a count too large for an int at the int's maximum: 3,000,000,000 becomes 2,147,483,647
// instead of wrapping.
int intero(std::int64_t n) { return static_cast<int>(std::min<std::int64_t>(n, std::numeric_limits<int>::max())); }
}  // namespace

EsitoScansioneControllo esitoPerIlControllo(const EsitoAntivirus& e) {
    const CompletezzaScansione completezza = completezzaDi(e);
    EsitoScansioneControllo c{intero(e.file), intero(static_cast<std::int64_t>(e.trovati.size())), e.fermata, {},
                              completezza.senzaTutteLeRegole, completezza.nonLetti};
    if (e.numeroRegole > 0) c.regole = intero(e.numeroRegole);
    c.regoleScaricate = intero(e.regoleScaricate);
    // The level crosses over by its number, so both enumerations must give the same number to the
    // same level.
    for (const auto& k : e.controlli)
        c.controlli.push_back({k.gruppo, k.titolo, static_cast<ControlloMacEsito::Livello>(k.livello), k.valore});
    return c;
}

std::function<void()> FonteStatoAntivirus::scansiona(std::string_view modo,
                                                     std::function<void(const std::string&)> avanzamento, Fine fine) {
    // The check writes the scan's line once it knows how the check ended.
    return stato_.corsa().scansiona(
        modoOVeloce(modo), true, std::move(avanzamento),
        [fine = std::move(fine)](std::optional<EsitoAntivirus> e) {
            if (!fine) return;
            if (!e) return fine(std::nullopt);
            EsitoScansioneControllo c = esitoPerIlControllo(*e);
            // The log line is filled only on this path; a result read through `esito()` is
            // converted without it.
            c.rigaRegistro = e->fermata ? rigaRegistroScansioneFermata(*e) : rigaRegistroScansione(*e);
            fine(std::move(c));
        },
        false);
}

FonteAntivirus::Punto FonteStatoAntivirus::punto() const {
    Punto p;
    p.scansione = stato_.fase() == FaseAntivirus::scansione;
    p.sposto = stato_.fase() == FaseAntivirus::sposto;
    p.passo = stato_.corsa().passo();
    p.fatti = static_cast<double>(stato_.corsa().fatti());
    p.totale = static_cast<double>(stato_.corsa().totale());
    p.testo = stato_.corsa().testoAvanzamento();
    return p;
}

std::optional<EsitoScansioneControllo> FonteStatoAntivirus::esito() const {
    if (!stato_.risultato().esito()) return std::nullopt;
    return esitoPerIlControllo(*stato_.risultato().esito());
}

}  // namespace velto
