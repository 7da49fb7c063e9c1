#pragma once
// The words of the signature checks: who signed a program, the rows of the
// apps' signatures and deep seals, the privacy permissions and the rows the
// system helper could not read; kept here so that a wording change is made once.
#include <cstdint>
#include <string>

namespace velto {

// ---- Who signed a program ----
// Linux programs carry no signature: what Velto checked is whether a package put the file there.
inline constexpr const char* chiNessunaFirma = "fuori dai pacchetti";
inline constexpr const char* chiFirmaAdHoc = "firma fatta in casa (ad-hoc)";
inline constexpr const char* chiFirmaRotta = "firma rotta: il programma è stato cambiato dopo la firma";
// A package's file whose bytes no longer match the digest its package recorded: no signature was read.
inline constexpr const char* chiCambiatoDopoIlPacchetto = "cambiato dopo che il suo pacchetto l'ha installato";
inline constexpr const char* chiFirmataDaTe = "firmata da te";
inline constexpr const char* chiFirmaDiSviluppoTua = "firma di sviluppo tua";
inline constexpr const char* chiFirmaDiSviluppo = "firma di sviluppo";
inline constexpr const char* chiFirmaSconosciuta = "firma sconosciuta";
inline constexpr const char* chiProgrammaSparito = "il programma non c'è più";
// A certificate that names someone other than a registered developer.
std::string chiFirmataDa(const std::string& riassunto);

// ---- The apps' signatures ----
// Here a program is vouched for by the package it came from: Debian's, whose
// digests Velto compares, or Flatpak's.
inline constexpr const char* titoloAppFirmate = "Da un pacchetto";
// Programs no package installed and nobody signed: the usual case for what
// the person puts in the home, so it is said, not warned of.
inline constexpr const char* titoloFuoriDaiPacchetti = "Fuori dai pacchetti";
inline constexpr const char* notaAppFuoriDaiPacchetti =
    "Non vengono da un pacchetto di Debian né da Flatpak: Velto non ha un'impronta con cui "
    "confrontarle. È normale per i programmi che metti tu nella home: tienile se sai da dove vengono.";
inline constexpr const char* titoloFirmaRotta = "Firma rotta";
inline constexpr const char* notaFirmaRotta =
    "Il programma è stato cambiato dopo la firma, o dopo che il suo pacchetto l'ha installato: può essere un "
    "aggiornamento finito male o una modifica fatta da qualcun altro. È il segnale più serio.";
inline constexpr const char* titoloFirmaModificata = "Firma modificata o sconosciuta";
inline constexpr const char* titoloTueAppInCasa = "Tue app, firmate in casa";
inline constexpr const char* titoloInCasaConNomiTuoi = "Fatte in casa, con i nomi delle tue app";
inline constexpr const char* notaInCasaConNomiTuoi =
    "Hanno una firma fatta in casa (ad-hoc), come le app che abbiamo fatto noi. Velto non può "
    "sapere chi le ha fatte: se le riconosci, va tutto bene.";

// ---- The deep seals ----
inline constexpr const char* sigilloSenzaFirma = "senza firma";
inline constexpr const char* sigilloFirmaRotta = "firma rotta";
inline constexpr const char* sigilloFileCambiati = "file cambiati dopo la firma";
inline constexpr const char* titoloAppIntegre = "App integre, controllate in profondità";
inline constexpr const char* notaAppIntegre = "Firma valida e nessun file cambiato dopo la firma, anche dentro l'app.";
inline constexpr const char* titoloFirmaDaControllare = "Firma da controllare";
inline constexpr const char* notaFirmaDaControllare =
    "Spesso è un'app che si aggiorna da sola e cambia i suoi file; a volte un'app modificata. "
    "Non è detto che sia un virus.";
inline constexpr const char* notaTueAppInCasa = "Le tue app hanno una firma fatta in casa: vanno bene così.";

// ---- The whole disk ----
inline constexpr const char* titoloFileGuardati = "File guardati";
inline constexpr const char* notaTuttoIlDisco = "Tutto il disco dei dati, con un cammino solo.";
inline constexpr const char* titoloProgrammiTravestiti = "Programmi travestiti cercati";
// The heads read and the programs they found, as the row's value.
std::string valoreProgrammiTravestiti(const std::string& teste, const std::string& programmi);
// `archivi`: the archives found, already written with the locale's grouping.
std::string notaProgrammiTravestiti(const std::string& archivi);

// ---- Privacy permissions ----
inline constexpr const char* permessoVedonoLoSchermo = "vedono lo schermo";
inline constexpr const char* permessoLeggonoITasti = "leggono i tasti";
inline constexpr const char* permessoPremonoTasti = "premono tasti al posto tuo";
inline constexpr const char* permessoVedonoIlDisco = "vedono tutto il disco";
inline constexpr const char* permessoFotocamera = "usano la fotocamera";
inline constexpr const char* permessoMicrofono = "usano il microfono";
inline constexpr const char* notaPermessiDati = "Permessi dati a queste app, come li scrive il registro dei permessi privacy.";
inline constexpr const char* titoloPermessiForti = "Permessi forti a programmi senza firma";
inline constexpr const char* notaPermessiForti =
    "Se non li riconosci, non tenere questi programmi.";
// "App che vedono lo schermo".
std::string titoloAppChe(const std::string& permesso);

// ---- What the system helper reads ----
inline constexpr const char* notaLettaDallAiutante =
    "Lo legge l'aiutante di sistema: lo approvi una volta in Impostazioni di Velto, poi niente più password.";
inline constexpr const char* valoreAiutanteNonApprovato = "aiutante di sistema non approvato";
inline constexpr const char* valoreNessunaRispostaAllaPassword = "nessuna risposta alla password";
inline constexpr const char* valoreControlloFermato = "controllo fermato";
inline constexpr const char* valoreNonRiuscito = "non riuscito";

}  // namespace velto
