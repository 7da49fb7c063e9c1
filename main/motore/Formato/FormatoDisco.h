#pragma once
// A disk's figures (free, used, total) as every page writes them, in the file
// style (1 KB = 1000 byte). Each figure takes the unit its own size calls for,
// with one decimal below 10 of that unit and none from 10 up, a trailing zero
// dropped: "236 MB", "6,2 GB", "62 GB", "1,5 TB", "4 TB", "12 TB"; zero is "0 GB".
// A before-and-after pair ("Da 74,8 GB a 75,0 GB") shares the unit of its
// smaller figure and takes as many digits as it needs (going to a smaller unit
// past two decimals) so that two different byte counts never read alike.
#include <cstdint>
#include <string>
#include <utility>

namespace velto {

struct FiguraDisco {
    std::string numero;   // "1,5"
    std::string unita;    // "TB"
    std::string testo() const { return numero + " " + unita; }
    bool operator==(const FiguraDisco&) const = default;
};

FiguraDisco figuraDisco(std::int64_t byte);
std::string testoDisco(std::int64_t byte);
std::pair<FiguraDisco, FiguraDisco> coppiaDisco(std::int64_t prima, std::int64_t dopo);

// "Da 74,8 GB a 75,0 GB liberi.": the free space before and after a piece of
// work, the one way every page and every log line says it.
std::string testoLiberiPrimaEDopo(std::int64_t prima, std::int64_t dopo);
// The same without the full stop, for a sentence that goes on
// ("Da 10 GB a 12 GB liberi (variazione del disco: +2 GB).").
std::string testoLiberiDaA(std::int64_t prima, std::int64_t dopo);

}  // namespace velto
