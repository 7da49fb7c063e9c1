#pragma once
// The probes of what the app costs: its memory across the big window's life
// (open, in the Dock, emptied, put back, closed), the same in a few seconds
// with a picture, the processor time and memory at rest with or without the
// alert watchers, and the processor time of each live reading of the monitor.
// Each ends the process itself. The footprint is the platform's one figure of
// this process (its anonymous resident pages plus their swapped part).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace velto::Prove {

class ArgomentiProve;

// The app's own footprint as "%.1f MB" (1 MB = 1,048,576 bytes), "?" when unreadable.
std::string scriviMemoriaProcesso();
// Frees the allocator's pages; the bytes the footprint lost meanwhile.
std::int64_t restituisciEConta();

// "--misura-leggera" file: eight lines of memory, then status 0; status 1
// without a window after the page walk.
void misuraLeggera(const std::string& rapporto);

// "--sonda-leggera" folder: "leggera.txt" (three lines) and "tornata.png".
void sondaLeggera(const std::string& cartella);

// The seconds of "--riposo-avvisi": a finite, non-negative number that a
// signed 64-bit whole number can hold; nothing otherwise.
std::optional<double> secondiDiRiposo(const std::string& testo);
// "--riposo-avvisi" file seconds ["spenti"]: three lines after 35 s of settling.
void misuraRiposoAvvisi(bool spenti, const std::string& rapporto, double secondi);

// "--costo-letture" file: one line per reading, its average processor time per call.
[[noreturn]] void misuraCostoLetture(const std::string& rapporto);

// The dispatcher's entries: true when the switch was there and its probe started.
bool avviaSondaLeggera(const ArgomentiProve& a);
bool avviaMisuraLeggera(const ArgomentiProve& a);
bool avviaRiposoAvvisi(const ArgomentiProve& a);
bool avviaCostoLetture(const ArgomentiProve& a);

}  // namespace velto::Prove
