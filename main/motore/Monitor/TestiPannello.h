#pragma once
// The rules behind the menu-bar panel's cards and the internet and devices
// panels: figures, captions, dot counts and device pictograms, on plain
// values, so they are tested without a display. No state; any thread.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "motore/Monitor/TestVelocita.h"
#include "motore/Monitor/VoceApp.h"

namespace velto {

struct AppDaChiudere;
struct VocePulizia;
struct EsitoPulizia;

namespace Pannello {
// The panel's numbers, in points unless the name says otherwise.
inline constexpr double larghezza = 448;
inline constexpr double larghezzaCartaCore = 212;
inline constexpr double larghezzaCartaRete = 236;
inline constexpr double larghezzaCartaCollegati = 188;
inline constexpr double altezzaMinimaCollegati = 80;
inline constexpr double altezzaReteIniziale = 150;
inline constexpr double altezzaIniziale = 600;
inline constexpr double raggioCarta = 30;
inline constexpr double secondiRiavvio = 604'800;   // a week switched on
inline constexpr double megabitPerPunto = 25;
inline constexpr int puntiReteCarta = 24;
inline constexpr int puntiReteVista = 32;
inline constexpr int coreMassimi = 16;
inline constexpr int puntiSceltaApp = 40;
inline constexpr double bytePerPuntoSceltaApp = 1073741824.0 / 4;   // a quarter gigabyte of memory
}  // namespace Pannello

// The device pictograms, in the kit's order.
enum class GenereDispositivo { mouse, tastiera, trackpad, cuffie, webcam, scheda, spina, disco };
// A USB device's pictogram from its name (first match of the name's pieces).
GenereDispositivo genereUsb(const std::string& nome);
// A Bluetooth device's pictogram from its symbol name (exact match).
GenereDispositivo genereBluetooth(const std::string& simbolo);

// --- Internet ---
// The speeds shown: the live ones while a test runs, else the stored result's, else 0.
std::pair<double, double> velocitaMostrate(const std::optional<LetturaTest>& lettura,
                                           const std::optional<RisultatoVelocita>& velocita);
std::string titoloInternet(bool misura);
// "–" for a speed not above 0, else `scriviCifraVelocita`.
std::string cifraVelocita(double megabit);
// The dots of a row: one per 25 Mb/s, fractions kept, at most `massimo`.
double puntiVelocita(double megabit, int massimo);
std::string parolaReattivita(double reattivita);
std::string didascaliaRete(bool misura, const std::optional<RisultatoVelocita>& velocita,
                           const std::optional<std::string>& errore = std::nullopt);
// The dot under the live cursor of each row: only in the phase of that row.
std::pair<std::optional<int>, std::optional<int>> cursoriRete(const std::optional<LetturaTest>& lettura, double giu,
                                                              double su);

// --- Processor and memory ---
std::string cifraProcessore(double cpu, bool pronta);
// The busiest app that is not this app, then how many cores a stroke stands for.
std::string didascaliaProcessore(const std::vector<VoceApp>& primeApp, std::size_t quantiCore);
std::pair<std::string, std::string> scriviMemoriaUsata(std::uint64_t usata, std::uint64_t totale);
std::string scriviMemoriaLibera(std::uint64_t byte);
std::string didascaliaMemoria(std::uint64_t usata, std::uint64_t totale);
// Bytes as dots of `gigabytePerPunto` gigabytes of memory (2^30 bytes), in quarter dots.
double puntiMemoria(std::uint64_t byte, double gigabytePerPunto);

// --- Header ---
// The line about this computer: model and processor, then the memory as every
// page writes it ("ThinkPad X1 · Intel Core i7 · 15,5 GB"); `rigaDiQuestaMacchina`
// reads them once per process.
std::string rigaMacchina(const std::string& descrizione, std::uint64_t memoriaTotale);
const std::string& rigaDiQuestaMacchina();
// "acceso da 1 minuto", "acceso da 2 ore", "acceso da 1 giorno e 1 ora"; the
// check's uptime row shows the duration without the words before it.
inline constexpr const char* accesoDa = "acceso da ";
std::string testoAccesoDa(double secondi);
bool accesoDaMolto(const std::optional<double>& secondi);
std::string testoAccesoDaPannello(double secondi);
inline constexpr const char* consiglioRiavvio =
    "Dopo una settimana acceso, un riavvio azzera lo swap e la memoria persa dalle app: il computer torna scattante.";
inline constexpr const char* espulsioneNonPermessa = "Il sistema non lascia espellere questo disco";
inline constexpr const char* testVelocitaNonPartito = "Il test di velocità non è partito";
// Why an app of the system or the desktop is never proposed for closing.
inline constexpr const char* motivoAppDiSistema = "di sistema";
inline constexpr const char* motivoFuoriDalleApp = "fuori dalle cartelle delle app";

// --- Disk ---
struct PuntiDisco {
    double gigabytePerPunto = 1;
    int totale = 1;
    int occupati = 0;
};
// The next value of the 1-2-5 sequence after `v`.
double passoSuccessivo(double v);
// Taken is all the person cannot write (`spazioOccupato`), so the line's
// figure and the empty dots add up with the free figure beside them.
PuntiDisco puntiDisco(std::int64_t totale, std::int64_t libero, std::optional<double> massimo);
std::string rigaUsoDisco(std::int64_t totale, std::int64_t libero, std::optional<double> massimo);
std::string offertaPulizia(const std::vector<VocePulizia>& voci);
std::string tastoEliminaPulizia(const std::vector<VocePulizia>& voci);

// --- App picker ---
double puntiSceltaApp(std::uint64_t memoria);
std::string domandaSceltaApp(const AppDaChiudere& app);
std::string tastoSceltaApp(const AppDaChiudere& app);

// What the panel and the monitor say of their work: apps closed or put to rest, discs
// ejected, the minute of listening, the quick cleaning and the speed test.
inline constexpr const char* nonSiEChiusa = " non si è chiusa";
inline constexpr const char* ancoraApertaForseSalvare = " è ancora aperta: forse ti chiede di salvare qualcosa";
inline constexpr const char* siRisveglianoQuandoLeRiapri = ". Si risvegliano quando le riapri";
inline constexpr const char* nienteDaAlleggerireProcessore =
    "Niente da alleggerire: nessuna app in secondo piano sta sforzando il processore";
inline constexpr const char* nonRiescoARiposo = "Velto non riesce a mettere a riposo ";
inline constexpr const char* nonGiranoInUnoSpazioLoro = ": non girano in uno spazio tutto loro";
// The panel that shows it has no picker of its own: the line says what "Libera" leaves alone.
inline constexpr const char* nessunaAppFermaDaChiudere = "Nessuna app ferma da chiudere: quelle con una finestra restano aperte";
inline constexpr const char* appFermeChiedonoQualcosa = "Le app ferme ti chiedono qualcosa prima di chiudersi";
inline constexpr const char* motivoProtetta = "protetta";
inline constexpr const char* motivoDelProprietario = "di zelk";
inline constexpr const char* motivoPerSviluppare = "per sviluppare";
inline constexpr const char* motivoApertaDaAltroProgramma = "aperta da un altro programma";
inline constexpr const char* discoInUso = "Il disco è in uso: chiudi i file e le app che lo usano, poi riprova";
inline constexpr const char* discoGiaSmontato = "Il disco era già smontato";
inline constexpr const char* discoNonEspulso = "Non si è espulso: riprova tra un attimo";
inline constexpr const char* discoAncoraMontato = "Una parte del disco è ancora montata: non staccarlo, riprova tra un attimo";
inline constexpr const char* discoNonSpento = "Il disco è smontato ma non si è spento: riprova prima di staccarlo";
inline constexpr const char* immagineNonStaccata = "L'immagine è smontata ma resta collegata: riprova tra un attimo";
inline constexpr const char* discoNonTrovato = "Non trovo più il disco";
inline constexpr const char* minutoLavoraDiPiu = "Nel minuto lavora di più: ";
inline constexpr const char* diMedia = " di media";
inline constexpr const char* punteDel = "punte del ";
inline constexpr const char* minutoConsumaPiuBatteria = "Consuma più batteria nel minuto: ";
inline constexpr const char* minutoMemoria = "Memoria nel minuto";
inline constexpr const char* pressioneAltaPer = "pressione alta per ";
inline constexpr const char* swapCresciuto = "Lo swap è cresciuto";
inline constexpr const char* inUnMinuto = " in un minuto";
inline constexpr const char* minutoCaldo = "Caldo nel minuto";
inline constexpr const char* minutoCaldoMassimo = "Caldo massimo nel minuto";
inline constexpr const char* minutoServizi = "Servizi in background nel minuto";
inline constexpr const char* lettureAccese = "letture accese";
inline constexpr const char* lettureInPausa = "letture in pausa";
inline constexpr const char* nonSiECancellato = " non si è cancellato";
// The quick clean's section in the log: it takes only safe junk, the lightest
// depth, named by that depth's word as every line of the log names one.
inline constexpr const char* titoloRegistroPuliziaRapida = "pulizia rapida leggera dal pannello";
// An item of the quick clean deleted in part, on one line of the log:
// "Cache · 2 MB · eliminato in parte: 3 elementi via, 1 elemento non si è cancellato: x".
inline constexpr const char* eliminatoInParte = " · eliminato in parte: ";
inline constexpr const char* viaVirgolaRapida = " via, ";
inline constexpr const char* elementoNonCancellatoRapido = "elemento non si è cancellato";
inline constexpr const char* elementiNonCancellatiRapidi = "elementi non si sono cancellati";
// A path the quick clean passed over while it is still there, and why:
// "1 elemento saltato: pip: è un collegamento, Velto non lo segue".
inline constexpr const char* elementoSaltatoRapido = "elemento saltato";
inline constexpr const char* elementiSaltatiRapidi = "elementi saltati";
inline constexpr const char* percorsoProtettoRapido = "percorso protetto";
inline constexpr const char* unCollegamentoRapido = "è un collegamento, Velto non lo segue";
inline constexpr const char* viaPerUnCollegamentoRapido = "il percorso passa per un collegamento";
// The quick clean looks at a few places only: its end names them, never the whole disk.
inline constexpr const char* nienteNeiLuoghiRapidi = "Niente da togliere nei log e nelle cache che Velto pulisce da qui";
inline constexpr const char* scrittoNelRegistro = " · scritto nel Registro di Velto";
inline constexpr const char* unaParteNonCera = " · una parte non c'era più";
inline constexpr const char* nonCeraPiuNiente = " · non c'era più niente";
// The disk card's line at the end of a quick clean, as every run's end reads
// (`parolaVerdetto`), with what could not be deleted: "Fatto: liberati 1,5 MB
// · scritto nel Registro di Velto", "Fatto in parte: liberati 1 MB · Cache di
// Yarn: yarn non si è cancellato · …", "Non fatto: niente è andato via · 2
// elementi non si sono cancellati · …".
std::string rigaFinePuliziaRapida(const EsitoPulizia& esito);
inline constexpr const char* cosaPacchettiAggiornamento =
    "Pacchetti di aggiornamento già installati, tenuti da un programma di aggiornamento.";
inline constexpr const char* sicuraCacheDi = "Cache di ";
inline constexpr const char* cosaCacheSviluppo = "Copie dei pacchetti già scaricati da uno strumento per programmare.";
inline constexpr const char* cosaCacheNpm = "Copie dei pacchetti già scaricati da npm.";
inline constexpr const char* nomeLogVecchi = "Log delle app più vecchi di 7 giorni";
inline constexpr const char* cosaLogVecchi = "Diari di funzionamento delle app, utili solo per cercare guasti recenti.";
inline constexpr const char* nomeRapportiCrash = "Rapporti di crash";
inline constexpr const char* testNonRiuscito = "Test non riuscito: controlla la connessione";
inline constexpr const char* serveSpeedtestCli = "Per misurare serve speedtest-cli, che qui non c'è: ";
inline constexpr const char* comeInstallareSpeedtestCli = " con «sudo apt install speedtest-cli»";

}  // namespace velto
