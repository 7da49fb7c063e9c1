/*
 * Builds small home directories with files of chosen size and age, then checks what the quick
 * clean offers, which paths it must refuse and how ages and sizes are measured. The fixture pins
 * the clock to one instant and the helpers write file times relative to it, so a limit such as 7
 * days can be hit exactly. Items that qualify sit beside near misses, and a wrong rule shows up as
 * an extra item or a changed total. Content has to be written before it is aged, because writing
 * sets new times.
 */
#include "motore/Monitor/SpazzaturaSicura.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "piattaforma/Orologio.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

namespace fs = std::filesystem;

const Orologio::Istante adesso = istanteDaSecondi(1797391062);
constexpr long long MiB = 1024 * 1024;

class SpazzaturaSicura : public ::testing::Test {
protected:
    // The code under test reads the same instant that invecchia() subtracts from. TearDown passes
    // nullptr so that this clock does not stay installed for later tests.
    void SetUp() override { impostaOrologio(std::make_shared<OrologioFinto>(adesso)); }
    void TearDown() override { impostaOrologio(nullptr); }

    fs::path casa() const { return luoghi_.casa(); }
    // Sets the path and everything below it to the given age, in days.
    void invecchia(const fs::path& p, double giorni) const {
        // Fractions of a day matter: 1/24 - 0.001 days is 3513.6 s, so the time falls at .4 of a
        // second and the next line carries that part as about 400,000,000 ns.
        const double secondi = secondiDal1970(adesso) - giorni * 86400.0;
        timespec t{static_cast<time_t>(secondi), static_cast<long>((secondi - static_cast<time_t>(secondi)) * 1e9)};
        // symlink_status does not follow links, so a link to a directory is not entered and its
        // target keeps its own age. Children come first because listing a directory may update its
        // access time, which is then set below.
        if (fs::is_directory(fs::symlink_status(p))) {
            for (const auto& e : fs::directory_iterator(p)) invecchia(e.path(), giorni);
        }
        const timespec tempi[2] = {t, t};
        // Ages the link itself, not what it points to. A failed ASSERT returns from this call
        // only; the callers carry on.
        ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), tempi, AT_SYMLINK_NOFOLLOW), 0) << p;
    }
    // Only the file is aged: the directories created above it keep their real creation times.
    fs::path file(const std::string& relativo, long long byte, double giorni) const {
        const fs::path p = casa() / relativo;
        prova::fileAllocato(p, byte);
        invecchia(p, giorni);
        return p;
    }
    // The data lies one level down, in "a", so that a test can make the inside younger than the
    // folder itself.
    fs::path cartella(const std::string& relativo, long long byte, double giorni) const {
        const fs::path p = casa() / relativo;
        prova::fileAllocato(p / "a" / "pacchetto.bin", byte);
        invecchia(p, giorni);
        return p;
    }
    // A home with one item of each kind, and the traps around them.
    void albero() const {
        // Exactly 7 days already counts as old, while the 6.9 days of the next file do not. Crash
        // reports below follow the same pattern around 1 day.
        file("Library/Logs/App/vecchio.log", 3 * MiB, 7.0);
        file("Library/Logs/App/giovane.log", 8 * MiB, 6.9);
        file("Library/Logs/Claude/main.log", 1 * MiB, 10);
        file("Library/Logs/DiagnosticReports/Mail.ips", 4 * MiB, 1.0);
        file("Library/Logs/DiagnosticReports/Nuovo.ips", 9 * MiB, 0.9);
        // Shares only a prefix with DiagnosticReports. Its 20 MiB must enter neither the crash
        // item nor the log item, both expected at 4 MiB.
        file("Library/Logs/DiagnosticReportsVecchi/x.ips", 20 * MiB, 30);
        file("Documents/tesi.pdf", 30 * MiB, 30);
        // Following this link would add the 30 MiB of the old thesis to the logs.
        fs::create_directory_symlink(casa() / "Documents", casa() / "Library/Logs/Documenti");
        cartella("Library/Caches/com.example.ShipIt", 5 * MiB, 3);
        // The folder alone looks 30 days old; the fresh "a" inside, 86.4 s short of an hour, must
        // keep the whole folder out.
        cartella("Library/Caches/Foo.update", 7 * MiB, 30);
        invecchia(casa() / "Library/Caches/Foo.update/a", 1.0 / 24.0 - 0.001);   // written under an hour ago
        // Exactly one hour old, which is enough to be offered.
        cartella("Library/Caches/Homebrew", 6 * MiB, 1.0 / 24.0);
        // Large and old, yet not offered: an ordinary app cache, a name that merely resembles an
        // updater's, and a hidden folder.
        cartella("Library/Caches/com.apple.Safari", 10 * MiB, 30);
        cartella("Library/Caches/updates-old", 10 * MiB, 30);
        cartella("Library/Caches/.hidden-updater", 10 * MiB, 30);
        fs::create_directory_symlink(casa() / "Documents", casa() / "Library/Caches/pip");
        cartella(".npm/_cacache", 2 * MiB, 1);
        cartella("Library/Caches/go-build", 512 * 1024, 30);   // below the minimum size
    }

    prova::LuoghiDiProva luoghi_;
};

