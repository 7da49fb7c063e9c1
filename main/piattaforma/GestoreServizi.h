#pragma once
// The service manager of this machine (systemd, the user's and the system's),
// as the background-services page asks it: which service units it knows and in
// what state their files are, which run now and with what main process, and
// the switching of the user's own units. systemctl answers, run with argv
// only; a unit name reaches it only after a check of its shape. Also which
// units belong to the base system, which the page never offers.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

enum class AmbitoServizi { utente, sistema };

// One reading of one manager. A manager that cannot be asked, or answers with
// nothing usable, gives empty parts.
struct LetturaGestore {
    std::map<std::string, std::string> statiFile;   // unit → its file state ("enabled", "disabled", "static"…)
    std::map<std::string, std::int32_t> pid;        // running unit → its main process (> 0)
    bool operator==(const LetturaGestore&) const = default;
};
LetturaGestore leggiGestoreServizi(AmbitoServizi ambito);

// What `list-unit-files --no-legend --plain` prints: unit → state; lines that
// do not start with a well-formed unit name are passed over.
std::map<std::string, std::string> leggiStatiFile(std::string_view uscita);
// What `list-units --no-legend --plain` prints: the well-formed unit names.
std::vector<std::string> leggiNomiUnita(std::string_view uscita);
// What `show -p Id -p MainPID` prints for several units: unit → main pid, only pids above 0.
std::map<std::string, std::int32_t> leggiPidPrincipali(std::string_view uscita);

// A service unit name as systemd writes it: ASCII letters, digits, ":", "_",
// ".", "-" and "\" (its escapes), at most one "@" before an instance, the
// suffix ".service", not starting with "-" or ".", at most 255 characters.
bool nomeUnitaServizio(std::string_view nome);

// Switches off (`disable --now`) or on (`enable --now`) a unit of the user's
// own manager. Nothing when systemctl ended well; otherwise its words, or why
// it did not run. The outcome is judged by reading the manager again.
std::optional<std::string> cambiaUnitaUtente(const std::string& unita, bool accendi);

// The names of the service units that packages of priority required,
// important or standard install (the base system), read from dpkg's
// database under `radice`. Empty when the database cannot be read.
std::set<std::string> unitaDelSistemaDiBase(const std::filesystem::path& radice);

// The installed Debian package that owns each of `percorsi` (paths as the
// system sees them; "/usr/lib" and "/lib" are the same folder here). Paths no
// package owns are missing from the answer.
std::map<std::string, std::string> pacchettiDeiFile(const std::vector<std::string>& percorsi);

}  // namespace velto
