// Service units of the system. The client's text reaches a tool only after a
// strict check of its form, as one argv entry.

#include "aiutante/Aiutante.h"
#include "aiutante/NomiAiutante.h"
#include "aiutante/Strumenti.h"
#include "aiutante/TestiAiutante.h"
#include "piattaforma/GestoreServizi.h"
#include "piattaforma/Minuscolo.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

constexpr std::string_view prefissoApple = "com.apple.";
constexpr std::string_view prefissoVelto = "com.zelk.velto";

// Apple's own jobs, however the name is written.
bool diApple(const std::string& testo) { return minuscolo(testo).starts_with(prefissoApple); }

}  // namespace

// A unit is judged by what it is: an instance by its template, an alias by
// the unit it names. The base system's units and the helper's own are never
// switched, under any name.
bool unitaDiForma(const std::string& unita) { return nomeUnitaServizio(unita) && !diApple(unita); }

bool Aiutante::unitaPermessa(const std::string& unita) const {
    if (!unitaDiForma(unita)) return false;
    const auto base = unitaDelSistemaDiBase(c_.file.radice());
    for (const auto& nome : unitaRappresentate(unita, c_.file.radice()))
        if (base.count(nome) || minuscolo(nome).starts_with(prefissoVelto)) return false;
    return true;
}

std::optional<RispostaAiutante> Aiutante::rifiutoServizio(const std::string& unita) const {
    if (unitaPermessa(unita)) return std::nullopt;
    const std::string motivo = "servizio non permesso: " + nomeSenzaEquivoci(unita);
    annota("NON cambiato system/" + nomeSenzaEquivoci(unita) + ": " + motivo);
    return RispostaAiutante::conErrore(motivo);
}

// The system's service manager switches the unit and keeps it so after a
// restart; the caller reads the manager's state afterwards.
RispostaAiutante Aiutante::spegniServizio(const std::string& etichetta) {
    if (auto rifiuto = rifiutoServizio(etichetta)) return *rifiuto;
    const auto esito = lanciaStrumento(strumento("/usr/bin/systemctl"), {"disable", "--now", "--", etichetta});
    annotaServizio(etichetta, rigaConEsito(std::string(prefissoSpento) + etichetta, esito));
    return RispostaAiutante::conErrore(esito);
}

RispostaAiutante Aiutante::accendiServizio(const std::string& etichetta) {
    if (auto rifiuto = rifiutoServizio(etichetta)) return *rifiuto;
    const auto esito = lanciaStrumento(strumento("/usr/bin/systemctl"), {"enable", "--now", "--", etichetta});
    annotaServizio(etichetta, rigaConEsito(std::string(prefissoAcceso) + etichetta, esito));
    return RispostaAiutante::conErrore(esito);
}

// An uninstalled app's system service, named by its label or unit: switched
// off as the services page does, then asked of the manager again, so the
// answer says whether it still runs.
RispostaAiutante Aiutante::fermaServizio(const std::string& etichetta) {
    const std::string unita = etichetta.ends_with(".service") ? etichetta : etichetta + ".service";
    if (auto rifiuto = rifiutoServizio(unita)) return *rifiuto;
    if (!c_.sistemaVero) return RispostaAiutante::conErrore(soloSulSistemaVero);
    const std::string systemctl = strumento("/usr/bin/systemctl");
    auto esito = lanciaStrumento(systemctl, {"disable", "--now", "--", unita});
    // is-active answers 0 only for a unit that runs.
    if (!lanciaStrumento(systemctl, {"is-active", "--quiet", "--", unita})) esito = std::string(servizioAncoraAcceso);
    annotaServizio(unita, rigaConEsito(std::string(prefissoFermato) + unita + " (Disinstalla app)", esito));
    return RispostaAiutante::conErrore(esito);
}

// Installer receipts are the other system's: nothing here keeps them, and root runs no tool for them.
RispostaAiutante Aiutante::dimenticaPacchetto(const std::string& identificativo) {
    annota("NON dimenticata la ricevuta " + nomeSenzaEquivoci(identificativo) + ": " + senzaRicevute);
    return RispostaAiutante::conErrore(std::string(senzaRicevute));
}

}  // namespace velto
