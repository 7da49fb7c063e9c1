/*
 * Builds the Italian sentences about cleanings that went only in part or were cut short, and holds
 * the log's header. The functions only turn counts and run records into text; an empty result
 * means there is nothing to say.
 */
#include "motore/Pulizia/TestiPulizia.h"

namespace velto {

// A namespace-scope const is private to its file by default; the extern declaration in Registro.h,
// included through TestiPulizia.h, lets other files link to it.
const char* const intestazioneRegistro =
    "# Registro delle pulizie di Velto\n\nOgni riga è un'azione fatta dopo la tua doppia conferma.\n";

namespace {

std::string elenco(const std::vector<std::string>& nomi) {
    std::string t;
    for (const auto& n : nomi) t += (t.empty() ? "«" : ", «") + n + "»";
    return t;
}

}  // namespace

std::string conteggioInParte(std::int64_t interi, std::int64_t inParte, std::int64_t nonToccati) {
    const std::int64_t tutti = interi + inParte + nonToccati;
    if (tutti <= 1) return {};
    std::string t;
    const auto aggiungi = [&t](const std::string& parte) { t += (t.empty() ? "" : ", ") + parte; };
    // The total is shown only here: 0, 1 and 2 give "1 in parte, 2 non si sono cancellati",
    // without "di 3".
    if (interi > 0) aggiungi(std::to_string(interi) + " di " + std::to_string(tutti) + " via");
    if (inParte > 0) aggiungi(std::to_string(inParte) + " in parte");
    if (nonToccati > 0)
        aggiungi(std::to_string(nonToccati) + (nonToccati == 1 ? " non si è cancellato" : " non si sono cancellati"));
    return t;
}

std::string testoPuliziaInterrotta(const std::vector<PuliziaInterrotta>& interrotte, std::string_view registro) {
    if (interrotte.empty()) return {};
    std::string testo;
    // Several runs get only their number, since one sentence could not hold each run's title and
    // steps.
    if (interrotte.size() > 1) {
        testo = "Velto si è chiusa all'improvviso durante " + std::to_string(interrotte.size()) + " pulizie.";
    } else {
        const PuliziaInterrotta& p = interrotte.front();
        testo = "Velto si è chiusa all'improvviso durante la pulizia";
        if (!p.origine.empty()) testo += " (" + p.origine + ")";
        if (!p.inCorso.empty()) testo += ", mentre toglieva " + elenco(p.inCorso);
        testo += ".";
        if (!p.nonCominciate.empty())
            testo += p.nonCominciate.size() == 1 ? " Una voce non è stata toccata." :
                     " " + std::to_string(p.nonCominciate.size()) + " voci non sono state toccate.";
    }
    return testo + " Cosa è stato tolto e cosa no è nel registro: " + std::string(registro) + ".";
}

}  // namespace velto
