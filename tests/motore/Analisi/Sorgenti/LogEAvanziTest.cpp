// Old logs and crash reports.
#include <gtest/gtest.h>

#include "AiutiSorgenti.h"
#include "motore/Analisi/SorgentiAnalisi.h"
#include "motore/Analisi/TabelleCorsa.h"
#include "motore/Analisi/Sorgenti/LogERapporti.h"
#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/ValoriAnalisi.h"
#include "piattaforma/ListeAiutante.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;
using std::chrono::hours;

// Shares a false home and system root with a stopped clock. The first deep cleaning is marked as
// still to come, which is why the system crash reports, needing the password, are not recommended.
// Reserved folders are cleared on both sides because the last test sets one.
class SorgentiDiSistema : public ::testing::Test {
protected:
    LuoghiDiProva luoghi;
    OrologioFermo orologio;
    TabelleCorsa analisi = tabelleDellaCorsa(GradoControllo::intermedio);

    void SetUp() override {
        impostaPrimaPuliziaProfonda(true);
        impostaCartelleRiservate({});
    }
    void TearDown() override {
        impostaPrimaPuliziaProfonda(std::nullopt);
        impostaCartelleRiservate({});
    }
    fs::path sistema(const char* p) const { return luoghi.luoghi().diSistema(p); }
    void vecchio(const fs::path& p, off_t byte, std::chrono::seconds eta) {
        fileAllocato(p, byte);
        // Set last, since writing the contents would make the file new again.
        impostaModifica(p, orologio.fa(eta));
    }
};

// Logs and crash reports enter after a day: 25 hours pass, 23 do not. Of the system logs one is
// offered: system.log is old but not an archived copy, and install.log.gz is archived but 6 days
// old, against the 8 of system.log.1.bz2.
TEST_F(SorgentiDiSistema, logDelleAppERapportiDiCrash) {
    const fs::path log = luoghi.casa() / "Library/Logs";
    vecchio(log / "app/vecchio.log", 2 * MiB, hours(25));
    vecchio(log / "app/recente.log", 2 * MiB, hours(23));
    vecchio(log / "altro.log", 1 * MiB, hours(48));
    vecchio(log / "DiagnosticReports/crash.ips", 2 * MiB, hours(30));
    vecchio(sistema("/var/crash") / "kernel.crash", 2 * MiB, hours(30));
    vecchio(sistema("/private/var/log") / "system.log.1.bz2", 2 * MiB, giorni(8));
    vecchio(sistema("/private/var/log") / "system.log", 2 * MiB, giorni(30));
    vecchio(sistema("/private/var/log") / "install.log.gz", 2 * MiB, giorni(6));
    // The system helper's own log folder is root's record, never offered.
    vecchio(sistema("/private/var/log") / "velto/aiutante.log.1.gz", 2 * MiB, giorni(30));
    sorgentiAnalisi().guardaLog(analisi);
    // Each offered system log is one the helper's rule lets root delete.
    const std::string cartellaLog = sistema("/private/var/log").string() + "/";
    for (const auto& v : analisi.voci.elenco())
        for (const auto& p : v.percorsi) {
            if (p.starts_with(cartellaLog)) {
                // The rule takes a path relative to the log folder, so the prefix is cut together
                // with its slash.
                EXPECT_TRUE(ListeAiutante::logArchiviato(p.substr(cartellaLog.size()))) << p;
            }
        }

    const auto* app = voceConTitolo(analisi.voci.elenco(), "Log delle app di ieri e prima (2 file)");
    ASSERT_TRUE(app);
    EXPECT_EQ(app->gruppo, "Log e rapporti di errore");
    EXPECT_EQ(app->percorsi.size(), 2u);
    // The crash reports lie under the same Library/Logs; counted here as well, they would be
    // offered in two items.
    for (const auto& p : app->percorsi) EXPECT_EQ(p.find("DiagnosticReports"), std::string::npos);
    EXPECT_TRUE(app->consigliato);
    EXPECT_FALSE(app->password);

    const auto* utente = voceConTitolo(analisi.voci.elenco(), "Rapporti di crash dell'utente (1 file)");
    ASSERT_TRUE(utente);
    EXPECT_EQ(utente->cosaPerdi, "Niente (i crash di oggi restano).");

    const auto* sistemaCrash = voceConTitolo(analisi.voci.elenco(), "Rapporti di crash di sistema di ieri e prima (1 file)");
    ASSERT_TRUE(sistemaCrash);
    EXPECT_TRUE(sistemaCrash->password);
    EXPECT_FALSE(sistemaCrash->consigliato);   // needs the password before the first deep cleaning

    const auto* archiviati = voceConTitolo(analisi.voci.elenco(), "Log di sistema archiviati (1 file)");
    ASSERT_TRUE(archiviati);
    EXPECT_EQ(archiviati->percorsi, std::vector<std::string>{(sistema("/private/var/log") / "system.log.1.bz2").string()});
    // App logs, user crashes, system crashes and archived logs. A fifth item would mean that a
    // file meant to be left out had got in.
    EXPECT_EQ(analisi.voci.elenco().size(), 4u);
}

// Two ways to get nothing from the logs: too little weight and a reserved folder.
TEST_F(SorgentiDiSistema, logPiccoliOCartellaRiservataNonDannoVoci) {
    const fs::path log = luoghi.casa() / "Library/Logs";
    vecchio(log / "a.log", 600 * 1000, hours(48));
    vecchio(log / "DiagnosticReports/c.ips", 2 * MiB, hours(48));
    sorgentiAnalisi().guardaLog(analisi);
    ASSERT_EQ(analisi.voci.elenco().size(), 1u);   // the crash report only: 600 KB of logs is too little
    // Cleared so that the crash report found above does not stand in for a result of the second
    // pass.
    analisi.voci = {};
    impostaCartelleRiservate({log.string()});
    sorgentiAnalisi().guardaLog(analisi);
    EXPECT_TRUE(analisi.voci.elenco().empty());    // a closed log folder also hides the user's crash reports
}

}  // namespace
}  // namespace velto::prova
