// The analysis child on a home with a Trash, backups, chats,
// iCloud copies, an unused app and old logs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "motore/Analisi/AnalisiSpazio.h"
#include "piattaforma/Impostazioni.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;
constexpr off_t MiB = 1048576;

// Sets access and modification times alike, in whole seconds; a symbolic link is aged itself, not
// its target.
void invecchia(const fs::path& p, std::chrono::hours eta) {
    const auto t = std::chrono::system_clock::now() - eta;
    const auto s = std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
    timespec tempi[2] = {{static_cast<time_t>(s), 0}, {static_cast<time_t>(s), 0}};
    ::utimensat(AT_FDCWD, p.c_str(), tempi, AT_SYMLINK_NOFOLLOW);
}

// Creates the missing parent folders first, because SQLite creates the file but not its directory.
// A failed ASSERT here leaves only this helper: the caller carries on, with the failure recorded.
void database(const fs::path& p, const std::string& sql) {
    fs::create_directories(p.parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

class SorgentiPersonaliFiglio : public ::testing::Test {
protected:
    // Must stay declared before casa and radice, whose initializers build their paths from it.
    CartellaTemporanea cartella;
    fs::path casa = cartella / "casa";
    fs::path radice = cartella / "radice";

    void SetUp() override {
        fs::create_directories(radice / "Applications");
        const fs::path cestino = casa / ".local/share/Trash";
        fileAllocato(cestino / "files/vecchio.iso", 2 * MiB);
        // The Trash keeps each item as a pair: the content under files and a record of the same
        // name under info holding its original path.
        scriviFile(cestino / "info/vecchio.iso.trashinfo", "[Trash Info]\nPath=/tmp/vecchio.iso\n");

        const fs::path backup = casa / "Library/Application Support/MobileSync/Backup/00008030";
        fileAllocato(backup / "Manifest.db", 3 * MiB);
        // The date is in Unix seconds: 1765000000 falls on 6 December 2025, the day in the backup
        // title the test looks for. Changing it here without changing that title would let the
        // absence check pass for the wrong reason.
        ASSERT_TRUE(scriviPlistAtomico(backup / "Info.plist",
                                       {MappaImpostazioni{{"Device Name", {std::string("iPhone di Anna")}},
                                                          {"Last Backup Date", {DataImpostazione{1765000000}}}}}));
        scriviFile(casa / "Pictures/Foto.photoslibrary/database", "x");

        const fs::path whatsapp = casa / "Library/Group Containers/group.net.whatsapp.WhatsApp.shared";
        // Only 391111 gets a name, Mamma; the media folder of 392222 has no row in this table. The
        // two folders also differ in size, 300 MiB against 2 MiB, to stand on either side of the
        // 300 MB in the grouped chat title.
        database(whatsapp / "ChatStorage.sqlite",
                 "CREATE TABLE ZWACHATSESSION (ZCONTACTJID TEXT, ZPARTNERNAME TEXT);"
                 "INSERT INTO ZWACHATSESSION VALUES ('391111@s.whatsapp.net', 'Mamma');");
        fileAllocato(whatsapp / "Message/Media/391111@s.whatsapp.net/video.mp4", 300 * MiB);
        fileAllocato(whatsapp / "Message/Media/392222@s.whatsapp.net/foto.jpg", 2 * MiB);
        fileAllocato(casa / "Library/Group Containers/6N38VWS5BX.ru.keepcoder.Telegram/stable/account-1/postbox/media/a",
                     2 * MiB);

        const fs::path documento = casa / "Library/Mobile Documents/com~apple~CloudDocs/Documents/tesi.pdf";
        fileAllocato(documento, 6 * MiB);
        invecchia(documento, std::chrono::hours(24 * 30));

        fileAllocato(radice / "Applications/Vecchia.app/Contents/MacOS/Vecchia", 120 * MiB);

        const fs::path log = casa / "Library/Logs/app/ieri.log";
        fileAllocato(log, 2 * MiB);
        // Thirty hours is longer than any calendar day, so the log dates from yesterday or earlier
        // at whatever hour the test runs; twenty hours would still be today in the late evening.
        invecchia(log, std::chrono::hours(30));

        scriviFile(radice / "Library/Caches/com.apple.iconservices.store/x", "x");
    }

    // Runs one analysis at the given depth in a child process and decodes its standard output. The
    // checks are EXPECT because ASSERT cannot be used in a function that returns a value.
    // Undecodable output yields an empty analysis, on which the absence checks would pass, but the
    // failure is already recorded.
    AnalisiSpazio analizza(const std::string& grado) {
        // The data folder is named explicitly so that it matches the place where SetUp put the
        // Trash.
        const auto esito = eseguiVeltoDiProva({"--analisi-figlio", "--grado", grado}, casa, radice,
                                              {"XDG_DATA_HOME=" + (casa / ".local/share").string()});
        EXPECT_EQ(esito.stato, 0) << esito.errore;
        auto a = decodificaAnalisi(esito.uscita);
        EXPECT_TRUE(a) << esito.uscita.substr(0, 300);
        return a ? *a : AnalisiSpazio{};
    }
    // Titles are compared whole, counts included, and equal titles collapse into one; a second
    // item in the Trash fixture would therefore change the title expected below.
    static std::set<std::string> titoli(const AnalisiSpazio& a) {
        std::set<std::string> t;
        for (const auto& v : a.voci) t.insert(v.titolo);
        return t;
    }
};

// The other system's phone backups, photo library, cloud drive, chat apps'
// media and system caches are in the home and under the root too, and no
// depth finds or tells of them.
TEST_F(SorgentiPersonaliFiglio, profondaELeggera) {
    const auto profonda = analizza("profondo");
    const auto t = titoli(profonda);
    for (const char* atteso :
         {"Svuota il Cestino (1 elemento)", "Vecchia",
          "Log delle app di ieri e prima (1 file)"})
        EXPECT_TRUE(t.contains(atteso)) << atteso;
    // Each of these titles corresponds to something SetUp planted, so their absence means the data
    // was there and went unreported.
    for (const char* assente : {"Backup di iPhone di Anna del 6 dicembre 2025", "Documents (1 elemento)", "Mamma",
                                "Un'altra chat (sotto i 300 MB)", "Media già visti in Telegram",
                                "Cache di sistema: icone — serve la password"})
        EXPECT_FALSE(t.contains(assente)) << assente;
    // Only the opening words are compared, so the notice is caught whatever follows them.
    for (const auto& a : profonda.avvisi) EXPECT_FALSE(a.starts_with("Foto tiene per 30 giorni")) << a;

    // The same home at the light depth: the Trash and the old logs remain, while the app Vecchia,
    // expected above, must now be missing.
    const auto l = titoli(analizza("leggero"));
    for (const char* presente : {"Svuota il Cestino (1 elemento)", "Log delle app di ieri e prima (1 file)"})
        EXPECT_TRUE(l.contains(presente)) << presente;
    for (const char* assente : {"Mamma", "Un'altra chat (sotto i 300 MB)", "Media già visti in Telegram",
                                "Backup di iPhone di Anna del 6 dicembre 2025", "Documents (1 elemento)", "Vecchia"})
        EXPECT_FALSE(l.contains(assente)) << assente;
}

}  // namespace
}  // namespace velto::prova
