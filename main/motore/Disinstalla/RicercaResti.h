#pragma once
// What one app left outside itself: the leftover search. It only looks:
// folders, property lists, desktop entries and the package databases are
// read, every leftover is measured, nothing is removed.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "motore/Disinstalla/Resto.h"

namespace velto::Disinstalla {

// The app with its leftovers, sorted by category and then by path. Whatever
// cannot be read is simply not found. Slow: callers keep it off the interface
// thread. `installate` is the list of every installed app, computed once per
// batch of apps by the caller; without it the search computes it itself.
Disinstallazione cercaResti(const AppDaTogliere& app,
                            const std::optional<std::vector<Pretendente>>& installate = std::nullopt);

// How a name answers to an app's identifiers: equal to one, or beginning with
// one followed by "." (a one-component identifier such as "com" or a plain
// package name claims only its own name firmly: a longer name that merely
// begins with it is a match by name alone).
enum class Corrispondenza { nessuna, soloNome, piena };
Corrispondenza corrispondenzaId(const std::string& nome, const std::vector<std::string>& id);
bool corrispondeAId(const std::string& nome, const std::vector<std::string>& id);

// The words of the app's name that may identify it: 4 characters or more,
// not generic, without the vendor's own word unless nothing else remains.
std::vector<std::string> paroleDelNome(const std::string& nome, const std::string& bidMinuscolo);

// The folder names of Apple's own components, and words too generic to name an app.
const std::set<std::string>& nomiDiApple();
const std::set<std::string>& paroleGeneriche();

}  // namespace velto::Disinstalla
