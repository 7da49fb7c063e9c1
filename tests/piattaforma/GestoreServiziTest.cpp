// The service manager as the services page reads it: systemctl's listings,
// which names are units, the switching of the user's units, and which units
// and files belong to which Debian package.
#include <gtest/gtest.h>

#include "piattaforma/GestoreServizi.h"
#include "supporto/DpkgDiProva.h"
#include "supporto/Fixture.h"
#include "supporto/ScopeDiProva.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;

TEST(GestoreServizi, FormaDeiNomiDiUnita) {
    struct Caso {
        std::string nome;
        bool valido;
    };
    // At most one @ passes, and it needs something before it: getty@.service is a template with an
    // empty instance, while @.service is refused. A leading hyphen would let systemctl take the
    // name for an option. The two long rows sit on either side of the length limit: 247 characters
    // plus 8 of suffix make 255, which passes, and 248 plus 8 make 256, which does not.
    const std::vector<Caso> casi{
        {"docker.service", true},
        {"getty@tty1.service", true},
        {"getty@.service", true},
        {"systemd-fsck@dev-disk-by\\x2duuid-AB.service", true},
        {"a:b_c.d-e.service", true},
        {"a@b@c.service", false},
        {"con spazio.service", false},
        {"virgolette\".service", false},
        {"apice'.service", false},
        {"-trattino.service", false},
        {".nascosta.service", false},
        {"@.service", false},
        {".service", false},
        {"docker.socket", false},
        {"docker", false},
        {"barra/x.service", false},
        {"accentat\xC3\xA0.service", false},
        {std::string(247, 'a') + ".service", true},
        {std::string(248, 'a') + ".service", false},
    };
    for (const auto& c : casi) EXPECT_EQ(nomeUnitaServizio(c.nome), c.valido) << c.nome;
}

TEST(GestoreServizi, LetturaDelleUsciteDiSystemctl) {
    // A row counts when its first word is a unit name and a state follows it. The sentence fails
    // on its first word and the lone name has no state; the last row shows that the preset column
    // is optional.
    const std::string fileUnita =
        "apt-daily.service                      static   -\n"
        "console-getty.service                  disabled disabled\n"
        "docker.service                         enabled  enabled\n"
        "non è un'unità                         enabled\n"
        "solo-nome.service\n"
        "\n"
        "vecchio.service disabled\n";   // older systemctl: no preset column
    EXPECT_EQ(leggiStatiFile(fileUnita), (std::map<std::string, std::string>{{"apt-daily.service", "static"},
                                                                            {"console-getty.service", "disabled"},
                                                                            {"docker.service", "enabled"},
                                                                            {"vecchio.service", "disabled"}}));
    EXPECT_EQ(leggiNomiUnita("cron.service loaded active running Regular background program\n"
                             "● rotto.service loaded failed failed X\n"
                             "docker.service loaded active running Docker\n"),
              (std::vector<std::string>{"cron.service", "docker.service"}));
    // Blank lines separate the units. Within a block Id and MainPID come in either order, so a pid
    // can be paired with its name only once the block ends. The last block has no newline after it
    // and must still count.
    const std::string mostra =
        "MainPID=812\nId=cron.service\n\n"
        "Id=oneshot.service\nMainPID=0\n\n"
        "Id=strano.service\nMainPID=12x\n\n"
        "Id=negativo.service\nMainPID=-4\n\n"
        "MainPID=99\n\n"   // no Id
        "Id=docker.service\nMainPID=4040";
    // A pid must be a positive whole number: 0 is how systemd reports a unit without a main
    // process, and 12x is dropped rather than read as 12.
    EXPECT_EQ(leggiPidPrincipali(mostra),
              (std::map<std::string, std::int32_t>{{"cron.service", 812}, {"docker.service", 4040}}));
    EXPECT_TRUE(leggiStatiFile("\xff\xfe garbage\0\n").empty());
}

