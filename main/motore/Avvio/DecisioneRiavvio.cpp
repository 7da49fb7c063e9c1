/*
 * Holds the relaunch rules as pure functions of the records passed in. motivoPerAspettare picks
 * one reason to wait, and valutaRiavvio takes such a reason in its state and weighs it last, after
 * the blocking flags, the memory threshold and the spacing. A check therefore counts as an attempt
 * only when a reason to wait was all that stood in the way.
 */
#include "motore/Avvio/DecisioneRiavvio.h"

#include <algorithm>
#include <cmath>

#include "motore/Avvio/TestiAvvio.h"

namespace velto {

std::optional<std::string> motivoPerAspettare(const CondizioniRiavvio& c) {
    if (c.controlloOccupato || c.controlloChiude || c.rifinitura == Rifinitura::lavoro ||
        c.rifSpazio == Rifinitura::lavoro)
        return aspettaControllo;
    // A monitor job waiting at confermaPulizia does not hold the relaunch back here, though the
    // later tests still can.
    if (c.lavoroMonitor && *c.lavoroMonitor != Lavoro::confermaPulizia) return aspettaPannello;
    if (c.testVelocita) return aspettaTestVelocita;
    if (c.monitorPulisce) return aspettaPulizia;
    if (c.appARiposo) return aspettaAppARiposo;
    if (c.antivirus == FaseAntivirus::scansione || c.antivirus == FaseAntivirus::sposto)
        return aspettaAntivirus;
    if (c.serviziAlLavoro) return aspettaServizi;
    if (c.disinstallaAlLavoro) return aspettaDisinstalla;
    if (c.claudeAlLavoro) return aspettaClaude;
    if (c.accessoAlLavoro) return aspettaAccesso;
    if (c.privacyAlLavoro) return aspettaPrivacy;
    if (c.rimedioAlLavoro) return aspettaRimedio;
    if (c.spazzaturaAIAlLavoro) return aspettaSpazzaturaAI;
    if (c.mappaMisura) return aspettaMappa;
    if (c.aggiornamenti) return aspettaAggiornamenti;
    if (c.schedaAiutante) return aspettaSchedaAiutante;
    if (c.arriviInControllo > 0) return aspettaArrivi;
    if (c.processiFigli > 0) return aspettaProcessoFiglio;
    if (c.finestrellaModale) return aspettaFinestrella;
    if (c.finestraVisibile) return aspettaFinestra;
    if (c.mouseSullaBarra) return aspettaMouse;
    return std::nullopt;
}

DecisioneRiavvio valutaRiavvio(const StatoControlloRiavvio& s) {
    DecisioneRiavvio d;
    d.tentativi = s.tentativi;
    if (s.qualcosaAperto || !s.permesso || s.inCorso) return d;
    // A footprint equal to the threshold stops here, and so does an unreadable one, which arrives
    // as 0. The shift by 20 bits gives whole MiB for the trace.
    if (s.improntaByte <= s.sogliaImprontaByte) {
        d.traccia = tracciaMemoria + std::to_string(s.improntaByte >> 20) + tracciaNonServe;
        return d;
    }
    const double trascorsi = s.adesso - s.ultimoRiavvio;
    if (trascorsi < s.spaziaturaSecondi) {
        d.esito = DecisioneRiavvio::Esito::riprova;
        // A clock set back would make the wait longer than the spacing itself.
        d.traSecondi = std::min(s.spaziaturaSecondi - trascorsi + 1, s.spaziaturaSecondi + 1);
        d.traccia = tracciaUltimoRiavvio + std::to_string(static_cast<long long>(std::trunc(trascorsi))) + tracciaAspetto;
        return d;
    }
    if (s.motivo) {
        d.tentativi = s.tentativi + 1;
        d.traccia = tracciaNonOra + *s.motivo + tracciaTentativo + std::to_string(d.tentativi) + ")";
        // With the limit at 14, the fourteenth postponement still retries; the fifteenth keeps the
        // default outcome, fermati, but leaves its trace.
        if (d.tentativi > misure::rinviiRiavvioMassimi) return d;
        d.esito = DecisioneRiavvio::Esito::riprova;
        d.traSecondi = s.riprovaSecondi;
        return d;
    }
    d.esito = DecisioneRiavvio::Esito::prepara;
    return d;
}

}  // namespace velto
