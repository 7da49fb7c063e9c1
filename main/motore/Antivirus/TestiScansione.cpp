/*
 * Turns the counts and outcome of an antivirus scan into the Italian texts for its steps, archive
 * details, result, log lines and quarantine proposal. The result sentence and the log line both
 * ask cosaMancava what the scan lacked, and an empty answer means it lacked nothing; this keeps
 * the two in agreement on whether a scan was whole. Both log lines take the scan's name from the
 * same helper. Nothing is stored between calls, so the functions can be used in any order.
 */
#include "motore/Antivirus/TestiScansione.h"

#include "motore/Analisi/GradoControllo.h"
#include "motore/Antivirus/CompletezzaScansione.h"
#include "motore/Antivirus/ModoAntivirus.h"
#include "motore/Antivirus/TestiPaginaAntivirus.h"
#include "motore/Formato/Conteggio.h"
#include "piattaforma/Testo.h"

namespace velto {

namespace {
// The scan as the log names it: by the name of the check's depth that runs
// its mode, as every page names it ("scansione intermedia"); a mode no depth
// runs by its own word.
std::string nomeScansione(ModoAntivirus modo) {
    // The mode's word is both the key for finding the depth and the fallback text, so a mode
    // without a depth still gets a readable name.
    const std::string_view parola = testoModo(modo);
    if (const auto grado = gradoDelModoScansione(parola)) return "scansione " + nomeGradoFemminile(*grado);
    return "scansione " + std::string(parola);
}
}  // namespace

std::string passoGuardoDentroGliArchivi(std::size_t archivi) {
    // One archive is written as a word and any other count as a number: 1 gives "Guardo dentro un
    // archivio", 3 gives "Guardo dentro 3 archivi".
    return "Guardo dentro " + (archivi == 1 ? std::string("un archivio") : std::to_string(archivi) + " archivi");
}

std::string valoreDentroGliArchivi(std::size_t conMalware, int aperti) {
    // Malware takes over the whole value: with 2 infected and 9 opened it reads "2 con malware",
    // and the opened count is not shown.
    return conMalware > 0 ? std::to_string(conMalware) + " con malware" : conteggio(aperti, "controllato", "controllati");
}

std::string dettaglioArchiviGuardati(int archivi, int voci) {
    return conteggio(archivi, "archivio", "archivi") + ", " + conteggio(voci, "file guardato", "file guardati") + " dentro, in memoria";
}

std::string dettaglioArchiviCifrati(const std::string& nomi) { return "Con file cifrati (non leggibili): " + nomi; }

std::string dettaglioArchiviInParte(int parziali) {
    return conteggio(parziali, "guardato", "guardati") +
           " solo in parte (oltre i limiti: troppo grandi, troppi file o troppi archivi uno dentro l'altro)";
}

std::string dettaglioArchiviIlleggibili(int illeggibili) { return conteggio(illeggibili, "non leggibile", "non leggibili"); }

std::string notaFileInParte(int secondi) {
    return "Le regole non hanno finito di leggere questi file entro " + std::to_string(secondi) +
           " secondi ciascuno: quello che c'è dopo il punto raggiunto non è stato controllato.";
}

std::string notaScaricateNonFiniteSuiFile(int secondi) {
    return "Le regole scaricate non hanno finito su questi file in " + conteggio(secondi, "secondo", "secondi") +
           " ciascuno; quelle di Velto li hanno letti tutti.";
}

std::string motivoMalwareConosciuto(int percento) {
    return "malware conosciuto: lo riconosce il " + std::to_string(percento) + "% degli antivirus";
}

std::string titoloMalwarePerLinux(const std::string& cosa) { return "Malware per Linux: " + cosa; }
std::string titoloMalwarePerMac(const std::string& cosa) { return "Malware per un altro sistema: " + cosa; }
std::string titoloMalwareGenerico(const std::string& cosa) { return "Malware: " + cosa; }

std::string fraseNonTuttiLetti(std::int64_t nonLetti) {
    // "file" is the same in singular and plural, so the agreement is carried by the fragment
    // chosen on the next line, which must follow the same count.
    return "Niente trovato nei file letti, ma " + conteggio(nonLetti, "file", "file") +
           (nonLetti == 1 ? fileNonLettoPerIntero : fileNonLettiPerIntero) +
           ": non è la prova che non ci sono minacce.";
}

// `file` is a count already written as text and goes in unchanged.
std::string fraseFermato(const std::string& file) { return "Fermato: controllati " + file + " file."; }

// The order of the tests is the order of importance. A find hides both the things to look at and
// what the scan lacked; things to look at come next, after a first sentence that admits any gap.
// With nothing found, 2 to look at and a whole scan it reads "Nessun virus. 2 cose da guardare.";
// `nome` appears only when there is nothing else to say.
std::string fraseRisultato(std::size_t trovati, std::size_t daGuardare, const std::optional<std::string>& nome,
                           const CompletezzaScansione& completezza) {
    if (trovati == 1) return "Ho trovato una cosa sospetta.";
    if (trovati > 1) return "Ho trovato " + std::to_string(trovati) + " cose sospette.";
    // "Nessun virus" only from a whole scan; otherwise what it lacked.
    const std::string manca = cosaMancava(completezza);
    const std::string prima = manca.empty() ? std::string("Nessun virus.") : "Niente trovato, ma " + manca + ".";
    if (daGuardare == 1) return prima + " Una cosa da guardare.";
    if (daGuardare > 1) return prima + " " + std::to_string(daGuardare) + " cose da guardare.";
    // This must stay ahead of the last return, otherwise an incomplete scan with nothing to look
    // at would be told as "Nessuna minaccia".
    if (!manca.empty()) return prima;
    return "Nessuna minaccia" + (nome ? ", " + *nome : std::string()) + ".";
}

std::string rigaRegistroScansione(const EsitoAntivirus& e) {
    // The duration as the page says it; each path as every line of the log writes a name.
    // What the scan lacked goes before the count, so that "0 trovati" is never read as a whole scan's.
    const std::string manca = cosaMancava(completezzaDi(e));
    std::string riga = nomeScansione(e.modo) + ": " + std::to_string(e.file) + " file in " + testoDurata(e.durata) +
                       ", regole di Velto " + e.versioneRegole + ", " + (manca.empty() ? "" : manca + ", ") +
                       conteggio(static_cast<std::int64_t>(e.trovati.size()), "trovato", "trovati");
    // The first path follows a colon and the others a comma, so two finds end in ": a, b"; without
    // finds the line stops at the count.
    for (std::size_t i = 0; i < e.trovati.size(); ++i)
        riga += (i == 0 ? ": " : ", ") + nomeSenzaEquivoci(e.trovati[i].percorso);
    return riga;
}

// A stopped scan is logged only with the number of files reached: anything in `trovati` is left
// out of this line.
std::string rigaRegistroScansioneFermata(const EsitoAntivirus& e) {
    return nomeScansione(e.modo) + ": fermata dopo " + conteggio(e.file, "file", "file");
}

// The text begins at the adjective, so it has to follow a noun supplied elsewhere. For instance
// servizi true, one chosen, luogo "in X" and altri 2 give "sospetto in X: lo metto in quarantena,
// non lo cancello (2 li scegli tu)".
std::string testoPropostaQuarantena(bool prova, bool servizi, std::size_t scelti, const std::string& luogo,
                                    std::size_t altri) {
    const std::size_t n = scelti;
    // `prova` wins over `servizi`, and "di prova" needs no agreement; the other adjectives follow
    // the number chosen, with zero taking the plural.
    const std::string aggettivo = prova      ? "di prova"
                                  : servizi ? (n == 1 ? "sospetto" : "sospetti")
                                            : (n == 1 ? "pericoloso" : "pericolosi");
    std::string testo = aggettivo + " " + luogo + ": " +
                        (n == 1 ? "lo metto in quarantena, non lo cancello" : "li metto in quarantena, non li cancello");
    // The items left to the person are counted apart from `scelti` and do not affect the agreement
    // above; zero adds nothing.
    if (altri == 1) testo += " (uno lo scegli tu)";
    else if (altri > 1) testo += " (" + std::to_string(altri) + " li scegli tu)";
    return testo;
}

// The noun is fixed in the plural, so `posti` is expected to be at least 2.
std::string inPiuPosti(std::size_t posti) { return "in " + std::to_string(posti) + " posti"; }

std::string fraseConfermaSposto(std::size_t file) {
    return file == 1 ? "Sposto un file in quarantena: va bene?"
                     : "Sposto " + std::to_string(file) + " file in quarantena: va bene?";
}

std::string fraseSpostati(std::size_t file) {
    return file == 1 ? "Fatto: un file in quarantena." : "Fatto: " + std::to_string(file) + " file in quarantena.";
}

std::string fraseDaGuardareDellaSentinella(int cose) {
    return cose == 1 ? "La sentinella ha trovato una cosa da guardare."
                     : "La sentinella ha trovato " + std::to_string(cose) + " cose da guardare.";
}

// `regole` must be a feminine plural phrase, since the article "le" before it is fixed; a missing
// `nome` drops its comma as well.
std::string fraseCercoIVirus(const std::string& regole, const std::optional<std::string>& nome) {
    return "Cerco i virus con le " + regole + (nome ? ", " + *nome : std::string()) + ".";
}

}  // namespace velto
