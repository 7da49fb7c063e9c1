// The approval card's pictures in a window and drawn at start-up, the privacy
// sheet drawn at start-up, and the start-up switches that lack their arguments.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>

#include "motore/Privacy/ProfiliDiProva.h"
#include "FotoProva.h"
#include "GiroProve.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {
namespace fs = std::filesystem;

void controllaFoto(const fs::path& cartella, const std::vector<std::string>& nomi, QSize misura) {
    for (const auto& nome : nomi) {
        const fs::path file = cartella / nome;
        const QImage foto = leggiFoto(file);
        EXPECT_EQ(foto.size(), misura) << nome;
        EXPECT_FALSE(fotoVuota(foto)) << nome;
    }
}

const std::vector<std::string> fotoScheda = {"aiutante-spiega-chiaro.png", "aiutante-spiega-scuro.png",
                                             "aiutante-aspetta-chiaro.png", "aiutante-aspetta-scuro.png"};

TEST(FotoAiutante, SchedaDisegnataAllAvvioPoiNellaFinestra) {
    GiroProve g;
    const auto cartella = g.uscite / "aiutante";
    fs::create_directories(cartella);
    auto e = g.esegui({"--foto-aiutante", cartella.string(), "--foto-aiutante", (g.uscite / "seconda").string()});
    ASSERT_EQ(e.stato, 0) << e.errore;
    controllaFoto(cartella, fotoScheda, {1800, 1280});
    EXPECT_FALSE(fs::exists(g.uscite / "seconda")) << "only the first switch counts";

    // The window tour makes its folder and replaces the drawings with window pictures and their shadow.
    e = g.esegui({"--foto-aiutante-scheda", cartella.string()});
    ASSERT_EQ(e.stato, 0) << e.errore;
    controllaFoto(cartella, fotoScheda, {1200 + 140, 820 + 140});
    // The canvas around the window follows the window's own scheme.
    EXPECT_GT(qGray(leggiFoto(cartella / "aiutante-spiega-chiaro.png").pixel(2, 2)), 200);
    EXPECT_LT(qGray(leggiFoto(cartella / "aiutante-spiega-scuro.png").pixel(2, 2)), 60);
}

TEST(FotoAiutante, PrivacyDisegnataConLeTracceDellaCasaData) {
    GiroProve g;
    const auto casa = g.uscite / "casa";
    profiloChromium(casa / ".config/google-chrome/Default");
    const auto cartella = g.uscite / "privacy";
    fs::create_directories(cartella);
    const auto e = g.esegui({"--foto-privacy", cartella.string(), casa.string()});
    ASSERT_EQ(e.stato, 0) << e.errore;
    std::vector<std::string> nomi;
    for (const char* passo : {"scelta", "conferma", "lavoro", "fatta"})
        for (const char* aspetto : {"chiaro", "scuro"})
            nomi.push_back(std::string("privacy-") + passo + "-" + aspetto + ".png");
    controllaFoto(cartella, nomi, {832, 772});
    EXPECT_TRUE(fs::exists(casa / ".config/google-chrome/Default/History")) << "nothing is removed";
}

TEST(FotoAiutante, InterruttoriSenzaArgomentiLascianoAndareAvanti) {
    GiroProve g;
    const auto cartella = g.uscite / "c";
    fs::create_directories(cartella);
    const auto permessi = g.uscite / "permessi.txt";
    // Each start-up switch without what it needs is passed over, and the chain reaches "--permessi".
    for (const std::vector<std::string>& argomenti :
         {std::vector<std::string>{"--permessi", permessi.string(), "--foto-aiutante"},
          std::vector<std::string>{"--permessi", permessi.string(), "--foto-privacy", cartella.string()}}) {
        fs::remove(permessi);
        const auto e = g.esegui(argomenti);
        EXPECT_EQ(e.stato, 0) << e.errore;
        EXPECT_TRUE(fs::exists(permessi)) << argomenti.back();
        EXPECT_TRUE(fs::is_empty(cartella)) << argomenti.back();
    }
}

}  // namespace
}  // namespace velto::prova
