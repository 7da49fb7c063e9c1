/*
 * Checks which running apps are offered for closing and how they are found. appInEsecuzioneDa
 * joins the monitor's rows to a process table and gives one running app per row that still has a
 * live process. trovaCandidate then matches rows with running apps, filters them, and sorts by
 * processor or by memory. The tests feed each stage by hand, the second one from a made-up process
 * folder.
 */
#include "motore/Monitor/Candidate.h"

#include <gtest/gtest.h>

#include "motore/Monitor/MotoreMonitor.h"
#include "supporto/Fixture.h"
#include "supporto/ProcDiProva.h"

namespace velto {
namespace {

const std::string cartella = "/usr/share/applications/";

// The row's id and its desktop file are the same path, which is what ties it to the app built by
// inEsecuzione.
VoceApp riga(const std::string& id, double cpu, std::uint64_t memoria) {
    return {cartella + id + ".desktop", id, cartella + id + ".desktop", cpu, memoria, 0};
}
AppInEsecuzione inEsecuzione(const std::string& id, int pid) {
    return {id, cartella + id + ".desktop", id, pid, 1, "systemd", 900};
}
std::vector<std::string> nomi(const std::vector<AppDaChiudere>& v) {
    std::vector<std::string> n;
    for (const auto& a : v) n.push_back(a.nome);
    return n;
}

// By processor, 0.2 is too little and 0.3 is enough. "ferma" gets in with 0 because its pid, 11,
// is in the blocked set, and it goes ahead of "calda" at 90. Nautilus stays out even at 99,
// "spenta" has no running app, and the last row has no desktop file.
TEST(Candidate, RiposoPerProcessoreConLeBloccatePrima) {
    const std::vector<VoceApp> righe{riga("lenta", 0.2, 1),      riga("ferma", 0, 1),
                                     riga("calda", 90, 1),       riga("org.gnome.Nautilus", 99, 1),
                                     riga("tiepida", 0.3, 5),    riga("spenta", 50, 1),
                                     {"processo:x", "x", std::nullopt, 80, 1, 0}};
    const std::vector<AppInEsecuzione> app{inEsecuzione("lenta", 10), inEsecuzione("ferma", 11),
                                           inEsecuzione("calda", 12), inEsecuzione("org.gnome.Nautilus", 13),
                                           inEsecuzione("tiepida", 14)};
    const auto riposo = trovaCandidate(true, righe, app, {11});
    EXPECT_EQ(nomi(riposo), (std::vector<std::string>{"ferma", "calda", "tiepida"}));
    EXPECT_TRUE(riposo[0].bloccata);
    EXPECT_EQ(riposo[0].id, cartella + "ferma.desktop");
    // Memory: everything running with some memory, largest first.
    EXPECT_EQ(nomi(trovaCandidate(false, righe, app, {})),
              (std::vector<std::string>{"tiepida", "lenta", "ferma", "calda"}));
}

TEST(Candidate, AlPiuOtto) {
    // Exactly eight must pass whole and twelve must be cut, which catches a limit that is off by
    // one on either side.
    for (const int quante : {8, 12}) {
        std::vector<VoceApp> righe;
        std::vector<AppInEsecuzione> app;
        for (int i = 0; i < quante; ++i) {
            righe.push_back(riga("app" + std::to_string(i), 10 + i, 1));
            app.push_back(inEsecuzione("app" + std::to_string(i), 100 + i));
        }
        EXPECT_EQ(trovaCandidate(true, righe, app, {}).size(), 8u);
    }
}

TEST(Candidate, AppInEsecuzioneDalProcessoPiuVecchio) {
    prova::CartellaTemporanea proc;
    prova::scriviProcesso(proc.percorso(), {.pid = 200, .nome = "firefox", .avvio = 500});
    // The older process has the higher pid, so choosing by lowest pid instead of earliest start
    // would fail here.
    prova::scriviProcesso(proc.percorso(), {.pid = 201, .nome = "firefox", .avvio = 400});   // launched first
    prova::scriviProcesso(proc.percorso(), {.pid = 1, .nome = "systemd", .avvio = 1});
    const std::vector<VoceApp> righe{riga("firefox", 5, 1), riga("chiusa", 5, 1)};
    // Pid 999 isn't in the folder, so "chiusa" has no live process and gives no app.
    const auto app = appInEsecuzioneDa(righe, {{righe[0].id, {200, 201}}, {righe[1].id, {999}}},
                                       TabellaProcessi(proc.percorso()));
    ASSERT_EQ(app.size(), 1u);
    EXPECT_EQ(app[0].pid, 201);
    EXPECT_EQ(app[0].id, "firefox");
    EXPECT_EQ(app[0].avvio, 400u);
    EXPECT_EQ(app[0].pidGenitore, 1);
    // The parent's name is looked up in the same table, which is why process 1 is written above.
    EXPECT_EQ(app[0].genitore, "systemd");
}

}  // namespace
}  // namespace velto
