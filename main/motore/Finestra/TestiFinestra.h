#pragma once
// The words of the main window: the sidebar's titles, the section cards'
// notes and the pages' title sentences. Kept here so that a wording change is
// made once.

namespace velto {

// The sidebar's titles (and the three sections' labels).
inline constexpr const char* indiceRendiVelto = "Rendi velto";
inline constexpr const char* indiceControlloGenerale = "Controllo generale";
inline constexpr const char* indiceSpazio = "Spazio";
inline constexpr const char* indiceSicurezza = "Sicurezza";
inline constexpr const char* indicePrestazioni = "Prestazioni";
inline constexpr const char* indiceSpazzaturaAI = "Spazzatura AI";
inline constexpr const char* indiceDisinstalla = "Disinstalla app";
inline constexpr const char* indiceServizi = "Servizi in background";
inline constexpr const char* indiceRimedi = "Rimedi";
inline constexpr const char* indicePrivacy = "Privacy";
inline constexpr const char* indiceImpostazioni = "Impostazioni";
// The sidebar's way to the tray's panel, and the window's key that opens it,
// named where the button tells it: a tray icon takes no keyboard.
inline constexpr const char* indicePannello = "Pannello di Velto";
inline constexpr const char* tastiPannello = "Ctrl+Maiusc+P";
inline constexpr const char* aiutoPannello = "Apri il pannello di Velto (Ctrl+Maiusc+P)";
// The section cards' notes under their figure.
inline constexpr const char* notaControllo = "controllo…";
inline constexpr const char* notaDaTogliere = " da togliere";
inline constexpr const char* notaLiberi = " liberi";
inline constexpr const char* notaDaMettereInQuarantena = "da mettere in quarantena";
inline constexpr const char* notaNonSpostato = "non spostato";
inline constexpr const char* notaNonSpostati = "non spostati";
inline constexpr const char* notaInQuarantena = "in quarantena";
inline constexpr const char* notaProtezioni = "protezioni";
inline constexpr const char* notaAppDaAlleggerire = "app da alleggerire";
inline constexpr const char* notaMemoriaUsata = "memoria usata";
inline constexpr const char* notaProcessore = "processore";
// The pages' title sentences: "Elimino 2 GB per sempre e metto 1 GB nel Cestino: va bene?".
inline constexpr const char* confermaElimino = "elimino ";
inline constexpr const char* confermaPerSempre = " per sempre";
inline constexpr const char* confermaMetto = "metto ";
inline constexpr const char* confermaNelCestino = " nel Cestino";
inline constexpr const char* nienteDaTogliere = "Non c'è niente da togliere.";
inline constexpr const char* confermaVaBene = ": va bene?";
inline constexpr const char* tolgoQuelloScelto = "Tolgo quello che hai scelto…";
inline constexpr const char* tolgoQuelloSceltoTra = "Tolgo quello che hai scelto · ";
// The space page's sentence once a removal is over, by how it went (the
// words of every cleaning's end are the kit's, `fraseLiberati`):
// "Fatto in parte: liberati 2 GB, 1 GB nel Cestino.", "Non fatto: niente è andato via."
inline constexpr const char* fattaNelCestino = " nel Cestino";
inline constexpr const char* titoloDiscoGiaVelto = "Il disco è già velto";
// The last analysis measured nothing (its children were killed): no verdict on the disk.
inline constexpr const char* titoloAnalisiNonRiuscita = "L'analisi del disco non è riuscita: riprova.";
inline constexpr const char* daTogliereSenzaRischi = " da togliere senza rischi.";
inline constexpr const char* scegliCosaTogliere = "Scegli cosa togliere";
inline constexpr const char* nessunaMinaccia = "nessuna minaccia.";
// In place of "nessuna minaccia" when the scan did not run, or ran with fewer rules than Velto's own.
inline constexpr const char* antivirusNonPartito = "l'antivirus non è partito.";
inline constexpr const char* antivirusFermato = "l'antivirus si è fermato prima della fine.";
inline constexpr const char* antivirusSenzaTutteLeRegole = "l'antivirus è partito senza tutte le regole.";
inline constexpr const char* antivirusNonTuttiLetti = "l'antivirus non ha letto tutti i file.";
inline constexpr const char* unFileDaGuardare = "un file da guardare.";
inline constexpr const char* fileDaGuardare = " file da guardare.";
inline constexpr const char* tuttoInOrdine = "Tutto in ordine";
inline constexpr const char* unaCosaDaGuardare = "Una cosa da guardare.";
inline constexpr const char* coseDaGuardare = " cose da guardare.";

}  // namespace velto
