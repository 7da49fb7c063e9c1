/*
 * Wraps a content widget and calls a function with the seconds elapsed, driven by a timer.
 * Activation, showing, hiding and changes of the window's visibility all end in aggiorna, which
 * alone starts or stops the timer. The time is read from the clock rather than counted in ticks,
 * so pauses and late ticks cause no drift.
 */
#include "interfaccia/Puntini/ConTempo.h"

#include <QVBoxLayout>

#include <chrono>

#include "interfaccia/Puntini/Visibilita.h"

namespace velto {

ConTempo::ConTempo(QWidget* contenuto, std::function<void(double)> suTempo, QWidget* genitore)
    : QWidget(genitore),
      contenuto_(contenuto),
      suTempo_(std::move(suTempo)),
      inizio_(orologio().monotono()),
      timer_(this) {   // in the widget's tree: whoever follows the widget's objects sees its clock
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    // The layout makes the content a child of this widget, which then deletes it.
    l->addWidget(contenuto_);
    timer_.setInterval(intervalloFotogrammaMs);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &ConTempo::fotogramma);
}

double ConTempo::tempo() const {
    if (!attivo_) return 0;
    return std::chrono::duration<double>(orologio().monotono() - inizio_).count();
}

void ConTempo::impostaAttivo(bool attivo) {
    if (attivo == attivo_) return;
    attivo_ = attivo;
    // Must run on switching off too: the timer is about to stop, and this call is what hands the
    // content its 0. Switching on again does not move the start: off at 5 s and on at 8 s resumes
    // at 8.
    fotogramma();
    aggiorna();
}

void ConTempo::impostaInizio(Orologio::Monotono inizio) {
    inizio_ = inizio;
    fotogramma();
}

void ConTempo::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    SeguiVisibilita* v = visibilitaDi(this);
    if (v != visibilita_) {
        // The widget may be shown again in another window; without this the former one would go on
        // calling aggiorna.
        if (visibilita_) disconnect(visibilita_, nullptr, this, nullptr);
        visibilita_ = v;
        if (v) connect(v, &SeguiVisibilita::cambiata, this, [this] { aggiorna(); });
    }
    fotogramma();
    aggiorna();
}

void ConTempo::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    aggiorna();
}

void ConTempo::aggiorna() {
    // Qt has already updated isVisible when it sends show and hide events. With no visibility
    // tracker, being shown is enough.
    const bool muovi = attivo_ && isVisible() && (!visibilita_ || visibilita_->si());
    if (muovi && !timer_.isActive()) {
        fotogramma();  // resume from the true elapsed time
        timer_.start();
    } else if (!muovi) {
        timer_.stop();
    }
}

void ConTempo::fotogramma() {
    if (suTempo_) suTempo_(tempo());
}

}  // namespace velto
