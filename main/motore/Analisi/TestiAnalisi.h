#pragma once
// The fixed sentences of the space analysis's findings and steps, kept
// together so that a wording change is made here once. The sources' own
// titles and explanations are in TestiSorgenti*.h.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

// The group of the Trash's own item: emptied, it never comes back.
inline constexpr const char* gruppoCestino = "Cestino";
// Why a space child refuses its arguments (on its standard error, exit 2).
inline constexpr const char* gradoSconosciuto = "--grado vuole leggero, intermedio o profondo.";
inline constexpr const char* mappaSenzaCartella = "--mappa-figlio vuole la cartella da misurare.";
inline constexpr const char* mappaCartellaNonAssoluta =
    "--mappa-figlio vuole un percorso assoluto, su una riga sola e in UTF-8.";
// The warning of a run whose children all ended without an answer (killed,
// crashed): nothing was measured, and the empty result says so.
inline constexpr const char* avvisoAnalisiNonRiuscita =
    "L'analisi non è riuscita: il programma che misura il disco si è fermato prima di rispondere.";

// After the size of a map row whose folder could not be read in full.
inline constexpr const char* nodoNonLettoPerIntero = ", non letta per intero";

// Rows of the disk map. The last holds what no named row does, so that the
// rows add up to the used space.
inline constexpr const char* nomeFilePersonali = "File personali";
inline constexpr const char* nomeAltroSulDisco = "Altro sul disco";
// Also the keys that match a measured row to the folder the map opens.
// A folder "Library" in the home is a folder like any other, named by its own name.
inline constexpr const char* nomeLibreria = "Library";
inline constexpr const char* nomeFileDiSistema = "File di sistema";
inline constexpr const char* nomeAltriUtenti = "Altri utenti";
inline constexpr const char* gruppoNascoste = "Cartelle nascoste nella home";
inline constexpr const char* nomeLibrerieMedia = "Foto e Musica";

// Groups of the findings. Some are keys too: the safe groups, the ids.
inline constexpr const char* gruppoCacheStrumenti = "Cache degli strumenti per programmare";
inline constexpr const char* gruppoLogERapporti = "Log e rapporti di errore";
inline constexpr const char* gruppoFileTemporanei = "File temporanei";
inline constexpr const char* gruppoCacheDelleApp = "Cache delle app";
inline constexpr const char* gruppoCacheDiSistema = "Cache di sistema";
inline constexpr const char* gruppoRestiApp = "Resti di app disinstallate";
inline constexpr const char* gruppoAvanziAggiornamenti = "Avanzi di aggiornamenti";
inline constexpr const char* gruppoVecchieVersioni = "Vecchie versioni di programmi";
inline constexpr const char* gruppoCompilazioniProgetti = "Compilazioni dei progetti";
inline constexpr const char* gruppoDaVerificare = "Da verificare";
inline constexpr const char* gruppoModelliAI = "Modelli di intelligenza artificiale";

// The steps the progress line names, in the order the analysis takes them.
inline constexpr const char* passoAppInstallate = "Guardo le app installate";
inline constexpr const char* passoCacheDelleApp = "Guardo le cache delle app";
inline constexpr const char* passoDatiDelleApp = "Guardo i dati delle app";
inline constexpr const char* passoClaude = "Guardo Claude";
inline constexpr const char* passoLog = "Leggo i log";
inline constexpr const char* passoCestino = "Si guarda il Cestino";
inline constexpr const char* passoCartelleNascoste = "Guardo le cartelle nascoste";
inline constexpr const char* passoAppPocoUsate = "Cerco le app poco usate";
inline constexpr const char* passoAttesaHomebrew = "Aspetto Homebrew";
inline constexpr const char* passoGrandiCartelle = "Misuro le grandi cartelle";
std::string passoGiroFileUtente(std::string_view cartella);
inline constexpr const char* passoCompilazioni = "Guardo le compilazioni dei progetti";
inline constexpr const char* passoInstaller = "Si raggruppano i pacchetti e gli installer";
inline constexpr const char* passoFotogrammi = "Cerco le generazioni nelle prove";
inline constexpr const char* passoDownload = "Guardo i Download";
inline constexpr const char* passoDoppioni = "Cerco i doppioni";
inline constexpr const char* passoFotoSimili = "Cerco le foto simili";
inline constexpr const char* passoDentroLeApp = "Guardo dentro le app";
inline constexpr const char* passoFileGrandi = "Cerco i file grandi che non apri da un anno";
inline constexpr const char* passoUltimiConti = "Ultimi conti";

