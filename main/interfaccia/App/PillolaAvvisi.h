#pragma once
// The alert pill: one small card that shows an alert inside the app. With one
// of our windows in view it attaches to that window's top-right corner and
// drops into place; otherwise it floats at the top right of the screen and
// slides in from the right. It plays its sound, closes by itself after 20 s,
// and leaves a dot on the status icon until the person acts on it or opens
// the panel or the big window. Only one pill exists at a time.
// It never takes the keyboard by itself; F6 in any of Velto's windows brings
// the keyboard to its buttons (as F6 moves between a window's regions on the
// desktop) and F6 again takes it back; it stays while it holds the keyboard,
// and Escape there is «Più tardi». A pill that closed by itself is kept: F6
// in a window of Velto brings it back, without its sound, with the keyboard on
// its first button, until the person answers it or another alert takes its place.
// A screen reader hears it as it appears: its window is an alert named by its
// words, and its card a notification.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

#include "motore/Avvisi/RitmoAvvisi.h"
#include "motore/Finestra/Aspetto.h"

class QLabel;
class QSystemTrayIcon;
class QTimer;
class QVariantAnimation;

namespace velto {

class SagomaVetro;
class TastoPunti;

// The card itself, 340 points wide.
class PillolaAvviso final : public QWidget {
    Q_OBJECT
public:
    PillolaAvviso(const AvvisoVisibile& a, Schema schema, QWidget* genitore = nullptr);
    TastoPunti* tastoAzione() const { return agisci_; }
    TastoPunti* tastoDopo() const { return dopo_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Schema schema_;
    TastoPunti* agisci_ = nullptr;
    TastoPunti* dopo_ = nullptr;
};

// The pill's window: the card with room for its shadow, moved and faded by
// how far in it is (0 away, 1 shown).
class CorniceAvviso final : public QWidget {
    Q_OBJECT
public:
    CorniceAvviso(const AvvisoVisibile& a, bool inFinestra, bool menoMoto, Schema schema, QWidget* madre);
    PillolaAvviso* pillola() const { return pillola_; }
    void impostaDentro(double quanto);
    double dentro() const { return dentro_; }
    bool inFinestra() const { return inFinestra_; }
    // F6: the keyboard to the pill's first button, or back to the window it came from.
    void alternaTastiera();
    // The pill is going: F6 is no longer its, and the keyboard it holds goes back.
    void congeda();

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QPoint posizioneCarta() const;

    QPointer<QWidget> daDove_;   // the window that had the keyboard before F6

    PillolaAvviso* pillola_ = nullptr;
    SagomaVetro* sagoma_ = nullptr;
    bool inFinestra_;
    bool menoMoto_;
    Schema schema_;
    double dentro_ = 0;
};

class PillolaAvvisi final : public QObject {
    Q_OBJECT
public:
    static PillolaAvvisi& condivisa();

    // Shows the alert, replacing at once any pill on screen.
    void mostra(const AvvisoVisibile& a, bool suonoMinaccia, std::function<void()> azione);
    // Removes the pill: at once (and the alert is no longer kept for F6), or after its exit animation.
    void chiudi(bool subito);
    void mettiPuntino();
    void togliPuntino();

    // The status icon that carries the dot (the launch sets it; none: no dot,
    // and a floating pill goes to the primary screen).
    void impostaPulsante(QSystemTrayIcon* icona);

    CorniceAvviso* finestra() const { return finestra_; }
    // Whether the pill is counting down to closing by itself (not while it holds the keyboard).
    bool scade() const;
    QWidget* madre() const { return madre_; }
    bool puntino() const { return puntino_; }
    // The pill's time is up: it goes, and is kept for F6.
    void scaduta();
    // Whether an alert that closed by itself waits for F6.
    bool mancata() const { return mancata_.has_value(); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    PillolaAvvisi();
    void collega(CorniceAvviso* c, std::function<void()> azione);
    void posiziona(CorniceAvviso* c, QWidget* ospite);
    void entra(bool menoMoto, bool suonoMinaccia);
    void smonta(CorniceAvviso* c);
    // The kept alert again, silent, with the keyboard on it.
    void richiama();

    QPointer<CorniceAvviso> finestra_;
    QPointer<QWidget> madre_;
    QPointer<QVariantAnimation> animazione_;
    QTimer* scadenza_ = nullptr;
    QPointer<QSystemTrayIcon> pulsante_;
    bool puntino_ = false;
    std::optional<AvvisoVisibile> mostrata_, mancata_;
    std::function<void()> azione_;
    bool silenziosa_ = false;
};

// Called, when set, as each pill appears and is told to a screen reader: a
// test hears it where no screen reader's bridge runs.
extern std::function<void(CorniceAvviso*)> avvisoAnnunciato;

// The first of our windows in view that a pill can attach to: the shaped main
// window or a titled one, shown, not minimised and exposed.
QWidget* finestraOspite();

}  // namespace velto
