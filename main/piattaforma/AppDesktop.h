#pragma once
// The apps the desktop knows from its desktop entries (the XDG applications
// folders, Flatpak's exports among them), read into one record each.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

struct AppDesktop {
    std::string id;                          // the desktop-file id without ".desktop"
    std::string nome;                        // Name[it], else Name, else the id
    std::optional<std::string> eseguibile;   // TryExec, else Exec's program found on PATH; none for Flatpak
    std::string icona;
    std::string versione;                    // empty: no package manager is asked
    std::string file;                        // the entry read
    std::optional<std::string> flatpak;      // the Flatpak app id of an exported entry
    std::optional<std::string> classeFinestra;   // StartupWMClass: the name its windows (and often its cache) carry
    bool nascosta = false;                   // NoDisplay=true: installed, kept out of menus
};

// One entry's text read into a record: nothing for an entry that is not an
// application, is deleted (Hidden=true) or names a TryExec program that is
// not installed. Values that are not UTF-8 count as missing.
std::optional<AppDesktop> leggiVoceDesktop(const std::string& testo, const std::string& id, const std::string& file);

// The absolute folders of a colon-separated variable (PATH, XDG_DATA_DIRS), or
// of `predefinite` when it is unset or empty.
std::vector<std::string> cartelleAssolute(const char* variabile, const std::string& predefinite);

// The keys of the group [`gruppo`] of a key file (desktop entries and the
// like); the first of a repeated key stands, comments and other groups are
// skipped. The values' escapes ("\s", "\n", "\t", "\r", "\\") are undone.
std::map<std::string, std::string> chiaviDelGruppo(const std::string& testo, std::string_view gruppo);
// The same with the values as written: for files of the same shape whose
// backslashes mean something else (a systemd unit's command lines).
std::map<std::string, std::string> chiaviGrezzeDelGruppo(const std::string& testo, std::string_view gruppo);

// The words of an Exec line, double quotes and their escapes undone.
std::vector<std::string> paroleDiExec(const std::string& exec);

// The program an Exec line starts, without environment assignments, "env",
// quotes and field codes; nothing when the line names none.
std::optional<std::string> programmaDiExec(const std::string& exec);

// The applications folders in precedence order: $XDG_DATA_HOME, the user's
// Flatpak exports, each of $XDG_DATA_DIRS (default /usr/local/share and
// /usr/share, under the system root), the system's Flatpak exports.
std::vector<std::string> cartelleApplicazioni();

// Every desktop-entry app, one per id: the first folder that holds an id
// decides (a deleted entry there hides the id), sorted by id.
std::vector<AppDesktop> leggiAppDesktop();

// The ids of the Flatpak apps with a live instance (the instance records of
// $XDG_RUNTIME_DIR/.flatpak whose sandbox process still runs).
std::set<std::string> appFlatpakAttive();

}  // namespace velto
