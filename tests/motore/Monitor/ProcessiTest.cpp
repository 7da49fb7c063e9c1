/*
 * Checks how the process sampler gathers processes into app, system and plain groups, and how it
 * turns their counters into memory and processor shares. The tests write process entries under a
 * fixture folder and move the clock by hand. The sampler reads folder, clock and app list through
 * its sources, so a change made after it is built shows at the next call. Shares need two samples
 * with the clock moved between them: the first only sets the baseline. The last test builds the
 * one-minute performance check on the same sources and looks at its state before any sample.
 */
#include "motore/Monitor/Processi.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "motore/Controlli/MinutoPrestazioni.h"
#include "supporto/Fixture.h"
#include "supporto/ServizioBGDiProva.h"
#include "supporto/ProcDiProva.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using prova::ProcessoFinto;

constexpr std::uint64_t unSecondoNano = 1'000'000'000;

// The id is copied rather than moved into its field because the file path is built from it
// afterwards. That path matters to the tests: it is the group key expected for a desktop app, as
// in /usr/share/applications/firefox-esr.desktop.
AppDesktop appDesktop(std::string id, std::string nome, std::optional<std::string> eseguibile,
                      std::optional<std::string> flatpak = std::nullopt) {
    AppDesktop a;
    a.id = id;
    a.nome = std::move(nome);
    a.eseguibile = std::move(eseguibile);
    a.file = "/usr/share/applications/" + id + ".desktop";
    a.flatpak = std::move(flatpak);
    return a;
}

// A fixture table and clock, and a sampler reading them.
class ProcessiDiProva : public ::testing::Test {
protected:
    // Must stay declared before proc, whose initialiser calls it: members are built in declaration
    // order.
    prova::LuoghiDiProva luoghi;
    fs::path proc = luoghi.radice() / "proc";
    std::uint64_t adesso = 5 * unSecondoNano;
    // Each entry can be matched in a different way: Firefox ESR has a program path and no Flatpak
    // id, GIMP only a Flatpak id.
    std::vector<AppDesktop> app = {appDesktop("firefox-esr", "Firefox ESR", "/usr/lib/firefox-esr/firefox-esr"),
                                   appDesktop("org.gimp.GIMP", "GIMP", std::nullopt, "org.gimp.GIMP")};

    void SetUp() override { fs::create_directories(proc); }
    Processi nuovo() {
        // The lambdas capture the fixture, so moving adesso or changing app reaches a sampler
        // already built, which must not outlive the test. The 8 is the core count that shares are
        // divided by: one core busy for the whole interval reads 100 / 8 = 12.5.
        return Processi(FontiProcessi{TabellaProcessi(proc), [this] { return adesso; }, [this] { return app; }, 8});
    }
    void metti(const ProcessoFinto& p) { prova::scriviProcesso(proc, p); }
    std::string radice(const std::string& relativo) const { return (luoghi.radice() / relativo).string(); }
};

// Gives a pointer into the sample passed in, valid only while that sample lives, or null when no
// row has the id. Keep the sample in a named variable before calling it.
const VoceApp* voce(const CampioneProcessi& c, const std::string& id) {
    const auto it = std::find_if(c.voci.begin(), c.voci.end(), [&](const VoceApp& v) { return v.id == id; });
    return it == c.voci.end() ? nullptr : &*it;
}

