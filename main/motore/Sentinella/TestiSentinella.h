#pragma once
// The fixed sentences of the arrival watchdog's verdicts, kept together so that
// a wording change is made here once. The names they are given (a file, an
// app, a signer, a service's label, a program) go in as every view shows a
// name (nomeSenzaEquivoci): the caller passes them as they are.
#include <cstddef>
#include <string>

#include "motore/Formato/FormatoNumero.h"

namespace velto {

struct EsitoArrivo;

inline constexpr const char* notaAppSuImmagineDisco =
    "È dentro un'immagine disco e non ha una firma. È il trucco dei ladri di "
    "password: ti chiedono di aprirla col tasto destro. Non farlo se non sai chi l'ha fatta.";
inline constexpr const char* notaCopioneScaricato =
    "Un copione può fare qualunque cosa sul computer appena lo apri. I truffatori chiedono di aprirlo "
    "o di incollarlo nel Terminale: fallo solo se sai cos'è.";
// Why an arrival went unchecked when its check ran out of time: no read
// failed, so no permission is to blame.
inline constexpr const char* notaNonLettoInTempo =
    "Velto non è riuscita a controllarlo in tempo: apri Velto e riprova con «Controlla».";
// Why an arrival went unchecked when the checking child ended on a signal
// not its deadline's (a crash, or a kill from outside).
inline constexpr const char* notaControlloInterrotto =
    "Il controllo di Velto si è interrotto di colpo prima di finire: riprova con «Controlla».";
// Added to a verdict the downloaded rules have not weighed yet (their set is
// still being prepared, or was not read in time): the installed ones have, and
// the watchdog judges it again once the download's set is ready.
inline constexpr const char* notaScaricateNonPronte =
    " Controllato con le regole installate: quelle scaricate non erano ancora pronte, e Velto lo ricontrolla appena "
    "lo sono.";
// Added to a verdict the installed rules gave when the downloaded ones did
// not finish on the file in their own `secondi` (`regola` the one too slow,
// when known): the installed verdict stands, and that set is not tried on the
// file again until a new download. `installateIntere`: the installed rules
// read the whole file, which the words then say.
std::string notaScaricateNonFinite(int secondi, bool installateIntere, const std::string& regola);
// The same when no time was left for the downloaded rules to start on it.
std::string notaScaricateSenzaTempo(bool installateIntere);
// Added to a verdict whose file the installed rules did not finish reading within their `secondi`.
std::string notaInstallateNonFinite(int secondi);
// A verdict only a downloaded rule gives (the user's file, not Velto's rules).
std::string notaSoloRegolaScaricata(const std::string& regola);
// Added to a verdict given without the rules: the installed ones did not load in time.
inline constexpr const char* notaRegoleNonCaricateInTempo =
    " Velto non l'ha potuto controllare con le regole contro i malware: non si sono caricate in tempo. Aprilo solo "
    "se sai da dove arriva.";
// Why an app could not be checked, after "Velto non ha potuto controllarla: ".
inline constexpr const char* motivoControlloFuoriTempo = "il controllo non è finito in tempo";
inline constexpr const char* motivoInfoPlistNonFile =
    "il suo Info.plist non si può leggere (è troppo grande, non è un file normale o manca il permesso)";
inline constexpr const char* motivoInfoPlistRotto = "il suo Info.plist è rotto";
inline constexpr const char* motivoInfoPlistAnnidato =
    "il suo Info.plist è annidato più a fondo di quanto Velto accetti";
inline constexpr const char* motivoInfoPlistTroppiValori = "il suo Info.plist, una volta letto, avrebbe troppi valori";
inline constexpr const char* motivoInfoPlistTroppiByte =
    "il suo Info.plist, una volta letto, diventerebbe enorme (rimanda moltissime volte agli stessi dati)";
inline constexpr const char* motivoInfoPlistNul = "il suo Info.plist ha un carattere nullo dentro un testo";
inline constexpr const char* notaServizioConCopione =
    "Fa girare un copione come amministratore a ogni accensione: lo schema tipico dei malware.";

// ---- Apps, programs, disk images and packages that arrive ----
inline constexpr const char* notaNuovaEstensione =
    "Un'estensione può leggere le pagine che apri. Se non l'hai messa tu, toglila dal browser.";
inline constexpr const char* notaFirmataInCasaDaTe = "Firmata in casa da te.";
inline constexpr const char* notaFirmataDaTe = "Firmata da te.";
inline constexpr const char* notaAppCambiataDopoLaFirma =
    "L'app è stata cambiata dopo la firma. Può essere una copia modificata: meglio non aprirla.";
inline constexpr const char* notaNonCePiu = "Non c'è più.";
inline constexpr const char* notaAppSenzaFirma =
    "Non ha una firma e non viene da un pacchetto, quindi non si sa chi l'ha fatta. Aprila "
    "solo se ti fidi di dove l'hai presa.";
inline constexpr const char* notaProgrammaSenzaFirma = "Non si sa chi l'ha fatto. Non aprirlo se non sai da dove arriva.";
inline constexpr const char* notaImmagineDiscoSenzaFirma = "Quando la apri, Velto controlla le app che ci sono dentro.";
inline constexpr const char* notaPacchettoFirmaNonLetta =
    "Un pacchetto d'installazione può installare qualunque cosa, anche come amministratore, e Velto non ne "
    "legge la firma. Aprilo solo se sai da dove arriva.";
inline constexpr const char* notaNessunaRegola = "Nessuna regola scatta.";
// After a verdict the rules weighed with fewer rules than Velto's own (a rule file missing or broken).
inline constexpr const char* notaRegoleMancanti =
    " Mancano alcune regole di Velto: che nessuna scatti non vuol dire che è pulito.";
// After a verdict the rules did not weigh at all, or not whole; each starts with a blank.
inline constexpr const char* notaSenzaRegole =
    " Velto non l'ha potuto controllare con le regole contro i malware: a questa sua copia mancano le regole, o "
    "non si caricano. Aprilo solo se sai da dove arriva.";
inline constexpr const char* notaNonLetto =
    " Velto non l'ha potuto leggere, e le regole contro i malware nemmeno: manca il permesso o non si lascia "
    "aprire. Aprilo solo se sai da dove arriva.";
inline constexpr const char* notaTroppoGrandePerLeRegole =
    " È troppo grande per le regole (oltre 200 MB): Velto ne ha guardato solo il tipo, non il contenuto.";
inline constexpr const char* notaArchivioNonGuardato =
    " Velto non ha potuto guardare dentro l'archivio: che nessuna regola scatti non vuol dire che è pulito.";
// An archive whose walk a limit cut short: too many levels of archives one
// inside the other, too many files, or too many bytes once unpacked.
inline constexpr const char* notaArchivioInParte =
    " Velto ha guardato dentro l'archivio solo in parte, perché va oltre i suoi limiti (troppi archivi uno dentro "
    "l'altro, troppi file o troppi byte una volta aperto): il resto non l'ha controllato. Aprilo solo se sai da dove "
    "arriva.";
// An archive whose walk stopped at an entry that would not be read (broken or cut short).
inline constexpr const char* notaArchivioInterrotto =
    " Velto ha guardato dentro l'archivio solo in parte, perché a un certo punto non si lascia più leggere (è rotto o "
    "tagliato): il resto non l'ha controllato. Aprilo solo se sai da dove arriva.";
// The verdict of an archive while its insides are still being read: never its last word.
inline constexpr const char* notaArchivioInEsame =
    " Velto sta guardando dentro l'archivio, senza aprirlo sul disco: lo dice pulito solo dopo averne letto ogni file.";
std::string titoloArchivioInEsame(const std::string& nome);
std::string titoloArchivioInParte(const std::string& nome);
inline constexpr const char* titoloFileDiProvaEicar = "File di prova EICAR (innocuo)";
inline constexpr const char* notaFileDiProvaEicar =
    "È il file finto che si usa per provare gli antivirus: non fa niente, ma Velto lo tratta come un virus vero.";

std::string titoloEstensioneInListaNera(const std::string& browser, const std::string& estensione);
// `parole`: what the list says the extension does ("dirotta le ricerche").
std::string notaEstensioneInListaNera(const std::string& parole);
std::string titoloNuovaEstensione(const std::string& browser, const std::string& estensione);
std::string titoloTuaApp(const std::string& nome);
std::string notaFirmataDa(const std::string& chi);
std::string titoloFirmaRotta(const std::string& nome);
std::string titoloAppSenzaFirmaVera(const std::string& nome);
std::string notaFirmatoDa(const std::string& chi);
std::string titoloProgrammaSenzaFirma(const std::string& nome);
std::string titoloCopioneScaricato(const std::string& nome);
std::string titoloImmagineDisco(const std::string& nome);
std::string titoloPacchetto(const std::string& nome);
// `autore`: whose rule matched ("Velto", "Elastic").
std::string notaRegolaMalware(const std::string& autore);

// ---- What the hash registry and the archives add ----
inline constexpr const char* titoloEicarNellArchivio = "File di prova EICAR dentro l'archivio (innocuo)";
inline constexpr const char* notaArchivioCifrato =
    " Un archivio cifrato arrivato da sconosciuti è un trucco comune per far passare un malware.";

std::string titoloMalwareConosciuto(const std::string& nome);
// `percento`: the share of antivirus programs that know the hash.
std::string notaMalwareConosciuto(int percento);
std::string notaConosciutoDaTeamCymru(int percento);
std::string titoloMalwareNellArchivio(const std::string& motivo);
// `dentro`: the member's path inside the archive.
std::string notaTrovatoNellArchivio(const std::string& dentro);
std::string notaCifratiNellArchivio(int cifrati);
// The last of a verdict's findings when more members matched than it names:
// "e un altro file dentro", "e altri 1.496 file dentro".
inline std::string altriFileDentro(std::size_t n) {
    return n == 1 ? "e un altro file dentro" : "e altri " + testoNumero(static_cast<double>(n), 0, false) + " file dentro";
}
// The same for the findings of one file past those a verdict lists: "e altre 12 regole".
inline std::string altreRegole(std::size_t n) {
    return n == 1 ? "e un'altra regola" : "e altre " + testoNumero(static_cast<double>(n), 0, false) + " regole";
}

// ---- Links and items that are not files ----
// `dove`: the path a link leads to, shown with "~" for the home.
// A link read for what it leads to: said after the verdict's own words.
std::string notaCollegamentoA(const std::string& dove);
// The same for a link that leads to something to be looked at: the quarantine
// takes the link, and the file it leads to stays where it is.
std::string notaCollegamentoDaGuardare(const std::string& dove);
std::string notaCollegamentoFuori(const std::string& dove);
std::string notaCollegamentoRotto(const std::string& dove);
// `cosa`: "una FIFO", "un socket", "un dispositivo".
std::string notaCollegamentoSpeciale(const std::string& dove, const std::string& cosa);
std::string notaCollegamentoCartella(const std::string& dove);
std::string notaVoceSpeciale(const std::string& cosa);
// Something Velto saw arrive and could not look at: a folder on its way shut,
// a folder shut itself, or a folder that opens (its files are judged one by one).
inline constexpr const char* notaChiusoSullaVia =
    "Velto l'ha visto arrivare ma non l'ha potuto leggere, perché una cartella sulla sua strada è chiusa (manca il "
    "permesso di entrarci): le regole contro i malware non l'hanno controllato. Aprilo solo se sai da dove arriva.";
inline constexpr const char* notaCartellaChiusa =
    "Velto ha visto arrivare questa cartella ma non la può aprire, perché manca il permesso: non sa cosa contiene, "
    "e le regole contro i malware non ci hanno guardato. Se non l'hai chiusa tu, non aprirla.";
inline constexpr const char* notaCartellaArrivata =
    "È una cartella: Velto controlla uno per uno i file che ci arrivano, non la cartella in sé.";

// ---- Arrivals left unread, the notifications and the system log ----
inline constexpr const char* registroAccensioneNonRegistrata =
    "Velto: partenza all'accesso non registrata: la voce di avvio non si scrive";

inline constexpr const char* prefissoNonControllato = "Non controllato: ";
std::string titoloNonControllato(const std::string& nome);
// The verdict says its file was not checked (its title is titoloNonControllato's).
bool arrivoNonControllato(const EsitoArrivo& a);
// The verdict says the rules left its file unread for its size (notaTroppoGrandePerLeRegole).
bool troppoGrandePerLeRegole(const EsitoArrivo& a);
// The warning's explanation of an app left unchecked, `motivo` one of the motivo… texts.
std::string notaAppNonControllata(const std::string& motivo);
// The antivirus log's line of a batch whose check ran out of time.
std::string rigaNonControllatiInTempo(int secondi, const std::string& nomi);
// The antivirus log's line of a batch whose check crashed on signal `segnale`.
std::string rigaControlloInterrotto(int segnale, const std::string& nomi);
// Why an arrival is unchecked when its check's verdict could not be read
// whole (a line past its bound, a line that is not the check's, an end
// missing): it is checked again.
inline constexpr const char* notaVerdettoIlleggibile =
    "Velto non ha potuto leggere per intero il verdetto del suo controllo: lo controlla di nuovo.";
// The antivirus log's line of a batch whose check wrote what the watchdog
// could not read: the arrivals left unchecked (`nomi`, none when every
// verdict had been read before).
std::string rigaVerdettiIlleggibili(const std::string& nomi);
std::string registroCartelleNonGuardate(std::size_t fuori);
// The antivirus log's line when the history, full of arrivals still to look
// at, had to let the oldest of them go.
std::string rigaArriviTolti(std::size_t tolti);
// The alerts of an arrival name its place and the file itself (`nome`, its
// last component, written as every view writes a name).
std::string testoAvvisoPericoloso(const std::string& luogo, const std::string& nome);
std::string titoloAvvisoDaGuardare(const std::string& titolo);
std::string testoAvvisoDaGuardare(const std::string& luogo, const std::string& nome);
// The alert of an arrival too large for the rules: "Non letto dalle regole: " + its title.
std::string titoloAvvisoTroppoGrande(const std::string& titolo);
std::string testoAvvisoTroppoGrande(const std::string& luogo, const std::string& nome);
// The other arrivals judged with the one an alert names: how many, and of
// those how many are dangerous, to look at, or not read whole by the rules.
struct AltriArrivi {
    std::size_t tutti = 0;
    std::size_t pericolosi = 0;
    std::size_t daGuardare = 0;
    std::size_t nonLetti = 0;
};
// Added to an alert that names the most serious of several arrivals: what the
// others were. «Nessuno pericoloso» only when every other one was read whole
// and none is dangerous or to look at.
std::string testoAltriArrivi(const AltriArrivi& altri);

// ---- Records read back from the history ----
// What a record of an earlier run shows until this run's rules judge its file again.
inline constexpr const char* notaDaGiudicareDiNuovo =
    "Arrivato prima di questa sessione di Velto: lo controlla di nuovo prima di dire com'è.";
// Why such a record, or one whose file changed since its check, is not moved.
inline constexpr const char* motivoArrivoNonGiudicato =
    "Velto non l'ha ancora controllato in questa sessione: lo sposta solo dopo averlo controllato.";
inline constexpr const char* motivoArrivoCambiato =
    "Il file è cambiato da quando Velto l'ha controllato: lo controlla di nuovo prima di spostarlo.";

// The watched places as the watchdog names them (the downloads by their folder's own name).
inline constexpr const char* etichettaScrivania = "Scrivania";
inline constexpr const char* etichettaAppNuove = "app nuove";
inline constexpr const char* etichettaServiziAllAvvio = "servizi all'avvio";
inline constexpr const char* etichettaEstensioniDeiBrowser = "estensioni dei browser";
inline constexpr const char* etichettaCartellaCondivisa = "cartella condivisa";
inline constexpr const char* etichettaAppNelCestino = "app buttate nel Cestino";

// ---- Services that start by themselves ----
inline constexpr const char* notaServizioCheScaricaEdEsegue =
    "A ogni avvio scarica un programma da internet e lo passa subito a una shell, senza lasciare "
    "un file da controllare: è il primo passo degli attacchi ai computer Linux. Se non è tuo, "
    "mettilo in quarantena.";
inline constexpr const char* notaServizioFintoDiApple =
    "Si spaccia per un servizio di sistema ma sta fuori dalle cartelle di sistema: è il trucco di un "
    "malware noto.";
inline constexpr const char* notaServizioDaCartellaNascosta =
    "Fa partire un programma da una cartella nascosta, condivisa o temporanea.";
inline constexpr const char* notaTuoServizio = "Fa parte dei tuoi strumenti.";
inline constexpr const char* notaServizioSenzaProgramma = "Punta a un programma che non c'è.";
inline constexpr const char* notaServizioSenzaFirma =
    "Parte da solo e il suo programma non viene da un pacchetto né ha una firma: non si sa "
    "chi l'ha messo. Se non è tuo, spegnilo.";

std::string titoloServizioConMalware(const std::string& label);
// `motivo`: the matched rule's description, else its name.
std::string notaFileDelServizioMalware(const std::string& motivo);
std::string notaProgrammaDelServizioMalware(const std::string& programma, const std::string& motivo);
std::string titoloServizioCheScaricaEdEsegue(const std::string& label);
std::string titoloServizioFintoDiApple(const std::string& label);
std::string titoloServizioConCopione(const std::string& label);
std::string titoloServizioDaCartellaNascosta(const std::string& label);
std::string titoloTuoServizio(const std::string& label);
std::string titoloNuovoServizio(const std::string& label);
std::string titoloServizioSenzaFirma(const std::string& label);
// A unit outside every package that runs a program of the system.
std::string notaServizioFuoriDaiPacchetti(const std::string& programma);
std::string notaServizioFirmatoDa(const std::string& chi);

}  // namespace velto
