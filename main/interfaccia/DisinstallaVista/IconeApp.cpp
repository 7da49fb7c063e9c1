#include "interfaccia/DisinstallaVista/IconeApp.h"
#include "motore/Analisi/Parallelo.h"

#include <QCoreApplication>
#include <QIcon>
#include <QImageReader>
#include <QPainter>
#include <QThread>

#include <atomic>

#include <cmath>
#include <map>
#include <mutex>
#include <thread>

#include "motore/Disinstalla/InfoPlist.h"
#include "motore/Disinstalla/LimitiDisinstalla.h"
#include "piattaforma/AppDesktop.h"
#include "piattaforma/LetturaFile.h"

namespace velto {
namespace {

// Far beyond any row; keeps a mistaken side from asking for gigabytes.
constexpr double latoMassimoPunti = 512;

struct Cache {
    std::mutex lucchetto;
    std::map<std::string, QImage> immagini;   // a null image: decoded, no icon
    std::map<std::string, std::vector<std::function<void()>>> inArrivo;   // who waits for each icon on its way
};

Cache& cache() {
    static Cache c;
    return c;
}

std::atomic<int> sulPrincipale{0};

std::string chiave(const std::string& percorso, double lato) {
    return percorso + "|" + std::to_string(static_cast<long long>(std::lround(lato)));
}

// The image scaled to fit the square, centred, on a transparent ground.
QImage nelQuadrato(const QImage& sorgente, int pixel) {
    if (sorgente.isNull()) return {};
    QImage quadrato(pixel, pixel, QImage::Format_ARGB32_Premultiplied);
    quadrato.fill(Qt::transparent);
    const QImage s = sorgente.scaled(pixel, pixel, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter p(&quadrato);
    p.drawImage(QPointF((pixel - s.width()) / 2.0, (pixel - s.height()) / 2.0), s);
    return quadrato;
}

QImage daFile(const QString& file, int pixel) {
    QImageReader lettore(file);
    lettore.setAutoTransform(true);
    // Vector icons are drawn at the size asked; bitmaps are read whole and scaled.
    if (lettore.supportsOption(QImageIOHandler::ScaledSize) && lettore.format() == "svg")
        lettore.setScaledSize(QSize(pixel, pixel));
    return nelQuadrato(lettore.read(), pixel);
}

QImage daTema(const QString& nome, int pixel) {
    const QIcon icona = QIcon::fromTheme(nome);
    if (icona.isNull()) return {};
    QImage immagine(pixel, pixel, QImage::Format_ARGB32_Premultiplied);
    immagine.fill(Qt::transparent);
    QPainter p(&immagine);
    icona.paint(&p, QRect(0, 0, pixel, pixel));
    return immagine;
}

QImage dallaVoceDesktop(const std::string& file, int pixel) {
    const auto testo = leggiFileRegolare(file, limitiDisinstalla::massimoVoceDesktopByte);
    if (!testo) return {};
    const auto chiavi = chiaviDelGruppo(*testo, "Desktop Entry");
    const auto it = chiavi.find("Icon");
    if (it == chiavi.end() || it->second.empty()) return {};
    const QString nome = QString::fromStdString(it->second);
    if (nome.startsWith('/')) return daFile(nome, pixel);
    if (QImage i = daTema(nome, pixel); !i.isNull()) return i;
    // Entries that name a picture in the old shared folder rather than a theme icon.
    for (const char* estensione : {".png", ".svg", ".xpm"})
        if (QImage i = daFile(QStringLiteral("/usr/share/pixmaps/") + nome + QLatin1String(estensione), pixel); !i.isNull())
            return i;
    return {};
}

QImage dalPacchetto(const std::string& bundle, int pixel) {
    const auto plist = leggiDizionarioPlist(bundle + "/Contents/Info.plist");
    if (!plist) return {};
    auto nome = testoDelPlist(*plist, "CFBundleIconFile");
    if (!nome || nome->empty() || nome->find('/') != std::string::npos) return {};
    if (nome->find('.') == std::string::npos) *nome += ".icns";
    return daFile(QString::fromStdString(bundle + "/Contents/Resources/" + *nome), pixel);
}

}  // namespace

QImage decodificaIconaApp(const AppDaTogliere& app, double lato) {
    if (const auto* a = QCoreApplication::instance(); a && QThread::currentThread() == a->thread()) ++sulPrincipale;
    if (!std::isfinite(lato) || lato <= 0 || lato > latoMassimoPunti) return {};
    const int pixel = static_cast<int>(std::lround(lato * 2));
    if (app.desktop) return dallaVoceDesktop(app.desktop->fileDesktop, pixel);
    return dalPacchetto(app.percorso, pixel);
}

void disegnaIconeApp(const std::vector<AppDaTogliere>& app, double lato) {
    for (const auto& a : app) {
        const std::string k = chiave(a.percorso, lato);
        {
            std::lock_guard g(cache().lucchetto);
            if (cache().immagini.contains(k)) continue;
        }
        QImage i = decodificaIconaApp(a, lato);
        std::lock_guard g(cache().lucchetto);
        cache().immagini.emplace(k, std::move(i));
    }
}

QImage iconaPronta(const std::string& percorso, double lato, bool* decodificata) {
    std::lock_guard g(cache().lucchetto);
    const auto it = cache().immagini.find(chiave(percorso, lato));
    if (decodificata) *decodificata = it != cache().immagini.end();
    return it == cache().immagini.end() ? QImage{} : it->second;
}

void chiediIconaApp(const AppDaTogliere& app, double lato, std::function<void()> pronta) {
    const std::string k = chiave(app.percorso, lato);
    {
        std::lock_guard g(cache().lucchetto);
        if (cache().immagini.contains(k)) return;
        auto& attese = cache().inArrivo[k];
        attese.push_back(std::move(pronta));
        if (attese.size() > 1) return;   // already on its way: told with the others
    }
    suUnFiloOQui([app, lato, k] {
        QImage i = decodificaIconaApp(app, lato);
        std::vector<std::function<void()>> attese;
        {
            std::lock_guard g(cache().lucchetto);
            attese = std::move(cache().inArrivo[k]);
            cache().inArrivo.erase(k);
            cache().immagini.emplace(k, std::move(i));
        }
        if (auto* a = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                a, [attese = std::move(attese)] {
                    for (const auto& f : attese)
                        if (f) f();
                },
                Qt::QueuedConnection);
    });
}

bool iconeAppInArrivo() {
    std::lock_guard g(cache().lucchetto);
    return !cache().inArrivo.empty();
}

int decodificheSulFiloPrincipale() { return sulPrincipale.load(); }

void svuotaIconeApp() {
    std::map<std::string, QImage> vecchie;
    {
        std::lock_guard g(cache().lucchetto);
        vecchie.swap(cache().immagini);
    }
}

}  // namespace velto
