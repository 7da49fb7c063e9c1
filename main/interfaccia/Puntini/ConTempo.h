#pragma once
// The timed container of the kit's animations: it hands its content the
// seconds elapsed since `inizio`, at most 60 times a second, and only while
// it is active, shown and its window is in view. At rest no timer runs.
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "piattaforma/Orologio.h"

namespace velto {

class SeguiVisibilita;

inline constexpr int intervalloFotogrammaMs = 17;  // just over 1/60 s

class ConTempo final : public QWidget {
    Q_OBJECT
public:
    // `suTempo` receives the elapsed seconds (0 while not active) and redraws the content.
    ConTempo(QWidget* contenuto, std::function<void(double)> suTempo, QWidget* genitore = nullptr);

    void impostaAttivo(bool attivo);
    void impostaInizio(Orologio::Monotono inizio);
    bool attivo() const { return attivo_; }
    bool inMoto() const { return timer_.isActive(); }
    double tempo() const;
    QWidget* contenuto() const { return contenuto_; }

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void aggiorna();
    void fotogramma();

    QWidget* contenuto_;
    std::function<void(double)> suTempo_;
    bool attivo_ = true;
    Orologio::Monotono inizio_;
    QTimer timer_;
    QPointer<SeguiVisibilita> visibilita_;
};

}  // namespace velto
