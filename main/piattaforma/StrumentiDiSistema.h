#pragma once
// Where the system's own programs live on Linux (the places Debian gives
// them). Callers still take them under the system root (Luoghi::diSistema) or
// hand them to a runner that does, so a test can stand a fixture in their place.
namespace velto::strumentiDiSistema {

inline constexpr const char* apt = "/usr/bin/apt";
inline constexpr const char* aptGet = "/usr/bin/apt-get";
inline constexpr const char* crontab = "/usr/bin/crontab";
inline constexpr const char* dconf = "/usr/bin/dconf";
inline constexpr const char* dpkgQuery = "/usr/bin/dpkg-query";
inline constexpr const char* flatpak = "/usr/bin/flatpak";
inline constexpr const char* git = "/usr/bin/git";
inline constexpr const char* gsettings = "/usr/bin/gsettings";
inline constexpr const char* sqlite3 = "/usr/bin/sqlite3";
inline constexpr const char* smartctl = "/usr/sbin/smartctl";
// lsof is in /usr/bin; older systems kept it in /usr/sbin, tried first.
inline constexpr const char* lsofVecchio = "/usr/sbin/lsof";
inline constexpr const char* lsof = "/usr/bin/lsof";
// speedtest-cli comes from the package or from pip (/usr/local), pip's first.
inline constexpr const char* speedtestCliPip = "/usr/local/bin/speedtest-cli";
inline constexpr const char* speedtestCli = "/usr/bin/speedtest-cli";

}  // namespace velto::strumentiDiSistema