TEST_F(ProcessiDiProva, GruppoDelProcesso) {
    // Zeta.app has to exist on disk: the two updater cases have the same path shape and differ
    // only in that Zeta is installed and Omega is not, which decides between the owning app and
    // the updater's own bundle.
    fs::create_directories(luoghi.radice() / "Applications/Zeta.app");
    const std::string supporto = (luoghi.casa() / "Library/Application Support").string();
    // Its first 15 bytes are "elaboratore_di_", the longest name the Linux kernel keeps for a
    // process. The cut-name cases pair that prefix with this full name, found in the program's
    // path or in the script argument. "Isolated Web Co" is 15 bytes too, but its program is called
    // firefox, which does not begin that way, so the name stays.
    const std::string lungo = "elaboratore_di_lunghi_nomi_per_provare_la_colonna";
    struct Caso {
        const char* cosa;
        ProcessoFinto processo;
        std::string chiave;
        std::string nome;
        // Whether a path is expected with the group. For apps the path equals the key; the
        // "processo:" and "sistema:" groups have none.
        bool app;
    };
    const std::vector<Caso> casi = {
        {"helper of an app nested in another's Frameworks: the outer app",
         {.pid = 10, .eseguibile = radice("Applications/Xeno.app/Contents/Frameworks/Y.app/Contents/MacOS/aiuto")},
         radice("Applications/Xeno.app"), "Xeno", true},
        {"updater kept in the data of an installed app: that app",
         {.pid = 11, .eseguibile = supporto + "/Zeta/Agg.app/Contents/MacOS/agg"}, radice("Applications/Zeta.app"),
         "Zeta", true},
        {"updater kept in the data of an app that is not installed: its own bundle",
         {.pid = 12, .eseguibile = supporto + "/Omega/Agg.app/Contents/MacOS/agg"}, supporto + "/Omega/Agg.app",
         "Agg", true},
        {"a desktop app's program", {.pid = 13, .eseguibile = "/usr/lib/firefox-esr/firefox-esr"},
         "/usr/share/applications/firefox-esr.desktop", "Firefox ESR", true},
        {"another program the desktop started for the app (escaped id)",
         {.pid = 14, .nome = "crashreporter", .eseguibile = "/usr/lib/firefox-esr/crashreporter",
          .cgroup = "0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-gnome-firefox\\x2desr-81.scope\n"},
         "/usr/share/applications/firefox-esr.desktop", "Firefox ESR", true},
        {"a Flatpak app's sandbox",
         {.pid = 15, .nome = "gimp", .cgroup = "0::/user.slice/app.slice/app-flatpak-org.gimp.GIMP-4242.scope\n"},
         "/usr/share/applications/org.gimp.GIMP.desktop", "GIMP", true},
        {"a login session is no app: its name",
         {.pid = 16, .nome = "bash", .eseguibile = "/usr/bin/bash", .cgroup = "0::/user.slice/session-2.scope\n"},
         "processo:bash", "bash", false},
        {"the other system's process name is a name like any", {.pid = 17, .nome = "mdworker_shared"},
         "processo:mdworker_shared", "mdworker_shared", false},
        {"a Linux sound server", {.pid = 18, .nome = "pipewire"}, "sistema:Audio", "Audio", false},
        {"name padded with NULs", {.pid = 19, .nome = std::string("foo\0\0\0", 6)}, "processo:foo", "foo", false},
        {"name not UTF-8", {.pid = 20, .nome = "caf\xe9"}, "processo:caf\xef\xbf\xbd", "caf\xef\xbf\xbd", false},
        {"no name: the program's", {.pid = 21, .nome = "", .eseguibile = "/usr/bin/cosa"}, "processo:cosa", "cosa",
         false},
        {"neither name nor program", {.pid = 22, .nome = ""}, "processo:Processo 22", "Processo 22", false},
        {"a name the kernel cut: the program's, whole",
         {.pid = 23, .nome = "elaboratore_di_", .eseguibile = "/opt/e/" + lungo}, "processo:" + lungo, lungo, false},
        {"a script's name the kernel cut: the script's, whole",
         {.pid = 24, .nome = "elaboratore_di_", .eseguibile = "/usr/bin/python3.11",
          .argomenti = {"/usr/bin/python3", "/home/u/" + lungo + ".py", "--x"}},
         "processo:" + lungo + ".py", lungo + ".py", false},
        {"fifteen bytes a program named itself stay",
         {.pid = 25, .nome = "Isolated Web Co", .eseguibile = "/opt/f/firefox", .argomenti = {"/opt/f/firefox"}},
         "processo:Isolated Web Co", "Isolated Web Co", false},
        {"a system process is known by the kernel's name",
         {.pid = 26, .nome = "unattended-upgr", .argomenti = {"/usr/bin/python3", "/usr/bin/unattended-upgrade"}},
         "sistema:Aggiornamento software", "Aggiornamento software", false},
    };
    // One sampler serves all the cases, so every case needs its own pid: a group already
    // remembered for a pid could otherwise answer for the next case. No sample is taken first, so
    // gruppoDelPid has to work for processes that campiona has not met.
    Processi p = nuovo();
    for (const Caso& c : casi) {
        metti(c.processo);
        const auto g = p.gruppoDelPid(c.processo.pid);
        EXPECT_EQ(g.chiave, c.chiave) << c.cosa;
        EXPECT_EQ(g.nome, c.nome) << c.cosa;
        EXPECT_EQ(g.percorso.has_value(), c.app) << c.cosa;
        if (c.app) {
            EXPECT_EQ(*g.percorso, c.chiave) << c.cosa;
        }
    }
}

