/*
 * Builds the Italian sentences that report on detection rules and the extension list: failures,
 * rules left out and the outcome of each run. Short reasons come out without a final stop, so that
 * the lines for a failed run can put them between parentheses. Paths go through the display form
 * of luoghi() and then nomeSenzaEquivoci, rule names through the latter alone. No function here
 * keeps anything between calls or checks its input, so the caller decides which sentence applies.
 */
#include "motore/Antivirus/TestiRegole.h"

#include "motore/Formato/Conteggio.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Testo.h"

namespace velto {

std::string erroreDiRete(const std::string& descrizione) { return "errore di rete (" + descrizione + ")"; }
std::string erroreStatoHttp(int stato) { return "GitHub ha risposto " + std::to_string(stato); }

// `perche` must not be null: it is appended to a std::string as a C string, which is undefined for
// a null pointer.
std::string erroreDelFile(const std::string& nome, const char* perche) { return nomeSenzaEquivoci(nome) + ": " + perche; }

std::string testoRegoleRotte(const std::vector<std::string>& file) {
    std::string nomi;
    // The separator goes before each name except the first, so two files give "a, b" and an empty
    // list gives an empty text.
    for (const auto& f : file) nomi += (nomi.empty() ? "" : ", ") + nomeSenzaEquivoci(luoghi().mostrato(f));
    return nomi;
}

// An empty list would leave the heading with nothing after the colon, so this makes sense only
// when at least one file was left out.
std::string rigaRegoleRotte(const std::vector<std::string>& file) {
    return "Regole che non si compilano, lasciate fuori: " + testoRegoleRotte(file);
}

std::string rigaScaricateLasciate(std::int64_t regole) {
    // The verb travels inside the two noun forms, because "ha" and "hanno" must agree with the
    // count too.
    return conteggio(regole, "regola scaricata ha", "regole scaricate hanno") +
           " il nome di una regola installata: lasciate fuori, vale la regola installata";
}

std::string rigaLucchettoTenuto(const std::string& file) {
    return "Regole scaricate non preparate: un altro programma tiene " + nomeSenzaEquivoci(luoghi().mostrato(file)) +
           " oltre l'attesa";
}

std::string rigaScaricateNonFinite(const std::string& file, int secondi, const std::string& regola) {
    std::string r = "Regole scaricate non finite in " + std::to_string(secondi) + " s su " +
                    nomeSenzaEquivoci(luoghi().mostrato(file)) + ": vale il giudizio delle regole installate";
    // An empty `regola` leaves the sentence at the verdict, with no empty quotation marks after
    // it.
    if (!regola.empty()) r += "; la regola troppo lenta è «" + nomeSenzaEquivoci(regola) + "»";
    return r;
}

std::string rigaRegolaLentaLasciata(const std::string& regola, int secondi) {
    return "Regola scaricata troppo lenta: «" + nomeSenzaEquivoci(regola) + "» da sola non finisce un file in " +
           std::to_string(secondi) + " s; resta fuori per queste regole scaricate, le altre leggono ogni file";
}

std::string rigaScaricateAbbandonate(std::chrono::seconds limite) {
    const auto secondi = limite.count();
    // Whole minutes are said in minutes, the rest in seconds: 120 is counted as 2 minutes, while
    // 90 stays 90 seconds rather than being rounded to a minute.
    const std::string durata = secondi % 60 == 0 ? conteggio(secondi / 60, "minuto", "minuti")
                                                 : conteggio(secondi, "secondo", "secondi");
    return "Regole scaricate lasciate fuori: la loro compilazione non è arrivata in fondo (oltre " + durata +
           ", o si è fermata); Velto riprova con il prossimo aggiornamento, vale il giudizio delle regole installate";
}

std::string erroreTroppoPochiFileMacOS(std::int64_t file) {
    return "troppo pochi file di regole (" + std::to_string(file) + ")";
}

std::string erroreCartellaRegoleNonCreata(const std::string& perche) {
    return "cartella delle regole non creata (" + perche + ")";
}

std::string erroreRegoleNonMesseAPosto(const std::string& perche) {
    return "regole non messe al loro posto (" + perche + ")";
}

std::string erroreSoloRegole(std::size_t nuove, std::size_t prima) {
    // conteggio is given a signed 64-bit count, hence the cast; the earlier total needs no noun
    // and is printed bare.
    return "solo " + conteggio(static_cast<std::int64_t>(nuove), "regola", "regole") + " (prima " + std::to_string(prima) + ")";
}

std::string erroreSoloEstensioni(std::size_t righe) {
    return "solo " + conteggio(static_cast<std::int64_t>(righe), "estensione grave", "estensioni gravi");
}

std::string rigaElasticGiaAggiornate(const std::string& commit) {
    return "Regole di Elastic: già all'ultima versione (" + commit + ")";
}

std::string rigaElasticAggiornate(std::size_t nuove, std::size_t prima, const std::string& commit) {
    return "Regole di Elastic aggiornate: " + conteggio(static_cast<std::int64_t>(nuove), "regola", "regole") + " (prima " + std::to_string(prima) +
           "), commit " + commit;
}

std::string rigaElasticNonAggiornate(const std::string& perche) {
    // A reason with parentheses of its own, such as the one from erroreDiRete, ends up nested
    // inside these.
    return "Regole di Elastic: non aggiornate (" + perche + ")";
}

std::string rigaEstensioniGiaAggiornate(std::int64_t estensioni) {
    return "Lista nera delle estensioni: già aggiornata (" + std::to_string(estensioni) + ")";
}

std::string rigaEstensioniAggiornate(std::size_t righe, std::int64_t prima) {
    return "Lista nera delle estensioni aggiornata: " +
           conteggio(static_cast<std::int64_t>(righe), "estensione grave", "estensioni gravi") + " (prima " +
           std::to_string(prima) + ")";
}

std::string rigaEstensioniNonAggiornate(const std::string& perche) {
    return "Lista nera delle estensioni: non aggiornata (" + perche + ")";
}

}  // namespace velto
