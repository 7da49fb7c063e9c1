#pragma once
// Judging one entry of the walk over the iCloud folders: files and document
// packages not touched for long enough are gathered by the place they belong
// to, so the iCloud source can offer to remove their local copies.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace velto {

// One entry as the caller's walk met it.
struct VoceAlberoICloud {
    enum class Genere { cartella, file, altro };
    std::string percorso;
    Genere genere = Genere::altro;
    bool conInfo = true;            // the walk could read the entry's status
    std::int64_t allocato = 0;      // blocks × 512
    std::int64_t modifica = 0;      // seconds since 1970
    bool senzaDati = false;         // the content lives only in the cloud
};

struct GruppoICloud {
    std::int64_t byte = 0;
    std::vector<std::string> percorsi;   // in the order found
    double data = 0;                     // newest date of the group, seconds since 1970
    bool operator==(const GruppoICloud&) const = default;
};
using TabellaICloud = std::map<std::string, GruppoICloud>;

// True when the walk may descend into the entry; false when the caller must
// skip its subtree (a protected folder, or a package judged as one item).
// `limite` is in seconds since 1970: only what is older is gathered.
bool valutaElementoICloud(const VoceAlberoICloud& voce, TabellaICloud& gruppi, const std::string& radice,
                          double limite);

// True for a folder that the system shows as one document (by its extension).
bool ePacchetto(const std::string& percorso);

}  // namespace velto
