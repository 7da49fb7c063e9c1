/*
 * Builds the settings page's sentences and does the arithmetic of its volume control. The volume
 * functions share puntiVolume and clamp their results, so odd input still gives something
 * drawable. After a settings file is set aside, scelteTornateAllInizio finds the choices with
 * nothing stored, and its list goes to avvisoImpostazioniMesseDaParte, which joins it into one
 * notice.
 */
#include "motore/Impostazioni/TestiImpostazioni.h"

#include <algorithm>
#include <cmath>

#include "motore/Avvisi/TipoAvviso.h"
#include "motore/Formato/Conteggio.h"
#include "motore/Formato/FormatoData.h"

namespace velto {

std::string testoRegole(const RegoleAggiornate::Stato& stato, const std::vector<std::string>& ultime) {
    std::string t = "Regole di Elastic (" + std::string(indirizzoRegoleElastic) +
                    ") e lista nera delle estensioni (Malicious Extension Sentry, dati CC BY 4.0). Al massimo una "
                    "volta al giorno, quando apri Velto.";
    // The date decides whether the sentence appears: a count without a date is left out.
    if (stato.dataElastic)
        t += " Elastic: " + conteggio(stato.regoleElastic.value_or(0), "regola", "regole") + ", del " +
             dataAbbreviata(*stato.dataElastic) + ".";
    if (stato.dataEstensioni)
        t += " Lista nera: " + conteggio(stato.estensioni.value_or(0), "estensione", "estensioni") + ", del " +
             dataAbbreviata(*stato.dataEstensioni) + ".";
    if (!ultime.empty()) {
        t += "\n";
        for (std::size_t i = 0; i < ultime.size(); ++i) t += (i ? "\n" : "") + ultime[i];
    }
    return t;
}

namespace {
// NaN is caught first because std::clamp would let it through, and converting it to int is
// undefined.
double limitato(double volume) { return std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0); }
}  // namespace

// A volume of 0.33 gives 6.6, so 7 dots light, while percentoVolume shows 33.
int puntiVolumeAccesi(double volume) { return static_cast<int>(std::round(limitato(volume) * puntiVolume)); }

int percentoVolume(double volume) { return static_cast<int>(std::round(limitato(volume) * 100)); }

double volumeDaTrascinamento(double x, double larghezza) {
    // Without a usable width or a finite x there is no share to compute, so only the sign counts:
    // positive gives full volume, while zero, negative and NaN give silence.
    if (!(larghezza > 0) || !std::isfinite(x)) return x > 0 ? 1.0 : 0.0;
    return std::clamp(x / larghezza, 0.0, 1.0);
}

// A width of 200 gives cells of 10 and dots of 7; from 240 up they stay at 9, and at 60 or less
// they vanish.
double diametroPuntoVolume(double larghezza) { return std::clamp(larghezza / puntiVolume - 3, 0.0, 9.0); }

std::string testoImpostazioniNonSalvate(std::string_view cartella) {
    return "Velto non riesce a salvare le impostazioni in " + std::string(cartella) +
           ": la scelta vale finché Velto resta aperta. Controlla che la cartella e i file che contiene siano tuoi e si possano scrivere.";
}

std::string testoImpostazioniMesseDaParte(std::string_view file) {
    return "Il file delle impostazioni non si leggeva: Velto l'ha messo da parte in " + std::string(file) +
           ", senza cancellarlo, ed è ripartita dalle scelte di sempre.";
}

namespace {

// Each choice of the page with what its first value means; a choice stored
// under several keys is back when none of them is stored.
struct SceltaDellaPagina {
    std::vector<std::string> chiavi;
    const char* comeAllInizio;
};

std::vector<SceltaDellaPagina> scelteDellaPagina() {
    std::vector<std::string> avvisi;
    for (TipoAvviso t : tuttiGliAvvisi) avvisi.push_back(chiaveAvviso(t));
    return {{{"sentinella.accesa"}, "la sentinella guarda i file che arrivano"},
            {{"sentinella.rete"}, "le impronte si controllano con Team Cymru"},
            {{"regole.aggiorna"}, "le regole si aggiornano ogni giorno"},
            {{"riavvio.spento"}, "il riavvio silenzioso è acceso"},
            {avvisi, "gli avvisi sono tutti accesi"},
            {{"aspetto"}, "l'aspetto è Chiaro"},
            {{"suoni.spenti"}, "i suoni sono accesi"},
            {{"suoni.volume"}, "il volume è al massimo"}};
}

}  // namespace

std::vector<std::string> scelteTornateAllInizio(const Impostazioni& impostazioni) {
    std::vector<std::string> tornate;
    // One stored key is enough to leave a choice out, so a single saved alert setting keeps the
    // whole alerts line from the list.
    for (const auto& s : scelteDellaPagina())
        if (std::none_of(s.chiavi.begin(), s.chiavi.end(), [&](const std::string& k) { return impostazioni.leggi(k); }))
            tornate.emplace_back(s.comeAllInizio);
    return tornate;
}

std::string avvisoImpostazioniMesseDaParte(std::string_view file, const std::vector<std::string>& tornate) {
    std::string t = testoImpostazioniMesseDaParte(file);
    if (tornate.empty()) return t;
    t += " Ora ";
    // Two items read "a e b", three read "a, b e c".
    for (std::size_t i = 0; i < tornate.size(); ++i)
        t += (i == 0 ? "" : i + 1 == tornate.size() ? " e " : ", ") + tornate[i];
    return t + ": se le avevi cambiate, rifallo in Impostazioni.";
}

}  // namespace velto
