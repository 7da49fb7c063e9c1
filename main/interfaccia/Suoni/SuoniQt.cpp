/*
 * Ties the sound player to Qt: it makes playable sounds out of WAV files, gives the player its
 * settings, timers and window visibility, and turns application events into calls on it. The
 * player's environment is a set of callbacks, so settings are looked up when asked for and not
 * frozen at installation. Both event filters return false, so they watch events without holding
 * them back. Built without multimedia, the rest stays and crea returns null.
 */
#include "interfaccia/Suoni/SuoniQt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <cstdint>
#include <fstream>

#include "interfaccia/FinestraVetro/FinestraSagomata.h"
#include "interfaccia/FinestraVetro/FinestraSospesa.h"
#include "interfaccia/Suoni/PreferenzeDesktop.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Luoghi.h"

#if VELTO_CON_MULTIMEDIA
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#endif

namespace velto {

namespace {

// WAV numbers are little-endian, and putting them together byte by byte works whatever the
// machine's own order: 44 AC 00 00 gives 0xAC44, 44100. The cast to an unsigned byte comes first
// because char may be signed, and a value from 0x80 up would then fill the higher bits with ones.
std::uint32_t leggi32(const char* p) {
    return std::uint32_t(std::uint8_t(p[0])) | std::uint32_t(std::uint8_t(p[1])) << 8 |
           std::uint32_t(std::uint8_t(p[2])) << 16 | std::uint32_t(std::uint8_t(p[3])) << 24;
}
std::uint16_t leggi16(const char* p) { return std::uint16_t(std::uint8_t(p[0]) | std::uint8_t(p[1]) << 8); }

}  // namespace

// Walks the chunks up to "data" and divides its length by the byte rate found in "fmt ": 44100
// bytes at 88200 a second last 0.5 seconds. A truncated file, another format, or a "data" chunk
// that is empty or comes before "fmt " gives nothing.
std::optional<double> durataWav(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char testa[12];
    if (!in.read(testa, 12) || std::string_view(testa, 4) != "RIFF" || std::string_view(testa + 8, 4) != "WAVE")
        return std::nullopt;
    std::uint32_t byteAlSecondo = 0;
    // The limit keeps a damaged file, or one full of other chunks, from being walked without end.
    for (int pezzi = 0; pezzi < 32; ++pezzi) {
        char p[8];
        if (!in.read(p, 8)) return std::nullopt;
        const std::uint32_t lunghezza = leggi32(p + 4);
        if (std::string_view(p, 4) == "fmt ") {
            char fmt[16];
            if (lunghezza < 16 || !in.read(fmt, 16)) return std::nullopt;
            if (leggi16(fmt) != 1) return std::nullopt;   // PCM only
            // The byte rate sits at offset 8, after the format (2 bytes), the channels (2) and the
            // sample rate (4).
            byteAlSecondo = leggi32(fmt + 8);
            // Sixteen bytes are already read, and a chunk of odd length is followed by a padding
            // byte: a length of 18 skips 2, and 17 skips 1 + 1.
            in.seekg(lunghezza - 16 + (lunghezza & 1), std::ios::cur);
        } else if (std::string_view(p, 4) == "data") {
            if (byteAlSecondo == 0 || lunghezza == 0) return std::nullopt;
            return double(lunghezza) / byteAlSecondo;
        } else {
            in.seekg(lunghezza + (lunghezza & 1), std::ios::cur);
        }
    }
    return std::nullopt;
}

#if VELTO_CON_MULTIMEDIA
namespace {

// One sound being played. Its end is told at most once, as true when it played out and false on an
// error; a sound stopped through ferma does not report the stop as its end. It has to be owned by
// a shared_ptr, because fine reaches it through weak_from_this.
class SuonoQt final : public QObject, public SuonoVivo, public std::enable_shared_from_this<SuonoQt> {
public:
    SuonoQt(const QString& file, double durata) : durata_(durata) {
        effetto_.setSource(QUrl::fromLocalFile(file));
        QObject::connect(&effetto_, &QSoundEffect::playingChanged, this, [this] {
            if (effetto_.isPlaying()) {
                orologio_.start();
                return;
            }
            if (!fermato_) fine(true);
        });
        QObject::connect(&effetto_, &QSoundEffect::statusChanged, this, [this] {
            if (effetto_.status() == QSoundEffect::Error) fine(false);
        });
    }
    float volume() const override { return volume_; }
    void impostaVolume(float v) override {
        volume_ = v;
        effetto_.setVolume(v);
    }
    // Qt's effects report no position: the time is counted from the moment playing began.
    double tempo() const override { return orologio_.isValid() ? orologio_.elapsed() / 1000.0 : 0.0; }
    void impostaTempo(double) override {}   // the effects always start at the beginning
    double durata() const override { return durata_; }
    void impostaCiclo(bool ciclo) override { effetto_.setLoopCount(ciclo ? QSoundEffect::Infinite : 1); }
    bool suona() override {
        // An error already known is refused here; one that shows up later arrives through
        // statusChanged.
        if (effetto_.status() == QSoundEffect::Error) return false;
        effetto_.play();
        return true;
    }
    void ferma() override {
        // Set before stop, which can emit playingChanged during the call; the handler would
        // otherwise take the stop for a natural end.
        fermato_ = true;
        effetto_.stop();
    }

private:
    // Told on the next turn, with the sound kept alive until the player has heard it.
    void fine(bool allaFine) {
        if (detto_) return;
        detto_ = true;
        // Only a weak pointer waits for the next turn, so a sound dropped before then is not
        // announced. Once locked, it lasts through annunciaFine even if the player lets go of its
        // own pointer meanwhile.
        std::weak_ptr<SuonoQt> io = weak_from_this();
        QTimer::singleShot(0, qApp, [io, allaFine] {
            if (auto s = io.lock()) s->annunciaFine(allaFine);
        });
    }

