/*
 * Builds the sidebar card of one section from a snapshot of the check. The section picks one of
 * three builders, and each works out its resting figure and its dot share before looking at the
 * stage. The stage then replaces figure, note and tone in a fixed order: a running check first,
 * then what is selected, then the outcome. The dot share is kept through all of these returns, so
 * the dots don't jump when the figure changes its meaning.
 */
#include "motore/Finestra/RiassuntoSezione.h"

#include "motore/Finestra/TestiFinestra.h"
#include "motore/Formato/FormatoDisco.h"
#include "piattaforma/Volume.h"

#include <algorithm>
#include <cmath>

namespace velto {
namespace {


std::string arrotondaPercento(double v) {
    // A NaN or an infinity has no integer value to cast to, so it becomes a dash. Halves round
    // away from zero: 42.5 gives "43%".
    if (!std::isfinite(v)) return "–";
    return std::to_string(static_cast<long long>(std::round(v))) + "%";
}

// "12,3 GB" → ("12,3", "GB"); without a blank the unit is empty.
std::pair<std::string, std::string> separaNumeroEUnita(const std::string& testo) {
    // Only the first blank splits the text; any later one stays in the unit.
    const auto spazio = testo.find(' ');
    if (spazio == std::string::npos) return {testo, ""};
    return {testo.substr(0, spazio), testo.substr(spazio + 1)};
}

Riassunto spazio(const DatiRiassunto& d, bool allaScelta, bool finita, const ScriviByte& scrivi) {
    Riassunto r{"–", "", 0, 0};
    // Both readings are needed for the share, so with either missing the figure stays a dash and
    // the dots stay at 0.
    if (d.discoLibero && d.discoTotale) {
        r.valore = figuraDisco(*d.discoLibero).numero;
        // Taken as every view of the disk counts it, so the card's dots agree with its free figure.
        r.quota = std::clamp(static_cast<double>(spazioOccupato(SpazioVolume{*d.discoTotale, *d.discoLibero, 0})) /
                                 static_cast<double>(std::max<std::int64_t>(1, *d.discoTotale)),
                             0.0, 1.0);
    }
    if (d.inCorso) return {r.valore, notaControllo, 1, r.quota};
    if (allaScelta && d.byteSceltiSpazio > 0) {
        // The note constant starts with its own blank, so "2 GB" becomes the figure "2" over "GB
        // da togliere".
        const auto [numero, unita] = separaNumeroEUnita(scrivi(d.byteSceltiSpazio));
        return {numero, unita + notaDaTogliere, 1, r.quota};
    }
    // Unread, the figure is a dash over the usual unit, never a zero.
    r.nota = (d.discoLibero ? figuraDisco(*d.discoLibero).unita : std::string("GB")) + notaLiberi;
    r.tono = finita ? 2 : 0;
    return r;
}

Riassunto sicurezza(const DatiRiassunto& d, bool allaScelta, bool finita) {
    Riassunto r{"–", "", 0, 0};
    if (d.righeSicurezza && !d.righeSicurezza->empty()) {
        const ContoProtezioni c = contaProtezioni(*d.righeSicurezza);
        r.valore = testoProtezioni(c);
        // When every protection row is at `info` nothing is counted, and the test avoids a
        // division by zero. With 3 on out of 4 the share is 0.75.
        r.quota = c.contate > 0 ? static_cast<double>(c.attive) / c.contate : 0.0;
    }
    if (d.inCorso) return {r.valore, notaControllo, 1, r.quota};
    if (allaScelta && d.trovatiScelti > 0) return {std::to_string(d.trovatiScelti), notaDaMettereInQuarantena, 1, r.quota};
    // Threats that stayed where they were are told first, never in green.
    if (finita && d.nonSpostati > 0)
        return {std::to_string(d.nonSpostati), d.nonSpostati == 1 ? notaNonSpostato : notaNonSpostati, 1, r.quota};
    // What the quarantine holds is read from it, not counted from the moves.
    if (finita && d.spostati > 0 && d.inQuarantena && *d.inQuarantena > 0)
        return {std::to_string(*d.inQuarantena), notaInQuarantena, 2, r.quota};
    // Reached after a finished run too, when nothing was moved or the quarantine's count is absent
    // or zero: the card goes back to the protections.
    r.nota = notaProtezioni;
    r.tono = finita ? 2 : 0;
    return r;
}

Riassunto prestazioni(const DatiRiassunto& d, bool allaScelta, bool finita) {
    // The figure is the processor's load while the dots show memory, two separate readings.
    Riassunto r{d.cpu ? arrotondaPercento(*d.cpu) : "–", "", 0, 0};
    // A total not read yet is 0; dividing by 1 instead keeps the share defined, and the clamp
    // holds it within 0…1.
    const double totale = d.memoriaTotale == 0 ? 1.0 : static_cast<double>(d.memoriaTotale);
    r.quota = std::clamp(static_cast<double>(d.memoriaUsata) / totale, 0.0, 1.0);
    if (d.inCorso) return {r.valore, notaControllo, 1, r.quota};
    if (allaScelta && d.proposteScelte > 0) return {std::to_string(d.proposteScelte), notaAppDaAlleggerire, 1, r.quota};
    // The measure is a share, so 0.634 is multiplied by 100 and shown as "63%". Without it a
    // finished run falls through to the processor figure in the ordinary tone.
    if (finita && d.memoriaDopo) return {arrotondaPercento(*d.memoriaDopo * 100), notaMemoriaUsata, 2, r.quota};
    r.nota = notaProcessore;
    return r;
}

}  // namespace

Riassunto riassumiSezione(Sezione s, const DatiRiassunto& d, const ScriviByte& scrivi) {
    const bool resoconto = d.fase == FaseControllo::resoconto;
    // The selection still stands while it is being confirmed, so both stages show it. During the
    // removal itself both flags are false and the cards show their resting figures.
    const bool allaScelta =
        resoconto && (d.rifinitura == Rifinitura::scelta || d.rifinitura == Rifinitura::conferma);
    const bool finita = resoconto && d.rifinitura == Rifinitura::fatta;
    switch (s) {
        case Sezione::spazio: return spazio(d, allaScelta, finita, scrivi);
        case Sezione::sicurezza: return sicurezza(d, allaScelta, finita);
        case Sezione::prestazioni: return prestazioni(d, allaScelta, finita);
    }
    return {};
}

}  // namespace velto
