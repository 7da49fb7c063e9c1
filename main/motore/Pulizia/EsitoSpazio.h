#pragma once
// The outcome of one space cleaning run, as the cleaning log writes it.
#include <cstdint>
#include <string>
#include <vector>

namespace velto {

struct EsitoSpazio {
    std::int64_t prima = 0;        // free bytes of the data volume before the run
    std::int64_t dopo = 0;         // and after it
    std::int64_t nelCestino = 0;   // bytes moved to the Trash
    std::vector<std::string> fatte;     // one text per action done
    std::vector<std::string> saltate;   // one text per step skipped, each saying why
    // What the run took away: the blocks of what it deleted plus what it moved
    // to the Trash (which the screens then name on its own line).
    std::int64_t rimossi = 0;
};

// The "Liberati" figure of a run: what it took away. Never the change of the
// free space, which also moves with what other programs write meanwhile.
inline std::int64_t byteLiberati(const EsitoSpazio& esito) { return esito.rimossi > 0 ? esito.rimossi : 0; }

}  // namespace velto
