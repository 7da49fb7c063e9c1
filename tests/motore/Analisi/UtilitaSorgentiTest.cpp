/*
 * Tests the helpers that the analysis sources share: running a tool with a time limit, querying a
 * copy of a SQLite database, hashing files, and sorting file names by kind and version. The cases
 * lean on awkward input, such as tools that never end, locked or broken databases and named pipes,
 * where a careless helper would hang or leave something behind. LuoghiDiProva moves the home, the
 * root and the app's cache folder into a test area, and it has to exist before any helper that
 * looks them up is called.
 */
#include "motore/Analisi/UtilitaSorgenti.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include "motore/Formato/CifreEsadecimali.h"
#include "piattaforma/CartellaPrivata.h"
#include "supporto/Fixture.h"
#include "supporto/ProcessiDiProva.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using prova::CartellaTemporanea;
using prova::LuoghiDiProva;
using prova::scriviFile;
using prova::scriviStrumentoFinto;

// Gone, or a zombie waiting for its new parent.
bool processoFinito(int pid) { return prova::aspettaChe([pid] { return !prova::processoVivo(pid); }, 30s); }

TEST(EseguiConLimite, UscitaEErroreInOrdine) {
    LuoghiDiProva luoghi;
    // The script sits under the test root but is called as /usr/bin/tmutil, so the helper maps the
    // path. The octal 377 reaches the shell's printf as byte 0xFF, which is not valid UTF-8 and
    // comes back as U+FFFD.
    scriviStrumentoFinto(luoghi.radice() / "usr/bin/tmutil", "echo uno; echo due >&2; printf 'tr\\377e'");
    EXPECT_EQ(eseguiConLimite("/usr/bin/tmutil", {"listlocalsnapshots", "/"}, 15), "uno\ndue\ntr\uFFFDe");
    EXPECT_EQ(eseguiConLimite("/usr/bin/non-esiste", {}, 15), "");
}

TEST(EseguiConLimite, StrumentoSenzaFineENipoteCheTieneIlTubo) {
    LuoghiDiProva luoghi;
    const fs::path pid = luoghi.casa() / "pid";
    // With exec the sleep takes over the shell's own process, so stopping that one process ends
    // the tool.
    scriviStrumentoFinto(luoghi.radice() / "usr/bin/eterno", "echo prima; exec sleep 300");
    // The background sleep inherits the output pipe and keeps it open after the script exits.
    // Reading until end of file would take 300 seconds; the limit has to cut it short. Its pid is
    // written to the file passed as first argument.
    scriviStrumentoFinto(luoghi.radice() / "usr/bin/nipote",
                         "sleep 300 & echo $! > \"$1\"; echo lasciato; exit 0");
    const auto inizio = std::chrono::steady_clock::now();
    EXPECT_EQ(eseguiConLimite("/usr/bin/eterno", {}, 0.5), "prima\n");
    EXPECT_EQ(eseguiConLimite("/usr/bin/nipote", {pid.string()}, 0.5), "lasciato\n");
    // Far above the two half-second limits, to allow for a slow machine, and far below the 300
    // seconds of either sleep.
    EXPECT_LT(std::chrono::steady_clock::now() - inizio, 60s);
    const int nipote = std::stoi(prova::leggiFile(pid));
    // The grandchild must be ended too, not just abandoned.
    EXPECT_TRUE(processoFinito(nipote));
}

// Keeps a connection open for the whole test. That matters in WAL mode, where closing the last
// connection would checkpoint the rows and remove the -wal file.
struct Database {
    sqlite3* db = nullptr;
    explicit Database(const fs::path& p) { sqlite3_open(p.c_str(), &db); }
    ~Database() { sqlite3_close(db); }
    // A failed ASSERT here marks the test as failed but returns only from this method; the test
    // goes on.
    void esegui(const std::string& sql) { ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
};

bool nessunaCopiaRimasta() {
    std::error_code ec;
    // With the error code, a cache folder that does not exist gives an empty loop instead of an
    // exception, and counts as no copy left.
    for (const auto& v : fs::directory_iterator(luoghi().cacheApp(), ec))
        if (v.path().filename().string().starts_with("copia-db-")) return false;
    return true;
}

TEST(LeggiCopiaDatabase, RigheAncoraNelWal) {
    LuoghiDiProva luoghi;
    const fs::path file = luoghi.casa() / "chat.sqlite";
    Database db(file);
    // Without automatic checkpoints the table and its rows stay in the -wal file, so a copy of the
    // main file alone would not find them.
    db.esegui("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;");
    db.esegui("CREATE TABLE t(a TEXT, b TEXT); INSERT INTO t VALUES('uno', NULL), ('due', 'x');");
    ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);  // nothing checkpointed yet
    // NULL comes back as an empty string and cannot be told apart from one.
    const RigheDatabase attese{{"uno", ""}, {"due", "x"}};
    EXPECT_EQ(leggiCopiaDatabase(file.string(), "SELECT a, b FROM t ORDER BY rowid"), attese);
    EXPECT_TRUE(nessunaCopiaRimasta());

