/*
 * Gives the sources of caches their wording, split in two kinds: constants for fixed sentences and
 * functions for those that need a name, a count or a state. By their prefixes, a finding takes a
 * title (titolo), an explanation (spiega) and the cost of removal (perdi), and related ones stand
 * next to each other. The constants are plain character pointers, so joining two of them with +
 * needs a std::string first. Several texts state limits or behaviour, and must change together
 * with the code that applies them.
 */
#pragma once
// The titles and explanations of the sources of caches (apps', services',
// system's, developer tools'), kept together so that a wording change is
// made here once.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

// "Cache di <name>": the usual title of one app's or tool's cache.
std::string titoloCacheDi(std::string_view nome);

// An app whose cache Velto knows by name: what it holds and what removing it costs.
struct CacheAppConosciuta {
    std::string nome;       // the app's name as shown
    std::string contenuto;  // what the cache holds
    std::string costo;      // what removing it costs
};
// Keyed by the cache folder's lowercase name.
const std::map<std::string, CacheAppConosciuta>& cacheAppConosciute();
// Takes the shown name and the content phrase of a known app; the cost is not part of it and has
// to be shown separately.
std::string spiegaCacheAppConosciuta(std::string_view nome, std::string_view contenuto);

// The caches of ~/Library/Caches and ~/.cache.
inline constexpr const char* spiegaCacheApp = "Cache di un'app installata: file temporanei che servono a velocizzarla.";
// Promises that the app rebuilds the cache, so it suits only folders that hold nothing but cache.
inline constexpr const char* perdiCacheApp = "L'app la ricrea; la prima apertura può essere un po' più lenta.";
// Says only that the app was not found, and allows that it is still in use; spiegaCacheAppSparita
// states outright that it is gone.
inline constexpr const char* spiegaCacheAppNonTrovata =
    "Cache di un'app che Velto non trova tra quelle installate: se la usi ancora, la ricrea.";
std::string titoloAggiornamentiScaricati(std::string_view nome);
// Covers packages already installed as well as old ones, so it fits a leftover whose update was
// never applied.
inline constexpr const char* spiegaAggiornamentiScaricati =
    "Pacchetti di aggiornamento già installati o vecchi, tenuti da un programma di aggiornamento.";
inline constexpr const char* perdiAggiornamentiScaricati = "Niente: se serve un aggiornamento, l'app lo riscarica.";
inline constexpr const char* spiegaCacheStrumentoNoto = "Copie dei pacchetti scaricati dagli strumenti di programmazione.";
// "Niente di visibile" and not plain "Niente", because the packages must be downloaded again when
// needed.
inline constexpr const char* perdiCacheStrumentoNoto =
    "Niente di visibile: se servono, si riscaricano alla prossima installazione.";
std::string titoloBrowserDiProva(std::string_view nome);
// Ends with a space on purpose: a sentence on the last use, such as testoUltimoTest gives, can
// follow directly.
inline constexpr const char* spiegaBrowserDiProva = "Browser scaricati per fare test automatici sui siti. ";
inline constexpr const char* perdiBrowserDiProva = "Se un progetto li usa, li riscarica al prossimo test (qualche minuto).";
// How long ago a test last used the browsers: days past the limit, or a recent use.
std::string testoNessunTestDa(std::int64_t giorni);
// Takes whole days, with words of their own for 0 and 1.
std::string testoUltimoTest(std::int64_t giorni);
std::string titoloCacheAppSparita(std::string_view nome);
// A firm statement, so it belongs only where the app is known to be removed; for doubtful cases
// there is spiegaCacheAppNonTrovata.
inline constexpr const char* spiegaCacheAppSparita = "L'app a cui apparteneva non è più installata.";
inline constexpr const char* perdiCacheAppSparita = "Niente: nessuno la userà più.";

// The caches apps keep outside their cache folder, and the small ones.
std::string titoloAltreCacheDi(std::string_view app);
// Says that the cache lies in the app's container, so it does not fit one found elsewhere.
std::string spiegaCacheAltrove(std::string_view app);
// Tells the user that the app must be closed, a condition the removal has to respect for the
// sentence to hold.
std::string perdiCacheAltrove(std::string_view app);
std::string titoloCachePiccole(std::size_t app);
// The 100 MB is written into the text: if the limit that sorts small caches changes, this sentence
// must change too. It covers closed or missing apps, while open ones have their own texts below.
inline constexpr const char* spiegaCachePiccole =
    "Cache minori (sotto i 100 MB ciascuna) di app chiuse o che non ci sono più, anche nei "
    "contenitori.";
