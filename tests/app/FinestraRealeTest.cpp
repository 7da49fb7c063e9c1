// The real Velto on a real X display (Xvfb): opened by hand it shows the main
// window; the screen is grabbed from outside in light and dark and the window's
// size and a few pixels are checked. The images stay in the build folder. The
// copy is the test build of the product's entry, which also says when the
// window holds still, so the picture is never taken in the middle of a fade.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QColor>
#include <QImage>
#include <filesystem>
#include <thread>

#include "ProcessiVelto.h"
#include "piattaforma/Impostazioni.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Riquadro {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    int larghezza() const { return x1 - x0 + 1; }
    int altezza() const { return y1 - y0 + 1; }
};

// The area of the screen that is not the black background.
Riquadro nonNero(const QImage& img) {
    Riquadro r{img.width(), img.height(), -1, -1};
    for (int y = 0; y < img.height(); ++y) {
        const auto* riga = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if ((riga[x] & 0xFFFFFF) == 0) continue;
            r.x0 = std::min(r.x0, x);
            r.y0 = std::min(r.y0, y);
            r.x1 = std::max(r.x1, x);
            r.y1 = std::max(r.y1, y);
        }
    }
    return r;
}

int distanza(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

TEST(FinestraReale, ChiaraEScuraSottoXvfb) {
    const auto server = prova::ServerX::avvia("2560x1440x24");
    if (!server) GTEST_SKIP() << "Xvfb is not available here";
    const fs::path cartellaFoto = fs::path(VELTO_ESEGUIBILE_PRODOTTO).parent_path().parent_path() / "prove";
    fs::create_directories(cartellaFoto);

    struct Caso {
        const char* aspetto;
        QColor fondo;
        bool scuro;
    };
    for (const Caso& caso : {Caso{"chiaro", QColor(255, 255, 255), false}, Caso{"scuro", QColor(14, 14, 14), true}}) {
        SCOPED_TRACE(caso.aspetto);
        prova::CartellaTemporanea casa, runtime;
        ::chmod(runtime.percorso().c_str(), 0700);
        Impostazioni(casa / ".config/velto/com.zelk.velto.plist")
            .scrivi("aspetto", ValoreImpostazione{std::string(caso.aspetto)});
        auto env = prova::ambientePulito();
        env.push_back("HOME=" + casa.percorso().string());
        env.push_back("XDG_RUNTIME_DIR=" + runtime.percorso().string());
        env.push_back("DISPLAY=" + server->display());
        env.push_back("QT_QPA_PLATFORM=xcb");
        const fs::path quieta = runtime / "quieta";
        env.push_back("VELTO_PROVA_QUIETE=" + quieta.string());
        auto velto = prova::avviaCopia(VELTO_ESEGUIBILE_PROVA, {}, env);
        ASSERT_TRUE(velto);

        const fs::path file = cartellaFoto / (std::string("finestra-") + caso.aspetto + ".png");
        std::optional<QImage> foto;
        const bool comparsa = prova::aspettaChe([&] {
            foto = prova::catturaSchermo(server->display(), file);
            return foto && nonNero(*foto).larghezza() >= 1000;
        }, 30s);
        ASSERT_TRUE(comparsa) << "the main window never showed";
        // Opened by hand, it opens with the welcome: its cover hides the glass beside the sidebar.
        const Riquadro inizio = nonNero(*foto);
        EXPECT_LE(distanza(QColor(foto->pixel(inizio.x0 + 290, inizio.y0 + 500)), caso.fondo), 6);
        prova::catturaSchermo(server->display(), cartellaFoto / (std::string("benvenuto-") + caso.aspetto + ".png"));
        // The welcome ends by itself after 7.3 seconds, and the page's fade-in after it:
        // the window itself says when nothing fades any more.
        ASSERT_TRUE(prova::aspettaChe([&] { return fs::exists(quieta); }, 60s)) << "the window never settled";
        foto = prova::catturaSchermo(server->display(), file);
        ASSERT_TRUE(foto);
        velto->ferma();


        const Riquadro r = nonNero(*foto);
        EXPECT_NEAR(r.larghezza(), 1200, 1);
        EXPECT_NEAR(r.altezza(), 820, 1);
        auto pixel = [&](int x, int y) { return QColor(foto->pixel(r.x0 + x, r.y0 + y)); };
        // The rounded content panel is filled with the scheme's background.
        EXPECT_LE(distanza(pixel(700, 600), caso.fondo), 6);
        EXPECT_LE(distanza(pixel(1150, 780), caso.fondo), 6);
        // Between the sidebar and the panel lies the glass: neither the panel nor the other scheme.
        const QColor vetro = pixel(290, 500);
        EXPECT_GT(distanza(vetro, caso.fondo), 20);
        EXPECT_EQ(vetro.lightness() < 128, caso.scuro);
        // The corner outside the rounded shape is not the window's.
        EXPECT_LE(distanza(pixel(1, 1), QColor(0, 0, 0)), 6);
    }
}

TEST(FinestraReale, LaSecondaCopiaFaAprireLaFinestraAllaPrima) {
    const auto server = prova::ServerX::avvia("2560x1440x24");
    if (!server) GTEST_SKIP() << "Xvfb is not available here";
    prova::CartellaTemporanea casa, radice, runtime, foto;
    ::chmod(runtime.percorso().c_str(), 0700);
    const fs::path installato = radice / "opt/velto/bin/Velto";
    fs::create_directories(installato.parent_path());
    fs::copy_file(VELTO_ESEGUIBILE_PROVA, installato);
    auto env = prova::ambientePulito();
    env.push_back("HOME=" + casa.percorso().string());
    env.push_back("VELTO_PROVA_RADICE=" + radice.percorso().string());
    env.push_back("XDG_RUNTIME_DIR=" + runtime.percorso().string());
    env.push_back("DISPLAY=" + server->display());
    env.push_back("QT_QPA_PLATFORM=xcb");

    // The first copy comes from a quiet relaunch (its old copy long gone): status item only, no window.
    auto andata = prova::avviaCopia("/bin/true", {}, prova::ambientePulito());
    ASSERT_TRUE(andata);
    const int vecchia = andata->pid();
    andata->attendi();
    auto prima = prova::avviaCopia(installato, {"--dopo-riavvio", std::to_string(vecchia), "3"}, env);
    ASSERT_TRUE(prima);
    ASSERT_TRUE(prova::aspettaChe([&] { return fs::exists(runtime / "velto/finestra.sock"); }, 30s));
    std::optional<QImage> vuoto;
    EXPECT_FALSE(prova::aspettaChe([&] {
        vuoto = prova::catturaSchermo(server->display(), foto / "prima.png");
        return !vuoto || nonNero(*vuoto).larghezza() >= 100;
    }, 500ms)) << "no window yet";

    // A copy opened by hand leaves at once and asks the first for its window.
    RichiestaProcesso r;
    r.eseguibile = installato;
    r.ambiente = env;
    r.limite = 30s;
    const auto seconda = eseguiProcesso(r);
    EXPECT_EQ(seconda.stato, 0);
    std::optional<QImage> dopo;
    EXPECT_TRUE(prova::aspettaChe([&] {
        dopo = prova::catturaSchermo(server->display(), foto / "dopo.png");
        return dopo && nonNero(*dopo).larghezza() >= 1000;
    }, 30s)) << "the first copy opened its window";
    EXPECT_TRUE(prova::processoVivo(prima->pid()));
    prima->ferma();
}

}  // namespace
}  // namespace velto
