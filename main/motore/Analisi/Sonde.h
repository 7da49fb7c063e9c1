#pragma once
// Whether a program is using a folder right now, whether the app may read the
// user's guarded folders, and what the volume can free by itself. Each call
// reads the process tables anew; none reports an error or asks for access.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace velto {

// The executable path of every readable process, lowercased, one per line.
std::string eseguibiliAttivi();
// The first of `nomi` that is running, as the caller wrote it.
std::optional<std::string> primoProgrammaAttivo(const std::vector<std::string>& nomi);
// Open files of every process that lie under one of `cartelle` (end each with "/").
std::vector<std::string> fileApertiSotto(const std::vector<std::string>& cartelle);
// The working folders of every readable process, without "" and "/".
std::set<std::string> cartelleDiLavoroAttive();

// Whether the person's folders are open to Velto as to the person's other programs: always, here.
bool haAccessoCompleto();

// The per-user temporary (65537) and cache (65538) folders, resolved, without a final "/".
// The temporary one is $TMPDIR, and only when that is a folder of this user's
// that others may not write and not the runtime folder; else there is none.
inline constexpr int nomeCartellaTemporanea = 65537;
inline constexpr int nomeCartellaCache = 65538;
std::optional<std::string> cartellaUtenteDarwin(int nome);

// Size and available space of the data volume: the one that holds the home.
struct VolumeDati {
    std::int64_t totale = 0;
    std::int64_t libero = 0;
    std::int64_t usato = 0;   // as df counts it (`spazioUsato`)
};
std::optional<VolumeDati> volumeDati();

}  // namespace velto
