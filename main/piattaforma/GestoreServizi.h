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

#include "piattaforma/Processi.h"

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

// What `show -p Id -p TriggeredBy -p BusName` prints for several units: the
// well-formed units that something can still start on request after they are
// switched off, a socket, path or timer unit that triggers them or a bus name
// that D-Bus activates.
std::set<std::string> leggiAvviiARichiesta(std::string_view uscita);
// The same asked of one manager for `unita`; names of another shape are not asked.
std::set<std::string> unitaAvviateARichiesta(AmbitoServizi ambito, const std::vector<std::string>& unita);

// A service unit name as systemd writes it: ASCII letters, digits, ":", "_",
// ".", "-" and "\" (its escapes), at most one "@" before an instance, the
// suffix ".service", not starting with "-" or ".", at most 255 characters.
bool nomeUnitaServizio(std::string_view nome);

// Switches off (`disable --now`) or on (`enable --now`) a unit of the user's
// own manager. Nothing when systemctl ended well; otherwise its words, or why
// it did not run. The outcome is judged by reading the manager again.
std::optional<std::string> cambiaUnitaUtente(const std::string& unita, bool accendi);

// An app at rest: the desktop starts most apps in a transient scope of the
// user's manager of their own ("app-<launcher>-<id>-<n>.scope"), whose
// processor and disk weights can be lowered at run time and given back.
struct PesiScope {
    std::optional<std::uint64_t> cpu;   // CPUWeight; nothing: not set (the manager's default)
    std::optional<std::uint64_t> io;    // IOWeight
    bool operator==(const PesiScope&) const = default;
};
// The lowest weight the manager accepts: the app runs when nothing else wants to.
inline constexpr std::uint64_t pesoARiposo = 1;

// "app-….scope" in the shape of a unit name (as for services).
bool nomeScopeApp(std::string_view nome);
// The app scope of the manager of user `uid` named by a control-group path;
// nothing for any other group (a system service, a terminal's tab, a session,
// another user's manager).
std::optional<std::string> scopeDaGruppo(std::string_view percorso, std::uint32_t uid);
// The app scope, under this user's manager, that holds a process.
std::optional<std::string> scopeDelProcesso(const TabellaProcessi& tabella, int pid);
// What `show -p ActiveState -p CPUWeight -p IOWeight` prints: the weights of
// an active unit; nothing for a unit that is not running.
std::optional<PesiScope> leggiPesiDaUscita(std::string_view uscita);
// The weights of an app scope of the user's manager, read from the manager.
std::optional<PesiScope> leggiPesiScope(const std::string& unita);
// Sets both weights for this run only (never written to disk); an unset weight
// goes back to the manager's default. False when systemctl refused.
bool impostaPesiScope(const std::string& unita, const PesiScope& pesi);

// The names of the service units that packages of priority required,
// important or standard install (the base system), read from dpkg's
// database under `radice`. Empty when the database cannot be read.
// The aliases that those units declare (`Alias=`) count as theirs too.
std::set<std::string> unitaDelSistemaDiBase(const std::filesystem::path& radice);

// What a unit name stands for, to judge it by what it is: the name itself, the
// template of an instance ("getty@tty1.service" → "getty@.service"), and the
// unit that an alias names (a link in the unit folders under `radice`,
// followed a few steps) with its template.
std::vector<std::string> unitaRappresentate(const std::string& nome, const std::filesystem::path& radice);

// The installed Debian package that owns each of `percorsi` (paths as the
// system sees them; "/usr/lib" and "/lib" are the same folder here). Paths no
// package owns are missing from the answer.
std::map<std::string, std::string> pacchettiDeiFile(const std::vector<std::string>& percorsi);

}  // namespace velto
