/*
 * Samples a window's frames with a single-shot timer that arms itself again: each timeout records
 * the time, may move the window, then schedules the next frame boundary. avvia clears old samples
 * and starts the chain; ferma drops the timer and leaves the samples to be read.
 */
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

MossaSonda::MossaSonda(QWidget* finestra) : f_(finestra), origine_(finestra ? finestra->pos() : QPoint()) {}

MossaSonda::~MossaSonda() = default;

void MossaSonda::avvia() {
    tempi_.clear();
    costi_.clear();
    t0_ = 0;
    link_.reset();
    if (!f_) return;   // a window that is gone has no frames
    origine_ = f_->pos();
    intervallo_ = 1 / hzDellaFinestra(f_);
    base_ = tempoMedia();
    link_ = std::make_unique<QTimer>();
    link_->setSingleShot(true);
    link_->setTimerType(Qt::PreciseTimer);
    QObject::connect(link_.get(), &QTimer::timeout, [this] {
        passo();
        prossimo();
    });
    prossimo();
}

// The next frame boundary after now: frames the main thread missed are skipped, not queued.
void MossaSonda::prossimo() {
    if (!link_) return;
    const double ora = tempoMedia();
    // With 60 Hz frames and 40 ms since the base, floor(2.4) + 1 gives boundary 3, at 50 ms.
    // Rounding the wait up avoids waking before it and sampling the same boundary twice.
    const double prossima = base_ + (std::floor((ora - base_) / intervallo_) + 1) * intervallo_;
    link_->start(std::chrono::milliseconds(static_cast<long long>(std::ceil((prossima - ora) * 1000))));
}

void MossaSonda::passo() {
    const double ora = tempoMedia();
    if (t0_ == 0) t0_ = ora;
    tempi_.push_back(ora);
    if (!muovi_ || !f_) return;
    // The cosine starts and ends each period at rest: with 500 points and 1.6 s, the offset is 250
    // at 0.4 s, 500 at 0.8 s and 0 at 1.6 s.
    const double x = origine_.x() + (0.5 - 0.5 * std::cos((ora - t0_) * 2 * std::numbers::pi / periodo_)) * ampiezza_;
    const double prima = tempoMedia();
    f_->move(static_cast<int>(std::lround(x)), origine_.y());
    const double dopo = tempoMedia();
    costi_.push_back((dopo - prima) * 1000);
}

void MossaSonda::ferma() {
    link_.reset();
    if (f_) f_->move(origine_);
}

}  // namespace velto::Prove