// `disable --now` leaves a unit's socket (or path, timer, bus name) in place: those units are told apart.
TEST(GestoreServizi, CosaAvviaAncoraUnaUnitaSpenta) {
    // A unit counts when TriggeredBy or BusName holds a value. A property that is present but
    // empty, as for vuoto.service, means the same as one left out, as for cron.service. The last
    // block has a trigger, but its name begins with a hyphen.
    const std::string mostra =
        "TriggeredBy=pipewire.socket\nId=pipewire.service\n\n"
        "Id=cron.service\n\n"
        "Id=vuoto.service\nTriggeredBy=\nBusName=\n\n"
        "BusName=org.freedesktop.UDisks2\nId=udisks2.service\n\n"
        "Id=certbot.service\nTriggeredBy=certbot.timer\n\n"
        "TriggeredBy=x.socket\n\n"   // no Id
        "Id=-strano.service\nTriggeredBy=y.socket";
    EXPECT_EQ(leggiAvviiARichiesta(mostra),
              (std::set<std::string>{"certbot.service", "pipewire.service", "udisks2.service"}));
    EXPECT_TRUE(unitaAvviateARichiesta(AmbitoServizi::utente, {"-x.service", "non-un-servizio"}).empty())
        << "nothing well-formed to ask: no call";
}

// A fake systemctl that answers each listing from a file of the fixture and
// writes every call it gets.
void systemctlFinto(const LuoghiDiProva& l) {
    const fs::path d = l.radice() / "risposte";
    fs::create_directories(d);
    // The call is logged before the shift, so --user stays visible in chiamate. The next word then
    // picks the reply: "--user show" prints utente-show, plain "show" prints sistema-show. A
    // missing reply prints nothing and exits 0. Because cat runs before the exit check, a call
    // with both files prints its message and then fails with the code held in the -esce file.
    scriviStrumentoFinto(l.radice() / "usr/bin/systemctl",
                         "echo \"$@\" >> '" + (d / "chiamate").string() + "'\n"
                         "ambito=sistema; [ \"$1\" = --user ] && { ambito=utente; shift; }\n"
                         "cat \"" + d.string() + "/$ambito-$1\" 2>/dev/null\n"
                         "[ -e \"" + d.string() + "/$ambito-$1-esce\" ] && exit \"$(cat \"" + d.string() +
                         "/$ambito-$1-esce\")\"\nexit 0");
}

TEST(GestoreServizi, UnaLetturaPerAmbito) {
    LuoghiDiProva l;
    systemctlFinto(l);
    const fs::path d = l.radice() / "risposte";
    scriviFile(d / "utente-list-unit-files", "mio.service disabled enabled\nsuo.service enabled enabled\n");
    scriviFile(d / "utente-list-units", "suo.service loaded active running Suo\n");
    scriviFile(d / "utente-show", "Id=suo.service\nMainPID=321\n");
    scriviFile(d / "sistema-list-unit-files", "docker.service enabled enabled\n");
    const auto u = leggiGestoreServizi(AmbitoServizi::utente);
    EXPECT_EQ(u.statiFile, (std::map<std::string, std::string>{{"mio.service", "disabled"}, {"suo.service", "enabled"}}));
    EXPECT_EQ(u.pid, (std::map<std::string, std::int32_t>{{"suo.service", 321}}));
    const auto s = leggiGestoreServizi(AmbitoServizi::sistema);
    EXPECT_EQ(s.statiFile.size(), 1u);
    EXPECT_TRUE(s.pid.empty());
    // The exact log fixes the order and the number of calls. show comes last because it needs the
    // names from list-units, and the system scope has no show at all: no running units were listed
    // there, so there is nothing to ask about.
    EXPECT_EQ(leggiFile(d / "chiamate"),
              "--user list-unit-files --type=service --no-legend --no-pager --plain\n"
              "--user list-units --type=service --state=running --no-legend --no-pager --plain\n"
              "--user show --property=Id --property=MainPID -- suo.service\n"
              "list-unit-files --type=service --no-legend --no-pager --plain\n"
              "list-units --type=service --state=running --no-legend --no-pager --plain\n");
}

TEST(GestoreServizi, SenzaSystemctlOConRisposteSenzaSensoNonCeNiente) {
    LuoghiDiProva l;
    EXPECT_EQ(leggiGestoreServizi(AmbitoServizi::sistema), LetturaGestore{});
    // The script ignores its arguments, so each listing gets 3000 random bytes, different on every
    // run, and then a row that looks almost right: its first word starts with a quote, so it is no
    // unit name.
    scriviStrumentoFinto(l.radice() / "usr/bin/systemctl", "head -c 3000 /dev/urandom; echo; echo '\"x y\".service on'");
    const auto l2 = leggiGestoreServizi(AmbitoServizi::utente);
    EXPECT_TRUE(l2.pid.empty());
    EXPECT_TRUE(l2.statiFile.empty());
}

