// The alert pill trial end to end: the pill's pictures at their moments, the
// window underneath, and the report; and the photographer without a pill.
#include "Prove/PillolaProva.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <filesystem>
#include <regex>

#include "AppProve.h"
#include "FotoProva.h"
#include "GiroProve.h"
#include "interfaccia/App/PillolaAvvisi.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {
namespace fs = std::filesystem;


// Tries the alert pill through the harness and through a direct call to its photographer. The full
// run leaves a text report and pictures in one folder, and the test plays them against each other:
// sizes and positions read from the report must agree with the images on disk. The direct call
// starts with no pill showing and must still reach its final callback, leaving neither lines nor
// pictures.
TEST(PillolaProva, FotoDellaPillolaEDellaFinestraEdEsito) {
    GiroProve g;
    const auto cartella = g.uscite / "pillola/nuova";
    const auto e = g.esegui({"--pillola-prova", cartella.string()});
    ASSERT_EQ(e.stato, 0) << e.errore;

    const std::string esito = leggiFile(cartella / "esito.txt");
    const std::string pillola = "a (0\\.04|0\\.13|0\\.70) s: finestrella (\\d+)×(\\d+) in \\((-?\\d+), (-?\\d+)\\)\n";
    // The pill lines are left open here because their wording can vary; those that carry a
    // rectangle are taken apart further down. The order of the lines and the 1080×800 size are
    // fixed.
    const std::regex forma("1-desktop a 0\\.04 s: .*\n1-desktop a 0\\.13 s: .*\n1-desktop a 0\\.70 s: .*\n"
                           "suoni finiti dopo la prima pillola: \\d+ · suoni di Velto accesi: (sì|no)\n"
                           "tolta: (sì|no) · finestre prima \\d+, adesso \\d+ visibili\n"
                           "2-finestra a 0\\.04 s: .*\n2-finestra a 0\\.13 s: .*\n2-finestra a 0\\.70 s: .*\n"
                           "finestra grande in \\((-?\\d+), (-?\\d+)\\) 1080×800\n"
                           "figlie della finestra grande: 1\n"
                           "suoni finiti in tutto: \\d+\n"
                           "tolta: (sì|no) · figlie rimaste [01]");
    ASSERT_TRUE(std::regex_match(esito, forma)) << esito;

    std::smatch grande;
    ASSERT_TRUE(std::regex_search(esito, grande, std::regex("finestra grande in \\((-?\\d+), (-?\\d+)\\)")));
    // Only the corner comes from the report; the size can be a constant because the pattern above
    // has already demanded it.
    const QRect finestra(std::stoi(grande[1]), std::stoi(grande[2]), 1080, 800);
    // The prefix adds a group in front, so in each match group 1 is the scene, 2 the moment, 3 and
    // 4 the size, 5 and 6 the position.
    const std::regex riga("(1-desktop|2-finestra) " + pillola);
    // Lines that give no rectangle do not match and are passed over.
    for (auto it = std::sregex_iterator(esito.begin(), esito.end(), riga); it != std::sregex_iterator(); ++it) {
        const auto& m = *it;
        // Pictures are numbered by moment, so 1-desktop at 0.13 s is looked up as 1-desktop-2.png.
        const std::string n = m[2] == "0.04" ? "1" : m[2] == "0.13" ? "2" : "3";
        const QImage immagine = leggiFoto(cartella / (m[1].str() + "-" + n + ".png"));
        const QRect pill(std::stoi(m[5]), std::stoi(m[6]), std::stoi(m[3]), std::stoi(m[4]));
        EXPECT_EQ(immagine.size(), pill.size()) << m[0] << ": the picture is the pill's window at one pixel per point";
        if (m[1] == "2-finestra") {
            EXPECT_TRUE(finestra.contains(pill)) << m[0] << ": the second pill hangs inside the window";
        }
    }
    const QImage sotto = leggiFoto(cartella / "2-finestra-sotto.png");
    EXPECT_EQ(sotto.size(), QSize(1080, 800));
    // Over the desktop the card slides in from beyond the pill's window, so at the
    // test's time scale its moments come before it is in view; in the window it drops in.
    for (const char* nome : {"2-finestra-1.png", "2-finestra-2.png", "2-finestra-3.png", "2-finestra-sotto.png"})
        EXPECT_FALSE(fotoVuota(leggiFoto(cartella / nome))) << nome;
}

TEST(PillolaProva, SenzaPillolaNessunaFotoENessunaRiga) {
    appProve();
    CartellaTemporanea t;
    auto& pillola = PillolaAvvisi::condivisa();
    // The pill is a single shared object, so one left open by earlier code would end up in the
    // pictures.
    pillola.chiudi(true);
    auto righe = std::make_shared<std::vector<std::string>>();
    bool finito = false;
    // The callback writes to a local by reference, so this function has to stay alive until it
    // fires; the wait below sees to that.
    Prove::fotografaFinestrella("1-desktop", pillola, t.percorso().string(), righe, [&] { finito = true; });
    // The event loop has to be turned by hand for the timed moments to arrive. The deadline makes
    // a callback that never comes a failed check instead of an endless wait.
    const auto scadenza = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!finito && std::chrono::steady_clock::now() < scadenza)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_TRUE(finito) << "the three moments pass and the tour goes on";
    EXPECT_TRUE(righe->empty());
    EXPECT_TRUE(fs::is_empty(t.percorso()));
}

}  // namespace
}  // namespace velto::prova