    // A failing query and a missing database leave nothing behind either.
    EXPECT_TRUE(leggiCopiaDatabase(file.string(), "SELECT nulla FROM niente").empty());
    EXPECT_TRUE(leggiCopiaDatabase((luoghi.casa() / "manca.sqlite").string(), "SELECT 1").empty());
    EXPECT_TRUE(nessunaCopiaRimasta());

    // The original stays as it was: still in WAL mode, rows still uncheckpointed.
    ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
}

TEST(LeggiCopiaDatabase, BloccatoRottoONonRegolare) {
    LuoghiDiProva luoghi;
    const fs::path file = luoghi.casa() / "bloccato.sqlite";
    Database db(file);
    db.esegui("CREATE TABLE t(a); INSERT INTO t VALUES(7);");
    // The exclusive lock keeps other connections from reading the original, so the row has to come
    // from a copy. The 8 is not committed and must not show up.
    db.esegui("BEGIN EXCLUSIVE; INSERT INTO t VALUES(8);");
    EXPECT_EQ(leggiCopiaDatabase(file.string(), "SELECT a FROM t"), (RigheDatabase{{"7"}}));
    db.esegui("COMMIT;");

    // Starts with the first 15 bytes of a SQLite header and goes on with bytes that are no
    // database; naming a table forces the schema to be read.
    scriviFile(luoghi.casa() / "rotto.sqlite", "SQLite format 3" + std::string(5000, '\x07'));
    EXPECT_TRUE(leggiCopiaDatabase((luoghi.casa() / "rotto.sqlite").string(), "SELECT 1 FROM t").empty());
    // Opening a pipe for reading normally waits for a writer, and none ever comes: a helper that
    // tried would hang the test.
    ASSERT_EQ(mkfifo((luoghi.casa() / "tubo.sqlite").c_str(), 0600), 0);
    EXPECT_TRUE(leggiCopiaDatabase((luoghi.casa() / "tubo.sqlite").string(), "SELECT 1").empty());
    // The target is sound and unlocked by now, so the empty answer is due to the link itself.
    fs::create_symlink(file, luoghi.casa() / "collegato.sqlite");
    EXPECT_TRUE(leggiCopiaDatabase((luoghi.casa() / "collegato.sqlite").string(), "SELECT a FROM t").empty());
    EXPECT_TRUE(nessunaCopiaRimasta());
}

TEST(LeggiCopiaDatabase, CartellaPrivataChiusaERimossa) {
    LuoghiDiProva luoghi;
    fs::path vista;
    {
        auto c = CartellaPrivata::crea("copia-db-");
        ASSERT_TRUE(c);
        // Copied out because the object and its path are gone when the block ends.
        vista = c->percorso();
        EXPECT_EQ(vista.parent_path(), luoghi.luoghi().cacheApp());
        struct stat st {};
        ASSERT_EQ(stat(vista.c_str(), &st), 0);
        // The copies hold the user's data, so only the owner may enter.
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        // Puts a file in a subfolder, so that the removal has to be recursive.
        scriviFile(vista / "dentro/x", "x");
    }
    EXPECT_FALSE(fs::exists(vista));
    // Stands for a copy whose owner never got to remove it. The sweep goes by the name's prefix,
    // which is why altro survives.
    fs::create_directories(luoghi.luoghi().cacheApp() / "copia-db-abcdef/x");
    fs::create_directories(luoghi.luoghi().cacheApp() / "altro");
    spazzaCopiePrivate();
    EXPECT_TRUE(nessunaCopiaRimasta());
    EXPECT_TRUE(fs::exists(luoghi.luoghi().cacheApp() / "altro"));
}