TEST(GestoreServizi, CambiareUnaUnitaDellUtente) {
    LuoghiDiProva l;
    systemctlFinto(l);
    const fs::path d = l.radice() / "risposte";
    // An empty result means success, and a string is the reason for a failure. Without reply files
    // the fake prints nothing and exits 0.
    EXPECT_EQ(cambiaUnitaUtente("mio.service", false), std::nullopt);
    EXPECT_EQ(cambiaUnitaUtente("mio@uno.service", true), std::nullopt);
    EXPECT_EQ(cambiaUnitaUtente("a b.service", true), "nome di servizio non valido: a b.service");
    EXPECT_EQ(leggiFile(d / "chiamate"),
              "--user disable --now -- mio.service\n--user enable --now -- mio@uno.service\n");
    // These two files make enable print the message and exit with 1. What systemctl printed
    // becomes the reason, without its final newline.
    scriviFile(d / "utente-enable", "Failed to connect to bus: No medium found\n");
    scriviFile(d / "utente-enable-esce", "1");
    EXPECT_EQ(cambiaUnitaUtente("mio.service", true), "Failed to connect to bus: No medium found");
    fs::remove(l.radice() / "usr/bin/systemctl");
    EXPECT_EQ(cambiaUnitaUtente("mio.service", true), "systemctl non si avvia");
}

TEST(GestoreServizi, PacchettiDelSistemaDiBaseEProprietariDeiFile) {
    LuoghiDiProva l;
    scriviDpkgDiProva(l.radice(), {{"cron", "important", {"/lib/systemd/system/cron.service", "/usr/sbin/cron"}},
                                   {"dbus-user-session", "optional", {"/usr/lib/systemd/user/dbus.service"}},
                                   {"systemd", "required",
                                    {"/lib/systemd/system/systemd-logind.service", "/lib/systemd/system/getty@.service",
                                     "/lib/systemd/system/sub/x.service", "/lib/systemd/systemd"},
                                    "amd64", true},
                                   {"openssh-server", "standard", {"/usr/lib/systemd/system/ssh.service"}},
                                   {"docker.io", "optional", {"/lib/systemd/system/docker.service", "/usr/sbin/dockerd"}}});
    // Packages of priority required, important and standard give units, and only from files
    // directly in the system unit folder, under /lib or /usr/lib. So docker.service is out for its
    // priority, sub/x.service for its depth, and /lib/systemd/systemd for lying outside that
    // folder.
    EXPECT_EQ(unitaDelSistemaDiBase(l.radice()),
              (std::set<std::string>{"cron.service", "getty@.service", "ssh.service", "systemd-logind.service"}));
    // Paths match across the merged /usr in both directions: docker.service is asked under
    // /usr/lib but listed under /lib, cron asked under /sbin but listed under /usr/sbin. The keys
    // keep the spelling asked for, and a path without an owner gets no entry.
    EXPECT_EQ(pacchettiDeiFile({"/usr/lib/systemd/system/docker.service", "/usr/sbin/dockerd", "/sbin/cron",
                                "/opt/mio/bin/x", "relativo"}),
              (std::map<std::string, std::string>{{"/usr/lib/systemd/system/docker.service", "docker.io"},
                                                  {"/usr/sbin/dockerd", "docker.io"},
                                                  {"/sbin/cron", "cron"}}));
    EXPECT_TRUE(unitaDelSistemaDiBase(l.radice() / "altrove").empty());
}

TEST(ScopeApp, SoloLoScopeDiUnAppDelGestoreDiQuestoUtente) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> casi{
        {"/user.slice/user-1000.slice/user@1000.service/app.slice/app-gnome-firefox-4242.scope",
         "app-gnome-firefox-4242.scope"},
        {"/user.slice/user-1000.slice/user@1000.service/app.slice/app-flatpak-org.gimp.GIMP-77.scope",
         "app-flatpak-org.gimp.GIMP-77.scope"},
        {"/user.slice/user-1000.slice/user@1000.service/app.slice/vte-spawn-1.scope", std::nullopt},   // a terminal's tab
        {"/user.slice/user-1000.slice/user@1000.service/app.slice/app-x.service", std::nullopt},
        {"/user.slice/user-1001.slice/user@1001.service/app.slice/app-altro-1.scope", std::nullopt},   // another user
        {"/user.slice/user-1000.slice/session-2.scope", std::nullopt},
        {"/system.slice/app-finto.scope", std::nullopt},
        {"/user.slice/user-1000.slice/user@1000.service/app.slice/app-a b.scope", std::nullopt},
        {"/user.slice/user-1000.slice/user@1000.service/app.slice/app-x.scope/sotto", std::nullopt},
        {"/user.slice/user-1000.slice/user@1000.service/app-x.scope", "app-x.scope"},
        {"", std::nullopt},
    };
    for (const auto& [percorso, atteso] : casi) EXPECT_EQ(scopeDaGruppo(percorso, 1000), atteso) << percorso;
    EXPECT_FALSE(nomeScopeApp("-app.scope"));
    EXPECT_FALSE(nomeScopeApp("app-.scope.service"));
}

