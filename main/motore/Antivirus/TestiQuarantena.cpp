/*
 * Builds the Italian sentences and shell commands that tell how an item entered the quarantine,
 * left it or stayed where it was. The functions share no state: each makes its text from its
 * arguments, and the longer reasons are put together from the shorter pieces. A path takes one of
 * two roads: in prose it goes through nomeSenzaEquivoci, in a command through
 * percorsoPerIlTerminale, because a pasted command has to name the exact bytes of the file.
 * Reasons that open with "non si è spostato" are cut again by motivoSenzaNonSpostato where the
 * sentence around them already says it.
 */
#include "motore/Antivirus/TestiQuarantena.h"

#include <filesystem>

#include "motore/AiutanteVelto/TestiAiutante.h"
#include "motore/Antivirus/TestiPaginaAntivirus.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Sistema/Utilita.h"
#include "piattaforma/Amministratore.h"
#include "piattaforma/ProgrammaRadice.h"
#include "piattaforma/Testo.h"

namespace velto {

std::string motivoServeAiutante(bool nessunoChiede) {
    return "Velto da sola non ha il permesso: " + motivoSenzaAiutante(nessunoChiede);
}

std::string motivoNonRimessoPerche(const std::string& perche) { return "non si è rimesso: " + perche; }
std::string motivoNonSpostatoPerche(const std::string& perche) { return "non si è spostato: " + perche; }

// Quotes a path as one shell word. A path that senzaACapo returns unchanged gets plain single
// quotes, which any POSIX shell reads; any other gets the $'…' form, where the altered bytes can
// be written as escapes and the command stays on one line.
std::string percorsoPerIlTerminale(std::string_view percorso) {
    if (senzaACapo(percorso) == percorso) {
        std::string r = "'";
        // Nothing can be escaped inside single quotes, so a quote closes the string, adds an
        // escaped quote and opens it again: l'uno becomes 'l'\''uno'.
        for (const char c : percorso) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return r + "'";
    }
    static constexpr char cifre[] = "0123456789ABCDEF";
    std::string r = "$'";
    for (const char c : percorso) {
        // Where char is signed, a byte from 0x80 up would be negative, and the shift below would
        // index outside the digits.
        const auto b = static_cast<unsigned char>(c);
        if (c == '\'' || c == '\\') r += {'\\', c};
        else if (b >= 0x20 && b < 0x7F) r += c;
        else r += {'\\', 'x', cifre[b >> 4], cifre[b & 0xF]};
    }
    return r + "'";
}

namespace {
// A clause without a subject, lower case and with no full stop, so that the callers can go on with
// it. User number 0 is root.
std::string diChi(std::uint32_t proprietario) {
    return proprietario == 0 ? "è di root, non tuo" : "è di un altro utente (numero " + std::to_string(proprietario) + "), non tuo";
}

// A sentence that starts with whoever can paste a command through sudo.
std::string daParteConSudo(const std::string& percorso) {
    return conMaiuscola(chiPuoConSudo("metterlo da parte")) + ", " + primaDelComando + comandoMettiDaParte(percorso, "/root");
}
}  // namespace

// The test is on whether an owner is known, not on its value: root's 0 still takes the first
// opening. Without an owner the sentence says only that Velto cannot move the item, and names
// nobody.
std::string motivoFuoriDallaListaDellaRadice(const std::string& percorso, std::optional<std::uint32_t> proprietario) {
    std::string r = proprietario ? diChi(*proprietario) + ", e Velto" : std::string("Velto da sola non riesce a spostarlo, e");
    if (proprietario) r += " non può spostarlo senza l'amministratore;";
    return r + " l'aiutante di sistema non sposta niente da questo posto, quindi Velto non ti chiede la password. " +
           daParteConSudo(percorso);
}

std::string motivoDiUnAltroUtente(const std::string& percorso, std::uint32_t proprietario, bool nessunoChiede) {
    std::string r = diChi(proprietario);
    r += ", e Velto non può spostarlo senza l'amministratore";
    if (nessunoChiede) r += "; su questo desktop nessun programma può chiedere la password";
    return r + ". " + daParteConSudo(percorso);
}

// The reason ends with the command itself, with no full stop after it that could be copied along.
std::string motivoSenzaRichiedente(const std::string& identificativo, const std::string& posto) {
    return "la scheda dell'aiutante di sistema è di prima che dicesse chi l'aveva spostato: lo rimette solo la "
           "password di un amministratore, che qui nessun programma ha potuto chiedere. Puoi farlo tu, " +
           std::string(primaDelComando) + comandoRimettiConPassword(identificativo, posto);
}

// The place is first turned into the form percorsoPerLaRadice gives and only then quoted, so the
// quotes are not taken as part of the path. The identifier is written without quotes and has to be
// a single plain word.
std::string comandoRimettiConPassword(std::string_view identificativo, std::string_view posto) {
    return comandoDelProgrammaRadice() + " " + std::string(ProgrammaRadice::rimetti) + " " +
           std::string(identificativo) + " " + percorsoPerIlTerminale(percorsoPerLaRadice(std::string(posto)));
}

// For "/tmp/a" and "/root" it gives: d=$(sudo mktemp -d '/root/velto-XXXXXX') && { sudo mv --
// '/tmp/a' "$d"/ || { sudo rmdir -- "$d"; false; }; }. The "--" keeps a path that starts with a
// dash from being read as an option, and the last false is needed because a successful rmdir would
// otherwise hide the failed move.
std::string comandoMettiDaParte(std::string_view percorso, std::string_view cartella) {
    // A folder that mktemp has just made holds nothing the move could meet:
    // the command either moves the item or says why not, takes its folder
    // away again and ends in failure, so a paste that failed leaves nothing.
    return "d=$(sudo mktemp -d " + percorsoPerIlTerminale(std::string(cartella) + "/velto-XXXXXX") +
           ") && { sudo mv -- " + percorsoPerIlTerminale(percorso) +
           " \"$d\"/ || { sudo rmdir -- \"$d\"; false; }; }";
}

std::string motivoSchedaNonScrittaFileDentro(const std::string& dentro, const std::string& perche) {
    return "Velto non riesce a scrivere la scheda della quarantena, e il file è rimasto in " + nomeSenzaEquivoci(dentro) + ": " +
           perche;
}

std::string domandaPrimaDellaPassword(const std::string& originale) {
    return "Per rimetterlo a posto serve la password di amministratore. Velto lo rimette esattamente qui:\n" +
           nomeSenzaEquivoci(originale) + "\nSe non è il posto da cui è stato tolto, annulla.";
}

std::string rigaInQuarantena(const std::string& percorso, const std::string& dentro, const std::string& regole,
                             const std::string& sha256) {
    // No digest is said so, never left as a bare label.
    return "in quarantena: " + nomeSenzaEquivoci(percorso) + " → " + nomeSenzaEquivoci(dentro) + " · " + regole + " · sha256 " +
           (sha256.empty() ? std::string(sha256Sconosciuto) : sha256);
}

std::string rigaRimessoDallaRadice(const std::string& originale, bool conLaPassword) {
    return std::string(conLaPassword ? "rimesso a posto con la password di amministratore: "
                                     : "rimesso a posto dall'aiutante di sistema: ") +
           nomeSenzaEquivoci(originale);
}

std::string motivoRimessoAltrove(const std::string& posto) {
    return "l'aiutante di sistema l'ha rimesso in un altro posto: " + nomeSenzaEquivoci(posto);
}

std::string rigaRootNonLoTiene(const std::string& originale) {
    return "tolta dalla quarantena una voce che l'aiutante di sistema non tiene: " + nomeSenzaEquivoci(originale);
}

std::string rigaAllaRadiceSenzaRisposta(const std::string& originale) {
    return "in quarantena dall'aiutante di sistema, senza la sua risposta: " + nomeSenzaEquivoci(originale) +
           " (si rimette a posto da Sicurezza › Quarantena)";
}

std::string rigaForseAllaRadice(const std::string& originale) {
    return "spostamento interrotto: non è più al suo posto né nella quarantena di Velto, e l'aiutante di sistema "
           "potrebbe tenerlo: " + nomeSenzaEquivoci(originale) + " (da Sicurezza › Quarantena si chiede di rimetterlo)";
}

std::string rigaRimessoAPosto(const std::string& originale, const std::string& data) {
    return "rimesso a posto: " + nomeSenzaEquivoci(originale) + " (era in quarantena dal " + data + ")";
}

std::string esitoRimessoAPosto(const std::string& originale) {
    // The list no longer shows the item: the folder tells it from a namesake put back before or after.
    const std::filesystem::path p(originale);
    // The path must not end with a slash, or its filename part would be empty and the sentence
    // would start with no name.
    return nomeSenzaEquivoci(p.filename().string()) + " è tornato al suo posto, in " +
           nomeSenzaEquivoci(percorsoConCasa(p.parent_path().string()));
}

std::string esitoRimessoDallaRadice(const std::string& posto, std::int64_t byteRadice) {
    // Root put it back only once it read there the owner, mode and bytes of its record.
    const std::string r = esitoRimessoAPosto(posto) + ": l'aiutante di sistema l'ha riletto lì, lo stesso file che teneva in quarantena";
    // A negative size means that it is not known; zero is a size like the others and is told.
    if (byteRadice < 0) return r + ", senza dirne il peso.";
    return r + ", e occupa " + testoByte(byteRadice) + " sul disco.";
}

std::string rigaRipresoDopoInterruzione(const std::string& originale, const std::string& dentro) {
    return "in quarantena (ripreso dopo un'interruzione): " + nomeSenzaEquivoci(originale) + " → " +
           nomeSenzaEquivoci(dentro);
}

std::string rigaRitornoFinito(const std::string& originale) {
    return "rimesso a posto (finito dopo un'interruzione): " + nomeSenzaEquivoci(originale);
}

std::string rigaPuoAncoraPartire(const std::string& dentro) {
    return "ha ancora il permesso di partire: " + nomeSenzaEquivoci(dentro) + " (non è tuo, e Velto non può toglierglielo)";
}

std::string rigaNonMessoInQuarantena(const std::string& percorso, const std::string& motivo) {
    return "non messo in quarantena: " + nomeSenzaEquivoci(percorso) + " · " + motivoSenzaNonSpostato(motivo);
}

// The long form of rigaPuoAncoraPartire, with the command that takes the permission away.
std::string notaPuoAncoraPartire(const std::string& dentro) {
    return std::string("Ha ancora il permesso di partire: non è tuo, e Velto non può toglierglielo. ") +
           conMaiuscola(chiPuoConSudo("toglierlo")) + ", " + primaDelComando + comandoTogliPermesso(dentro);
}

// Mode 600 leaves reading and writing to the owner and takes the execute bits from everyone.
std::string comandoTogliPermesso(std::string_view dentro) {
    return "sudo chmod 600 -- " + percorsoPerIlTerminale(dentro);
}

// Starts with a space because it is appended to another sentence; with zero it is empty, so it can
// be appended without a check.
std::string notaNonSpostati(std::size_t nonSpostati) {
    if (nonSpostati == 1) return " Uno non si è potuto spostare.";
    if (nonSpostati > 1) return " " + std::to_string(nonSpostati) + " non si sono potuti spostare.";
    return {};
}

std::string unitaNonSpostati(std::size_t nonSpostati) { return nonSpostati == 1 ? "file non spostato" : "file non spostati"; }

std::string stradaNonSpostati(std::size_t nonSpostati) {
    return nonSpostati == 1 ? "Resta dov'era" : "Restano dov'erano";
}

// Zero would read as the plural: this is for a run with at least one item left behind.
std::string notaNessunoSpostato(std::size_t nonSpostati) {
    return nonSpostati == 1 ? "Non si è potuto spostare: il motivo è nel riepilogo."
                            : "Non si sono potuti spostare: i motivi sono nel riepilogo.";
}

std::string rigaSpostatoInQuarantena(const std::string& percorso) {
    return "In quarantena: " + nomeSenzaEquivoci(percorso);
}
std::string rigaNonSpostato(const std::string& riga) { return "Non spostato, " + riga; }

// Undoes what motivoNonSpostatoPerche puts in front, so the two must keep the same opening words
// and the same ": ". Both "non si è spostato: disco pieno" and "non si è spostato (disco pieno)"
// become "disco pieno".
std::string motivoSenzaNonSpostato(const std::string& motivo) {
    // A reason told alone says that the item did not move; under words that
    // already say it, it says only why.
    constexpr std::string_view detto = "non si è spostato";
    if (!motivo.starts_with(detto)) return motivo;
    const std::string_view resto = std::string_view(motivo).substr(detto.size());
    if (resto.starts_with(": ")) return std::string(resto.substr(2));
    // Three characters go: the space and the bracket in front, and the closing bracket. Both tests
    // passing means that at least those three are there, so the subtraction cannot wrap.
    if (resto.starts_with(" (") && resto.ends_with(")")) return std::string(resto.substr(2, resto.size() - 3));
    // An opening followed by anything else, or by nothing, stays whole, so a reason never ends up
    // empty or cut in the middle of a phrase.
    return motivo;
}

// The name is written as it arrives: the caller passes it already in the form to show.
std::string nonSpostatoPerche(const std::string& nome, const std::string& motivo) {
    return nome + ": " + motivoSenzaNonSpostato(motivo);
}

std::string motivoAltroFileRimastoIn(const std::string& dove) {
    return "mentre Velto lo spostava, al suo posto è comparso un altro file: Velto non ha spostato il file controllato, "
           "e l'altro è rimasto in " +
           nomeSenzaEquivoci(dove);
}

}  // namespace velto
