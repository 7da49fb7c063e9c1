#pragma once
// The general check's numbers: its pauses and minimum times, and the sizes at
// which a result row appears.
#include <chrono>
#include <cstdint>

namespace velto::limiti_controllo {

using namespace std::chrono_literals;

// Every step of a section stays on screen at least this long.
inline constexpr std::chrono::milliseconds pavimentoPasso = 900ms;
// A whole check: before each section, each section's minimum, after it, between sections.
inline constexpr std::chrono::milliseconds pausaPrimaSezione = 650ms;
inline constexpr std::chrono::milliseconds minimoSezione = 3400ms;
inline constexpr std::chrono::milliseconds pausaDopoSezione = 350ms;
inline constexpr std::chrono::milliseconds pausaTraSezioni = 900ms;

// The measurement after the tidy-up: how often and how many times it looks
// for a running recheck of the disk, then how long the monitor reads.
inline constexpr std::chrono::milliseconds intervalloRicontrollo = 500ms;
inline constexpr int tentativiRicontrollo = 240;
inline constexpr std::chrono::milliseconds letturaDopo = 4000ms;

// The space cleaning: its work phase lasts at least this long, the disk is
// read this often while it runs, and the last "chiusa" of the close-apps step
// stays this long before the step goes away.
inline constexpr std::chrono::milliseconds minimoLavoroSpazio = 2600ms;
inline constexpr std::chrono::milliseconds intervalloDiscoLavoro = 1000ms;
inline constexpr std::chrono::milliseconds pausaDopoChiusura = 450ms;

// Rows of the space result.
inline constexpr std::int64_t sogliaAppPesanteByte = 10737418240;      // 10 GiB
inline constexpr std::int64_t sogliaLiberaDaSolaByte = 1073741824;     // 1 GiB
inline constexpr std::int64_t sogliaDentroLeAppByte = 104857600;       // 100 MiB

// Step progress of the security section's four readings, each inside its quarter.
inline constexpr double avanzamentoProtezioni[4] = {0.15, 0.40, 0.65, 0.90};
// The share of the security section that its own readings fill; the scan fills the rest.
inline constexpr double quotaProtezioni = 0.3;

}  // namespace velto::limiti_controllo

namespace velto::limiti_prestazioni {

using namespace std::chrono_literals;

// Rows of the performance section.
inline constexpr std::uint64_t sogliaCacheFileByte = 268435456;        // 256 MiB
inline constexpr std::uint64_t sogliaSwapByte = 2147483648;            // 2 GiB
inline constexpr std::uint64_t sogliaStrumentoPesanteByte = 524288000; // 500 MiB
inline constexpr double sogliaStrumentoPesanteCore = 5;                // percent of one core
inline constexpr double sogliaConsumoWatt = 0.3;
inline constexpr double sogliaConsumoAltoWatt = 5;
inline constexpr double sogliaAppAttivaPercento = 0.5;
inline constexpr double sogliaAppPesantePercento = 30;
inline constexpr double sogliaRiavvioSecondi = 604800;                 // 7 days
inline constexpr int sogliaBatteriaPercento = 80;
inline constexpr int crashFrequentiApp = 5;
inline constexpr int crashFrequentiTotale = 15;

// The one-minute listening: its length, the pause between samples, and its rows.
inline constexpr std::chrono::seconds durataAscolto = 60s;
inline constexpr std::chrono::milliseconds pausaAscolto = 2000ms;
inline constexpr double sogliaPuntaPercento = 30;
inline constexpr double fattorePunta = 3;
inline constexpr double sogliaWattMinuto = 0.05;
inline constexpr std::uint64_t sogliaCrescitaSwapByte = 268435456;    // 256 MiB
inline constexpr double sogliaServizioPercento = 1;

// The energy step measures the tools over this long.
inline constexpr double intervalloStrumentiSecondi = 1.5;
// Apps last used longer ago than this count as unused.
inline constexpr std::chrono::seconds appFermeDa = std::chrono::seconds(15'552'000);   // 180 days

}  // namespace velto::limiti_prestazioni
