// Service units of the system and installer receipts. The client's text
// reaches a tool only after a strict check of its form, as one argv entry.
#include <algorithm>
#include <cctype>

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

bool caratterePermesso(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '_' || c == '-';
}

// A letter or digit, then 2 to `restoMassimo` letters, digits, ".", "_" or "-" (ASCII only).
bool formaPermessa(const std::string& testo, std::size_t restoMassimo) {
    if (testo.size() < 3 || testo.size() > restoMassimo + 1) return false;
    if (std::isalnum(static_cast<unsigned char>(testo[0])) == 0 || static_cast<unsigned char>(testo[0]) > 127)
        return false;
    return std::all_of(testo.begin(), testo.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 128 && caratterePermesso(c); });
}

// Apple's own jobs and receipts, however the name is written.
bool diApple(const std::string& testo) { return minuscolo(testo).starts_with(prefissoApple); }

}  // namespace

bool Aiutante::etichettaPermessa(const std::string& etichetta) {
    return formaPermessa(etichetta, 120) && !diApple(etichetta);
}

bool Aiutante::pacchettoPermesso(const std::string& identificativo) {
    return formaPermessa(identificativo, 150) && !diApple(identificativo);
}

// A unit is judged by what it is: an instance by its template, an alias by
// the unit it names. The base system's units and the helper's own are never
// switched, under any name.
bool Aiutante::unitaPermessa(const std::string& unita) const {
    if (!nomeUnitaServizio(unita) || diApple(unita)) return false;
    const auto base = unitaDelSistemaDiBase(c_.file.radice());
    for (const auto& nome : unitaRappresentate(unita, c_.file.radice()))
        if (base.count(nome) || minuscolo(nome).starts_with(prefissoVelto)) return false;
    return true;
}

// The system's service manager switches the unit and keeps it so after a
// restart; the caller reads the manager's state afterwards.
RispostaAiutante Aiutante::spegniServizio(const std::string& etichetta) {
    if (!unitaPermessa(etichetta)) return RispostaAiutante::conErrore("servizio non permesso: " + nomeSenzaEquivoci(etichetta));
    const auto esito = lanciaStrumento(strumento("/usr/bin/systemctl"), {"disable", "--now", "--", etichetta});
    annota(rigaConEsito("spento system/" + etichetta, esito));
    return RispostaAiutante::conErrore(esito);
}

RispostaAiutante Aiutante::accendiServizio(const std::string& etichetta) {
    if (!unitaPermessa(etichetta)) return RispostaAiutante::conErrore("servizio non permesso: " + nomeSenzaEquivoci(etichetta));
    const auto esito = lanciaStrumento(strumento("/usr/bin/systemctl"), {"enable", "--now", "--", etichetta});
    annota(rigaConEsito("acceso system/" + etichetta, esito));
    return RispostaAiutante::conErrore(esito);
}

RispostaAiutante Aiutante::fermaServizio(const std::string& etichetta) {
    if (!etichettaPermessa(etichetta)) return RispostaAiutante::conErrore("servizio non permesso: " + nomeSenzaEquivoci(etichetta));
    if (!c_.sistemaVero) return RispostaAiutante::conErrore(soloSulSistemaVero);
    lanciaStrumento(strumento("/bin/launchctl"), {"bootout", "system/" + etichetta});
    annota("fermato system/" + etichetta + " (Disinstalla app)");
    return RispostaAiutante::conErrore(std::nullopt);
}

RispostaAiutante Aiutante::dimenticaPacchetto(const std::string& identificativo) {
    if (!pacchettoPermesso(identificativo)) return RispostaAiutante::conErrore("ricevuta non permessa: " + nomeSenzaEquivoci(identificativo));
    if (!c_.sistemaVero) return RispostaAiutante::conErrore(soloSulSistemaVero);
    const auto esito = lanciaStrumento(strumento("/usr/sbin/pkgutil"), {"--forget", identificativo});
    annota(rigaConEsito("dimenticata la ricevuta " + identificativo, esito));
    return RispostaAiutante::conErrore(esito);
}

}  // namespace velto
