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
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "ProcessiVelto.h"
#include "piattaforma/Impostazioni.h"
#include "supporto/Fixture.h"

// The launcher's source, from the generated paths of the build.
namespace velto::prova::percorsi {
extern const char* const lanciatoreVelto;
}  // namespace velto::prova::percorsi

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

// One of X's own tools, run on the test's display.
std::string chiediAX(const std::string& display, const fs::path& strumento, std::vector<std::string> argomenti) {
    RichiestaProcesso r;
    r.eseguibile = strumento;
    r.argomenti = std::move(argomenti);
    r.ambiente = std::vector<std::string>{"DISPLAY=" + display};
    r.limite = 30s;
    r.erroreInUscita = false;
    const EsitoProcesso e = eseguiProcesso(r);
    return e.stato == 0 ? e.uscita : std::string();
}

struct FinestraX {
    std::string id, classe;
};

// The first window at least 1000 pixels wide, with its WM_CLASS class, from
// xwininfo's tree: `0x60000f "Velto": ("Velto" "Velto")  1120x780+0+0 ...`.
std::optional<FinestraX> finestraGrande(const std::string& display) {
    static const std::regex riga(R"re((0x[0-9a-f]+) "[^"]*": \("[^"]*" "([^"]*)"\)\s+(\d+)x\d+)re");
    std::istringstream albero(chiediAX(display, "/usr/bin/xwininfo", {"-root", "-tree"}));
    for (std::string l; std::getline(albero, l);) {
        std::smatch m;
        if (std::regex_search(l, m, riga) && std::stoi(m[3]) >= 1000) return FinestraX{m[1], m[2]};
    }
    return std::nullopt;
}

// The images of a window's _NET_WM_ICON, decoded from its numbers (width,
// height, then the ARGB pixels row by row, for each image); xprop's own cut at
// 250,000 bytes is lifted, so the last image is whole.
std::vector<QImage> iconeDellaFinestra(const std::string& display, const std::string& id) {
    const std::string uscita =
        chiediAX(display, "/usr/bin/xprop", {"-id", id, "-len", "4000000", "-notype", "-f", "_NET_WM_ICON", "32c",
                                             " = $0+\n", "_NET_WM_ICON"});
    std::vector<unsigned long> numeri;
    const auto uguale = uscita.find('=');
    if (uguale == std::string::npos) return {};
    std::istringstream valori(uscita.substr(uguale + 1));
    for (std::string n; std::getline(valori, n, ',');) numeri.push_back(std::stoul(n));
    std::vector<QImage> icone;
    for (std::size_t i = 0; i + 2 <= numeri.size();) {
        const int l = int(numeri[i]), a = int(numeri[i + 1]);
        if (l <= 0 || a <= 0 || i + 2 + std::size_t(l) * std::size_t(a) > numeri.size()) return {};
        QImage img(l, a, QImage::Format_ARGB32);
        for (int y = 0; y < a; ++y)
            for (int x = 0; x < l; ++x) img.setPixel(x, y, QRgb(numeri[i + 2 + std::size_t(y * l + x)]));
        icone.push_back(img);
        i += 2 + std::size_t(l) * std::size_t(a);
    }
    return icone;
}

// The class the launcher names for its windows.
std::string classeDelLanciatore() {
    std::ifstream f(prova::percorsi::lanciatoreVelto);
    for (std::string l; std::getline(f, l);)
        if (l.starts_with("StartupWMClass=")) return l.substr(15);
    return {};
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

    // The window groups with the launcher (its class is the launcher's
    // StartupWMClass) and carries the mark as its icon at every theme size.
    if (!fs::exists("/usr/bin/xwininfo") || !fs::exists("/usr/bin/xprop")) GTEST_SKIP() << "x11-utils is not installed";
    const auto finestra = finestraGrande(server->display());
    ASSERT_TRUE(finestra) << chiediAX(server->display(), "/usr/bin/xwininfo", {"-root", "-tree"});
    EXPECT_EQ(finestra->classe, classeDelLanciatore());
    EXPECT_FALSE(finestra->classe.empty());
    const auto icone = iconeDellaFinestra(server->display(), finestra->id);
    std::vector<int> lati;
    for (const QImage& i : icone) lati.push_back(i.width());
    EXPECT_EQ(lati, (std::vector<int>{16, 22, 24, 32, 48, 64, 128, 256}));
    if (!icone.empty()) {
        const QImage& grande = icone.back();
        EXPECT_EQ(qAlpha(grande.pixel(0, 0)), 0) << "outside the tile";
        EXPECT_LT(QColor(grande.pixel(90, 90)).lightness(), 60) << "a dot of the mark";
        EXPECT_GT(QColor(grande.pixel(128, 128)).lightness(), 200) << "the hollow between the dots";
    }
    prima->ferma();
}

}  // namespace
}  // namespace velto
