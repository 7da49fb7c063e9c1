#pragma once
// A frame sampler for one window: from start to stop it notes the time of
// every frame of the window's screen on the main thread, and can slide the
// window sideways and back once per period meanwhile, timing each move. A
// frame the main thread is too busy to take comes late or not at all, as with
// a display's refresh callbacks. The frames are paced by the screen's refresh
// rate on a precise timer, stamped with the monotonic high-resolution clock.
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QTimer;

namespace velto::Prove {

// Seconds on the monotonic clock, with sub-microsecond resolution.
double tempoMedia();
// The refresh rate of the window's screen; 60 without a window or a screen.
double hzDellaFinestra(const QWidget* finestra);

class MossaSonda {
public:
    explicit MossaSonda(QWidget* finestra);
    ~MossaSonda();
    MossaSonda(const MossaSonda&) = delete;
    MossaSonda& operator=(const MossaSonda&) = delete;

    // Forgets the earlier samples and takes the window's place as the rest position.
    void avvia();
    // Puts the window back at its rest position, also in the middle of a slide.
    void ferma();
    // One frame (the timer's call, on the main thread).
    void passo();
    bool inCorso() const { return link != nullptr; }

    QPointer<QWidget> f;
    QPoint origine;
    double ampiezza = 500;   // points
    double periodo = 1.6;    // seconds of one slide there and back
    bool muovi = true;
    std::vector<double> tempi;   // seconds
    std::vector<double> costi;   // ms per move
    double t0 = 0;
    std::unique_ptr<QTimer> link;

private:
    void prossimo();
    double base_ = 0;
    double intervallo_ = 1.0 / 60;
};

}  // namespace velto::Prove
