#pragma once
// The titles and explanations of the sources of developers' leftovers
// (Xcode and its simulators, projects' builds, the Claude app), kept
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
inline constexpr const char* etichettaCompilazioneXcode = "compilazione Xcode";
inline constexpr const char* etichettaCompilazioneNext = "compilazione Next.js";
inline constexpr const char* etichettaCompilazioneNuxt = "compilazione Nuxt";
inline constexpr const char* etichettaCompilazioneSvelteKit = "compilazione SvelteKit";
inline constexpr const char* etichettaCacheTurborepo = "cache di Turborepo";
inline constexpr const char* etichettaCacheParcel = "cache di Parcel";
inline constexpr const char* etichettaAmbientePython = "ambiente Python";
inline constexpr const char* etichettaCompilazioneGradle = "compilazione Gradle";
inline constexpr const char* etichettaLibrerieCocoaPods = "librerie CocoaPods";
inline constexpr const char* etichettaCompilazioneGenerica = "compilazione";
std::string titoloCompilazione(std::string_view etichetta, std::string_view progetto);
std::string titoloCompilazioneEsclusa(std::string_view titolo);
inline constexpr const char* spiegaCompilazioneEsclusa =
    "Progetto toccato negli ultimi 7 giorni o aperto in questo momento: non la propongo, ci potresti ancora "
    "lavorare.";
inline constexpr const char* perdiNienteDaDire = "—";
std::string spiegaCompilazione(std::string_view cartella, std::int64_t giorni);
inline constexpr const char* perdiCompilazione =
    "La prossima volta che lavori a quel progetto la compilazione rifà tutto: qualche minuto in più.";

// Xcode's own folders.
inline constexpr const char* suffissoInUsoPiuTardi = " — in uso, la tolgo più tardi";
inline constexpr const char* spiegaCompilazioneXcodeInUso =
    "File generati da Xcode per un progetto compilato negli ultimi 7 giorni: qualcuno ci "
    "lavora, quindi adesso non la tocco. La conto lo stesso e la tolgo quando resta ferma "
    "una settimana.";
std::string spiegaCompilazioneXcode(std::int64_t giorni);
inline constexpr const char* perdiCompilazioneXcode = "La prossima compilazione rifà tutto: qualche minuto in più.";
std::string titoloSimboliDebug(std::string_view dispositivo, std::string_view nome);
inline constexpr const char* spiegaSimboliDebug =
    "Xcode li copia da un dispositivo collegato per seguire le app mentre girano.";
inline constexpr const char* perdiSimboliDebug = "Se ricolleghi quel dispositivo, Xcode li ricopia (qualche minuto).";
inline constexpr const char* titoloModuliXcode = "Moduli già compilati di Xcode";
inline constexpr const char* spiegaModuliXcode = "Copie dei moduli che Xcode prepara per compilare più in fretta.";
inline constexpr const char* perdiModuliXcode = "Si ricreano alla prossima compilazione.";
inline constexpr const char* titoloArchiviXcode = "Archivi di Xcode";
inline constexpr const char* spiegaArchiviXcode = "Le copie delle app preparate per la distribuzione.";
inline constexpr const char* perdiArchiviXcode = "Le versioni archiviate delle tue app. Vanno nel Cestino.";
inline constexpr const char* titoloCacheSimulatori = "Cache dei simulatori";
inline constexpr const char* spiegaCacheSimulatori = "File temporanei dei simulatori di iPhone.";
inline constexpr const char* perdiSiRicreano = "Si ricreano.";

// Simulators and their systems.
std::string titoloSimulatoreInutile(std::string_view chi);
inline constexpr const char* spiegaSimulatoreInutile = "Un telefono finto di Xcode il cui sistema non c'è più.";
inline constexpr const char* perdiSimulatoreInutile = "Niente: Xcode non lo può più accendere.";
std::string titoloSimulatore(std::string_view chi, std::string_view sistema);
inline constexpr const char* spiegaSimulatore =
    "Il telefono finto di Xcode, con le app di prova installate dentro e i loro dati.";
inline constexpr const char* perdiSimulatore =
    "Le app di prova e i loro dati: il simulatore resta, come appena acceso la prima volta.";
// Who uses a simulators' system: nobody, or the first names of those that do.
std::string testoUtentiRuntime(const std::vector<std::string>& nomi, std::size_t nominati);
std::string titoloRuntime(std::string_view nome, bool usato);
// `ultimoUso`: testoUltimoUsoRuntime's sentence, or nothing when never used.
std::string spiegaRuntime(std::string_view nome, const std::optional<std::string>& ultimoUso,
                          std::string_view utenti);
std::string perdiRuntime(std::string_view nome, std::string_view byte, bool conSimulatori);
std::string testoUsatoIl(std::string_view giorno);

// The Claude app.
std::string titoloMacchinaClaude(std::int64_t giorni);
inline constexpr const char* spiegaMacchinaClaude = "Il sistema che Claude usa per lavorare in una macchina separata.";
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