// The launcher prefix cannot be told from the id, so both readings come back, longest first:
// "app-gnome-org.a.B-42.scope" loses "app-" and "-42.scope", giving "gnome-org.a.B", then
// "org.a.B".
TEST(UnitaApp, IdCandidati) {
    EXPECT_EQ(idDaUnitaApp("app-gnome-org.a.B-42.scope"), (std::vector<std::string>{"gnome-org.a.B", "org.a.B"}));
    EXPECT_EQ(idDaUnitaApp("app-org.a.B-42.scope"), (std::vector<std::string>{"org.a.B"}));
    EXPECT_EQ(idDaUnitaApp("app-dbus\\x2d:1.2-org.a.B@0.service").back(), "org.a.B");
    // Escapes are decoded after splitting at the hyphens. Decoded before, "my\x2dapp" would be
    // split as well and the last candidate would be "app".
    EXPECT_EQ(idDaUnitaApp("app-gnome-my\\x2dapp-7.scope").back(), "my-app");
    for (const char* nessuna : {"session-2.scope", "app-.scope", "app-x", "user@1000.service", ""})
        EXPECT_TRUE(idDaUnitaApp(nessuna).empty()) << nessuna;
}

TEST_F(ProcessiDiProva, PrimaLetturaSoloMemoriaPoiQuoteDelProcessore) {
    const std::string firefox = "/usr/share/applications/firefox-esr.desktop";
    const auto esegue = std::string("/usr/lib/firefox-esr/firefox-esr");
    // Memory counts resident pages less shared ones, summed over the group: (300 - 100) + (50 - 0)
    // = 250 pages for the two Firefox processes.
    metti({.pid = 100, .nome = "firefox-esr", .residenti = 300, .condivise = 100, .eseguibile = esegue});
    metti({.pid = 101, .nome = "Web Content", .residenti = 50, .condivise = 0, .eseguibile = esegue});
    metti({.pid = 102, .nome = "giri", .utente = 10});
    metti({.pid = 2, .nome = "kthreadd", .utente = 5000, .delKernel = true});
    Processi p = nuovo();

    const auto primo = p.campiona();
    EXPECT_DOUBLE_EQ(primo.totale, 0);
    ASSERT_NE(voce(primo, firefox), nullptr);
    EXPECT_EQ(voce(primo, firefox)->memoria, 250 * prova::bytePagina());
    EXPECT_EQ(voce(primo, firefox)->nome, "Firefox ESR");
    for (const VoceApp& v : primo.voci) EXPECT_EQ(v.cpu, 0) << v.id;
    EXPECT_EQ(voce(primo, "processo:kthreadd"), nullptr) << "kernel threads are the system's share";
    EXPECT_EQ(p.pidPerGruppo().at(firefox), (std::vector<int>{100, 101}));

    // One second later: one process busy on one of 8 cores, another that
    // used more than the whole machine (short intervals round so).
    adesso += unSecondoNano;
    metti({.pid = 102, .nome = "giri", .utente = 10 + prova::ticchiPerSecondi(0.5), .sistema = prova::ticchiPerSecondi(0.5)});
    // Nine seconds of processor time in one second on 8 cores would be 112.5, so the row is held
    // at 100.
    metti({.pid = 100, .nome = "firefox-esr", .utente = prova::ticchiPerSecondi(9), .eseguibile = esegue});
    const auto secondo = p.campiona();
    EXPECT_NEAR(voce(secondo, "processo:giri")->cpu, 12.5, 1e-9);
    EXPECT_DOUBLE_EQ(voce(secondo, firefox)->cpu, 100);
    // The total adds the rows after the cap: 12.5 + 100. It can therefore pass 100 itself.
    EXPECT_NEAR(secondo.totale, 112.5, 1e-9);
    for (const VoceApp& v : secondo.voci) EXPECT_EQ(v.watt, 0) << "no energy count per process here";
}

