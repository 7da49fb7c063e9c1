// The added certificate authorities: each place of the system's store and of
// the user's NSS databases, planted in a fixture root and home, gives the row
// a person expects; a place that is there and cannot be read, or a store whose
// distribution's own files cannot be told apart, never reads "nessuno".
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

#include "motore/Antivirus/CertificatiAggiunti.h"
#include "supporto/CertificatiDiProva.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;
using Livello = ControlloMac::Livello;

// The distribution's bundle as update-ca-certificates leaves it: the package's
// file list, its certificate, the configuration naming it, the link and the
// bundle, plus whatever `oltre` adds to the bundle.
void storeDebian(const fs::path& r, const std::string& oltre = "") {
    // The list names folders and a program as well as the certificate, as a package's list does,
    // so a reader has to pick out the certificates. Whatever it does not name counts as added.
    scriviFile(r / "var/lib/dpkg/info/ca-certificates.list",
               "/.\n/usr/share/ca-certificates\n/usr/share/ca-certificates/mozilla\n"
               "/usr/share/ca-certificates/mozilla/Distribuzione_Root_CA.crt\n/usr/sbin/update-ca-certificates\n");
    scriviFile(r / "usr/share/ca-certificates/mozilla/Distribuzione_Root_CA.crt", pemDistribuzione);
    // Paths here are relative to /usr/share/ca-certificates. The comment and the line switched off
    // with "!" must produce nothing, and no Tolto.crt is planted.
    scriviFile(r / "etc/ca-certificates.conf", "# commento\nmozilla/Distribuzione_Root_CA.crt\n!mozilla/Tolto.crt\n");
    fs::create_directories(r / "etc/ssl/certs");
    // The target is absolute and lacks the prefix `r`, as on a real system; followed by the
    // operating system as it stands, the link would lead out of the fixture root.
    fs::create_symlink("/usr/share/ca-certificates/mozilla/Distribuzione_Root_CA.crt",
                       r / "etc/ssl/certs/Distribuzione_Root_CA.pem");
    // A second link, named in the style of OpenSSL's hash links, leads to the same certificate
    // through the first. Neither may show up as an added authority.
    fs::create_symlink("Distribuzione_Root_CA.pem", r / "etc/ssl/certs/1a2b3c4d.0");
    scriviFile(r / "etc/ssl/certs/ca-certificates.crt", std::string(pemDistribuzione) + oltre);
}

