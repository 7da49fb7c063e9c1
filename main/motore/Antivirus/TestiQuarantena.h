#pragma once
// The words of the quarantine: why an item did not move or did not go back,
// the question before the administrator's password, the quarantine's lines
// in the antivirus log and the summary of a move; kept here so that a wording
// change is made once.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velto {

// ---- Why an item stayed where it was ----
inline constexpr const char* motivoSchedaNonTorna = "la scheda della quarantena non torna: Velto non lo rimette";
// Velto alone may not, and the helper is off; `nessunoChiede`: no program of
// this desktop could ask for the password that switches it on.
std::string motivoServeAiutante(bool nessunoChiede);
inline constexpr const char* motivoAltroFileAlSuoPosto = "al suo posto adesso c'è un altro file";
inline constexpr const char* motivoDiscoPieno = "il disco è pieno";
inline constexpr const char* motivoNonPuoScrivereLi = "Velto non può scrivere lì";
inline constexpr const char* motivoNonRimessoSenzaPassword = "non si è rimesso (password non data)";
inline constexpr const char* motivoNonRimessoConPassword = "non si è rimesso nemmeno con la password";
inline constexpr const char* motivoPostoIntoccabile = "è in un posto che Velto non tocca mai";
inline constexpr const char* motivoNonCePiu = "non c'è più";
inline constexpr const char* motivoCartellaNonCreata = "non riesco a creare la cartella della quarantena";
inline constexpr const char* motivoSchedaNonScritta =
    "Velto non riesce a scrivere la scheda della quarantena: il file è rimasto al suo posto";
inline constexpr const char* motivoSchedaNonAggiornata =
    "Velto non riesce ad aggiornare la scheda della quarantena: il file resta in quarantena";
inline constexpr const char* motivoAiutanteNonHaRisposto = "l'aiutante non ha risposto";
inline constexpr const char* passwordNonDataBreve = "annullata, password non data";
inline constexpr const char* motivoPostoIntoccabileNonRimesso =
    "è in un posto che Velto non tocca mai: Velto non lo rimette";
inline constexpr const char* motivoSchedaSenzaImpronta = "la scheda non ha l'impronta del file: Velto non lo rimette";
inline constexpr const char* motivoFileCambiato = "il file in quarantena è cambiato: Velto non lo rimette";
inline constexpr const char* motivoQuarantenaNonDisponibile = "la quarantena non è disponibile";
// The file is not the one that was judged: the move never takes another.
inline constexpr const char* motivoCambiatoMentreLoControllava =
    "è cambiato mentre Velto lo controllava: va controllato di nuovo prima di spostarlo";
inline constexpr const char* motivoCambiatoDopoIlControllo =
    "è cambiato da quando Velto l'ha controllato: va controllato di nuovo prima di spostarlo";
inline constexpr const char* motivoAltroFileAlloSpostamento =
    "mentre Velto lo spostava, al suo posto è comparso un altro file: Velto non ha spostato niente, e l'altro file è "
    "rimasto dov'era";
// ... and the other file, moved by the rename, could not go back to its place.
std::string motivoAltroFileRimastoIn(const std::string& dove);
// A folder on the way is a link now (or no folder): nothing is followed there,
// by Velto or by the administrator.
inline constexpr const char* motivoCollegamentoSullaVia =
    "una cartella sulla sua strada adesso è un collegamento: Velto non lo segue e non sposta niente";
inline constexpr const char* motivoQuarantenaCollegamento =
    "la cartella della quarantena adesso è un collegamento: Velto non ci mette niente";
inline constexpr const char* motivoCartellaNonAperta = "Velto non riesce ad aprire la cartella in cui sta";
// Root holds an item whose bytes are not those that were judged: the threat
// is still where it was; what root holds is listed in the quarantine.
inline constexpr const char* motivoRootTieneAltro =
    "l'aiutante di sistema ha messo in quarantena altro da ciò che Velto aveva analizzato (lo trovi in Quarantena)";
// A folder for root to move that Velto could not read whole: root could not
// tell it from another put in its place, so it is not asked.
inline constexpr const char* motivoCartellaNonLetta =
    "Velto non ha potuto leggere tutta la cartella: senza sapere che cosa contiene non la fa spostare "
    "all'amministratore, e resta dov'è";
// Root's answer never came, and the item is no longer at its place.
inline constexpr const char* motivoRootSenzaRisposta =
    "l'aiutante di sistema non ha detto se l'ha spostato, e non è più al suo posto: se lo tiene, lo trovi in Quarantena";
// An entry listed in case root held it, and root holds nothing from that place.
inline constexpr const char* motivoRootNonLoTiene =
    "l'aiutante di sistema non lo tiene: Velto toglie la voce dalla quarantena";
std::string rigaRootNonLoTiene(const std::string& originale);
// An entry of root's from before its records named who asked: only an
// administrator's password for this request puts it back, and nothing here
// could ask it; the command does it from the Terminal.
std::string motivoSenzaRichiedente(const std::string& identificativo, const std::string& posto);
std::string comandoRimettiConPassword(std::string_view identificativo, std::string_view posto);
// Under a listed item whose move to root was cut short before root's answer:
// the item left its place, and root may hold it.
inline constexpr const char* notaSpostamentoInterrotto =
    "Spostamento interrotto prima della risposta dell'aiutante di sistema: non è più al suo posto, e l'aiutante "
    "potrebbe tenerlo. «Rimetti a posto» glielo chiede.";
