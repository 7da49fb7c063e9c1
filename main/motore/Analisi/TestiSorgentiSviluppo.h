/*
 * Holds the fixed wording as constants and declares functions where the text needs a name, a label
 * or a number of days. A build's title joins one of the `etichetta` constants with the project's
 * name, while the explanation and the loss are separate strings. The constants are C string
 * pointers, so two of them cannot be joined with +: one side must first become a std::string.
 */
#pragma once
// The titles and explanations of the sources of developers' leftovers
// (projects' builds, the Claude app), kept
// together so that a wording change is made here once.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

// A project's build folder, named by what it holds ("<label> di <project>").
inline constexpr const char* etichettaLibrerieJavaScript = "librerie JavaScript scaricate";
inline constexpr const char* etichettaCompilazioneRust = "compilazione Rust";
inline constexpr const char* etichettaCompilazioneSwift = "compilazione Swift";
inline constexpr const char* etichettaCompilazioneNext = "compilazione Next.js";
inline constexpr const char* etichettaCompilazioneNuxt = "compilazione Nuxt";
inline constexpr const char* etichettaCompilazioneSvelteKit = "compilazione SvelteKit";
inline constexpr const char* etichettaCacheTurborepo = "cache di Turborepo";
inline constexpr const char* etichettaCacheParcel = "cache di Parcel";
inline constexpr const char* etichettaAmbientePython = "ambiente Python";
inline constexpr const char* etichettaCompilazioneGradle = "compilazione Gradle";
inline constexpr const char* etichettaLibrerieCocoaPods = "librerie CocoaPods";
// The label that names no tool: titoloCompilazione turns it into "compilazione di <project>".
inline constexpr const char* etichettaCompilazioneGenerica = "compilazione";
std::string titoloCompilazione(std::string_view etichetta, std::string_view progetto);
// Takes a whole title, not a label, and appends to it: a second call on its own result would
// repeat the note.
std::string titoloCompilazioneEsclusa(std::string_view titolo);
// The 7 days are fixed wording: nothing here ties them to the rule that excludes a project, so the
// two must change together.
inline constexpr const char* spiegaCompilazioneEsclusa =
    "Progetto toccato negli ultimi 7 giorni o aperto in questo momento: Velto non lo propone, ci potresti ancora "
    "lavorare.";
// A lone dash, so that the text is not empty when there is no loss to describe.
inline constexpr const char* perdiNienteDaDire = "—";
std::string spiegaCompilazione(std::string_view cartella, std::int64_t giorni);
inline constexpr const char* perdiCompilazione =
    "La prossima volta che lavori a quel progetto la compilazione rifà tutto: qualche minuto in più.";

// The Claude app.
std::string titoloMacchinaClaude(std::int64_t giorni);
inline constexpr const char* spiegaMacchinaClaude = "Il sistema che Claude usa per lavorare in una macchina separata.";
// This text and perdiCacheAppClaude only tell the user that the app must be closed; the strings
// enforce nothing.
inline constexpr const char* perdiMacchinaClaude =
    "Claude la riscarica la prossima volta che serve (qualche GB, alcuni minuti). Si cancella solo a "
    "Claude chiuso.";
inline constexpr const char* titoloCacheAppClaude = "Cache dell'app Claude";
inline constexpr const char* spiegaCacheAppClaude = "Cache del motore web dell'app Claude.";
inline constexpr const char* perdiCacheAppClaude =
    "Si ricrea. Si può cancellare solo con Claude chiuso, quindi non mentre una chat è aperta.";
std::string titoloChatClaude(std::string_view nome);
// `contenuto`: the first names inside the folder, already joined.
std::string spiegaChatClaude(std::int64_t giorni, std::string_view contenuto);
inline constexpr const char* perdiChatClaude =
    "Quello che è stato fatto in quella chat, se non l'hai salvato altrove. Va nel Cestino.";

}  // namespace velto
