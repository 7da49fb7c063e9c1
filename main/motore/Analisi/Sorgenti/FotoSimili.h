#pragma once
// Photos that look almost the same (burst shots, one picture exported twice)
// among the newest photos of each folder: each photo is compared with the next
// three in name order, near ones are gathered, and all but the largest of each
// set are offered to the Trash. Bounded by count and by time, with a warning.
#include <cstddef>
#include <vector>

namespace velto {

struct CorsaDelGiro;
struct FileTrovato;

// Sets of near photos by position: `vicine(i, j)` says whether photos i and j
// (j within three places after i) look alike; the sets of at least two
// photos, each in position order.
class InsiemiSimili {
public:
    explicit InsiemiSimili(std::size_t n);
    void unisci(std::size_t i, std::size_t j);
    std::vector<std::vector<std::size_t>> gruppi() const;

private:
    std::size_t radice(std::size_t i) const;
    mutable std::vector<std::size_t> padre_;
};

// The step; empties the candidates whatever happens.
void guardaFotoSimili(const CorsaDelGiro& corsa, std::vector<FileTrovato>& candidati);

}  // namespace velto
