#pragma once
// Safe junk: the few kinds of files in the user's home that their owners
// recreate by themselves (old app logs, old crash reports, update packages
// kept after installing, developer-tool download caches, npm's cache, and in
// ~/.cache the old files of the entries the space analysis calls safe: the
// desktop's thumbnails and the tools' caches it pre-chooses). The
// search reads metadata only, never follows a symbolic link and never fails:
// whatever cannot be read counts as nothing found.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "piattaforma/Orologio.h"

namespace velto {

// One line of the panel's quick-clean offer; it may stand for many files.
struct VocePulizia {
    std::string id;
    std::string titolo;
    std::string spiegazione;
    std::vector<std::string> percorsi;   // what the quick clean deletes: files or whole folders
    std::int64_t byte = 0;
    bool operator==(const VocePulizia&) const = default;
};

// The offer, largest first (equal sizes in the order found).
std::vector<VocePulizia> trovaSpazzaturaSicura();

// True when the path must be neither offered nor deleted: a protected place of
// the home, anything naming the assistant's maker, anything outside the logs,
// the caches, npm's cache folder and the safe entries of ~/.cache.
bool vietatoAllaPulizia(const std::string& percorso);

// Days since the path's last content change (links not followed); 0 when unreadable.
double etaInGiorni(const std::string& percorso, Orologio::Istante adesso);
// The youngest age of the path and its direct children: how long nobody has written there.
double etaPiuRecente(const std::string& percorso, Orologio::Istante adesso);
std::int64_t byteAllocati(const std::string& percorso);
// Every allocated block below the path, links not followed, never onto another file system.
std::int64_t byteAllocatiInTutto(const std::string& percorso);
bool eUnCollegamento(const std::string& percorso);

}  // namespace velto