// The expected order comes from 6, 5, 4, 4 and 2 MiB. The id of the update is in lower case while
// its title keeps the case of the folder.
TEST_F(SpazzaturaSicura, OffreLeCinqueSpecieInOrdineDiGrandezza) {
    albero();
    const auto voci = trovaSpazzaturaSicura();
    std::vector<std::string> id, titoli;
    for (const auto& v : voci) {
        id.push_back(v.id);
        titoli.push_back(v.titolo);
    }
    // The log and crash items weigh exactly 4 MiB each: they keep the order found.
    EXPECT_EQ(id, (std::vector<std::string>{"dev-homebrew", "agg-com.example.shipit", "log", "crash", "dev-npm"}));
    // The title says 2 files although only one path is listed, because the Claude log enters the
    // count as well as the bytes.
    EXPECT_EQ(titoli, (std::vector<std::string>{"Cache di Homebrew", "Aggiornamenti già scaricati: com.example.ShipIt",
                                                "Log delle app più vecchi di 7 giorni (2 file)",
                                                "Rapporti di crash (1 file)", "Cache di npm (JavaScript)"}));
    ASSERT_EQ(voci.size(), 5u);
    EXPECT_EQ(voci[2].byte, 4 * MiB);   // the Claude log is counted, not offered
    EXPECT_EQ(voci[2].percorsi, std::vector<std::string>{(casa() / "Library/Logs/App/vecchio.log").string()});
    EXPECT_EQ(voci[3].percorsi,
              std::vector<std::string>{(casa() / "Library/Logs/DiagnosticReports/Mail.ips").string()});
    EXPECT_EQ(voci[0].percorsi, std::vector<std::string>{(casa() / "Library/Caches/Homebrew").string()});
    // A lower bound, since directories may occupy blocks of their own on top of the 6 MiB of data.
    EXPECT_GE(voci[0].byte, 6 * MiB);
    EXPECT_EQ(voci[2].spiegazione, "Diari di funzionamento delle app, utili solo per cercare guasti recenti.");
}

// The developer-tool table is shared with the space analysis: the quick clean
// takes only its own rows, under its own shorter names.
TEST_F(SpazzaturaSicura, CacheDegliStrumentiSoloQuelleDelPannello) {
    for (const char* nome : {"Yarn", "pip", "sccache", "clang", "uv"})
        cartella("Library/Caches/" + std::string(nome), 2 * MiB, 30);
    std::vector<std::string> titoli;
    for (const auto& v : trovaSpazzaturaSicura()) titoli.push_back(v.titolo);
    // All the folders weigh about the same, so the order is not tested. The sort goes by byte
    // value, which puts the capital Y before the small p.
    std::sort(titoli.begin(), titoli.end());
    EXPECT_EQ(titoli, (std::vector<std::string>{"Cache di Yarn", "Cache di pip (Python)"}));
}

// ~/.cache holds what the space analysis calls safe there: the desktop's
// thumbnails and the tools' caches it pre-chooses. Their old files are
// offered even while new ones arrive beside them; an app's cache, a tool's
// the analysis does not pre-choose and Velto's own stay.
TEST_F(SpazzaturaSicura, LeCacheDelDesktopEDegliStrumentiInPuntoCache) {
    const fs::path miniatura = file(".cache/thumbnails/normal/a.png", 10 * MiB, 3);
    const fs::path pacchetto = file(".cache/pip/http/b/pacchetto", 10 * MiB, 3);
    // 0.01 days is about 14 minutes. Here the age is judged file by file, unlike Library/Caches,
    // where one fresh entry holds back the whole folder.
    file(".cache/pip/http/c/appena-scaricato", 4 * MiB, 0.01);
    file(".cache/spotify/Data/brano", 10 * MiB, 30);
    file(".cache/huggingface/hub/modello", 10 * MiB, 30);
    file(".cache/velto/impronte", 10 * MiB, 30);
    std::map<std::string, std::pair<std::string, std::vector<std::string>>> voci;
    for (const auto& v : trovaSpazzaturaSicura()) voci[v.id] = {v.titolo, v.percorsi};
    EXPECT_EQ(voci, (std::map<std::string, std::pair<std::string, std::vector<std::string>>>{
                        {"xdg-pip", {"Cache in ~/.cache/pip (1 file)", {pacchetto.string()}}},
                        {"xdg-thumbnails", {"Miniature dei file (1 file)", {miniatura.string()}}},
                    }));
}

TEST_F(SpazzaturaSicura, UnSoloLogDiClaudeNonFaVoce) {
    // Big and old enough for the log item, but with nothing left to delete there is no item at
    // all. The folder name only has to contain "claude", not equal it.
    file("Library/Logs/claude-desktop/main.log", 5 * MiB, 30);
    EXPECT_TRUE(trovaSpazzaturaSicura().empty());
}