TEST(ScopeApp, PesiLettiDallUscitaDiShow) {
    struct Caso {
        std::string uscita;
        std::optional<PesiScope> attesi;
    };
    // An empty optional means there is no active scope to speak of, whereas PesiScope{} means an
    // active one with neither weight set. systemd's weights run from 1 to 10000, so 0, 10001 and
    // 2^64 - 1 count as unset, as does 12x, without voiding the whole reading.
    const std::vector<Caso> casi{
        {"ActiveState=active\nCPUWeight=[not set]\nIOWeight=[not set]\n", PesiScope{}},
        {"CPUWeight=1\nIOWeight=250\nActiveState=active", PesiScope{1, 250}},
        {"ActiveState=active\nCPUWeight=18446744073709551615\nIOWeight=0\n", PesiScope{}},   // older managers: unset
        {"ActiveState=active\nCPUWeight=10001\nIOWeight=12x\n", PesiScope{}},
        {"ActiveState=inactive\nCPUWeight=100\nIOWeight=100\n", std::nullopt},   // gone
        {"", std::nullopt},
    };
    for (const auto& c : casi) EXPECT_EQ(leggiPesiDaUscita(c.uscita), c.attesi) << c.uscita;
}

TEST(ScopeApp, PesiChiestiEDatiAlGestoreDellUtentePerQuestaVoltaSola) {
    LuoghiDiProva l;
    systemctlFinto(l);
    const fs::path d = l.radice() / "risposte";
    scriviFile(d / "utente-show", "ActiveState=active\nCPUWeight=[not set]\nIOWeight=80\n");
    EXPECT_EQ(leggiPesiScope("app-x-1.scope"), (PesiScope{std::nullopt, 80}));
    EXPECT_TRUE(impostaPesiScope("app-x-1.scope", {pesoARiposo, pesoARiposo}));
    // A missing weight is sent as an empty assignment, CPUWeight=, which returns it to systemd's
    // default. Leaving it out would keep the 1 set by the call before.
    EXPECT_TRUE(impostaPesiScope("app-x-1.scope", {std::nullopt, 80}));
    EXPECT_FALSE(impostaPesiScope("--runtime.scope", {1, 1}));
    EXPECT_FALSE(leggiPesiScope("cron.service"));
    // Three lines for five calls: --runtime.scope and cron.service are refused by name, before
    // systemctl is started.
    EXPECT_EQ(leggiFile(d / "chiamate"),
              "--user show --property=ActiveState --property=CPUWeight --property=IOWeight -- app-x-1.scope\n"
              "--user set-property --runtime -- app-x-1.scope CPUWeight=1 IOWeight=1\n"
              "--user set-property --runtime -- app-x-1.scope CPUWeight= IOWeight=80\n");
    scriviFile(d / "utente-set-property-esce", "1");
    EXPECT_FALSE(impostaPesiScope("app-x-1.scope", {1, 1}));
    // utente-show still holds a good reply, so it is the exit code alone that makes this reading
    // fail.
    scriviFile(d / "utente-show-esce", "1");
    EXPECT_FALSE(leggiPesiScope("app-x-1.scope"));
}

// A real app scope of this user's service manager, where one runs: its
// weights lowered, read back and given back.
TEST(ScopeApp, UnoScopeVeroDelGestoreDellUtente) {
    const ScopeDiProva app;
    if (app.motivoSalto()) GTEST_SKIP() << *app.motivoSalto();
    EXPECT_EQ(scopeDelProcesso(TabellaProcessi(), app.pid()), app.unita());
    const auto prima = leggiPesiScope(app.unita());
    ASSERT_TRUE(prima);
    EXPECT_TRUE(impostaPesiScope(app.unita(), {pesoARiposo, pesoARiposo}));
    EXPECT_EQ(leggiPesiScope(app.unita()), (PesiScope{pesoARiposo, pesoARiposo}));
    // A weight that was unset goes back as an empty assignment, so the next reading must equal
    // prima, unset weights included.
    EXPECT_TRUE(impostaPesiScope(app.unita(), *prima));
    EXPECT_EQ(leggiPesiScope(app.unita()), prima);
}

}  // namespace
}  // namespace velto::prova
