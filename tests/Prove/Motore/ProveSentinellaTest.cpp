// The self-test runner's deep checks over a given administrator output.
#include "Prove/Motore/ProveSentinella.h"

#include <gtest/gtest.h>

#include "supporto/Fixture.h"

namespace velto {
namespace {

// Feeds one canned administrator output to the deep checks and reads the four rows they return.
// The text has login records first, then profiles and open ports, each behind its own marker line,
// so no real privileges are needed.
TEST(ProvaControlliDiSistema, LoginPrimaPoiProfiliEPorteDallUscitaData) {
    prova::CartellaTemporanea t;
    // The path is never created, so the login item points to a program that is missing and must be
    // named in the second row.
    const std::string sparito = (t / "sparito").string();
    const std::string uscita = "Records for UID 501\n #1:\n Name: Resto\n Type: daemon (0x10)\n Disposition: [enabled]\n"
                               " Executable Path: " + sparito + "\n"
                               "@@PROFILI@@\n_computerlevel[1] attribute: name: VPN\n"
                               "@@PORTE@@\nCOMMAND PID USER FD TYPE DEVICE SIZE/OFF NODE NAME\n"
                               "server 10 root 4u IPv4 0x1 0t0 TCP *:8080 (LISTEN)\n";
    const auto righe = provaControlliDiSistema(uscita);
    ASSERT_EQ(righe.size(), 4u);
    // One login item in all, and one enabled.
    EXPECT_EQ(righe[0].valore, "1, 1 acceso");
    EXPECT_EQ(righe[1].dettagli, std::vector<std::string>{"Resto · " + sparito});
    EXPECT_EQ(righe[2].dettagli, std::vector<std::string>{"VPN"});
    EXPECT_EQ(righe[3].dettagli, std::vector<std::string>{"server · porta 8080 · root"});
    for (const auto& r : righe) EXPECT_NE(r.gruppo, GruppoControllo::nonControllato) << r.titolo << ": the step counts as done";
}

}  // namespace
}  // namespace velto
