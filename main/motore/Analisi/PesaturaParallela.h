#pragma once
// The allocated bytes of many trees at once, with the folders of all of them
// shared among the workers one by one: a deep chain of small folders keeps
// every core (and every request of a cold disk) busy as a wide tree does.
// Each tree is measured as `du -sxB1` measures it: links never followed, hard
// links once within the tree, nothing on another file system. No recursion
// and one descriptor per folder whose subfolders still wait, so a tree
// thousands of levels deep is read whole.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "motore/Analisi/PesoPercorso.h"

namespace velto {

struct PesoAlbero {
    std::optional<std::int64_t> byte;   // nothing when the path cannot be examined or opened
    bool cartella = false;
    bool nonLetto = false;               // a folder inside could not be opened: its contents are not counted
};

// One result per path, in the same order.
std::vector<PesoAlbero> pesaAlberiInParallelo(const std::vector<std::string>& percorsi);

// True when a measure needs no path spelt out: no clone provider and no
// reserved folders, so the shared walk gives what `pesaPercorso` gives.
bool bastaLaPesaturaCondivisa();

// `pesaPercorso` of every path, side by side: through the shared walk when it
// suffices (each measure then recorded in the clone table as `pesaPercorso`
// records it), else one path per core.
std::vector<std::optional<PesoPercorso>> pesaPercorsiInsieme(const std::vector<std::string>& percorsi);
// The same, where the paths in `giaPesati` (the allocated bytes a shared walk
// of the run gave) are not read again, only recorded in the clone table.
std::vector<std::optional<PesoPercorso>> pesaPercorsiInsieme(const std::vector<std::string>& percorsi,
                                                              const std::map<std::string, std::int64_t>& giaPesati);

}  // namespace velto
