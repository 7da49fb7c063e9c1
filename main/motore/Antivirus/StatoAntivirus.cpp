/*
 * Moves the antivirus page from one phase to the next and starts the quarantine moves behind them.
 * The phase is kept in `nucleo_`, the ticked findings in the result, and the moved and unmoved
 * files in the quarantine; the methods here read those parts and set the phase around them. A move
 * sets `sposto` first, hands the ticked list to the quarantine and sets the closing phase in the
 * callback. A separate flag remembers that the quarantine was opened from another page, so that
 * leaving it can go back there.
 */
#include "motore/Antivirus/StatoAntivirus.h"

#include "motore/Antivirus/LimitiAntivirus.h"
#include "motore/Antivirus/NomiDeiLuoghi.h"
#include "motore/Antivirus/TestiPaginaAntivirus.h"
#include "motore/Antivirus/TestiQuarantena.h"

namespace velto {

StatoAntivirus& StatoAntivirus::condiviso() {
    static auto* uno = new StatoAntivirus(ServiziAntivirus::predefiniti());   // lives as long as the process
    return *uno;
}

StatoAntivirus::StatoAntivirus(ServiziAntivirus servizi) : nucleo_(std::move(servizi)) {}

ContoRegole StatoAntivirus::contoRegole() const {
    ContoRegole c{risultato_.regoleCaricate(), regole_.numeroRegole(), regole_.dataScaricate()};
    // This run's preparation loaded them too: the set every child uses.
    if (!c.caricate && regole_.compilate())
        c.caricate = RegoleCaricate{regole_.compilate()->installate, regole_.compilate()->scaricate};
    return c;
}

void StatoAntivirus::aggiorna() {
    const FaseAntivirus f = nucleo_.fase();
    // A scan, a move under way and the shown results are left alone. With the flag set nothing is
    // reset, or a quarantine just opened from another page would fall back to the choice as soon
    // as the page is shown.
    if ((f == FaseAntivirus::conferma || f == FaseAntivirus::fatta || f == FaseAntivirus::quarantena) && !quarantenaDallaPagina_)
        nucleo_.poniFase(FaseAntivirus::scelta);
    quarantena_.ricarica();
    regole_.leggi();
}

void StatoAntivirus::chiediConferma() {
    if (!risultato_.trovatiScelti().empty()) nucleo_.poniFase(FaseAntivirus::conferma);
}

void StatoAntivirus::confermaESposta() {
    auto lista = risultato_.trovatiScelti();
    // A second confirmation does nothing, because the first has already left `conferma`.
    if (nucleo_.fase() != FaseAntivirus::conferma || lista.empty()) return;
    nucleo_.poniFase(FaseAntivirus::sposto);
    const auto& suona = nucleo_.servizi().suona;
    if (suona) suona(Suono::di(Suono::Tipo::strumentoPulisce));
    quarantena_.spostaTrovati(std::move(lista), [this] {
        nucleo_.poniFase(FaseAntivirus::fatta);
        if (nucleo_.servizi().suona) nucleo_.servizi().suona(Suono::di(Suono::Tipo::strumentoPulito));
    });
}

void StatoAntivirus::spostaScelti(std::function<void(std::vector<RigaFinale>)> fine) {
    auto lista = risultato_.trovatiScelti();
    if (lista.empty() || nucleo_.occupato()) {
        // This run moves nothing: an earlier run's outcome is not its own.
        if (lista.empty() && !nucleo_.occupato()) quarantena_.dimenticaSpostamento();
        // The caller still gets its answer, an empty report, so a check waiting for this step can
        // go on.
        if (fine) fine({});
        return;
    }
    const FaseAntivirus prima = nucleo_.fase();
    nucleo_.poniFase(FaseAntivirus::sposto);
    quarantena_.spostaTrovati(std::move(lista), [this, prima, fine = std::move(fine)] {
        // A confirmation has nothing left to ask once the files have been handled, so it gives way
        // to the results; any other phase comes back as it was.
        nucleo_.poniFase(prima == FaseAntivirus::conferma ? FaseAntivirus::risultati : prima);
        using T = RigaFinale::Tipo;
        std::vector<RigaFinale> righe;
        for (const auto& e : quarantena_.spostati())
            righe.push_back({rigaSpostatoInQuarantena(percorsoConCasa(e.originale)), T::fatto});
        if (!quarantena_.spostati().empty()) righe.push_back({notaRimettiDaQuarantena, T::nota});
        for (const auto& r : quarantena_.nonSpostati()) righe.push_back({rigaNonSpostato(r), T::nonFatto});
        if (fine) fine(std::move(righe));
    });
}

void StatoAntivirus::mostraQuarantena() {
    quarantena_.ricarica();
    nucleo_.poniFase(FaseAntivirus::quarantena);
}

void StatoAntivirus::apriQuarantenaDallaPagina() {
    if (nucleo_.occupato()) return;
    // Set before the page opens, because `aggiorna` reads it when the page is shown.
    nucleo_.poni(quarantenaDallaPagina_, true);
    mostraQuarantena();
    if (nucleo_.servizi().apriAntivirus) nucleo_.servizi().apriAntivirus();
}

void StatoAntivirus::apriDettagliDallaPagina() {
    if (nucleo_.occupato()) return;
    // Without a result the phase stays as it is, and the page opens on that.
    if (risultato_.esito()) nucleo_.poniFase(FaseAntivirus::risultati);
    if (nucleo_.servizi().apriAntivirus) nucleo_.servizi().apriAntivirus();
}

void StatoAntivirus::esciDallaQuarantena() {
    nucleo_.poniFase(risultato_.esito() ? FaseAntivirus::risultati : FaseAntivirus::scelta);
    if (!quarantenaDallaPagina_) return;
    nucleo_.poni(quarantenaDallaPagina_, false);
    if (nucleo_.servizi().chiudiAntivirus) nucleo_.servizi().chiudiAntivirus();
}

void StatoAntivirus::tornaAiRisultati() { nucleo_.poniFase(FaseAntivirus::risultati); }

void StatoAntivirus::apriDaAvviso() {
    if (!nucleo_.occupato()) nucleo_.poniFase(FaseAntivirus::scelta);
}

}  // namespace velto