TEST_F(ProcessiDiProva, IdRiusatoContatoriIndietroEProcessiSpariti) {
    metti({.pid = 200, .nome = "vecchio", .avvio = 1000, .utente = 100});
    metti({.pid = 201, .nome = "indietro", .utente = 500});
    metti({.pid = 202, .nome = "sparisce"});
    Processi p = nuovo();
    p.campiona();
    ASSERT_EQ(p.visti().size(), 3u);

    // 200 ended and its id went to a new program; 201's counter went back; 202 vanished mid-read.
    adesso += unSecondoNano;
    // The counter also rises by a full second, so taking this for the old process would show 12.5.
    // The different start time is what tells the two apart.
    metti({.pid = 200, .nome = "nuovo", .avvio = 2000, .utente = 100 + prova::ticchiPerSecondi(1)});
    // The difference is 400 ticks below zero and has to read as no use, not as a negative or
    // wrapped share.
    metti({.pid = 201, .nome = "indietro", .utente = 100});
    // Only the stat file goes: the folder 202 is still listed, so the sampler meets the pid and
    // then fails to read it.
    fs::remove(proc / "202/stat");
    const auto c = p.campiona();
    EXPECT_EQ(voce(c, "processo:vecchio"), nullptr);
    ASSERT_NE(voce(c, "processo:nuovo"), nullptr) << "a reused id is a new process, grouped afresh";
    EXPECT_EQ(voce(c, "processo:nuovo")->cpu, 0) << "first seen: no processor time yet";
    EXPECT_EQ(voce(c, "processo:indietro")->cpu, 0);
    EXPECT_EQ(p.visti().count(202), 0u);
    EXPECT_EQ(p.visti().at(200).avvio, 2000u);
}

// The group is settled when a pid and start time are first seen, then kept. A later rename does
// not move the process to another row, so its counters continue under the same key.
TEST_F(ProcessiDiProva, UnProcessoGiaVistoTieneIlSuoGruppo) {
    metti({.pid = 300, .nome = "primo"});
    Processi p = nuovo();
    p.campiona();
    metti({.pid = 300, .nome = "rinominato"});   // the same process (same launch time)
    adesso += unSecondoNano;
    const auto c = p.campiona();
    EXPECT_NE(voce(c, "processo:primo"), nullptr);
    EXPECT_EQ(voce(c, "processo:rinominato"), nullptr);
}

// Losing the whole table is not taken as every process having ended. The sample comes back empty,
// but the remembered processes and groups stay, unlike a single vanished process, which is
// dropped.
TEST_F(ProcessiDiProva, TabellaIlleggibileLasciaLaLetturaPrecedente) {
    metti({.pid = 400, .nome = "resta"});
    Processi p = nuovo();
    p.campiona();
    fs::remove_all(proc);
    const auto c = p.campiona();
    EXPECT_TRUE(c.voci.empty());
    EXPECT_EQ(c.totale, 0);
    EXPECT_EQ(p.visti().count(400), 1u);
    EXPECT_EQ(p.pidPerGruppo().count("processo:resta"), 1u);
}

TEST_F(ProcessiDiProva, IlMinutoOsservaISoliServiziAttivi) {
    metti({.pid = 500, .nome = "servizio"});
    // Three states: running with a pid, switched off although it has a pid, and given no pid at
    // all. Only the first is to be watched.
    ServizioBG acceso = prova::servizioDiProva("acceso.service", 500), spento = prova::servizioDiProva("spento.service", 501),
        fermo = prova::servizioDiProva("fermo.service");
    spento.spento = true;
    MinutoPrestazioni m({acceso, spento, fermo},
                        FontiProcessi{TabellaProcessi(proc), [this] { return adesso; }, [] { return std::vector<AppDesktop>{}; }});
    // Each watched service is held as its readable name and its pid.
    EXPECT_EQ(m.misure().servizi, (std::vector<std::pair<std::string, int>>{{acceso.nomeLeggibile(), 500}}));
    // A fresh sampler: the minute's first sample sets the baseline.
    EXPECT_TRUE(m.processi().visti().empty());
    EXPECT_EQ(m.misure().letture, 0);
    EXPECT_FALSE(m.misure().swapInizio);
    EXPECT_TRUE(m.righe().empty());
}

}  // namespace
}  // namespace velto
