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
};

}  // namespace velto
