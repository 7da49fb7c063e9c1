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
inline constexpr double bytePerPuntoSceltaApp = 1024.0 * 1024 * 1024 / 4;   // a quarter gigabyte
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
// Bytes as dots of `gigabytePerPunto` GiB, in quarter dots.
double puntiMemoria(std::uint64_t byte, double gigabytePerPunto);

// --- Header ---
// "acceso da 1 minuto", "acceso da 2 ore", "acceso da 1 giorno e 1 ora".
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
    int usati = 0;
};
// The next value of the 1-2-5 sequence after `v`.
double passoSuccessivo(double v);
// Used is what df counts: the total less every free block, those kept for
// root (`riservato`) included.
PuntiDisco puntiDisco(std::int64_t totale, std::int64_t libero, std::optional<double> massimo,
                      std::int64_t riservato = 0);
std::string rigaUsoDisco(std::int64_t totale, std::int64_t libero, std::optional<double> massimo,
                         std::int64_t riservato = 0);
std::string offertaPulizia(const std::vector<VocePulizia>& voci);
std::string tastoEliminaPulizia(const std::vector<VocePulizia>& voci);

// --- App picker ---
double puntiSceltaApp(std::uint64_t memoria);
std::string domandaSceltaApp(const AppDaChiudere& app);
std::string tastoSceltaApp(const AppDaChiudere& app);

}  // namespace velto