// What removing an item costs, when it costs nothing.
inline constexpr const char* perdiNiente = "Niente.";

// The mark of an item left out while something uses it.
inline constexpr const char* bloccataInUso = "in uso";

inline constexpr const char* passoCacheDiSistema = "Guardo le cache di sistema";
inline constexpr const char* inizioTitoloTemporanei = "File temporanei vecchi del sistema e delle app (";
inline constexpr const char* perdiTemporaneiVecchi =
    "Niente: sono avanzi di lavori già finiti. Il sistema stesso li toglierebbe al prossimo riavvio.";
inline constexpr const char* perdiCacheServizi =
    "Niente di tuo: il sistema le ricrea. Per qualche ora il computer lavora un po' di più per rifarle.";
inline constexpr const char* spiegaCacheBrowser = "Cache del browser: copie delle pagine già viste per aprirle prima.";
inline constexpr const char* perdiCacheBrowser =
    "Niente di tuo: il browser la ricrea, e le pagine si aprono un po' più lente la prima volta.";
inline constexpr const char* titoloMiniature = "Miniature dei file";
inline constexpr const char* spiegaMiniature = "Le anteprime di immagini e video che il desktop crea per mostrare le cartelle.";
inline constexpr const char* perdiMiniature = "Niente di tuo: il desktop le ricrea quando riapri le cartelle.";
inline constexpr const char* notaModelliScaricati = "Modelli di intelligenza artificiale scaricati per usarli sul computer.";

// Homebrew's own clean-up of old versions and downloads.
inline constexpr const char* titoloPuliziaHomebrew = "Vecchie versioni e download di Homebrew";
inline constexpr const char* spiegaPuliziaHomebrew =
    "Versioni precedenti dei programmi installati con Homebrew e i loro archivi.";
inline constexpr const char* perdiPuliziaHomebrew = "Niente: restano le versioni in uso.";

// The size of an item still to be weighed: nothing yet, or at least `byte` (already written out).
inline constexpr const char* testoDaPesare = "da pesare";
std::string testoPiuDi(std::string_view byte);

// The line of the biggest places: each piece is a name and its size, `giorno`
// the day they were measured when they come from an earlier analysis.
std::string testoDoveVaIlDisco(const std::vector<std::string>& pezzi, const std::optional<std::string>& giorno);

// Notes of the analysis's last step.
std::string testoMisureVeloci(int riusate, int misurate);

// Why a record of the analysis cannot be read back or written out.
std::string testoValoreNon(std::string_view chiave, std::string_view atteso);
inline constexpr const char* attesoInteroConSegno = "rappresentabile in 64 bit con segno";
inline constexpr const char* attesoInteroA32Bit = "rappresentabile in 32 bit";
std::string testoNonUnOggetto(std::string_view cosa);
std::string testoChiaveMancante(std::string_view chiave);
std::string testoChiaveNulla(std::string_view chiave);
std::string testoValoreNonFinito(std::string_view chiave);
inline constexpr const char* testoGemelleDispari = "\"gemelle\": numero dispari di elementi";

// Why a cleaning's own command did not run.
inline constexpr const char* comandoNonPrevisto = "comando non previsto";
inline constexpr const char* nonSiAvvia = "non si avvia: ";

}  // namespace velto
