#pragma once
// What one dot of a figure is worth, how per-core values shrink to the columns
// there are, and the short Italian texts of the figures. No state; any thread.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

struct ScalaDisco {
    std::int64_t totale = 0;
    std::int64_t libero = 0;
    double gigabytePerPunto = 1;
};
// One dot is 1 GB up to 640 GB, else the first of 2, 5, 10, 20, 50, … that
// keeps the figure at 640 dots or fewer.
inline constexpr double puntiMassimiDisco = 640;
ScalaDisco calcolaScalaDisco(std::int64_t totale, std::int64_t libero);
// The dots of `punti` shown taken: every one but those the free space fills,
// so the empty dots count what the free figure says and the rest, the blocks
// kept for root included, is taken.
int puntiOccupatiDisco(int punti, std::int64_t libero, double gigabytePerPunto);

struct ScalaMemoria {
    int punti = 1;
    double gigabytePerPunto = 1;
};
// Memory dots count gigabytes of 2^30 bytes, the "GB" of every memory text
// (testoByteMemoria). At most 17 dots: the step doubles while GB / step is above 16.5.
inline constexpr double byteGigabyteMemoria = 1073741824.0;
inline constexpr double puntiMassimiMemoria = 16.5;
ScalaMemoria calcolaScalaMemoria(std::uint64_t byte);

std::string scriviScalaPuntino(double gigabytePerPunto);

// A disk or memory size in gigabytes as the dot captions say it: "un gigabyte",
// whole gigabytes below 1000 ("12 GB", the fraction dropped), else terabytes
// with at most one decimal ("1,5 TB", "2 TB").
std::string scriviGigabyte(double gigabyte);

// Averages consecutive groups so that at most `colonne` values remain.
std::vector<double> raggruppaInMedie(const std::vector<double>& valori, int colonne);

std::string scriviCore(int core, int colonne);

// Megabits per second as the network cards write them; `localita` is an ICU
// locale name (empty: the current one).
std::string scriviCifraVelocita(double megabit, std::string_view localita = {});

// «iPhone di Utente Esempio» → «iPhone»; «Utente's AirPods» → «AirPods».
std::string togliProprietario(std::string_view nome);

// "oggi alle 14:05", "ieri alle 9:30", "il 3/07 alle 18:00". `adesso` says
// which day is today; locale and time zone are ICU names (empty: current).
std::string scriviQuando(std::chrono::system_clock::time_point data, std::chrono::system_clock::time_point adesso,
                         std::string_view localita = {}, std::string_view fusoOrario = {});

// «Safari, Mail, Note e altre 2», each name as every view shows one (nomeSenzaEquivoci).
std::string elencaPrimiTre(const std::vector<std::string>& nomi);

}  // namespace velto
