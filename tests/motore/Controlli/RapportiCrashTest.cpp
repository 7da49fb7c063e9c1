/*
 * Writes reports of many shapes into temporary folders and checks how leggiRapportiCrash sorts
 * them into panics by time, crashes per app and a separate Apple count. Ages are modification
 * times measured against the fixed `adesso`, so the outcome does not change with the day the test
 * runs. The second test passes counts by hand to righeChiusureDaSole, which words the result row.
 */
#include "motore/Controlli/RapportiCrash.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "supporto/Fixture.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using prova::scriviFile;

const Orologio::Istante adesso = istanteDaSecondi(1'765'000'000);

void rapporto(const fs::path& file, const std::string& contenuto, std::chrono::seconds eta) {
    scriviFile(file, contenuto);
    // The time is set after the writing, which would otherwise stamp the file with the current
    // moment.
    fs::last_write_time(file, std::chrono::file_clock::from_sys(adesso - eta));
}

// The header is one JSON object on the first line; the body follows on the next.
std::string crashDi(const std::string& campi) { return "{\"bug_type\":\"309\"," + campi + "}\n{\"resto\":1}\n"; }

TEST(RapportiCrash, PanicECrashDegliUltimiTrentaGiorni) {
    prova::CartellaTemporanea casa, radice;
    const auto cartelle = cartelleRapporti(casa.percorso(), radice.percorso());
    const auto utente = cartelle[0], sistema = cartelle[1], crashDiSistema = cartelle[2];
    rapporto(utente / "Kernel-PANIC-2025.txt", "", 29 * 24h);          // a panic by its name, never opened
    rapporto(utente / "panic-old.panic", "", 31 * 24h);                // too old
    // The name does not say panic, yet this is the one expected at `adesso - 1h`: the header has
    // to tell.
    rapporto(sistema / "Kernel-2025.ips", "{\"bug_type\":\"210\"}\n", 1h);
    rapporto(utente / "Editor-2025-01.ips", crashDi("\"app_name\":\"Editor\",\"bundleID\":\"org.editor\""), 2h);
    rapporto(utente / "Editor-2025-02.ips", crashDi("\"app_name\":\"Editor\""), 3h);
    rapporto(utente / "Lettore-2025.ips", "\n\n" + crashDi("\"bundleID\":\"org.lettore\""), 3h);   // no app_name
    rapporto(utente / "Mail-1.ips", crashDi("\"app_name\":\"Mail\",\"bundleID\":\"com.apple.mail\""), 1h);
    rapporto(utente / "Foto-1.ips", crashDi("\"app_name\":\"Foto\",\"is_first_party\":1"), 1h);
    // Differs from Foto by one digit: a match on the leading 1 alone would move Altro to the Apple
    // count.
    rapporto(utente / "Altro-1.ips", crashDi("\"app_name\":\"Altro\",\"is_first_party\":10"), 1h);
    rapporto(utente / "Disco-1.ips", "{\"bug_type\":\"288\"}\n", 1h);  // another kind: ignored
    // Expected in none of the three results.
    rapporto(crashDiSistema / "_usr_bin_x.1000.crash", "ProblemType: Crash\n", 1h);
    // A report longer than the header's bytes without a line feed: only its start is read.
    rapporto(utente / "Lungo-1.ips", crashDi("\"app_name\":\"Lungo\"") + std::string(10'000, 'x'), 1h);
    // Following the link would count Editor three times instead of two. Opening the FIFO below for
    // reading would block, as nothing writes to it.
    fs::create_symlink(utente / "Editor-2025-01.ips", utente / "Collegato-1.ips");
    ::mkfifo((utente / "Fifo-1.ips").c_str(), 0600);

    const auto r = leggiRapportiCrash(cartelle, adesso);
    ASSERT_EQ(r.panic.size(), 2u);
    EXPECT_EQ(r.panic[0], adesso - 1h);
    EXPECT_EQ(r.panic[1], adesso - 29 * 24h);
    const std::vector<std::pair<std::string, int>> attesi = {{"Editor", 2}, {"Altro", 1}, {"Lettore", 1}, {"Lungo", 1}};
    EXPECT_EQ(r.crash, attesi);   // ties in the order first met, which is the names' order
    // Mail by its bundle identifier, Foto by is_first_party.
    EXPECT_EQ(r.crashApple, 2);
}

TEST(RapportiCrash, RigaDelleAppCheSiChiudono) {
    // One app gives no row, even with ten crashes; two apps with one each do.
    EXPECT_TRUE(righeChiusureDaSole({{}, {{"Editor", 10}}, 0}).empty());
    const auto due = righeChiusureDaSole({{}, {{"A", 1}, {"B", 1}}, 0});
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].testo, "Si chiudono da sole");
    EXPECT_EQ(due[0].valore, "A 1, B 1");
    EXPECT_EQ(due[0].livello, RigaRisultato::Livello::info);
    // Three names at most: D and E are dropped.
    EXPECT_EQ(righeChiusureDaSole({{}, {{"A", 5}, {"B", 4}, {"C", 3}, {"D", 2}, {"E", 1}}, 0})[0].valore, "A 5, B 4, C 3");
    // A folder that does not exist reads as no reports, not as an error.
    EXPECT_TRUE(leggiRapportiCrash({"/nessuna/cartella"}, adesso).crash.empty());
}

}  // namespace
}  // namespace velto