// An NSS database as certutil writes it (the columns this reading needs):
// `fiducia` is the trust object's value for sites, none for a certificate
// kept without trust (an intermediate a browser cached).
void databaseNss(const fs::path& p, const std::vector<std::pair<std::string, std::optional<std::string>>>& certificati) {
    fs::create_directories(p.parent_path());
    sqlite3* db = nullptr;
    // A failed ASSERT leaves only this function, not the test that called it, and it requires the
    // function to return void.
    ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    std::string sql = "CREATE TABLE nssPublic (id PRIMARY KEY UNIQUE ON CONFLICT ABORT, a0, a3, a81, a82, ace536358, "
                      "ace536359, ace53635a, ace53635b);";
    int id = 1;
    for (const auto& [nome, fiducia] : certificati) {
        // The certificate's row and its trust row are tied together by equal a81 and a82, so the
        // serial is taken before `id` moves on. In the three-certificate case the serials are
        // X'01', X'03' and X'04', because a trust row uses up an id too. The literal needs two hex
        // digits, so a certificate's id must stay below 10.
        const std::string seriale = "X'0" + std::to_string(id) + "'";
        // The name goes into the SQL text as it is, so it must not contain an apostrophe. The cast
        // stores it as a blob instead of text.
        sql += "INSERT INTO nssPublic (id, a0, a3, a81, a82) VALUES (" + std::to_string(id++) + ", X'00000001', CAST('" +
               nome + "' AS BLOB), X'AA', " + seriale + ");";
        // Without a trust value no second row is written, so the certificate is in the database
        // but nothing vouches for it.
        if (fiducia)
            sql += "INSERT INTO nssPublic (id, a0, a3, a81, a82, ace536358, ace53635b) VALUES (" + std::to_string(id++) +
                   ", X'CE534353', X'00', X'AA', " + seriale + ", X'" + *fiducia + "', X'" + *fiducia + "');";
    }
    // EXPECT and not ASSERT, so that the database is closed even when the SQL fails.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// `pianta` fills an empty fixture, and the fields after it are the row expected from it; `cosa`
// only labels a failure.
struct Caso {
    const char* cosa;
    std::function<void(const LuoghiDiProva&)> pianta;
    GruppoControllo gruppo;
    Livello livello;
    std::string valore;
    std::vector<std::string> dettagli;
};

TEST(CertificatiAggiunti, OgniLuogoDelleAutoritaDiFiducia) {
    using G = GruppoControllo;
    // Three outcomes are told apart: "nessuno" at level ok, a count at level attenzione with one
    // detail for each certificate, and "lettura incompleta" in the group nonControllato when
    // nothing was found but some place could not be judged.
    const std::vector<Caso> casi{
        {"only the distribution's bundle", [](const LuoghiDiProva& l) { storeDebian(l.radice()); }, G::configurazioni,
         Livello::ok, "nessuno", {}},
        {"no store at all: nothing added", [](const LuoghiDiProva&) {}, G::configurazioni, Livello::ok, "nessuno", {}},
        {"a CA the administrator put in /usr/local/share/ca-certificates, in the bundle too",
         [](const LuoghiDiProva& l) {
             // The same certificate is in the bundle and in the local folder, yet it is counted
             // once, under the file it came from and not under the bundle.
             storeDebian(l.radice(), pemAzienda);
             scriviFile(l.radice() / "usr/local/share/ca-certificates/azienda/radice.crt", pemAzienda);
             // Certificate text in a file not ending in .crt must not be counted, or the value
             // would be 2.
             scriviFile(l.radice() / "usr/local/share/ca-certificates/leggimi.txt", pemCartella);
         },
         G::configurazioni, Livello::attenzione, "1",
         {"Azienda Root CA · /usr/local/share/ca-certificates/azienda/radice.crt"}},
        {"an extra certificate listed in the configuration",
         [](const LuoghiDiProva& l) {
             storeDebian(l.radice(), pemExtraCorp);
             scriviFile(l.radice() / "usr/share/ca-certificates/extra/corp.crt", pemExtraCorp);
             // Replaces the configuration that storeDebian wrote, so it has to come after that
             // call. The package's list does not name corp.crt, which is what makes it an added
             // one.
             scriviFile(l.radice() / "etc/ca-certificates.conf", "mozilla/Distribuzione_Root_CA.crt\nextra/corp.crt\n");
         },
         G::configurazioni, Livello::attenzione, "1", {"Extra Corp CA · /usr/share/ca-certificates/extra/corp.crt"}},
        {"an authority written into /etc/ssl/certs; a server's own certificate there vouches for no one",
         [](const LuoghiDiProva& l) {
             storeDebian(l.radice());
             // Neither file is in the bundle or the configuration, so the authority can be found
             // only by reading the folder itself.
             scriviFile(l.radice() / "etc/ssl/certs/egress-ca.pem", pemCartella);
             scriviFile(l.radice() / "etc/ssl/certs/ssl-cert-snakeoil.pem", pemServer);
         },
         G::configurazioni, Livello::attenzione, "1", {"Cartella CA · /etc/ssl/certs/egress-ca.pem"}},
        {"a certificate written into the bundle by hand",
         [](const LuoghiDiProva& l) { storeDebian(l.radice(), pemSoloNelFascio); }, G::configurazioni,
         Livello::attenzione, "1", {"Solo Nel Fascio CA · /etc/ssl/certs/ca-certificates.crt"}},
        {"no package list: the distribution's cannot be told from the added",
         [](const LuoghiDiProva& l) {
             storeDebian(l.radice());
             // Without the list even the distribution's own certificate cannot be recognised, so
             // the row names the places left undecided instead of reporting that certificate as
             // added.
             fs::remove(l.radice() / "var/lib/dpkg/info/ca-certificates.list");
         },
         G::nonControllato, Livello::info, "lettura incompleta",
         {"/etc/ca-certificates.conf", "/etc/ssl/certs/ca-certificates.crt"}},
        {"a bundle that is there and cannot be read",
         [](const LuoghiDiProva& l) {
             storeDebian(l.radice());
             fs::remove(l.radice() / "etc/ssl/certs/ca-certificates.crt");
             // A folder in the bundle's place exists but cannot be read as a file. Unlike removed
             // permissions, this also holds when the tests run as root.
             fs::create_directories(l.radice() / "etc/ssl/certs/ca-certificates.crt");
         },
         G::nonControllato, Livello::info, "lettura incompleta", {"/etc/ssl/certs/ca-certificates.crt"}},
        {"Chrome's database: a CA trusted for sites, a cached intermediate and a site trusted as itself",
         [](const LuoghiDiProva& l) {
             // Two of the three count: the intermediate has no trust row, while both trust values
             // used here make a certificate trusted for sites.
             databaseNss(l.casa() / ".pki/nssdb/cert9.db",
                         {{"Proxy Aziendale", "CE534352"}, {"Intermedio", std::nullopt}, {"Solo un sito", "CE534351"}});
         },
         G::configurazioni, Livello::attenzione, "2",
         {"Proxy Aziendale · ~/.pki/nssdb", "Solo un sito · ~/.pki/nssdb"}},
        {"a Firefox profile's database",
         [](const LuoghiDiProva& l) {
             databaseNss(l.casa() / ".mozilla/firefox/abc.default-release/cert9.db", {{"Burp CA", "CE534352"}});
             // A folder beside the profiles without a cert9.db is no profile, and must not be
             // listed as unread.
             fs::create_directories(l.casa() / ".mozilla/firefox/Crash Reports");
         },
         G::configurazioni, Livello::attenzione, "1", {"Burp CA · Firefox (~/.mozilla/firefox/abc.default-release)"}},
        {"a database that is no database",
         [](const LuoghiDiProva& l) { scriviFile(l.casa() / ".pki/nssdb/cert9.db", "non sono sqlite"); },
         G::nonControllato, Livello::info, "lettura incompleta", {"~/.pki/nssdb"}},
        {"an added CA and an unreadable database: the CA, then what was not read",
         [](const LuoghiDiProva& l) {
             // The value counts only the authority found. The unread database does not turn the
             // row into "lettura incompleta", but it is added to the details so that the gap stays
             // visible.
             storeDebian(l.radice(), pemSoloNelFascio);
             scriviFile(l.casa() / ".pki/nssdb/cert9.db", "non sono sqlite");
         },
         G::configurazioni, Livello::attenzione, "1",
         {"Solo Nel Fascio CA · /etc/ssl/certs/ca-certificates.crt", "~/.pki/nssdb · non letto"}},
    };
    for (const Caso& c : casi) {
        // Each case gets fresh places, so nothing planted by one leaks into the next. They must
        // exist before `pianta` runs and last through rigaCertificati, which takes no arguments
        // and finds root and home through them.
        LuoghiDiProva luoghi;
        c.pianta(luoghi);
        const ControlloMac r = rigaCertificati();
        EXPECT_EQ(r.titolo, "Certificati di fiducia aggiunti") << c.cosa;
        EXPECT_EQ(r.gruppo, c.gruppo) << c.cosa;
        EXPECT_EQ(r.livello, c.livello) << c.cosa;
        EXPECT_EQ(r.valore, c.valore) << c.cosa;
        EXPECT_EQ(r.dettagli, c.dettagli) << c.cosa;
    }
}

// A database certutil itself wrote, where the tool is installed: the reading
// agrees with NSS's own encoding, not only with the fixture's.
TEST(CertificatiAggiunti, DatabaseScrittoDaCertutil) {
    const fs::path certutil = "/usr/bin/certutil";
    if (!fs::exists(certutil)) GTEST_SKIP() << "certutil (libnss3-tools) is not installed";
    LuoghiDiProva luoghi;
    const fs::path nss = luoghi.casa() / ".pki/nssdb";
    fs::create_directories(nss);
    scriviFile(luoghi.casa() / "ca.pem", pemAzienda);
    scriviFile(luoghi.casa() / "sito.pem", pemServer);
    // The "sql:" prefix makes certutil use the SQLite database, cert9.db, which is the file this
    // reading opens.
    const std::string db = "sql:" + nss.string();
    // The order matters: -N creates the database and the two -A commands add to it. The first
    // trust field is the one for TLS, and "C" there marks an authority trusted to vouch for
    // servers; ",," leaves all three fields empty. The quotes keep the shell from splitting the
    // paths.
    for (const std::string& comando :
         {"'" + certutil.string() + "' -N -d '" + db + "' --empty-password",
          "'" + certutil.string() + "' -A -d '" + db + "' -n 'Fidata' -t 'C,,' -i '" + (luoghi.casa() / "ca.pem").string() + "'",
          "'" + certutil.string() + "' -A -d '" + db + "' -n 'Senza fiducia' -t ',,' -i '" +
              (luoghi.casa() / "sito.pem").string() + "'"})
        ASSERT_EQ(std::system(comando.c_str()), 0) << comando;
    // Only the user's databases are read here, so no system store has to be planted. The
    // certificate added without trust must be missing from the result, and nothing may be reported
    // as unread.
    const LetturaDiFonti l = certificatiDellUtente();
    EXPECT_EQ(l.trovati, std::vector<std::string>{"Fidata · ~/.pki/nssdb"});
    EXPECT_TRUE(l.nonLetti.empty());
}

}  // namespace
}  // namespace velto::prova
