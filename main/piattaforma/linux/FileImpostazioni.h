#pragma once
// The settings file as several copies of Velto share it: a lock on a file
// beside it for every read-merge-write, and a file that cannot be read set
// aside under a new name instead of being written over.
#include <filesystem>
#include <optional>

#include "piattaforma/Impostazioni.h"

namespace velto {

// An exclusive flock on "<file>.lock" (made 0600 when missing), held while the
// object lives. Separate objects exclude each other in one process as well.
// Not taken (`preso` false) when the folder is a link, or the lock is a link,
// not a regular file or not this user's own: then nothing may be written.
class BloccoFileImpostazioni {
public:
    explicit BloccoFileImpostazioni(const std::filesystem::path& file);
    ~BloccoFileImpostazioni();
    BloccoFileImpostazioni(const BloccoFileImpostazioni&) = delete;
    BloccoFileImpostazioni& operator=(const BloccoFileImpostazioni&) = delete;
    bool preso() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

struct LetturaImpostazioni {
    enum class Stato { assente, letto, illeggibile, protetto } stato = Stato::assente;
    MappaImpostazioni dati;
};
// `protetto`: a link, or a file its owner may not write (the person froze it):
// read when possible, never replaced nor moved. `illeggibile`: garbage, too
// large, not a dictionary, not a regular file, or refused to us.
LetturaImpostazioni leggiFileImpostazioni(const std::filesystem::path& file);

// Renames the file to "<name>.illeggibile-<seconds>[-n]", never over another
// file; the new path, or nothing when it could not be moved.
std::optional<std::filesystem::path> mettiDaParte(const std::filesystem::path& file);

}  // namespace velto
