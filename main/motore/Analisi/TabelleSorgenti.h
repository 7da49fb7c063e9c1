#pragma once
// The lookup tables the sources share. Keys are lowercase; callers look them
// up with lowercased names. Each is built once, on first use, and never changes.
#include <map>
#include <regex>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "motore/Analisi/TestiSorgentiCache.h"  // cacheAppConosciute

namespace velto {

// Tools whose folder in ~/.cache is proposed as recommended.
const std::set<std::string>& cacheStrumentiConsigliate();
// A developer tool's cache folder of ~/Library/Caches and the name shown after
// "Cache di ". The space analysis offers every row; the panel's quick clean
// only the rows marked for it, with its shorter name where it has one.
struct CacheStrumentoConosciuta {
    std::string_view cartella;      // lowercase
    std::string_view nome;          // as the space analysis shows it
    bool puliziaRapida = false;     // offered by the quick clean as well
    std::string_view nomeRapido{};  // the quick clean's own name; empty: the same as `nome`
};
// The one table of developer-tool caches, shared by the space analysis and the quick clean.
std::span<const CacheStrumentoConosciuta> tabellaCacheStrumenti();
// Developer-tool cache folder → the name shown after "Cache di " in the space analysis.
const std::map<std::string, std::string>& cacheStrumentiConosciuti();
// Folders left by app updaters (a match anywhere in the name).
const std::regex& regexAggiornatori();
// A folder name that is a bundle identifier (three dot-separated parts or more).
const std::regex& regexIdBundle();

}  // namespace velto
