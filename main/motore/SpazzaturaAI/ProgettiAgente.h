#pragma once
// The folders of the home that hold a project made with an AI agent.
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace velto {

// The folders holding "CLAUDE.md", "AGENTS.md" or ".cursorrules", found by one
// bounded walk of the home (no links followed, hidden folders, the Library,
// node_modules and ".claude" left out), outermost only, sorted.
std::vector<std::string> progettiConAgente();

// The nearest folder above the path, inside the home and never the home
// itself, that holds one of the agent markers.
std::optional<std::string> radiceProgettoAgente(const std::string& percorso);

// The folders in code-point order, each kept only when no other one followed
// by "/" is a prefix of it.
std::vector<std::string> soloCartelleEsterne(const std::set<std::string>& cartelle);

}  // namespace velto
