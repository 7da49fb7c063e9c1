// What was installed lately, from the package manager's log.
#include <gtest/gtest.h>

#include <ctime>

#include "motore/Antivirus/Installazioni.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/StoriaPacchetti.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {

using Livello = ControlloMac::Livello;

// A dpkg log line `giorni` days ago, in local time as dpkg writes it.
std::string rigaDpkg(double giorni, const std::string& pacchetto, const std::string& azione = "install") {
    // A day counts as 86400 seconds, so 31 gives a time 2678400 seconds back. The cast drops any
    // fraction of a second.
    const std::time_t t = std::time(nullptr) - static_cast<std::time_t>(giorni * 86400);
    std::tm locale{};
    localtime_r(&t, &locale);
    char data[32];
    std::strftime(data, sizeof data, "%Y-%m-%d %H:%M:%S", &locale);
    return std::string(data) + " " + azione + " " + pacchetto + ":amd64 <none> 1.0-1\n";
}

TEST(Installazioni, RegistroDelGestoreDiPacchetti) {
    // Of six lines only the first install and the upgrade survive. The status line, the install
    // with too many fields, the date with month 13 and the startup line are dropped without
    // stopping the parse.
    const auto righe = installazioniDelRegistro(
        "2026-12-01 10:11:12 install vim:amd64 <none> 2:9.0-1\n"
        "2026-12-01 10:11:13 status installed vim:amd64 2:9.0-1\n"
        "2026-12-02 08:00:00 upgrade libc6:amd64 2.36-1 2.36-2\n"
        "2026-12-02 08:00:00 install troppi campi a b c\n"
        "2026-13-02 08:00:00 install rotto:amd64 <none> 1\n"
        "startup archives unpack\n");
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[0].pacchetto, "vim");
    EXPECT_EQ(righe[0].versione, "2:9.0-1");
    EXPECT_EQ(righe[1].azione, "upgrade");
    EXPECT_LT(righe[0].data, righe[1].data);
}

TEST(Installazioni, UltimiTrentaGiorni) {
    LuoghiDiProva luoghi;
    const auto r = luoghi.radice();
    // No history at all: no row.
    auto righe = installazioniRecenti();
    EXPECT_TRUE(righe.empty());

    // A log whose only entry is 31 days old still counts as history, so the row appears with the
    // value 0 instead of being left out.
    scriviFile(r / "var/log/dpkg.log", rigaDpkg(31, "vecchio"));
    righe = installazioniRecenti();
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].valore, "0");
    EXPECT_EQ(righe[0].livello, Livello::ok);
    EXPECT_TRUE(righe[0].dettagli.empty());

    std::string vecchi, nuovi;
    // Both texts run from oldest to newest, as a log grows: p0 to p9 are 29 to 20 days old, p10 to
    // p24 are 15 to 1 days old.
    for (int i = 0; i < 10; ++i) vecchi += rigaDpkg(29 - i, "p" + std::to_string(i));
    for (int i = 10; i < 25; ++i) nuovi += rigaDpkg(25 - i, "p" + std::to_string(i), i % 2 ? "upgrade" : "install");
    scriviFile(r / "var/log/dpkg.log.1", vecchi);
    scriviFile(r / "var/log/dpkg.log", nuovi);
    righe = installazioniRecenti();
    // The rotated log counts too: 10 entries from it and 15 from the current one, which no longer
    // holds the 31-day-old line.
    EXPECT_EQ(righe[0].valore, "25");
    EXPECT_EQ(righe[0].livello, Livello::info);
    // Details start from the newest and stop at 20, so p24 down to p5 are listed and p4 to p0 only
    // count in the value.
    ASSERT_EQ(righe[0].dettagli.size(), 20u);
    EXPECT_TRUE(righe[0].dettagli.front().ends_with(" · p24 1.0-1 · dpkg")) << righe[0].dettagli.front();
    EXPECT_TRUE(righe[0].dettagli.back().ends_with(" · p5 1.0-1 · dpkg")) << righe[0].dettagli.back();
}

}  // namespace
}  // namespace velto::prova
