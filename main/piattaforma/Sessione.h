#pragma once
// The user's login session, as the launch needs to see it: when the user last
// logged in at the machine itself, whether this process was started by the
// desktop's autostart, and the names of other processes.
#include <optional>
#include <string>
#include <string_view>

namespace velto {

// Seconds since 1970 of the current user's latest login at a local seat or
// terminal (the login records; logind's session time where they hold none).
// Remote logins do not count. Absent when nothing can be read.
std::optional<double> ultimoAccessoLocale();

// What shows that the desktop's autostart started this process: the session
// manager's autostart variable or the systemd unit of an autostart entry.
// Reads the variable once and removes it, so programs started later do not
// inherit it. Absent for any other start.
std::optional<std::string> segnoAvvioAutomatico();

// The unit name when a /proc/<pid>/cgroup text places the process in an
// autostart unit ("app-velto@autostart.service"); absent otherwise.
std::optional<std::string> unitaAvvioAutomatico(std::string_view cgroup);

// True for a login-record line of a local login: "console", "ttyN", ":N", "seatN".
bool lineaLocale(std::string_view linea);

// The kernel's name of process `pid` ("?" for pid ≤ 0, "pid N" when unknown).
std::string nomeProcesso(int pid);

}  // namespace velto
