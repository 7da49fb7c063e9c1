#pragma once
// The lookup tables the sources share. Keys are lowercase; callers look them
// up with lowercased names. Each is built once, on first use, and never changes.
#include <map>
#include <regex>
#include <set>
#include <string>

namespace velto {

struct CacheAppConosciuta {
    std::string nome;       // the app's name as shown
    std::string contenuto;  // what the cache holds
    std::string costo;      // what removing it costs
};

// Folder names of Apple services and system stores.
const std::set<std::string>& nomiServiziApple();
// Tools whose folder in ~/.cache is proposed as recommended.
const std::set<std::string>& cacheStrumentiConsigliate();
const std::map<std::string, CacheAppConosciuta>& cacheAppConosciute();
// Developer-tool cache folder → the name shown after "Cache di ".
const std::map<std::string, std::string>& cacheStrumentiConosciuti();
// Folders left by app updaters (a match anywhere in the name).
const std::regex& regexAggiornatori();
// A folder name that is a bundle identifier (three dot-separated parts or more).
const std::regex& regexIdBundle();

}  // namespace velto
