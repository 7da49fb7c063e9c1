/*
 * Supplies the Italian wording that the scanners put into titles, explanations and loss notes.
 * Many constants are fragments: a name, number or date is joined before or after them, so leading
 * and trailing spaces, open parentheses and missing full stops are part of the contract with the
 * caller. They are plain character pointers, so a concatenation needs a std::string on one side of
 * the first plus. Some sentences also state limits or guarantees that the scanning code enforces,
 * and the two must change together.
 */
#pragma once
// The fixed words of the AI-junk page, kept together so that a wording change
// is made here once.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "motore/Formato/Conteggio.h"

namespace velto {

inline constexpr const char* introSpazzaturaAI =
    "Quello che gli strumenti di AI lasciano sul computer. Le tue chat, le memorie e gli accessi non si toccano.";
inline constexpr const char* nessunoStrumentoAI = "Sul computer non ci sono strumenti di AI da alleggerire.";
// Adjacent literals are joined with nothing in between, so the space closing the first piece is
// what separates "chat" from "accese".
inline constexpr const char* perdiTemporaneiDelleChat =
    "Niente che serva: sono temporanei, e il sistema li toglie comunque quando riavvii. Quelli delle chat "
    "accese restano.";

// The names of the tools' items, what each one is and what is lost when it goes.
inline constexpr const char* nomeProgettiConAgente = "Progetti fatti con un agente";
// Ends with a space because another sentence can follow directly.
inline constexpr const char* modelloScaricato = "Un modello di AI scaricato. ";
inline constexpr const char* perdiModelloScaricato = "Se ti serve di nuovo va riscaricato. Va nel Cestino.";
// Ends with a space, ready for the date.
inline constexpr const char* usatoUltimaVoltaIl = "Usato l'ultima volta il ";
// Opens a parenthesis that the caller has to close after the date.
inline constexpr const char* traParentesiUsatoIl = " (usato l'ultima volta il ";
inline constexpr const char* nomeAltriModelli = "Altri modelli di AI";
inline constexpr const char* nonCePiuRestanoIFile = "non c'è più: restano i suoi file";
inline constexpr const char* nienteDaTogliereAdesso = "niente da togliere adesso";
// The singular carries its own number, while the plural below starts with a space and expects the
// number in front: "1 cosa da togliere", but "3" + " cose da togliere".
inline constexpr const char* unaCosaDaTogliere = "1 cosa da togliere";
inline constexpr const char* coseDaTogliere = " cose da togliere";
// Same pairing as above: complete singular, plural waiting for its number.
inline constexpr const char* unaNonSiTocca = "1 non si tocca";
inline constexpr const char* nonSiToccano = " non si toccano";
// This singular spells out the number and starts with a capital, so it stands alone; the plural
// still needs a figure before it.
inline constexpr const char* unaCosaInUso = "Una cosa in uso o recente: la propongo più tardi";
inline constexpr const char* coseInUso = " cose in uso o recenti: le propongo più tardi";
// Singular and plural lead-ins; both end with a colon and a space, ready for the names.
inline constexpr const char* nonSiToccaDuePunti = "Non si tocca: ";
inline constexpr const char* nonSiToccanoDuePunti = "Non si toccano: ";
// The 7 is written into the text and does not follow any constant, so a change of that limit has
// to be repeated here.
inline constexpr const char* storicoOltre7Giorni = "storico dei file oltre 7 giorni, ";
// The 14 days are fixed text too.
inline constexpr const char* chatFermeDa14Giorni = "chat ferme da 14 giorni, ";
// Starts with a space because it is attached to what comes before it.
inline constexpr const char* daImpacchettare = " da impacchettare";
inline constexpr const char* nomeCacheNpx = "Programmi lanciati con npx (server MCP)";
inline constexpr const char* nomeCacheUv = "Cache di uv (strumenti Python degli agenti)";
inline constexpr const char* nomeCacheBun = "Cache di bun";
// A suffix for a title: the dash and the spaces around it are already included.
inline constexpr const char* inUsoLaTolgoPiuTardi = " — in uso, la tolgo più tardi";
inline constexpr const char* cosaCacheAgenti = "Copie scaricate dei programmi che gli agenti lanciano al volo.";
inline constexpr const char* perdiCacheAgenti = "Si riscaricano la prima volta che servono.";
inline constexpr const char* nomeCacheCodex = "Cache e log di Codex";
inline constexpr const char* cosaCacheCodex = "Cache, file temporanei e log di Codex.";
inline constexpr const char* perdiSiRicreano = "Si ricreano.";
inline constexpr const char* nomeRestiCodex = "Resti di Codex, che non c'è più";
// Has no final full stop, unlike the Codex cache text above, so the sentence can be continued or
// closed by the caller.
inline constexpr const char* cosaRestiCodex = "Codex non è più installato: restano i suoi plugin, la cache e i log";
inline constexpr const char* perdiRestiCodex = "Se un giorno reinstalli Codex li riscarica. Vanno nel Cestino.";
inline constexpr const char* nomeChatCodex = "Chat, memorie e accesso di Codex";
inline constexpr const char* percheChatCodexRestano = "Sono le tue chat e il tuo accesso: restano.";
inline constexpr const char* nomeCacheChatGPT = "Cache di ChatGPT";
inline constexpr const char* perdiCacheChatGPT = "Si ricreano; si tolgono con ChatGPT chiuso.";
inline constexpr const char* cosaCacheClaude =
    "Cache del motore web dell'app Claude: pagine, immagini e codice già caricati.";
inline constexpr const char* perdiCacheClaude =
    "Si ricreano. Si tolgono solo a Claude chiuso, quindi mai mentre una chat è aperta.";
// Ends where the version number goes.
inline constexpr const char* versioneVecchiaDallApp =
    "Una versione vecchia di Claude Code scaricata dall'app; ora usa la ";
// The parenthesis stays open for the caller to fill and close.
inline constexpr const char* nomeCartellaVecchiaChat = "Cartella di una vecchia chat di Claude (";
inline constexpr const char* cosaCartellaVecchiaChat = "Cartella di lavoro di una chat senza progetto, ferma da ";
inline constexpr const char* perdiCartellaVecchiaChat =
    "Quello che è stato fatto in quella chat, se non l'hai salvato altrove. Va nel Cestino.";
// This name and the explanation below both stop before a length of time.
inline constexpr const char* nomeMacchinaNonUsata = "Macchina virtuale di Claude, non usata da ";
inline constexpr const char* cosaMacchinaNonUsata = "Il computer separato in cui Claude lavora da solo. Non la usa da ";
inline constexpr const char* perdiMacchinaVirtuale =
    "Claude la riscarica la prossima volta che serve (qualche GB, alcuni minuti). Si toglie solo a Claude chiuso.";
inline constexpr const char* nomeMacchinaVirtuale = "Macchina virtuale di Claude";
// Leaves both the parenthesis and the sentence open; the caller adds the time and the ending.
inline constexpr const char* percheMacchinaResta =
    "Claude la usa per lavorare in un computer separato (l'ultima volta ";
inline constexpr const char* nomeAggiornamentoClaude = "Aggiornamento di Claude pronto";
inline constexpr const char* percheAggiornamentoResta =
    "È l'aggiornamento da installare: si toglie da solo riavviando Claude.";
inline constexpr const char* percheChatClaudeRestano = "Sono le tue chat e il tuo accesso a Claude.";
// versioniVecchie closes this with a full stop, either at once or after oraUsiLa and the version:
// "Una versione vecchia di Claude Code; ora usi la 1.2.3."
inline constexpr const char* versioneVecchiaClaudeCode = "Una versione vecchia di Claude Code";
inline constexpr const char* oraUsiLa = "; ora usi la ";
inline constexpr const char* perdiNienteRestaQuellaInUso = "Niente: resta quella in uso.";
// Followed by a count, as in "File temporanei di 3 chat ferme".
inline constexpr const char* fileTemporaneiDi = "File temporanei di ";
// The 3 days are fixed text, while temporaneiFermi filters with limitiAI::giorniTemporaneiChat;
// the two have to agree.
inline constexpr const char* cosaTemporaneiClaudeCode =
    "Le cartelle di lavoro temporanee delle chat di Claude Code ferme da almeno 3 giorni: prove, copie, uscite dei "
    "comandi.";
// Lower case because it lands in the middle of a worktree title, between the dash and ", resta".
// motivoPerTenere also gives it when git does not answer.
inline constexpr const char* lavoroNonInUnRamo = "il suo lavoro non è in un ramo";
inline constexpr const char* haModificheNonSalvate = "ha modifiche non salvate";
// Followed by the count of days, as in "usato da 2 giorni".
inline constexpr const char* usatoDa = "usato da ";
inline constexpr const char* cosaWorktree =
    "Una copia di lavoro del progetto che un agente ha aperto per lavorare in parallelo.";
// The promise about the branch rests on motivoPerTenere, which clears a worktree only when a
// branch contains its commit.
inline constexpr const char* perdiWorktree =
    "Niente del progetto: il suo lavoro è già in un ramo. Va nel Cestino; git se ne accorge da solo.";
// Matches the size shown beside it, from which strumentoClaudeCode has taken off the history and
// chats that can be lightened.
inline constexpr const char* percheChatClaudeCodeRestano =
    "Sono le tue chat con Claude Code, le memorie e le skill: non si toccano. Solo lo storico vecchio e le chat "
    "ferme si alleggeriscono, con «Alleggerisci Claude».";
inline constexpr const char* percheVersioneInUsoResta = "È la versione che usi.";
inline constexpr const char* cacheDi = "Cache di ";
// The caller adds the application name and the full stop.
inline constexpr const char* cosaCacheEditor = "Cache, estensioni scaricate e log di ";
// The caller adds the application name and " chiuso.", giving "Si ricreano; si tolgono con Visual
// Studio Code chiuso."
inline constexpr const char* perdiCacheEditor = "Si ricreano; si tolgono con ";
// "Versioni vecchie di 3 estensioni di Code", "… di 1 estensione di Code".
inline std::string titoloEstensioniVecchie(std::size_t estensioni, std::string_view app) {
    // conteggio picks the singular or plural noun and writes the number with it.
    return "Versioni vecchie di " + conteggio(static_cast<std::int64_t>(estensioni), "estensione", "estensioni") +
           " di " + std::string(app);
}
// Holds because estensioniVecchie leaves the first, newest folder of each group out of its list.
inline constexpr const char* cosaEstensioniVecchie = "Estensioni già aggiornate: per ognuna resta la versione nuova.";
inline constexpr const char* perdiNienteRestanoQuelleInUso = "Niente: restano quelle in uso.";
inline constexpr const char* nomeImpostazioniEditor = "Impostazioni e progetti aperti di ";
inline constexpr const char* percheImpostazioniRestano = "Sono le tue impostazioni: restano.";
// Holds because voceDelModello adds only blobs with a usage count of exactly one.
inline constexpr const char* cosaModelloOllama =
    "Un modello di Ollama. Tolgo solo i pezzi che usa lui; quelli in comune con altri modelli restano.";
// Followed by the model name in its "nome:tag" form, so the text reads as a command that can be
// typed.
inline constexpr const char* perdiModelloOllama = "Se ti serve di nuovo: ollama pull ";
// Starts with the full stop that ends the sentence before it.
inline constexpr const char* vaNelCestinoFinale = ". Va nel Cestino.";

}  // namespace velto
