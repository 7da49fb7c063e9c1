#include "motore/Avvio/DecisioneRiavvio.h"

#include <algorithm>
#include <cmath>

namespace velto {

std::optional<std::string> motivoPerAspettare(const CondizioniRiavvio& c) {
    const char* const controllo = "un controllo o una pulizia";
    if (c.controlloOccupato || c.controlloChiude || c.rifinitura == Rifinitura::lavoro ||
        c.rifSpazio == Rifinitura::lavoro)
        return controllo;
    if (c.lavoroMonitor && *c.lavoroMonitor != Lavoro::confermaPulizia) return "un lavoro del pannello";
    if (c.testVelocita) return "il test di velocità";
    if (c.monitorPulisce) return "una pulizia";
    if (c.appARiposo) return "app messe a riposo (al riavvio si risveglierebbero)";
    if (c.antivirus == FaseAntivirus::scansione || c.antivirus == FaseAntivirus::sposto)
        return "la scansione o la quarantena";
    if (c.serviziAlLavoro) return "servizi da spegnere";
    if (c.disinstallaAlLavoro) return "una disinstallazione";
    if (c.claudeAlLavoro) return "Claude da alleggerire";
    if (c.accessoAlLavoro) return "elementi di login da togliere";
    if (c.privacyAlLavoro) return "la pulizia della privacy";
    if (c.rimedioAlLavoro) return "un rimedio in corso";
    if (c.spazzaturaAIAlLavoro) return "la Spazzatura AI";
    if (c.mappaMisura) return "la mappa del disco";
    if (c.aggiornamenti) return "il controllo degli aggiornamenti";
    if (c.schedaAiutante) return "la scheda dell'aiutante";
    if (c.arriviInControllo > 0) return "un file arrivato da controllare";
    if (c.processiFigli > 0) return "un processo a parte al lavoro";
    if (c.finestrellaModale) return "una finestrella aperta";
    if (c.finestraVisibile) return "una finestra aperta";
    if (c.mouseSullaBarra) return "il mouse sulla barra dei menu";
    return std::nullopt;
}

DecisioneRiavvio valutaRiavvio(const StatoControlloRiavvio& s) {
    DecisioneRiavvio d;
    d.tentativi = s.tentativi;
    if (s.qualcosaAperto || !s.permesso || s.inCorso) return d;
    if (s.improntaByte <= s.sogliaImprontaByte) {
        d.traccia = "memoria " + std::to_string(s.improntaByte >> 20) + " MB: non serve";
        return d;
    }
    const double trascorsi = s.adesso - s.ultimoRiavvio;
    if (trascorsi < s.spaziaturaSecondi) {
        d.esito = DecisioneRiavvio::Esito::riprova;
        // A clock set back would make the wait longer than the spacing itself.
        d.traSecondi = std::min(s.spaziaturaSecondi - trascorsi + 1, s.spaziaturaSecondi + 1);
        d.traccia = "ultimo riavvio " + std::to_string(static_cast<long long>(std::trunc(trascorsi))) + " s fa: aspetto";
        return d;
    }
    if (s.motivo) {
        d.tentativi = s.tentativi + 1;
        d.traccia = "non ora: " + *s.motivo + " (tentativo " + std::to_string(d.tentativi) + ")";
        if (d.tentativi > misure::rinviiRiavvioMassimi) return d;
        d.esito = DecisioneRiavvio::Esito::riprova;
        d.traSecondi = s.riprovaSecondi;
        return d;
    }
    d.esito = DecisioneRiavvio::Esito::prepara;
    return d;
}

}  // namespace velto