// Root put the item back, at a place other than the one the person was shown.
std::string motivoRimessoAltrove(const std::string& posto);

// `perche`: why it did not go back ("il disco è pieno", the helper's answer).
std::string motivoNonRimessoPerche(const std::string& perche);
// `perche`: why it did not move (the helper's answer).
std::string motivoNonSpostatoPerche(const std::string& perche);
// An item of another user (`proprietario`, 0 for root) that no administrator
// moved: whose it is, and the command that sets it aside by hand, the path
// quoted for the shell (see `percorsoPerIlTerminale`). `nessunoChiede`: no
// program of the desktop could ask for the password.
std::string motivoDiUnAltroUtente(const std::string& percorso, std::uint32_t proprietario, bool nessunoChiede);
// An item that root's quarantine does not take from where it is (Velto
// asks for no password then): whose it is when not the user's
// (`proprietario`, 0 for root), that the helper moves nothing from that
// place, and the command that sets it aside by hand.
std::string motivoFuoriDallaListaDellaRadice(const std::string& percorso, std::optional<std::uint32_t> proprietario);
// A path as one word of a shell command, shown as the window shows outside
// names: between single quotes when every byte shows as itself, else as
// $'…' with each byte that would not (controls, line breaks, bytes that are
// not UTF-8, invisible and direction characters) written "\xNN".
std::string percorsoPerIlTerminale(std::string_view percorso);
// The shell command that sets `percorso` aside by hand, as root, in a new
// folder of its own under `cartella` (root's home): it moves the item or
// fails, never ends well having done nothing, and a failure leaves no folder.
std::string comandoMettiDaParte(std::string_view percorso, std::string_view cartella);
// The shell command that takes from `dentro` the modes that let it start.
std::string comandoTogliPermesso(std::string_view dentro);
// The card could not be completed, and the item could not go back either.
std::string motivoSchedaNonScrittaFileDentro(const std::string& dentro, const std::string& perche);

// The question before the administrator's password, with the place written on a line of its own.
// The texts here that name a file write it as every view does (nomeSenzaEquivoci).
std::string domandaPrimaDellaPassword(const std::string& originale);

// ---- The quarantine's lines in the antivirus log ----
// A file that could not be read, or an entry that is no plain file, has no digest.
inline constexpr const char* sha256Sconosciuto = "sconosciuto";
std::string rigaInQuarantena(const std::string& percorso, const std::string& dentro, const std::string& regole,
                             const std::string& sha256);
// Root put it back: through the helper, or the password's way.
std::string rigaRimessoDallaRadice(const std::string& originale, bool conLaPassword);
// An entry handed to root whose answer never reached Velto, listed at start.
std::string rigaAllaRadiceSenzaRisposta(const std::string& originale);
// A card an older Velto left mid-move, its item at neither place.
std::string rigaForseAllaRadice(const std::string& originale);
// `data`: the day it went into the quarantine, as the log writes dates.
std::string rigaRimessoAPosto(const std::string& originale, const std::string& data);
// The quarantine list's line once `originale` went back to its place, naming its folder.
std::string esitoRimessoAPosto(const std::string& originale);
// The same for a put-back root did, followed by what root read back at the
// place: the file of its record, and what it takes on the disk (`byteRadice`
// -1: root named no size).
std::string esitoRimessoDallaRadice(const std::string& posto, std::int64_t byteRadice);
std::string rigaRipresoDopoInterruzione(const std::string& originale, const std::string& dentro);
// A put-back a sudden end cut short after its item stood in its place, finished at the next start.
std::string rigaRitornoFinito(const std::string& originale);
std::string rigaPuoAncoraPartire(const std::string& dentro);
std::string rigaNonMessoInQuarantena(const std::string& percorso, const std::string& motivo);
// Under an item of the quarantine that still has a permission to run, with
// the command that takes it away by hand.
std::string notaPuoAncoraPartire(const std::string& dentro);

// ---- The summary of a move ----
inline constexpr const char* unitaFileInQuarantena = "file in quarantena";
inline constexpr const char* notaRimettiDaQuarantena = "Si rimettono a posto da Sicurezza › Quarantena.";
// After the moved count: how many could not move (none gives an empty text).
std::string notaNonSpostati(std::size_t nonSpostati);
// The summary when nothing moved: how many stayed, and where they are, with no word of a quarantine.
std::string unitaNonSpostati(std::size_t nonSpostati);
std::string stradaNonSpostati(std::size_t nonSpostati);
std::string notaNessunoSpostato(std::size_t nonSpostati);
std::string rigaSpostatoInQuarantena(const std::string& percorso);
// `riga`: a line of `nonSpostatoPerche`.
std::string rigaNonSpostato(const std::string& riga);
// What did not move (its name as the view writes it) and why, the reason
// without the words that say it did not move: the line's frame says them.
std::string nonSpostatoPerche(const std::string& nome, const std::string& motivo);
std::string motivoSenzaNonSpostato(const std::string& motivo);

}  // namespace velto
