#pragma once
// The outcome of one space cleaning run, as the cleaning log writes it.
#include <cstdint>
#include <string>
#include <vector>

#include "motore/Puntini/Verdetto.h"

namespace velto {

struct EsitoSpazio {
    std::int64_t prima = 0;        // free bytes of the data volume before the run
    std::int64_t dopo = 0;         // and after it
    std::int64_t nelCestino = 0;   // bytes moved to the Trash: freed only when the Trash is emptied
    std::vector<std::string> fatte;     // one text per action done whole
    std::vector<std::string> saltate;   // one text per step skipped, each saying why
    // What the run deleted: the blocks of what went for good. What went to the
    // Trash is still on the disk and is counted in `nelCestino` alone.
    std::int64_t rimossi = 0;
    std::vector<std::string> inParte = {};   // one text per action done in part, saying what stayed and why
};

// The "Liberati" figure of a run: what it deleted. Never the change of the
// free space, which also moves with what other programs write meanwhile, and
// never what went to the Trash, which is freed when the Trash is emptied.
inline std::int64_t byteLiberati(const EsitoSpazio& esito) { return esito.rimossi > 0 ? esito.rimossi : 0; }

// How the run reads at its end: every item done whole, some in part or skipped, or nothing done.
inline Verdetto verdettoDi(const EsitoSpazio& esito) {
    return verdetto(esito.fatte.size(), esito.inParte.size(), esito.saltate.size());
}

}  // namespace velto
