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
    bool inCorso() const { return link_ != nullptr; }

    // How the window slides: points, seconds of one slide there and back, and
    // whether it moves at all (off, the probe only times the frames).
    void impostaAmpiezza(double punti) { ampiezza_ = punti; }
    void impostaPeriodo(double secondi) { periodo_ = secondi; }
    void impostaMuovi(bool muovi) { muovi_ = muovi; }

    const std::vector<double>& tempi() const { return tempi_; }   // seconds of each frame
    const std::vector<double>& costi() const { return costi_; }   // ms per move
    double t0() const { return t0_; }                             // the first frame's second
    QWidget* finestra() const { return f_; }
    QPoint origine() const { return origine_; }                   // where the window rests

private:
    void prossimo();
    QPointer<QWidget> f_;
    QPoint origine_;
    double ampiezza_ = 500;
    double periodo_ = 1.6;
    bool muovi_ = true;
    std::vector<double> tempi_;
    std::vector<double> costi_;
    double t0_ = 0;
    std::unique_ptr<QTimer> link_;
    double base_ = 0;
    double intervallo_ = 1.0 / 60;
};

}  // namespace velto::Prove
