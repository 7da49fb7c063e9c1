#include "Prove/MossaSonda.h"

#include <QScreen>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <numbers>

#include "Prove/StrumentiFotogrammi.h"

namespace velto::Prove {

double tempoMedia() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double hzDellaFinestra(const QWidget* finestra) {
    const QScreen* schermo = finestra ? finestra->screen() : nullptr;
    const double hz = schermo ? schermo->refreshRate() : 0;
    return std::isfinite(hz) && hz >= 1 ? hz : hzSenzaSchermo;
}

MossaSonda::MossaSonda(QWidget* finestra) : f(finestra), origine(finestra ? finestra->pos() : QPoint()) {}

MossaSonda::~MossaSonda() = default;

void MossaSonda::avvia() {
    tempi.clear();
    costi.clear();
    t0 = 0;
    link.reset();
    if (!f) return;   // a window that is gone has no frames
    origine = f->pos();
    intervallo_ = 1 / hzDellaFinestra(f);
    base_ = tempoMedia();
    link = std::make_unique<QTimer>();
    link->setSingleShot(true);
    link->setTimerType(Qt::PreciseTimer);
    QObject::connect(link.get(), &QTimer::timeout, [this] {
        passo();
        prossimo();
    });
    prossimo();
}

// The next frame boundary after now: frames the main thread missed are skipped, not queued.
void MossaSonda::prossimo() {
    if (!link) return;
    const double ora = tempoMedia();
    const double prossima = base_ + (std::floor((ora - base_) / intervallo_) + 1) * intervallo_;
    link->start(std::chrono::milliseconds(static_cast<long long>(std::ceil((prossima - ora) * 1000))));
}

void MossaSonda::passo() {
    const double ora = tempoMedia();
    if (t0 == 0) t0 = ora;
    tempi.push_back(ora);
    if (!muovi || !f) return;
    const double x = origine.x() + (0.5 - 0.5 * std::cos((ora - t0) * 2 * std::numbers::pi / periodo)) * ampiezza;
    const double prima = tempoMedia();
    f->move(static_cast<int>(std::lround(x)), origine.y());
    const double dopo = tempoMedia();
    costi.push_back((dopo - prima) * 1000);
}

void MossaSonda::ferma() {
    link.reset();
    if (f) f->move(origine);
}

}  // namespace velto::Prove