inline constexpr const char* perdiCachePiccole = "Si ricreano da sole; nessun dato personale.";
// `app` is the number of open apps, and the wording follows singular and plural.
std::string titoloCachePiccoleAperte(std::size_t app);
// `elenco`: the open apps' names, already joined.
std::string spiegaCachePiccoleAperte(std::string_view elenco);
inline constexpr const char* perdiCachePiccoleAperte = "Si ricreano da sole.";
// A short mark like "in uso", not a sentence, hence no capital and no full stop.
inline constexpr const char* bloccataAppAperte = "app aperte";

// Compilers' and temporary folders.
inline constexpr const char* titoloModuliCompilati = "Moduli già compilati di clang e Swift";
inline constexpr const char* spiegaModuliCompilati =
    "Copie dei moduli che i compilatori preparano per compilare più in fretta (clang, Swift).";
// Promises that the item is skipped while something is compiling, so the cleaning must check this
// at the moment of removal and not only during the analysis.
inline constexpr const char* perdiModuliCompilati =
    "Niente: si ricreano alla prossima compilazione, che dura un po' di più. Se in quel momento "
    "qualcosa si sta compilando, la salto.";
// Names both conditions for an item to be listed, older than one day and not open in any program;
// loosening either makes the text false.
inline constexpr const char* spiegaTemporaneiVecchi =
    "File lasciati nelle cartelle temporanee da più di un giorno, che nessun programma ha aperti adesso.";

// The data folders of apps (~/Library/Application Support).
std::string titoloCacheInterneDi(std::string_view app);
std::string spiegaCacheInterneDi(std::string_view app);
// Singular, "la ricrea", although the title speaks of several caches; a title and a cost are shown
// as separate texts.
inline constexpr const char* perdiCacheInterne = "L'app la ricrea; si cancella con l'app chiusa.";
std::string titoloDatiAppSparita(std::string_view app);
// Warns about a detached external disk because an app kept there looks uninstalled while its data
// is still wanted.
inline constexpr const char* spiegaDatiAppSparita =
    "Cartella di supporto di un'app che non trovo installata. Se l'app sta su un disco esterno staccato, o se "
    "pensi di reinstallarla, lasciala.";
// True only while the folder is moved to the Trash: with a direct deletion there would be nothing
// to put back after reinstalling.
inline constexpr const char* perdiDatiAppSparita =
    "Va nel Cestino: se reinstalli quell'app prima di svuotarlo, la rimetti a posto; dopo, l'app riparte da "
    "zero.";
std::string titoloCartellaSenzaApp(std::string_view nome);
// Weaker than spiegaDatiAppSparita: the folder's name matched no installed app, which does not
// prove that its program is gone.
inline constexpr const char* spiegaCartellaSenzaApp =
    "Non trovo un'app installata con questo nome: può essere il resto di un programma tolto, oppure un "
    "programma che non sta in Applicazioni.";
// Unlike the cache texts, this one admits a real loss, since the folder may hold a living
// program's data.
inline constexpr const char* perdiCartellaSenzaApp = "Se il programma esiste ancora, perde i suoi dati.";
// With `inUso` the title itself says that the removal is put off, so the flag must reflect the
// state at the time of the analysis.
std::string titoloMediaCacheAdobe(bool inUso);
inline constexpr const char* spiegaMediaCacheAdobe =
    "File che Premiere e After Effects creano per lavorare più svelti: audio convertito e forme d'onda.";
// Speaks of files rebuilt when projects are reopened, so it applies to the media cache and not to
// the projects themselves.
inline constexpr const char* perdiMediaCacheAdobe =
    "Si ricreano da soli riaprendo i progetti; la prima volta ci mettono un po' di più.";

