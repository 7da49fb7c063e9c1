#pragma once
// Whether processes asked to end have ended. Each is named by its number and
// its start time: a process that is gone, has ended (a zombie) or whose number
// a new process took meanwhile has ended; a signal delivered proves nothing.
#include <cstdint>
#include <utility>
#include <vector>

#include "piattaforma/Processi.h"

namespace velto {

// A process as it was asked to end: its number and its start, kernel ticks since boot.
using ProcessoAvviato = std::pair<int, std::uint64_t>;

// True while one of them still runs as the same process.
bool ancoraVivo(const std::vector<ProcessoAvviato>& processi, const TabellaProcessi& tabella);

}  // namespace velto
