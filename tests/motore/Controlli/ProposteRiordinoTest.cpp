/*
 * Builds one machine state by hand and checks which rests and closures proponiAzioni draws from
 * it, in what order and with which pids, launch times and texts. Usage figures sit in ultimeApp
 * and running processes in inEsecuzione; the two helpers derive the same id and path from one
 * name, so the rows can be joined. Callbacks answer for protection, ownership and launch times, so
 * no real process is consulted.
 */
#include "motore/Controlli/ProposteRiordino.h"

#include <gtest/gtest.h>

#include "motore/Formato/FormatoByte.h"
#include "motore/Sistema/Utilita.h"

namespace velto {
namespace {

AppInEsecuzione app(std::string id, int pid, std::uint64_t avvio) {
    AppInEsecuzione a;
    a.id = id;
    a.percorso = "/app/" + id + ".desktop";
    a.nome = id;
    a.pid = pid;
    a.avvio = avvio;
    return a;
}

VoceApp riga(const std::string& id, double cpu, std::uint64_t memoria) {
    return {id, id, "/app/" + id + ".desktop", cpu, memoria, 0};
}

TEST(ProposteRiordino, RiposoPerProcessorePoiChiusuraSenzaFinestre) {
    DatiProposte d;
    // Blender has two rows (5 and 0 of processor) but must give one rest. Poco has no entry in
    // inEsecuzione and gets no proposal.
    d.ultimeApp = {riga("gimp", 50, 100), riga("poco", 0.5, 1), riga("davanti", 90, 1), riga("sistema", 2, 1),
                   riga("blender", 5, 300), riga("blender", 0, 200)};
    d.gruppiPid = {{"blender", {50, 51, 52}}};
    auto senzaNome = app("org.example.muta", 60, 6);
    senzaNome.nome.reset();
    d.inEsecuzione = {app("gimp", 10, 1), app("davanti", 30, 3), app("sistema", 40, 4), app("blender", 50, 5), senzaNome,
                      app("org.example.finestra", 70, 7), app("com.spotify.client", 80, 8)};
    d.pidDavanti = 30;
    // Pids 30, 40, 60 and 80 have no window here, yet just 40 and 60 are to be closed: 30 is in
    // front, and 80 must stay out as well.
    d.pidConFinestre = std::set<int>{10, 50, 70};
    d.motivoDaNonToccare = [](const AppInEsecuzione& a) -> std::optional<std::string> {
        return a.id == "sistema" ? std::optional<std::string>("macOS") : std::nullopt;
    };
    d.eAppTua = [](const AppInEsecuzione&) { return false; };
    // Launch times for pids without their own entry: 51 gives 500 + 51 = 551, while 52 gives none.
    d.avvio = [](int pid) { return pid == 52 ? std::nullopt : std::optional<std::uint64_t>(500 + pid); };

    const auto p = proponiAzioni(d);
    std::vector<std::string> ids;
    for (const auto& x : p) ids.push_back(x.id);
    // The frontmost app never; a protected app is not rested but may be closed.
    EXPECT_EQ(ids, (std::vector<std::string>{"riposo:/app/gimp.desktop", "riposo:/app/blender.desktop", "chiudi:40",
                                             "chiudi:60"}));
    EXPECT_EQ(p[0].dettaglio, testoPercentuale(50) + " di processore");
    EXPECT_EQ(p[0].nome, "gimp");
    // A process whose launch time cannot be read is left out of the rest.
    EXPECT_EQ(p[1].pids, (std::vector<std::int32_t>{50, 51}));
    EXPECT_EQ(p[1].avvii, (std::vector<std::uint64_t>{5, 551}));
    EXPECT_EQ(p[2].avvii, std::vector<std::uint64_t>{4});
    EXPECT_EQ(p[3].nome, "App");
    // No row in ultimeApp matches this app, so its memory counts as zero.
    EXPECT_EQ(p[3].memoria, 0u);
    EXPECT_EQ(p[3].dettaglio, testoByte(0, StileByte::memoria) + ", senza finestre");

    // A window list that cannot be read asks no app to close.
    d.pidConFinestre.reset();
    // What remains is the two rests, which do not depend on windows.
    EXPECT_EQ(proponiAzioni(d).size(), 2u);
}

}  // namespace
}  // namespace velto
