#pragma once
// Build outputs of programming projects (downloaded libraries, compiler
// outputs, bundler caches, Python environments): recognised while the tour
// walks, proposed for deletion when the project has been still for a week
// and no program works in it.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velto {

struct CorsaDelGiro;

// The label of the folder when it is a build output ("compilazione Rust"):
// its lowercased name is in the table and the table's condition file exists.
std::optional<std::string> etichettaCompilazione(const std::string& cartella, const std::string& nomeMinuscolo);

// Adds one item per build output of 20 MiB or more; returns the counted
// bytes of every build output measured, which the tour adds to its total.
// A build output the walk already weighed (in `pesati`) is not read again.
std::int64_t guardaCompilazioni(const CorsaDelGiro& corsa,
                                const std::vector<std::pair<std::string, std::string>>& compilazioni,
                                const std::vector<std::pair<std::string, double>>& recentePerCartella,
                                const std::map<std::string, std::int64_t>& pesati = {});

}  // namespace velto
