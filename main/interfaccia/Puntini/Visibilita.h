#pragma once
// Whether a view can be seen: animated views stop redrawing while their window
// is hidden, minimised, covered or closed. A root follows its window with
// `SeguiVisibilita`; the views below read `inVista`.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QWindow;

namespace velto {

// An invisible view that watches its window and reports every change, always
// later on the main loop and never during the call that caused it. It takes no
// clicks: the controls it lies behind get them.
class SondaVisibilita final : public QWidget {
    Q_OBJECT
public:
    explicit SondaVisibilita(QWidget* genitore, std::function<void(bool)> cambia = {});
    void impostaCambia(std::function<void(bool)> cambia) { cambia_ = std::move(cambia); }
    // Whether its window is on screen right now.
    bool finestraVisibile() const;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* oggetto, QEvent* e) override;

private:
    void segui();
    void osservaFinestra(QWidget* finestra);
    void riferisci();

    std::function<void(bool)> cambia_;
    QPointer<QWidget> finestra_;
    QPointer<QWindow> maniglia_;
    // What the last expose event said; a window just shown counts as exposed
    // until the platform says otherwise, so a new window does not blink off.
    bool esposta_ = true;
};

// Owns the value `inVista` of the views below a root and keeps it in step
// with the root's window; `cambiata` tells the views when it changes.
class SeguiVisibilita final : public QObject {
    Q_OBJECT
public:
    explicit SeguiVisibilita(QWidget* radice);
    bool si() const { return si_; }
    SondaVisibilita* sonda() const { return sonda_; }

signals:
    void cambiata(bool inVista);

protected:
    bool eventFilter(QObject* oggetto, QEvent* e) override;

private:
    void ricevi(bool valore);

    bool si_ = true;  // the first frames are drawn before the first report
    QPointer<SondaVisibilita> sonda_;
};

// The visibility that covers a view: its nearest ancestor root's, true outside any.
SeguiVisibilita* visibilitaDi(const QWidget* vista);
bool inVista(const QWidget* vista);

}  // namespace velto
