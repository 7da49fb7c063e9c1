// Which running apps are the person's own: a desktop entry is not enough.
#include "motore/Monitor/SessioneDellUtente.h"

#include <gtest/gtest.h>

#include "supporto/Fixture.h"
#include "supporto/ProcDiProva.h"

namespace velto {
namespace {

namespace fs = std::filesystem;

struct Caso {
    const char* cosa;
    int pid;
    std::optional<std::string> ambiente;   // NAME=value lines; none: the record cannot be read
    std::optional<std::string> eseguibile = std::nullopt;
    std::optional<std::string> cgroup = std::nullopt;
    std::string argomenti = {};
    bool dellUtente = false;
};

void scriviAmbiente(const fs::path& cartella, const std::string& righe) {
    std::string testo = righe;
    for (char& c : testo)
        if (c == '\n') c = '\0';
    prova::scriviFile(cartella / "environ", testo);
}

// Velto runs in session 3 on display :0; picom draws display :0 and is
// started by the session's autostart, a second picom draws another display.
TEST(SessioneDellUtente, SoloLeAppDiQuestaSessioneEDelDesktopNo) {
    prova::CartellaTemporanea proc;
    const std::string qui = "XDG_SESSION_ID=3\nDISPLAY=:0\n";
    const std::vector<Caso> casi{
        {"an app of this session", 10, qui, "/usr/bin/editor", std::nullopt, "editor", true},
        {"the same display named with its screen", 11, "XDG_SESSION_ID=3\nDISPLAY=:0.0\n", "/usr/bin/gioco", {}, {}, true},
        {"a compositor of another display", 12, "XDG_SESSION_ID=3\nDISPLAY=:1\n", "/usr/bin/picom"},
        {"another session on this display", 13, "XDG_SESSION_ID=7\nDISPLAY=:0\n", "/usr/bin/editor"},
        {"no session where Velto has one", 14, "DISPLAY=:0\n", "/usr/bin/editor"},
        {"an environment that cannot be read", 15, std::nullopt, "/usr/bin/editor"},
        {"the owner of the compositor selection", 16, qui, "/usr/bin/compton"},
        {"the program of an autostart entry", 17, qui, "/usr/bin/nm-applet"},
        {"a script an autostart entry starts", 18, qui, "/usr/bin/python3", std::nullopt, "/usr/bin/blueman-applet"},
        {"a process in an autostart unit", 19, qui, "/usr/bin/tray",
         "0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-gnome-tray@autostart.service\n"},
        {"an app whose helper is the tray host", 20, qui, "/usr/bin/dock"},
    };
    for (const Caso& c : casi) {
        prova::scriviProcesso(proc.percorso(), {.pid = c.pid, .eseguibile = c.eseguibile, .cgroup = c.cgroup});
        if (c.ambiente) scriviAmbiente(proc / std::to_string(c.pid), *c.ambiente);
        if (!c.argomenti.empty()) prova::scriviFile(proc / std::to_string(c.pid) / "cmdline", c.argomenti + '\0');
    }
    prova::scriviProcesso(proc.percorso(), {.pid = 21});
    // A shell in an entry says nothing of what runs: the editor is not hidden by it.
    const SessioneDellUtente sessione({"3", ":0", {16, 21}, {"/usr/bin/nm-applet", "/usr/bin/blueman-applet", "/bin/sh"}},
                                      TabellaProcessi(proc.percorso()));
    for (const Caso& c : casi) {
        const AppInEsecuzione app{"app" + std::to_string(c.pid), "/a/" + std::to_string(c.pid), "A", c.pid, 1, {}, 1};
        const std::vector<int> pids = c.pid == 20 ? std::vector<int>{20, 21} : std::vector<int>{c.pid};
        EXPECT_EQ(sessione.dellUtente(app, pids), c.dellUtente) << c.cosa;
    }
    // The list keeps the person's apps, each judged with its own processes.
    const std::vector<AppInEsecuzione> app{{"a", "/a/10", "A", 10, 1, {}, 1}, {"b", "/a/12", "B", 12, 1, {}, 1},
                                           {"c", "/a/20", "C", 20, 1, {}, 1}};
    const auto restano = sessione.soloDellUtente(app, {{"/a/10", {10}}, {"/a/12", {12}}, {"/a/20", {20, 21}}});
    ASSERT_EQ(restano.size(), 1u);
    EXPECT_EQ(restano[0].pid, 10);
}

// With no session variable of its own (started by the service manager),
// Velto's session is that of the apps that have none either.
TEST(SessioneDellUtente, SenzaVariabiliLeStesseAssenze) {
    prova::CartellaTemporanea proc;
    prova::scriviProcesso(proc.percorso(), {.pid = 30});
    scriviAmbiente(proc / "30", "DISPLAY=:0\n");
    prova::scriviProcesso(proc.percorso(), {.pid = 31});
    scriviAmbiente(proc / "31", "XDG_SESSION_ID=2\nDISPLAY=:0\n");
    const SessioneDellUtente sessione({std::nullopt, ":0", {}, {}}, TabellaProcessi(proc.percorso()));
    EXPECT_TRUE(sessione.dellUtente({"a", "/a", "A", 30, 1, {}, 1}, {30}));
    EXPECT_FALSE(sessione.dellUtente({"b", "/b", "B", 31, 1, {}, 1}, {31}));
}

}  // namespace
}  // namespace velto