TEST(ImprontaSHA1, PezziELimite) {
    CartellaTemporanea t;
    scriviFile(t / "vuoto", "");
    EXPECT_EQ(improntaSHA1((t / "vuoto").string()), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    scriviFile(t / "abc", "abc");
    EXPECT_EQ(improntaSHA1((t / "abc").string()), "a9993e364706816aba3e25717850c26c9cd0d89d");

    std::string dieci(10 << 20, '\0');
    // The pattern repeats every 251 bytes, a prime that does not divide the 4 MiB chunk, so
    // neighbouring chunks differ and a swapped or skipped one changes the digest.
    for (std::size_t i = 0; i < dieci.size(); ++i) dieci[i] = static_cast<char>(i * 31 % 251);
    scriviFile(t / "dieci", dieci);
    // 10 MiB is under the 16 MiB limit, so the limit must make no difference.
    EXPECT_EQ(improntaSHA1((t / "dieci").string(), 16777216), improntaSHA1((t / "dieci").string()));
    // 20 MiB with the 16 MiB limit: exactly the first four chunks.
    scriviFile(t / "venti", dieci + dieci);
    scriviFile(t / "sedici", (dieci + dieci).substr(0, 16 << 20));
    EXPECT_EQ(improntaSHA1((t / "venti").string(), 16777216), improntaSHA1((t / "sedici").string()));
    EXPECT_NE(improntaSHA1((t / "venti").string()), improntaSHA1((t / "sedici").string()));

    EXPECT_FALSE(improntaSHA1((t / "manca").string()));
    // Folders and pipes give no digest, just like a missing file; a pipe must not block either.
    EXPECT_FALSE(improntaSHA1(t.percorso().string()));
    ASSERT_EQ(mkfifo((t / "tubo").c_str(), 0600), 0);
    EXPECT_FALSE(improntaSHA1((t / "tubo").string()));

    const std::uint8_t byte[] = {0x00, 0x0f, 0xa0, 0xff};
    EXPECT_EQ(cifreEsadecimali(byte), (std::vector<std::string>{"00", "0f", "a0", "ff"}));
}

TEST(NomiFile, TipiDipendenzeEVersioni) {
    // The last extension decides, whatever its case: dati.tar.gz goes by gz, and senza, with none,
    // is altro.
    const std::pair<const char*, const char*> tipi[] = {
        {"FOTO.HEIC", "immagini"}, {"dati.tar.gz", "archivi"}, {"nota.txt", "altro"},
        {"film.MKV", "video"},     {"canzone.m4a", "audio"},  {"senza", "altro"},
        // What installs a program here, and what looks like an installer but installs nothing.
        {"x.AppImage", "installer"}, {"editor_2.1_amd64.deb", "installer"}, {"strumento.x86_64.RPM", "installer"},
        {"org.esempio.App.flatpak", "installer"}, {"org.esempio.App.flatpakref", "installer"},
        {"strumento_3.snap", "installer"}, {"driver.run", "installer"},
        {"grande.iso", "immagini disco"}, {"scheda.img", "immagini disco"}, {"Tool.dmg", "immagini disco"},
        {"setup.exe", "altro"}, {"Tool.pkg", "altro"}, {"setup.msi", "altro"}};
    for (const auto& [nome, tipo] : tipi) EXPECT_EQ(tipoInstaller(nome), tipo) << nome;

    // The name is lowercased, loses its extension, and each version becomes one #: 128.0.3 and
    // 2024-06 both shrink to a single mark, while the dash before arm64 stays because a letter
    // follows it. A copy number such as (2) disappears, and underscores at the ends are trimmed.
    const std::pair<const char*, const char*> versioni[] = {
        {"Firefox 128.0.3.dmg", "firefox #"}, {"Setup (2).exe", "setup"}, {"tool 1.2-arm64.zip", "tool #-arm#"},
        {"Installer_2024-06.pkg", "installer_#"}, {"_v2_.zip", "v#"}, {"42", "#"}};
    for (const auto& [nome, atteso] : versioni) EXPECT_EQ(nomeSenzaVersione(nome), atteso) << nome;

    CartellaTemporanea t;
    scriviFile(t / "web/package.json", "{}");
    fs::create_directories(t / "web/node_modules");
    // package.json alone is not enough; only with a lock file beside it does the folder count as
    // one that can be made again.
    EXPECT_FALSE(dipendenzeRicreabili((t / "web/node_modules").string(), "node_modules"));
    scriviFile(t / "web/yarn.lock", "");
    EXPECT_TRUE(dipendenzeRicreabili((t / "web/node_modules").string(), "node_modules"));
    fs::create_directories(t / "py/.venv");
    EXPECT_FALSE(dipendenzeRicreabili((t / "py/.venv").string(), ".venv"));
    // The requirements file is recognised in spite of its capitals and the -dev suffix.
    scriviFile(t / "py/Requirements-dev.TXT", "");
    EXPECT_TRUE(dipendenzeRicreabili((t / "py/.venv").string(), ".venv"));
    // py/build was never created: the answer does not depend on the folder being there.
    EXPECT_TRUE(dipendenzeRicreabili((t / "py/build").string(), "build"));
}

}  // namespace
}  // namespace velto
