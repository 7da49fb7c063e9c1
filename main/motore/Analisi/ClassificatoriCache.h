#pragma once
// Small classifiers the cache and log sources share: web-engine caches inside
// an app's data, names that belong to Apple, caches of macOS services, caches
// in use right now, and old files of given kinds. Free functions, no state;
// every measure goes through the folder measurer, so it lands in the clone table.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace velto {

// Folder names web engines use for their caches.
const std::set<std::string>& nomiCacheWeb();
// Name fragments of macOS service caches.
const std::vector<std::string>& indiziServizi();

// The web-engine caches in an app's data folder (depth 1 to 4), in walk order.
std::vector<std::string> trovaCacheWebInApp(const std::string& cartella);
// True for a name of Apple's ("com.apple.…", "group.com.apple.…" or a known service).
bool nomeDiApple(const std::string& nome);
// Freeable bytes of the service caches inside each "…/Library/Caches" folder.
std::int64_t pesaCacheServizi(const std::vector<std::string>& cartelle);
// The list with every "…/Library/Caches" replaced by its entries that are not service caches.
std::vector<std::string> trovaCacheServizi(const std::vector<std::string>& percorsi);

struct CacheSeparate {
    std::vector<std::string> libere;
    std::int64_t byteInUso = 0;
    std::vector<std::string> inUso;
};
// Splits caches into those free to clean and those in use (database companions, open files).
CacheSeparate separaCacheInUso(const std::vector<std::string>& percorsi, const std::vector<std::string>& aperti);

struct FileVecchi {
    std::int64_t byte = 0;
    std::vector<std::string> percorsi;
};
// Regular files not changed for `giorni` days (of the given suffixes, when given),
// the subtree `salta` left out.
FileVecchi fileVecchiIn(const std::string& cartella, double giorni,
                        const std::optional<std::vector<std::string>>& suffissi = std::nullopt,
                        const std::optional<std::string>& salta = std::nullopt);

}  // namespace velto