// The developer tools' caches of the home.
std::string titoloModelliInCache(std::string_view cartella);
inline constexpr const char* spiegaModelliInCache = "Modelli di intelligenza artificiale scaricati da qualche programma.";
// Warns of the size because downloading models again can take gigabytes, unlike the small caches
// that rebuild themselves.
inline constexpr const char* perdiModelliInCache = "Il programma li riscarica alla prossima esecuzione (possono essere GB).";
std::string titoloBrowserDiProvaInCache(std::string_view cartella);
inline constexpr const char* spiegaBrowserDiProvaInCache = "Browser scaricati per test automatici.";
inline constexpr const char* perdiBrowserDiProvaInCache = "Si riscaricano al prossimo test.";
std::string titoloCacheInCache(std::string_view cartella);
inline constexpr const char* spiegaCacheRigaDiComando = "Cache di uno strumento a riga di comando.";
// For a folder with no known owner: it asks the user to look first, where spiegaCacheRigaDiComando
// names a kind of tool.
inline constexpr const char* spiegaCacheSenzaProprietario =
    "Velto non sa di quale programma sia: guardala prima di toglierla.";
// Close to perdiSiRicrea, but adds when it happens; perdiSiRiscaricano is for content that comes
// from the network and so needs a connection.
inline constexpr const char* perdiSiRicreaQuandoServe = "Si ricrea quando serve.";
inline constexpr const char* perdiModelliScaricati = "Per usarli di nuovo vanno riscaricati (spesso diversi GB).";
inline constexpr const char* titoloModelliOllama = "Modelli di Ollama";
inline constexpr const char* titoloModelliLMStudio = "Modelli di LM Studio";
inline constexpr const char* titoloRustArchivi = "Pacchetti Rust scaricati (archivi)";
inline constexpr const char* titoloRustScompattati = "Pacchetti Rust scompattati";
inline constexpr const char* titoloRustDaGit = "Librerie Rust da git";
// Shared wording for the Rust titles above, whether archives, unpacked packages or git copies.
inline constexpr const char* spiegaLibrerieRust = "Copie delle librerie Rust scaricate per compilare i progetti.";
inline constexpr const char* perdiLibrerieRust = "La prossima compilazione le riscarica: qualche minuto in più.";
inline constexpr const char* titoloCacheBun = "Cache di Bun";
inline constexpr const char* titoloCacheGradle = "Cache di Gradle";
inline constexpr const char* titoloCacheYarn = "Cache di Yarn";
inline constexpr const char* titoloCacheAndroid = "Cache di Android";
inline constexpr const char* titoloCacheNpm = "Cache di npm (JavaScript)";
inline constexpr const char* titoloLibrerieMaven = "Librerie Java scaricate (Maven)";
inline constexpr const char* titoloCachePnpm = "Cache di pnpm (JavaScript)";
inline constexpr const char* titoloPacchettiNet = "Pacchetti .NET scaricati";
inline constexpr const char* titoloCacheExpo = "Cache di Expo";
inline constexpr const char* titoloIntestazioniNode = "Intestazioni di Node per compilare";
inline constexpr const char* titoloIntestazioniElectron = "Intestazioni di Electron per compilare";
inline constexpr const char* spiegaPacchettiScaricati = "Pacchetti scaricati da uno strumento di programmazione.";
// Starts with a space so that it can be appended to a finished explanation, such as
// spiegaPacchettiScaricati. It warns that the folder may also hold libraries the user installed,
// which a new download would not bring back.
inline constexpr const char* notaLibrerieTue = " Può contenere anche librerie installate da te.";
// Singular and tied to installing; the next constant is plural and tied to compiling, so choose by
// the title's number and by the tool's habit.
inline constexpr const char* perdiRiscaricaInstallazione = "Si riscarica alla prossima installazione.";
inline constexpr const char* perdiRiscaricanoCompilazione = "Si riscaricano alla prossima compilazione.";
inline constexpr const char* perdiSiRicrea = "Si ricrea.";
inline constexpr const char* perdiSiRiscaricano = "Si riscaricano.";
std::string titoloVersioniClaudeCode(std::size_t versioni);
// Holds only if the version in use has been left out of the item.
inline constexpr const char* spiegaVersioniSostituite = "Versioni precedenti già sostituite da quella in uso.";

}  // namespace velto
