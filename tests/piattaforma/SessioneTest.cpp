/*
 * Checks which terminal lines count as local, how an autostart unit is picked out of cgroup text,
 * how a pid becomes a name, and how the last local login is found. The first two work on plain
 * strings, while the name test asks the running kernel. The login test writes a utmp file and a
 * session file under the root of its fixture, and each step builds on the files and environment
 * left by the one before.
 */
#include "piattaforma/Sessione.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>
#include <utmpx.h>

#include <cstring>

#include "piattaforma/Orologio.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

TEST(Sessione, LineeLocali) {
    for (const char* s : {"console", "tty2", "tty63", ":0", ":1", "seat0"}) EXPECT_TRUE(lineaLocale(s)) << s;
    // A known prefix is not enough: "tty" and ":" lack the number, "ttyS" has a letter in its
    // place, and "tty2x" goes on after it.
    for (const char* s : {"pts/0", "tty", ":", "ttyS", "seat", "", "ssh:notty", "tty2x"}) EXPECT_FALSE(lineaLocale(s)) << s;
}

TEST(Sessione, UnitaDiAvvioAutomatico) {
    EXPECT_EQ(unitaAvvioAutomatico("0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
                                   "app-velto@autostart.service\n"),
              "app-velto@autostart.service");
    // The unit must come from the "0::" line even when another hierarchy is listed first, and a
    // missing final line feed must not matter.
    EXPECT_EQ(unitaAvvioAutomatico("12:pids:/x\n0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
                                   "app-gnome-velto@autostart.service"),
              "app-gnome-velto@autostart.service");
    // Started by hand from the dock or a terminal: a scope, or an ordinary unit.
    EXPECT_FALSE(unitaAvvioAutomatico("0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
                                      "app-gnome-velto-4242.scope\n"));
    EXPECT_FALSE(unitaAvvioAutomatico("0::/user.slice/user-1000.slice/session-2.scope\n"));
    EXPECT_FALSE(unitaAvvioAutomatico(""));
}

TEST(Sessione, NomiDeiProcessi) {
    EXPECT_EQ(nomeProcesso(0), "?");
    EXPECT_EQ(nomeProcesso(-3), "?");
    // 1 << 30 is above the highest pid Linux hands out, so no process can have it and the fallback
    // text with the number is what comes back.
    EXPECT_EQ(nomeProcesso(1 << 30), "pid 1073741824");
    std::string mio = prova::leggiFile("/proc/self/comm");
    mio.pop_back();   // the line feed
    EXPECT_EQ(nomeProcesso(getpid()), mio);
}

utmpx record(short tipo, const std::string& utente, const char* linea, long secondi) {
    utmpx r{};
    r.ut_type = tipo;
    std::strncpy(r.ut_user, utente.c_str(), sizeof r.ut_user);
    std::strncpy(r.ut_line, linea, sizeof r.ut_line);
    r.ut_tv.tv_sec = static_cast<decltype(r.ut_tv.tv_sec)>(secondi);
    // Half a second, so that a reader dropping the microseconds would give 2000 and not the 2000.5
    // expected below.
    r.ut_tv.tv_usec = 500000;
    return r;
}

// The latest local login of this user counts; remote logins, other users and
// other kinds of record do not. Without a local record, logind's session time.
TEST(Sessione, UltimoAccessoLocale) {
    prova::LuoghiDiProva luoghi;
    const std::string io = getpwuid(getuid())->pw_name;
    // The three records that must be ignored are all later than 2000, so accepting any one of them
    // by mistake would change the result.
    const utmpx registri[] = {
        record(USER_PROCESS, io, "tty2", 1000),
        record(USER_PROCESS, io, ":0", 2000),
        record(USER_PROCESS, io, "pts/1", 9000),
        record(USER_PROCESS, "qualcunAltro", "tty3", 8000),
        record(LOGIN_PROCESS, io, "tty4", 7000),
    };
    prova::scriviFile(luoghi.radice() / "var/run/utmp",
                      std::string(reinterpret_cast<const char*>(registri), sizeof registri));
    EXPECT_DOUBLE_EQ(ultimoAccessoLocale().value_or(-1), 2000.5);

    const utmpx soloRemoti[] = {record(USER_PROCESS, io, "pts/0", 5000)};
    prova::scriviFile(luoghi.radice() / "var/run/utmp",
                      std::string(reinterpret_cast<const char*>(soloRemoti), sizeof soloRemoti));
    EXPECT_FALSE(ultimoAccessoLocale());

    setenv("XDG_SESSION_ID", "7", 1);
    const std::string uid = "UID=" + std::to_string(getuid()) + "\n";
    // REALTIME counts microseconds: 1797391062250000 / 1000000 = 1797391062.25. The utmp file
    // still holds just a remote login, which is why the session is consulted.
    prova::scriviFile(luoghi.radice() / "run/systemd/sessions/7",
                      "# This is private data. Do not access.\n" + uid + "REMOTE=0\nREALTIME=1797391062250000\n");
    EXPECT_DOUBLE_EQ(ultimoAccessoLocale().value_or(-1), 1797391062.25);
    prova::scriviFile(luoghi.radice() / "run/systemd/sessions/7", uid + "REMOTE=1\nREALTIME=1797391062250000\n");
    EXPECT_FALSE(ultimoAccessoLocale());
    setenv("XDG_SESSION_ID", "../7", 1);
    EXPECT_FALSE(ultimoAccessoLocale());
    // The environment belongs to the whole process, so a leftover id would reach tests that run
    // later.
    unsetenv("XDG_SESSION_ID");
}

}  // namespace
}  // namespace velto