    QSoundEffect effetto_;
    QElapsedTimer orologio_;
    double durata_;
    float volume_ = 1;
    bool fermato_ = false;
    bool detto_ = false;
};

bool uscitaAudioPresente() {
    // Asked once, at the first sound; the answer then holds for the whole process.
    static const bool c = !QMediaDevices::audioOutputs().isEmpty();
    return c;
}

}  // namespace

std::shared_ptr<SuonoVivo> UscitaSuoniQt::crea(const std::string& file) {
    if (!uscitaAudioPresente()) return nullptr;
    const auto percorso = luoghi().risorse / cartellaSuoni / (file + "." + estensioneSuoni);
    // Read from the header because QSoundEffect reports no duration. It also turns away a missing
    // or unreadable file before an effect is made.
    const auto durata = durataWav(percorso);
    if (!durata) return nullptr;
    return std::make_shared<SuonoQt>(QString::fromStdString(percorso.string()), *durata);
}
#else
std::shared_ptr<SuonoVivo> UscitaSuoniQt::crea(const std::string&) { return nullptr; }
#endif

// The two custom window classes count whatever their flags. Any other widget must be a plain
// window or a dialog with a frame, which leaves out popups, tooltips and frameless helpers.
bool finestraDelleNostre(const QWidget* f) {
    if (!f) return false;
    if (qobject_cast<const FinestraSagomata*>(f) || qobject_cast<const FinestraSospesa*>(f)) return true;
    const Qt::WindowType tipo = f->windowType();
    return (tipo == Qt::Window || tipo == Qt::Dialog) && !f->windowFlags().testFlag(Qt::FramelessWindowHint);
}

bool finestraInVista() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!finestraDelleNostre(w) || !w->isVisible() || w->isMinimized()) continue;
        // isVisible says only that the window was asked to show; isExposed asks whether the window
        // system presents it. The handle is null until the native window has been created.
        const QWindow* h = w->windowHandle();
        if (h && h->isExposed()) return true;
    }
    return false;
}

namespace {

// While the breathing loop is wanted: every change of an app window's
// visibility brings the loop in line once more, on the next turn.
class OsservaFinestre final : public QObject {
protected:
    bool eventFilter(QObject* oggetto, QEvent* e) override {
        switch (e->type()) {
            case QEvent::Expose:
            case QEvent::Hide:
            case QEvent::Show:
            case QEvent::WindowStateChange:
            case QEvent::Close:
                // Show and Hide also arrive for child widgets, and only top-level ones matter
                // here.
                if (oggetto->isWidgetType() && static_cast<QWidget*>(oggetto)->isWindow())
                    QTimer::singleShot(0, qApp, [] { lettoreSuoni().aggiornaAnello(); });
                break;
            default: break;
        }
        return false;
    }
};

// Calling it twice with the same value changes nothing. The QPointer empties itself when the
// filter is deleted, here or together with the application that owns it, and a deleted filter no
// longer receives events.
void osservaFinestre(bool si) {
    static QPointer<OsservaFinestre> osservatore;
    if (si && !osservatore) {
        osservatore = new OsservaFinestre;
        osservatore->setParent(qApp);
        qApp->installEventFilter(osservatore);
    } else if (!si && osservatore) {
        delete osservatore;
    }
}

}  // namespace

AmbienteSuoni ambienteSuoniQt() {
    AmbienteSuoni a;
    a.spenti = [] { return Impostazioni::condivise().booleano("suoni.spenti").value_or(false); };
    a.volumeSuoni = [] { return volumeDaImpostazione(Impostazioni::condivise().leggi("suoni.volume")); };
    // The desktop has no separate alert volume: its output volume already applies.
    a.volumeSistema = [] { return 1.0; };
    a.suoniDiSistemaAccesi = [] { return velto::suoniDiSistemaAccesi(); };
    a.finestraInVista = [] { return velto::finestraInVista(); };
    a.dopo = [](double secondi, std::function<void()> f) {
        // The half rounds to the nearest millisecond: 0.0296 seconds give 30, where plain
        // truncation would give 29.
        QTimer::singleShot(static_cast<int>(secondi * 1000 + 0.5), qApp, std::move(f));
    };
    a.osservaFinestre = osservaFinestre;
    return a;
}

void installaSuoniQt() {
    impostaLettoreSuoni(std::make_shared<LettoreSuoni>(std::make_shared<UscitaSuoniQt>(), ambienteSuoniQt()));
}

namespace {

class AscoltoClic final : public QObject {
protected:
    // The pressed QWindow is traced back to its top-level widget because finestraDelleNostre
    // judges widgets. A press on an ordinary popup menu fails that test and stays silent.
    bool eventFilter(QObject* oggetto, QEvent* e) override {
        // Each press reaches its window once, before the widgets see it.
        if (e->type() == QEvent::MouseButtonPress && oggetto->isWindowType() &&
            static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->windowHandle() == oggetto && finestraDelleNostre(w)) {
                    lettoreSuoni().suona(Suono::di(Suono::Tipo::clic), true, false, false);
                    break;
                }
        return false;
    }
};

}  // namespace

// Needs the application object to exist. Further calls do nothing while the filter lives; a second
// filter would sound each click twice.
void ascoltaClic() {
    static QPointer<AscoltoClic> ascolto;
    if (ascolto) return;
    ascolto = new AscoltoClic;
    ascolto->setParent(qApp);
    qApp->installEventFilter(ascolto);
}

}  // namespace velto
