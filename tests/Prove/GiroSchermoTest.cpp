// The tour of the real screen on a desktop of the test's own: Xvfb on a display
// it picks itself, the openbox window manager, a tray host, a white root, and
// for the second case the picom compositor. Nothing a window shows may be
// black where no card is: without a compositor a see-through pixel reaches the
// screen as black, so any black block on the white desktop is a window that
// covers more than its card; and nothing may cover the tray. Skipped where the
// desktop's programs are missing.
#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GiroProve.h"
#include "piattaforma/Compositore.h"
#include "piattaforma/Processo.h"
#include "supporto/ProcessiDiProva.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::optional<fs::path> programma(const std::string& nome) {
    for (const char* cartella : {"/usr/bin/", "/usr/local/bin/"})
        if (::access((cartella + nome).c_str(), X_OK) == 0) return fs::path(cartella) / nome;
    return std::nullopt;
}

// The desktop: each program a child of the test, stopped in reverse order.
class DesktopDiProva {
public:
    static std::unique_ptr<DesktopDiProva> avvia(bool compositore, const fs::path& casa) {
        auto d = std::unique_ptr<DesktopDiProva>(new DesktopDiProva);
        const auto xvfb = programma("Xvfb");
        if (!xvfb) return nullptr;
        // -displayfd: the server takes a free display itself and writes its number on our pipe.
        auto* server = d->lancia(*xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1600x1000x24"}, false);
        if (!server) return nullptr;
        std::string numero;
        pollfd p{server->descrittoreUscita(), POLLIN, 0};
        char c;
        while (::poll(&p, 1, 10000) > 0 && ::read(p.fd, &c, 1) == 1 && c != '\n') numero += c;
        if (numero.empty()) return nullptr;
        d->display_ = ":" + numero;
        d->casa_ = casa;
        if (!d->lancia(*programma("openbox"), {}, true)) return nullptr;
        if (!aspettaChe([&] { return d->haGestore(); }, 30s)) return nullptr;
        // After the manager, which may paint the root itself.
        if (!d->comando("xsetroot", {"-solid", "#ffffff"})) return nullptr;
        if (!d->lancia(*programma("trayer"), {"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width",
                                              "200", "--height", "28", "--transparent", "false"}, true))
            return nullptr;
        if (compositore && !d->lancia(*programma("picom"), {"--backend", "xrender"}, true)) return nullptr;
        if (compositore && !aspettaChe([&] { return d->compositoreAttivo(); }, 30s)) return nullptr;
        return d;
    }
    ~DesktopDiProva() {
        for (auto i = figli_.rbegin(); i != figli_.rend(); ++i) (*i)->ferma();
    }
    const std::string& display() const { return display_; }

private:
    DesktopDiProva() = default;

    std::vector<std::string> ambiente() const {
        std::vector<std::string> env{"DISPLAY=" + display_, "HOME=" + casa_.string(), "PATH=/usr/bin:/bin"};
        return env;
    }
    ProcessoFiglio* lancia(const fs::path& eseguibile, std::vector<std::string> argomenti, bool sulDesktop) {
        RichiestaProcesso r;
        r.eseguibile = eseguibile;
        r.argomenti = std::move(argomenti);
        r.erroreNelNulla = true;
        if (sulDesktop) r.ambiente = ambiente();
        auto p = std::make_unique<ProcessoFiglio>();
        if (!p->avvia(r)) return nullptr;
        figli_.push_back(std::move(p));
        return figli_.back().get();
    }
    EsitoProcesso esegui(const std::string& nome, std::vector<std::string> argomenti) const {
        RichiestaProcesso r;
        r.eseguibile = programma(nome).value_or(nome);
        r.argomenti = std::move(argomenti);
        r.ambiente = ambiente();
        r.limite = 10s;
        return eseguiProcesso(r);
    }
    bool comando(const std::string& nome, std::vector<std::string> argomenti) const {
        return esegui(nome, std::move(argomenti)).stato == 0;
    }
    bool haGestore() const {
        return esegui("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).uscita.find("window id") != std::string::npos;
    }
    // Asked as Velto asks: the compositing selection has an owner.
    bool compositoreAttivo() const {
        const char* prima = std::getenv("DISPLAY");
        const std::optional<std::string> salvato = prima ? std::optional<std::string>(prima) : std::nullopt;
        ::setenv("DISPLAY", display_.c_str(), 1);
        const bool attivo = compositoreAttivoX().value_or(false);
        salvato ? ::setenv("DISPLAY", salvato->c_str(), 1) : ::unsetenv("DISPLAY");
        return attivo;
    }

    std::string display_;
    fs::path casa_;
    std::vector<std::unique_ptr<ProcessoFiglio>> figli_;
};

// The first block of 8 × 8 pure-black pixels, as "x,y"; nothing when none.
std::optional<std::string> bloccoNero(const QImage& foto) {
    constexpr int lato = 8;
    const QImage img = foto.convertToFormat(QImage::Format_RGB32);
    const auto nero = [&](int x, int y) {
        const QRgb p = img.pixel(x, y);
        return qRed(p) <= 8 && qGreen(p) <= 8 && qBlue(p) <= 8;
    };
    for (int y = 0; y + lato <= img.height(); y += lato / 2)
        for (int x = 0; x + lato <= img.width(); x += lato / 2) {
            bool tutto = true;
            for (int dy = 0; dy < lato && tutto; ++dy)
                for (int dx = 0; dx < lato && tutto; ++dx) tutto = nero(x + dx, y + dy);
            if (tutto) return std::to_string(x) + "," + std::to_string(y);
        }
    return std::nullopt;
}

void giroSulDesktop(bool compositore) {
    for (const char* p : {"Xvfb", "openbox", "trayer", "xsetroot", "xprop", "dbus-run-session"})
        if (!programma(p)) GTEST_SKIP() << p << " is missing (scripts/dipendenze.sh installs it)";
    if (compositore && !programma("picom")) GTEST_SKIP() << "picom is missing (scripts/dipendenze.sh installs it)";
    GiroProve g;
    const auto desktop = DesktopDiProva::avvia(compositore, g.luoghi.casa());
    if (!desktop) GTEST_SKIP() << "the test's own desktop did not start here";
    const fs::path cartella = g.uscite / "foto";
    const fs::path runtime = g.uscite / "run";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);

    auto r = richiestaVeltoDiProva({"--giro-schermo", cartella.string()}, g.luoghi.casa(), g.luoghi.radice(),
                                   {"DISPLAY=" + desktop->display(), "QT_QPA_PLATFORM=xcb",
                                    "XDG_RUNTIME_DIR=" + runtime.string()});
    // A session bus of its own: the tray and the notifications talk to nothing of the machine's.
    const fs::path harness = fs::path(VELTO_ESEGUIBILE_PROVA).parent_path() / "VeltoProve";
    r.argomenti.insert(r.argomenti.begin(), {"--", harness.string()});
    r.eseguibile = *programma("dbus-run-session");
    r.limite = 240s;
    const EsitoProcesso e = eseguiProcesso(r);
    ASSERT_FALSE(e.scaduto) << "the tour must end by itself";
    ASSERT_EQ(e.stato, 0) << e.uscita;

    const std::string tipo = compositore ? "composto" : "piatto";
    std::vector<fs::path> foto;
    for (const auto& f : fs::directory_iterator(cartella)) foto.push_back(f.path());
    // Every page, sheet and surface at both sizes and in both schemes.
    for (const char* attesa : {"-1080x780-01-generale-chiaro.png", "-1080x780-14-scheda-claude-scuro.png",
                               "-1200x820-15-pannello-scuro.png", "-1200x820-17-pillola-sola-chiaro.png"})
        EXPECT_TRUE(fs::exists(cartella / (tipo + attesa))) << tipo + attesa;
    // The tray host's bar (200 × 28 at the top right), left of the icons, as the first picture shows it.
    const QRect vassoio(1600 - 200, 0, 160, 28);
    const QImage primo = QImage(QString::fromStdString((cartella / (tipo + "-1080x780-01-generale-chiaro.png")).string()))
                             .convertToFormat(QImage::Format_RGB32)
                             .copy(vassoio);
    for (const fs::path& f : foto) {
        const QImage img(QString::fromStdString(f.string()));
        ASSERT_FALSE(img.isNull()) << f;
        if (const auto dove = bloccoNero(img)) ADD_FAILURE() << f.filename() << ": black block at " << *dove;
        if (img.convertToFormat(QImage::Format_RGB32).copy(vassoio) != primo)
            ADD_FAILURE() << f.filename() << ": something covers the tray";
    }
}

TEST(GiroSchermo, SenzaCompositoreNienteNeroFuoriDalleSchede) { giroSulDesktop(false); }

TEST(GiroSchermo, ConCompositoreNienteNeroFuoriDalleSchede) { giroSulDesktop(true); }

}  // namespace
}  // namespace velto::prova
