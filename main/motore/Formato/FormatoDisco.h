#pragma once
// A disk's figure as a large number ("62" over "GB liberi") and the panel's
// usage line write it, in the file style (1 KB = 1000 byte). Each figure takes
// the unit its own size calls for, with one decimal below 10 of that unit and
// none from 10 up, a trailing zero dropped: "236 MB", "6,2 GB", "62 GB",
// "1,5 TB", "4 TB", "12 TB"; zero is "Zero KB", as every size writes it. A sentence that tells the free
// space (before and after a piece of work, what is left) writes its figures
// with the byte formatter every size goes through (testoByte).
#include <cstdint>
#include <string>

namespace velto {

struct FiguraDisco {
    std::string numero;   // "1,5"
    std::string unita;    // "TB"
    std::string testo() const { return numero + " " + unita; }
    bool operator==(const FiguraDisco&) const = default;
};

FiguraDisco figuraDisco(std::int64_t byte);
std::string testoDisco(std::int64_t byte);

// "Da 74,8 GB a 75,04 GB liberi.": the free space before and after a piece of
// work, the one way every page and every log line says it. A change too small
// for the two figures to differ is said in words ("Lo spazio libero quasi non
// cambia: 52,85 GB."), never in a finer unit; none is "Lo spazio libero resta
// 52,85 GB.".
std::string testoLiberiPrimaEDopo(std::int64_t prima, std::int64_t dopo);
// The same without the full stop, for a sentence that goes on
// ("Da 10 GB a 12 GB liberi (variazione del disco: +2 GB).").
std::string testoLiberiDaA(std::int64_t prima, std::int64_t dopo);

}  // namespace velto