TEST_F(SpazzaturaSicura, CasaVuotaOConRadiciCollegateNonOffreNulla) {
    EXPECT_TRUE(trovaSpazzaturaSicura().empty());
    // The content behind both links is large and old enough to be offered, so the links alone must
    // keep it out.
    cartella("Altrove/Logs/App", 5 * MiB, 30);
    fs::create_directories(casa() / "Library");
    fs::create_directory_symlink(casa() / "Altrove/Logs", casa() / "Library/Logs");
    cartella("Altrove/npm", 5 * MiB, 30);
    fs::create_directories(casa() / ".npm");
    fs::create_directory_symlink(casa() / "Altrove/npm", casa() / ".npm/_cacache");
    EXPECT_TRUE(trovaSpazzaturaSicura().empty());
}

TEST_F(SpazzaturaSicura, VietatoAllaPulizia) {
    const std::string c = casa().string();
    // True means forbidden. No file is created for these paths, so the verdict must not need them
    // to exist. The cases cover "..", which must not lead out of an allowed root, names that only
    // begin like a root (LogsAltro, pipx), and protected names in any case. ~/.cache itself is
    // forbidden although some of its children are allowed.
    const std::vector<std::pair<std::string, bool>> casi = {
        {c + "/Library/Logs", false},
        {c + "/Library/Logs/App/x.log", false},
        {c + "/Library/Caches/Homebrew/", false},
        {c + "/.npm/_cacache/index", false},
        {c + "/Library/Caches/../Keychains/login.db", true},
        {c + "/Library/Logs/../../Documents/tesi.pdf", true},
        {c + "/Library/LogsAltro/x", true},
        {c + "/Library/Caches/com.Anthropic.app", true},
        {c + "/Library/Logs/CLAUDE/x", true},
        {c + "/.local/share/velto/Quarantena", true},
        {c + "/.claude/x", true},
        {c + "/Desktop/Da tenere/x", true},
        {"/System/Library/Caches/x", true},
        {"/tmp/x", true},
        {c + "/.cache/thumbnails/large/x.png", false},
        {c + "/.cache/pip", false},
        {c + "/.cache/spotify/x", true},
        {c + "/.cache/pipx/x", true},
        {c + "/.cache", true},
        {c + "/.cache/../Documents/tesi.pdf", true},
    };
    for (const auto& [percorso, vietato] : casi) EXPECT_EQ(vietatoAllaPulizia(percorso), vietato) << percorso;
}

TEST_F(SpazzaturaSicura, EtaEDimensioni) {
    const fs::path d = cartella("Library/Caches/x", 2 * MiB, 5);
    invecchia(d / "a", 0.5);
    // etaInGiorni reads the folder's own time; etaPiuRecente searches the tree and finds the half
    // day of "a".
    EXPECT_DOUBLE_EQ(etaInGiorni(d.string(), adesso), 5);
    EXPECT_NEAR(etaPiuRecente(d.string(), adesso), 0.5, 1e-6);
    // A missing path has age 0, so it looks brand new and cannot pass a minimum age.
    EXPECT_EQ(etaInGiorni((d / "manca").string(), adesso), 0);
    EXPECT_GE(byteAllocatiInTutto(d.string()), 2 * MiB);
    EXPECT_EQ(byteAllocati((d / "a/pacchetto.bin").string()), 2 * MiB);
    EXPECT_EQ(byteAllocatiInTutto((d / "a/pacchetto.bin").string()), 2 * MiB);
    EXPECT_EQ(byteAllocati((d / "manca").string()), 0);
    // A sparse file weighs only what it holds.
    const fs::path rada = casa() / "rada";
    prova::scriviFile(rada, "x");
    // Growing the file changes its length to 100 MiB without writing data, so hardly any blocks
    // are allocated.
    fs::resize_file(rada, 100 * MiB);
    EXPECT_LT(byteAllocati(rada.string()), MiB);
}

// The old logs take hidden files and names that are no text as they are, and
// never what a link inside the logs leads to.
TEST_F(SpazzaturaSicura, LogVecchiConOgniNomeSenzaSeguireCollegamenti) {
    file("Library/Logs/A/uno.log", MiB, 10);
    file("Library/Logs/A/.nascosto", MiB, 10);
    // The byte 0xff is not valid UTF-8 and the name spans two lines: the path must come back byte
    // for byte, or it would name no file.
    file("Library/Logs/A/nome\ncon\xff.log", MiB, 10);
    file("Fuori/quattro.log", 5 * MiB, 10);
    fs::create_directory_symlink(casa() / "Fuori", casa() / "Library/Logs/Link");
    const auto voci = trovaSpazzaturaSicura();
    ASSERT_EQ(voci.size(), 1u);
    EXPECT_EQ(voci[0].titolo, "Log delle app più vecchi di 7 giorni (3 file)");
    EXPECT_EQ(voci[0].byte, 3 * MiB);
    auto percorsi = voci[0].percorsi;
    // Directory listings come in no fixed order.
    std::sort(percorsi.begin(), percorsi.end());
    const std::string l = (casa() / "Library/Logs/A/").string();
    EXPECT_EQ(percorsi, (std::vector<std::string>{l + ".nascosto", l + "nome\ncon\xff.log", l + "uno.log"}));
}

}  // namespace
}  // namespace velto
