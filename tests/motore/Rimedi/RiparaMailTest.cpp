/*
 * Drives the compaction of Mail's database against real SQLite files in a test home. The fixture
 * puts a script named sqlite3 under its own root that passes its arguments to the system's, so a
 * test can swap in one that fails at a chosen step. Some tests let velocizzaMail find the database
 * itself, then read the outcome, the copies' folder and the cleaning log; the last two give
 * ricompattaDatabaseMail its paths. The order they hold it to is: check, copy, compact, check
 * again, and put the copy back if that last check fails.
 */
#include "motore/Rimedi/RiparaMail.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "motore/Formato/FormatoByte.h"
#include "motore/Privacy/ProfiliDiProva.h"
#include "supporto/Fixture.h"
#include "supporto/ProcessiDiProva.h"

namespace fs = std::filesystem;

namespace velto {
namespace {

class Mail : public ::testing::Test {
protected:
    void SetUp() override {
        // The real tool under the fixture root; a test may replace it with one that misbehaves.
        prova::scriviStrumentoFinto(strumento(), "exec /usr/bin/sqlite3 \"$@\"");
    }
    fs::path strumento() const { return luoghi_.radice() / "usr/bin/sqlite3"; }
    fs::path posta() const { return luoghi_.casa() / "Library/Mail"; }
    fs::path database(const std::string& versione = "V10") const {
        return posta() / versione / "MailData/Envelope Index";
    }
    fs::path copia() const { return luoghi_.luoghi().supportoApp() / "Copie/Mail"; }
    void faiDatabase(const fs::path& p) {
        // Deleting every other row is what gives the compaction something to reclaim: 2,000
        // subjects of 400 hex characters are about 800 KB, and SQLite keeps the freed half inside
        // the file until it is rebuilt. Without the DELETE, the test that wants a smaller file
        // would have nothing to measure.
        prova::databaseSqlite(p, "PRAGMA journal_mode=WAL; CREATE TABLE messages(id INTEGER PRIMARY KEY, subject TEXT);"
                                 "INSERT INTO messages(subject) SELECT hex(randomblob(200)) FROM "
                                 "(WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n WHERE x<2000) "
                                 "SELECT x FROM n); DELETE FROM messages WHERE id % 2 = 0;");
    }
    // A log that was never written reads as empty, so a test can ask for "nothing logged" without
    // the file having to exist.
    std::string registro() const {
        return fs::exists(luoghi_.luoghi().registroPulizie()) ? prova::leggiFile(luoghi_.luoghi().registroPulizie()) : "";
    }
    prova::LuoghiDiProva luoghi_;
};

// Versions compare as numbers: as text "V9" would come after "V10". A folder counts only if the
// database is in it, so an empty V10 gives way to V9, and names that are not V followed by digits
// alone are passed over.
TEST_F(Mail, SceglieLaVersionePiuAltaCheHaIlDatabase) {
    struct Caso {
        std::vector<std::string> conDatabase;
        std::vector<std::string> senza;
        std::optional<std::string> atteso;
    } casi[] = {
        {{"V9", "V10"}, {}, "V10"},
        {{"V9"}, {"V10"}, "V9"},
        {{"Vx", "V10a", "V"}, {}, std::nullopt},
        {{}, {}, std::nullopt},
    };
    for (const auto& c : casi) {
        fs::remove_all(posta());
        for (const auto& v : c.conDatabase) prova::scriviFile(database(v), "x");
        for (const auto& v : c.senza) fs::create_directories(posta() / v / "MailData");
        EXPECT_EQ(trovaDatabaseMail(luoghi_.casa().string()),
                  c.atteso ? std::optional<std::string>(database(*c.atteso).string()) : std::nullopt);
    }
}

TEST_F(Mail, SenzaDatabaseOConMailApertaNonFaNiente) {
    EXPECT_EQ(velocizzaMail().errore,
              "non trovo il database di Mail: Velto non può leggerlo, oppure Mail non è mai stata usata.");
    faiDatabase(database());
    // The callable answers whether Mail is open. The whole outcome is compared, so sizes must stay
    // 0 and no copy may be named, even though a good database is there.
    EXPECT_EQ(velocizzaMail([] { return true; }), (EsitoMail{0, 0, std::nullopt, "Mail è aperta: va chiusa prima."}));
    // Neither refusal leaves a line in the log, unlike the damaged database further down, which
    // does.
    EXPECT_EQ(registro(), "");
    EXPECT_FALSE(fs::exists(copia()));
}

TEST_F(Mail, RicompattaConCopiaERiga) {
    faiDatabase(database());
    const auto e = velocizzaMail();
    ASSERT_EQ(e.errore, std::nullopt);
    EXPECT_GT(e.prima, 0);
    EXPECT_GT(e.dopo, 0);
    EXPECT_LT(e.dopo, e.prima);
    EXPECT_EQ(e.copia, copia().string());
    EXPECT_TRUE(fs::exists(copia() / "Envelope Index"));
    // The log shortens the home to ~, while the outcome's copy path above is the full one.
    EXPECT_NE(registro().find("- Database delle caselle da " + testoByte(e.prima) + " a " + testoByte(e.dopo) +
                              ". Copia di sicurezza in ~/.local/share/velto/Copie/Mail.\n"),
              std::string::npos);
    EXPECT_NE(registro().find(" · Velocizza Mail\n"), std::string::npos);
}

TEST_F(Mail, UnDatabaseRottoOChiusoNonSiTocca) {
    prova::scriviFile(database(), "non sono un database, solo testo lungo abbastanza da sembrare un file qualsiasi");
    const auto e = velocizzaMail();
    EXPECT_EQ(e.errore,
              "il database di Mail non è integro: non lo tocco. Lo sistema Mail da sola alla prossima apertura.");
    EXPECT_EQ(e.copia, std::nullopt);
    EXPECT_EQ(e.dopo, 0);
    // No copies' folder at all: the integrity check comes before the copy, so a damaged file never
    // becomes the backup.
    EXPECT_FALSE(fs::exists(copia()));
    EXPECT_NE(registro().find("- Non fatto: il database di Mail non è integro"), std::string::npos);
}

// Another program holds the database locked: it is left alone like a damaged one.
TEST_F(Mail, UnDatabaseBloccatoNonSiTocca) {
    // Not faiDatabase here: in WAL mode readers get past an exclusive transaction, so the probe
    // below would never see the lock.
    prova::databaseSqlite(database(), "CREATE TABLE messages(id INTEGER PRIMARY KEY, subject TEXT);");
    // The pipe stays open until pclose, which keeps that sqlite3 alive and its transaction
    // uncommitted for the whole test.
    FILE* altro = ::popen(("sqlite3 '" + database().string() + "' > /dev/null").c_str(), "w");
    ASSERT_NE(altro, nullptr);
    // The busy time-out lets the lock wait out the probe's own brief read below.
    std::fputs(".timeout 10000\nBEGIN EXCLUSIVE; INSERT INTO messages(subject) VALUES('x');\n", altro);
    // Without the flush the commands would sit in this process's buffer and the lock would never
    // be taken.
    std::fflush(altro);
    const auto bloccato = [&] {
        return std::system(("sqlite3 '" + database().string() + "' 'SELECT 1 FROM messages;' >/dev/null 2>&1").c_str()) != 0;
    };
    ASSERT_TRUE(prova::aspettaChe(bloccato, std::chrono::seconds(30))) << "the other program took the lock";

    const std::string prima = prova::leggiFile(database());
    EXPECT_EQ(velocizzaMail().errore,
              "il database di Mail non è integro: non lo tocco. Lo sistema Mail da sola alla prossima apertura.");
    EXPECT_FALSE(fs::exists(copia()));
    EXPECT_EQ(prova::leggiFile(database()), prima);
    ::pclose(altro);
}

// The second check fails: the copies come back over the live files.
TEST_F(Mail, SeIlSecondoControlloFallisceRimetteLaCopia) {
    faiDatabase(database());
    const std::string prima = prova::leggiFile(database());
    // Each call of the tool is a new process, so the count of checks has to live in a file.
    const fs::path conta = luoghi_.radice() / "conta";
    // The first integrity check adds one line and answers ok; the second finds two lines and
    // answers with damage. Any other SQL, the compaction, overwrites the database and leaves a
    // -wal file beside it.
    prova::scriviStrumentoFinto(strumento(),
                                "case \"$2\" in *integrity*) echo x >> '" + conta.string() +
                                    "'; [ $(wc -l < '" + conta.string() +
                                    "') -eq 1 ] && echo ok || echo '*** rovinato';;\n"
                                    "*) printf guasto > \"$1\"; printf wal > \"$1-wal\";; esac");
    const auto e = ricompattaDatabaseMail(database().string(), copia().string());
    EXPECT_EQ(e.errore, "la ricompattazione non è riuscita: ho rimesso la copia, Mail è come prima.");
    EXPECT_EQ(e.copia, copia().string());
    EXPECT_EQ(prova::leggiFile(database()), prima);
    EXPECT_FALSE(fs::exists(database().string() + "-wal")) << "a log the copy did not have would be replayed";
    EXPECT_GT(e.dopo, 0);
}

// Putting the copy back failed: say so and where the copy is.
TEST_F(Mail, SeLaCopiaNonTornaLoDiceENominaLaCartella) {
    faiDatabase(database());
    // The compaction leaves a .rotto marker, which turns the next integrity check to "no", and
    // deletes the copies' folder, so there is nothing left to put back.
    prova::scriviStrumentoFinto(strumento(), "case \"$2\" in *integrity*) [ -f \"$1.rotto\" ] && echo no || echo ok;;\n"
                                             "*) touch \"$1.rotto\"; rm -rf '" + copia().string() + "';; esac");
    const auto e = ricompattaDatabaseMail(database().string(), copia().string());
    EXPECT_EQ(e.errore,
              "la ricompattazione non è riuscita e non sono riuscita a rimettere la copia: la trovi in "
              "~/.local/share/velto/Copie/Mail.");
}

}  // namespace
}  // namespace velto
