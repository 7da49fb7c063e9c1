/*
 * Turns the state of the general check into the words and numbers its page draws, and keeps
 * nothing between calls. The password note is the one part that asks a service, each time the card
 * is built. The run's header takes its title from the same card shown at rest, so the two keep the
 * same wording. Each switch leaves at least one case to fall out to the last return, which also
 * answers a value outside the enum.
 */
#include "motore/Controlli/TestiGenerale.h"

#include <algorithm>
#include <cmath>

#include "motore/AiutanteVelto/ServizioAiutante.h"
#include "motore/Controlli/TestiControllo.h"
#include "motore/Finestra/VoceIndice.h"
#include "motore/Formato/ElencaConE.h"

namespace velto {

SchedaGrado schedaGrado(GradoControllo g) {
    switch (g) {
        case GradoControllo::leggero:
            return {"Leggero", 3, "circa 25 secondi", gradoLeggeroNota};
        case GradoControllo::intermedio: break;
        case GradoControllo::profondo:
            // Only an administrator is asked for the password: for anyone else the system's parts are skipped.
            return {"Profondissimo", 27, "circa 5 minuti",
                    servizioAiutante().perQuestoUtente() ? gradoProfondoNota : gradoProfondoNotaSenzaPassword};
    }
    return {"Intermedio", 16, "circa 3 minuti",
            "Quello di sempre: lo spazio da liberare, l'antivirus dove si nascondono i virus, le app che pesano."};
}

GradoControllo gradoMostrato(std::optional<GradoControllo> toccato, const std::optional<std::string>& salvato) {
    return toccato.value_or(gradoDaImpostazione(salvato));
}

std::string identitaSchermata(const Fase& fase, Rifinitura rifinitura) {
    switch (fase.caso) {
        case FaseControllo::giro: return "giro|" + std::string(nomeSezione(fase.sezione));
        case FaseControllo::resoconto:
            if (rifinitura == Rifinitura::lavoro) return "resoconto|lavoro";
            if (rifinitura == Rifinitura::fatta) return "resoconto|fatta";
            return "resoconto|scelta";
        case FaseControllo::sezioni:
        case FaseControllo::spazio:
        case FaseControllo::antivirus: break;
    }
    return "riposo";
}

std::string etichettaGiro(GradoControllo grado, Sezione s) {
    return "Controllo generale · " + std::string(schedaGrado(grado).titolo) + " · " +
           std::to_string(indiceSezione(s) + 1) + " di 3";
}

double quotaGiro(Sezione s, const StatoControllo& stato) {
    double p = 1;
    // Only a running section has a partial share; in the other states p stays 1. With section
    // index 1 and progress 0.5 the result is (0.5 + 1) / 3 = 0.5.
    if (stato.caso == StatoControllo::Caso::inCorso)
        p = std::isfinite(stato.avanzamento) ? std::clamp(stato.avanzamento, 0.0, 1.0) : 0.0;
    return (p + indiceSezione(s)) / 3;
}

std::string_view fraseGiro(Sezione s) {
    switch (s) {
        case Sezione::spazio: return "Conto lo spazio, un gigabyte alla volta.";
        case Sezione::sicurezza: return "Guardo le protezioni e cerco i file pericolosi.";
        case Sezione::prestazioni: break;
    }
    return "Ascolto il processore e la memoria.";
}

std::string rigaScansioneGiaFinita(const std::string& rigaScansione) { return "Già finita la " + rigaScansione; }

std::string fraseControlloFermato(const std::vector<Sezione>& finite) {
    std::vector<std::string> fatte, nonFatte;
    // Walking the fixed list instead of finite gives both lists the same section order, and names
    // a section once even if finite repeats it.
    for (Sezione s : tutteLeSezioni)
        (std::find(finite.begin(), finite.end(), s) != finite.end() ? fatte : nonFatte).emplace_back(nomeSezione(s));
    // The constant has no closing stop because either continuation brings its own punctuation, a
    // colon or a full stop.
    std::string t = controlloFermato;
    if (fatte.empty()) return t + nessunaParteFinita;
    t += ". Fatto: " + elencaConE(fatte) + ".";
    if (!nonFatte.empty()) t += " Non fatto: " + elencaConE(nonFatte) + ".";
    return t;
}

}  // namespace velto
