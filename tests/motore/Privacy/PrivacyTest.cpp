/*
 * Builds a throwaway home with browser profiles on disk, reads its traces, removes some of them
 * and checks both the report and the files left behind. Privacy::leggi turns the home into an
 * ordered list of VocePrivacy. A test picks entries by id, or builds them by hand, and gives them
 * to Privacy::togli with a predicate that tells from a bundle id whether that browser is open. The
 * resulting Esito separates traces removed, removed in part and skipped, with the bytes freed. The
 * last tests cover the cleaning job, which writes to the log, and the predicate built from a
 * process table.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "motore/Formato/FormatoByte.h"
#include "motore/Privacy/Privacy.h"
#include "motore/Privacy/ProfiliDiProva.h"
#include "supporto/Fixture.h"
#include "supporto/ProcDiProva.h"

namespace fs = std::filesystem;

namespace velto {
namespace {

using Tipo = VocePrivacy::Tipo;

// Keeps the order of the input, so comparing the result with a list checks order, duplicates and
// unexpected extras at once.
std::vector<std::string> ids(const std::vector<VocePrivacy>& voci) {
    std::vector<std::string> r;
    for (const auto& v : voci) r.push_back(v.id());
    return r;
}

// The reference points into voci, so the vector must outlive it: pass a named vector, not the
// result of a call. A missing id throws with its name, which fails the test there instead of
// reading past the end.
const VocePrivacy& voce(const std::vector<VocePrivacy>& voci, const std::string& id) {
    const auto it = std::find_if(voci.begin(), voci.end(), [&](const auto& v) { return v.id() == id; });
    if (it == voci.end()) throw std::runtime_error("manca " + id);
    return *it;
}

// googletest builds a new fixture object for each test, so luoghi_ is not shared between them.
// chrome() and firefox() only compose paths; a test must create the folders it wants found.
class Tracce : public ::testing::Test {
protected:
    prova::LuoghiDiProva luoghi_;
    std::string casa() const { return luoghi_.casa().string(); }
    fs::path chrome() const { return luoghi_.casa() / ".config/google-chrome"; }
    fs::path firefox() const { return luoghi_.casa() / ".mozilla/firefox"; }
};

TEST_F(Tracce, CasaVuotaNonHaTracce) { EXPECT_TRUE(Privacy::leggi(casa()).empty()); }

TEST_F(Tracce, LeggeIProfiliAiDuePostiInOrdine) {
    prova::profiloChromium(chrome() / "Default");
    prova::profiloChromium(chrome() / "Profile 1");
    prova::profiloChromium(chrome() / "Guest Profile");
    prova::profiloChromium(chrome() / "System Profile");
    prova::profiloFirefox(firefox() / "abcd.default-esr");
    prova::scriviFile(firefox() / "profiles.ini", "[Profile0]\nPath=abcd.default-esr\n");
    prova::fileAllocato(luoghi_.casa() / "Library/Safari/History.db", 8192);
    prova::scriviFile(luoghi_.casa() / ".local/share/recently-used.xbel", "<xbel/>");

    const auto voci = Privacy::leggi(casa());
    // Two Chrome profiles still give one entry per kind of trace. Firefox has no cronologia entry
    // even though its fixture holds places.sqlite, because that database also keeps the bookmarks.
    EXPECT_EQ(ids(voci), (std::vector<std::string>{"Safari|cronologia", "Chrome|cronologia", "Chrome|cookie",
                                                   "Chrome|datiSiti", "Firefox|cookie", "Firefox|datiSiti",
                                                   "Recenti del desktop|recenti"}));
    const auto& storia = voce(voci, "Chrome|cronologia");
    EXPECT_EQ(storia.percorsi, (std::vector<std::string>{(chrome() / "Default/History").string(),
                                                         (chrome() / "Profile 1/History").string()}))
        << "Guest Profile and System Profile are not read";
    // The size of a database made by sqlite3 is not fixed here, so it only has to be positive.
    // Safari's file was allocated with a chosen size and can be checked exactly.
    EXPECT_GT(storia.byte, 0);
    EXPECT_EQ(storia.bundle, "com.google.Chrome");
    // One note for every browser's history: none names a cloud this desktop has not.
    EXPECT_EQ(voce(voci, "Safari|cronologia").spiegazione, storia.spiegazione);
    EXPECT_EQ(storia.spiegazione.find("iCloud"), std::string::npos);
    EXPECT_EQ(voce(voci, "Safari|cronologia").byte, 8192);
    EXPECT_EQ(voce(voci, "Firefox|datiSiti").percorsi,
              std::vector<std::string>{(firefox() / "abcd.default-esr/storage/default").string()});
    EXPECT_FALSE(voce(voci, "Recenti del desktop|recenti").bundle.has_value());
}

// Covers links at two levels: whole profile folders (Default, legato.default) and a single file
// inside a real profile (Profile 2/Cookies). Only the real History file may be listed.
TEST_F(Tracce, ICollegamentiNonSonoTracce) {
    prova::profiloChromium(luoghi_.casa() / "altrove/profilo");
    prova::profiloFirefox(luoghi_.casa() / "altrove/volpe");
    fs::create_directories(chrome() / "Profile 2");
    fs::create_directory_symlink(luoghi_.casa() / "altrove/profilo", chrome() / "Default");
    fs::create_directories(firefox());
    fs::create_directory_symlink(luoghi_.casa() / "altrove/volpe", firefox() / "legato.default");
    prova::fileAllocato(chrome() / "Profile 2/History", 4096);
    fs::create_symlink(luoghi_.casa() / "altrove/profilo/Cookies", chrome() / "Profile 2/Cookies");

    const auto voci = Privacy::leggi(casa());
    // Has to be an ASSERT: with an empty list the next lines would index past the end.
    ASSERT_EQ(ids(voci), std::vector<std::string>{"Chrome|cronologia"});
    EXPECT_EQ(voci[0].percorsi, std::vector<std::string>{(chrome() / "Profile 2/History").string()});
    EXPECT_EQ(voci[0].byte, 4096);
}

class TogliTracce : public Tracce {
protected:
    // Builds a trace by hand, so a test can give togli paths that leggi would not list. The title
    // comes from Privacy::testi, so the report lines carry the same wording as the real ones.
    VocePrivacy traccia(const std::string& gruppo, std::optional<std::string> bundle, std::vector<fs::path> percorsi,
                        Tipo tipo = Tipo::cookie) {
        VocePrivacy v;
        v.gruppo = gruppo;
        v.bundle = std::move(bundle);
        v.tipo = tipo;
        v.titolo = Privacy::testi(gruppo, tipo).first;
        for (const auto& p : percorsi) v.percorsi.push_back(p.string());
        return v;
    }
    // Answers that no browser is open, so removal does not depend on what runs on the test
    // machine.
    static bool maiAperto(const std::string&) { return false; }
};

TEST_F(TogliTracce, UnBrowserApertoNonSiTocca) {
    prova::profiloChromium(chrome() / "Default");
    prova::fileAllocato(luoghi_.casa() / "Library/Safari/History.db", 8192);
    const auto voci = Privacy::leggi(casa());
    const std::vector<VocePrivacy> scelte{voce(voci, "Safari|cronologia"), voce(voci, "Chrome|cookie")};
    const auto esito =
        Privacy::togli(scelte, casa(), [](const std::string& b) { return b == "com.google.Chrome"; });
    EXPECT_EQ(esito.fatte, std::vector<std::string>{"Safari · Cronologia · 8 KB · tolto per sempre"});
    EXPECT_EQ(esito.saltate, std::vector<std::string>{"Chrome · Cookie: Chrome è aperto, non l'ho toccato"});
    // Only Safari's 8192 bytes count; the skipped Chrome trace adds nothing.
    EXPECT_EQ(esito.byte, 8192);
    EXPECT_TRUE(fs::exists(chrome() / "Default/Cookies"));
    EXPECT_FALSE(fs::exists(luoghi_.casa() / "Library/Safari/History.db"));
}

// One trace carries eight paths: one removable, six refused and one vanished. The refused ones
// alone make up the 6 in the report line.
TEST_F(TogliTracce, RifiutaLinkUscitePercorsiFuoriEGenitoriCollegati) {
    const fs::path fuori = luoghi_.casa() / "Documenti";
    prova::scriviFile(fuori / "segreto.txt", "s");
    prova::scriviFile(fuori / "Cookies", "c");
    prova::scriviFile(chrome() / "Default/Cookies", "c");
    prova::scriviFile(chrome() / "Profile 1/Cookies", "c");
    fs::create_symlink(fuori / "segreto.txt", chrome() / "Profile 1/Cookies-journal");
    fs::create_directory_symlink(fuori, chrome() / "Profile 2");
    // The climbing path starts at .config/google-chrome/Default and its three .. lead back to the
    // home, so it really reaches Documenti/segreto.txt. The one with a . component names the same
    // file as the valid first path, yet still counts as refused because of its form.
    struct Caso {
        fs::path percorso;
        const char* perche;
    } rifiutati[] = {
        {chrome() / "Profile 1/Cookies-journal", "a link"},
        {fuori / "segreto.txt", "outside the browser's places"},
        {chrome() / "Default/../../../Documenti/segreto.txt", "climbs out with .."},
        {chrome() / "Default/..", "ends in .."},
        {chrome() / "Profile 2/Cookies", "its parent is a link"},
        {chrome().string() + "/./Default/Cookies", "a . component"},
    };
    std::vector<fs::path> percorsi{chrome() / "Default/Cookies"};
    for (const auto& c : rifiutati) percorsi.push_back(c.percorso);
    percorsi.push_back(chrome() / "Profile 9/Cookies");   // vanished: no line, no count
    const auto esito = Privacy::togli({traccia("Chrome", "com.google.Chrome", percorsi)}, casa(), maiAperto);
    // What went and what stayed of the one trace: one line, done in part, never a done line beside a skipped one.
    EXPECT_TRUE(esito.fatte.empty());
    EXPECT_TRUE(esito.saltate.empty());
    ASSERT_EQ(esito.inParte.size(), 1u);
    // The size between this start and the ending below is left open, since the blocks a tiny file
    // takes depend on the file system.
    EXPECT_TRUE(esito.inParte[0].starts_with("Chrome · Cookie · ")) << esito.inParte[0];
    EXPECT_TRUE(esito.inParte[0].ends_with(" · tolto in parte: 6 file non tolti")) << esito.inParte[0];
    EXPECT_EQ(Privacy::verdettoDi(esito), Verdetto::inParte);
    EXPECT_FALSE(fs::exists(chrome() / "Default/Cookies"));
    // What must survive: the targets outside, the profile folder and the link itself. Default/..
    // names the whole Chrome folder, so following it would have taken every profile.
    EXPECT_TRUE(fs::exists(fuori / "segreto.txt"));
    EXPECT_TRUE(fs::exists(fuori / "Cookies"));
    EXPECT_TRUE(fs::exists(chrome() / "Default"));
    EXPECT_TRUE(fs::is_symlink(chrome() / "Profile 1/Cookies-journal"));
}

TEST_F(TogliTracce, TracceSparitePassanoSenzaRighe) {
    const auto esito = Privacy::togli({traccia("Chrome", "com.google.Chrome", {chrome() / "Default/Cookies"})}, casa(),
                                      maiAperto);
    EXPECT_EQ(esito, Privacy::Esito{});
    EXPECT_EQ(Privacy::togli({}, casa(), maiAperto), Privacy::Esito{});
}

// A half-removed trace counts only what went. A user who may not remove the
// root-owned part of the tree leaves it behind: run as uid 65534.
TEST_F(TogliTracce, MetaTraccciaContaSoloIByteTolti) {
    if (::getuid() != 0) GTEST_SKIP() << "needs root to drop to another user";
    // The child runs as another user and must be able to walk through this folder to reach the
    // home.
    fs::permissions(luoghi_.casa().parent_path(), fs::perms::owner_all | fs::perms::group_read |
                                                      fs::perms::group_exec | fs::perms::others_read |
                                                      fs::perms::others_exec);
    const fs::path albero = chrome() / "Default/IndexedDB";
    prova::fileAllocato(albero / "via.ldb", 1 << 20);
    prova::fileAllocato(albero / "chiusa/resta.ldb", 1 << 20);
    // Deleting an entry needs write permission on the folder that holds it. IndexedDB now belongs
    // to 65534, so via.ldb can go; chiusa stays root's, so resta.ldb remains and keeps its parent
    // folders in place.
    for (const fs::path& p : {chrome() / "Default", albero, albero / "via.ldb"})
        ASSERT_EQ(::chown(p.c_str(), 65534, 65534), 0);
    // Dropping root cannot be undone within a process, so a child does it and the test runner
    // keeps its rights.
    const pid_t figlio = ::fork();
    if (figlio == 0) {
        // The group goes first: after setuid the process is no longer root and setgid would fail.
        // Exit code 2 tells this apart from a wrong outcome, which gives 1.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) _exit(2);
        const auto e = Privacy::togli({traccia("Chrome", "com.google.Chrome", {albero}, Tipo::datiSiti)}, casa(),
                                      maiAperto);
        // One file is 1048576 bytes, and up to 65536 more is allowed for blocks and folders.
        // Counting both files would give at least 2097152 and fail.
        const bool atteso = e.byte >= (1 << 20) && e.byte < (1 << 20) + 65536 &&
                            e.inParte.size() == 1 && e.inParte[0].ends_with(" · tolto in parte: 1 file non tolto") &&
                            e.fatte.empty() && e.saltate.empty();
        // _exit ends the child without running the test runner's exit handlers a second time. The
        // exit status carries the verdict, since a failed expectation in the child would not reach
        // the parent.
        _exit(atteso ? 0 : 1);
    }
    int stato = 0;
    ::waitpid(figlio, &stato, 0);
    EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
    EXPECT_FALSE(fs::exists(albero / "via.ldb"));
    EXPECT_TRUE(fs::exists(albero / "chiusa/resta.ldb"));
}

TEST_F(TogliTracce, IlLavoroScriveLaSezionePrivacy) {
    prova::fileAllocato(luoghi_.casa() / "Library/Safari/History.db", 8192);
    prova::scriviFile(chrome() / "Default/Cookies", "c");
    const auto voci = Privacy::leggi(casa());
    Privacy::lavoroDiPulizia({voce(voci, "Safari|cronologia"), voce(voci, "Chrome|cookie")},
                             [](const std::string& b) { return b == "com.google.Chrome"; });
    const std::string registro = prova::leggiFile(luoghi_.luoghi().registroPulizie());
    const auto safari = registro.find("- Safari · Cronologia · 8 KB · tolto per sempre\n");
    const auto chrome = registro.find("- SALTATO: Chrome · Cookie: Chrome è aperto, non l'ho toccato\n");
    EXPECT_NE(registro.find(" · Privacy\n\n"), std::string::npos);
    // Both positions must be real before they are compared: npos is the largest value, so a
    // missing Chrome line would otherwise pass the order check.
    ASSERT_NE(safari, std::string::npos);
    ASSERT_NE(chrome, std::string::npos);
    EXPECT_LT(safari, chrome);

    // The old log goes first, so that finding none afterwards proves an empty job does not create
    // one.
    fs::remove(luoghi_.luoghi().registroPulizie());
    Privacy::lavoroDiPulizia({}, maiAperto);
    EXPECT_FALSE(fs::exists(luoghi_.luoghi().registroPulizie()));
}

// The running check reads the process table it is given: a program named like
// one of the browser's, as its last path component, makes the browser open;
// a name that only contains it, or another browser's program, does not.
TEST(BrowserAperti, UnProgrammaChiamatoChromeRendeChromeAperto) {
    prova::CartellaTemporanea proc;
    prova::scriviProcesso(proc.percorso(), {.pid = 40, .eseguibile = "/opt/google/chrome/chrome"});
    prova::scriviProcesso(proc.percorso(), {.pid = 41, .eseguibile = "/usr/bin/chromedriver"});
    prova::scriviProcesso(proc.percorso(), {.pid = 42, .eseguibile = "/usr/lib/firefox-esr/firefox-esr"});
    prova::scriviProcesso(proc.percorso(), {.pid = 43});   // a kernel thread: no program
    const TabellaProcessi tabella(proc.percorso());
    const auto aperto = Privacy::browserApertoIn(tabella);
    EXPECT_TRUE(aperto("com.google.Chrome"));
    // The list shows that 41 was not matched; the open check alone would pass thanks to 40.
    EXPECT_EQ(Privacy::processiDelBrowser("com.google.Chrome", tabella), std::vector<int>{40});
    EXPECT_TRUE(aperto("org.mozilla.firefox"));
    // Chrome and Chromium are told apart, although they share a profile layout.
    EXPECT_FALSE(aperto("org.chromium.Chromium"));
    EXPECT_FALSE(aperto("com.apple.Safari")) << "a browser without programs on Linux is never open";
    EXPECT_FALSE(aperto("com.esempio.Nessuno"));
    // The temporary table lives until the end of the whole expression, so the predicate can still
    // read it when called here.
    EXPECT_FALSE(Privacy::browserApertoIn(TabellaProcessi(proc / "assente"))("com.google.Chrome"))
        << "an unreadable table finds nothing open";
}

}  // namespace
}  // namespace velto
