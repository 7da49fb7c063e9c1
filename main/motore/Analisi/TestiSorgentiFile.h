#pragma once
// The titles and explanations of the sources of the person's own files and
// leftovers (Trash, Downloads, installers, duplicates,
// photos, logs, apps seldom used), kept together so that a
// wording change is made here once.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

// The Trash.
inline constexpr const char* perdiCestino = "Non potrai più recuperare niente di quello che c'è dentro.";
inline constexpr const char* titoloCestinoUtente = "Svuota il Cestino ";  // followed by "(<count>)"
inline constexpr const char* spiegaCestinoUtente =
    "Quello che hai già buttato, solo quello di questo utente. Lo spazio torna libero solo quando il "
    "Cestino si svuota.";
std::string titoloCestinoDisco(std::string_view disco);  // followed by "(<count>)"
inline constexpr const char* spiegaCestinoDisco =
    "Quello che hai buttato da quel disco: sta ancora sul disco finché il suo Cestino non si "
    "svuota.";

// Installers and Downloads.
// Packages (.deb, .rpm, .flatpak, .snap) and installers (.AppImage, .run); a
// disk image or an archive is a download of its own kind, never an installer.
inline constexpr const char* gruppoInstallerVecchi = "Pacchetti e installer vecchi";
// The group's first name, which the identifiers of its items keep.
inline constexpr const char* gruppoInstallerVecchiNegliIdentificativi = "DMG e installer vecchi";
std::string titoloVersioniVecchie(std::size_t versioni, std::string_view cartella);
std::string spiegaVersioniVecchie(std::string_view tenuto);
inline constexpr const char* perdiVersioniVecchie =
    "Non potrai più installare quelle versioni vecchie (restano nel Cestino finché non lo svuoti).";
inline constexpr const char* spiegaInstallerScaricato =
    "Installer già scaricato: se il programma è installato, non serve più.";
inline constexpr const char* spiegaImmagineDiscoScaricata =
    "Immagine disco già scaricata: se l'hai già usata, non serve più.";
inline constexpr const char* spiegaArchivioScaricato =
    "Archivio già scaricato: se ne hai già estratto i file, non serve più.";
std::string spiegaFileInDownload(std::string_view tipo, std::int64_t giorni);
inline constexpr const char* perdiUnoNelCestino = "Va nel Cestino: lo recuperi finché non lo svuoti.";
inline constexpr const char* perdiNelCestino = "Vanno nel Cestino: li recuperi finché non lo svuoti.";
std::string titoloDownloadPiccoli(std::string_view tipo, std::size_t file);
std::string spiegaDownloadPiccoli(std::string_view tipo);

// Big files not opened for a year.
inline constexpr const char* gruppoNonAperti = "Non aperti da un anno";
// `dalGiorno`: " dal <day>" when the last opening is known.
std::string spiegaFileNonAperto(const std::optional<std::string>& dalGiorno, std::string_view cartella);

// Photos and frames.
std::string titoloFotoSimili(std::size_t foto, std::string_view cartella);
std::string spiegaFotoSimili(std::string_view tenuta);
inline constexpr const char* perdiFotoSimili = "Vanno nel Cestino: guardale prima, le recuperi finché non lo svuoti.";
std::string testoFotoSimiliGuardate(std::size_t foto, bool fermato);
// The folders of the home (relative paths) that the tour could not open: their contents are not counted.
std::string testoCartelleNonLette(const std::vector<std::string>& cartelle);
inline constexpr const char* gruppoGenerazioni = "Generazioni nei progetti";
std::string titoloFotogrammi(std::string_view cartella);
std::string spiegaFotogrammi(std::size_t immagini, std::size_t cartelle, std::int64_t giorni);
inline constexpr const char* perdiFotogrammi =
    "I passaggi intermedi: se servissero, si rigenerano dai video rimasti. Vanno nel Cestino.";

// Duplicates.
std::string titoloDoppione(std::string_view tenuto, std::size_t copie);
std::string spiegaDoppioni(bool intera, std::string_view tenuto);
inline constexpr const char* perdiDoppioni = "Niente: resta una copia.";

// Logs and crash reports: each title is followed by the count of files.
inline constexpr const char* inizioTitoloLogApp = "Log delle app di ieri e prima (";
inline constexpr const char* spiegaLogApp = "Diari di funzionamento delle app, utili solo per cercare guasti recenti.";
inline constexpr const char* inizioTitoloCrashUtente = "Rapporti di crash dell'utente (";
inline constexpr const char* spiegaCrashUtente = "Resoconti dei programmi che si sono chiusi da soli.";
inline constexpr const char* perdiCrashUtente = "Niente (i crash di oggi restano).";
inline constexpr const char* inizioTitoloCrashSistema = "Rapporti di crash di sistema di ieri e prima (";
inline constexpr const char* spiegaCrashSistema = "Resoconti di crash di sistema e dei servizi.";
inline constexpr const char* inizioTitoloLogArchiviati = "Log di sistema archiviati (";
inline constexpr const char* spiegaLogArchiviati = "Vecchi diari di sistema già compressi e messi da parte.";
std::string testoContaFile(std::size_t file);  // closes the title's bracket

// Apps seldom used.
inline constexpr const char* gruppoAppPocoUsate = "App poco usate";
std::string testoUsataIntornoAl(std::string_view giorno);
// `ultimoUso`: testoUsataIntornoAl's sentence, or nothing when no trace of use was found.
std::string spiegaAppPocoUsata(const std::optional<std::string>& ultimoUso);
inline constexpr const char* perdiAppPocoUsata = "Se ti serve, va reinstallata. I suoi dati di supporto li valuto a parte.";

}  // namespace velto
