/*
 * Builds the DNS card and the two texts that vary: why a helper remedy did not run, and the
 * restart hint.
 */
#include "motore/Rimedi/TestiRimedi.h"

#include <cmath>

#include "motore/AiutanteVelto/TestiAiutante.h"
#include "motore/Rimedi/TempiRimedi.h"

namespace velto {

TestiCarta testiCartaDNS() {
    return {titoloSvuotaDNS, "Svuota", "Quando un sito non si apre ma sugli altri dispositivi sì, o dopo aver cambiato rete.",
            "Non cancella niente: il sistema rifà la cache da solo. Lo fa l'aiutante di sistema di Velto."};
}

std::string motivoRimedioSenzaAiutante(bool nessunoChiede, const std::optional<std::string>& comando) {
    if (!nessunoChiede) return serveLAiutante;
    std::string r = motivoSenzaAiutante(true) + " (manca l'agente di polkit). Puoi avviare l'agente del tuo desktop e riprovare";
    // Without a command the reason ends at the advice to retry.
    if (comando) r += ", oppure " + chiPuoConSudo("farlo") + ", " + primaDelComando + *comando;
    return r;
}

std::optional<std::string> consiglioRiavvio(std::optional<double> secondiAcceso) {
    // NaN compares false with the threshold, so only the finite check keeps it from the integer
    // cast.
    if (!secondiAcceso || !std::isfinite(*secondiAcceso) || *secondiAcceso < TempiRimedi::riavvioDopoSecondi)
        return std::nullopt;
    // Rounded down: 700000 seconds are 8.1 days, told as 8; the threshold keeps this at 7 or more.
    const auto giorni = static_cast<long long>(std::floor(*secondiAcceso / 86400.0));
    return "Prima di tutto: il computer è acceso da " + std::to_string(giorni) + " giorni. Spesso basta riavviarlo.";
}

}  // namespace velto
