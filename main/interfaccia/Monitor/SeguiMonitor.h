#pragma once
// What every view of the monitor shares: it redraws when one of the monitor's
// fields it reads changes or the appearance changes, the device pictograms
// and rows, and the rounded card the panel's cards sit on.
#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <initializer_list>

#include "interfaccia/Puntini/Pittogramma.h"
#include "motore/Monitor/StatoMonitor.h"
#include "motore/Monitor/TestiPannello.h"

class QLabel;

namespace velto {

class Monitor;
class BatteriaPuntini;

// Calls `aggiorna` (with `vista` as context) once the version of one of the
// fields `campi` of `m` moved on, and after a change of the colour scheme of its window.
void seguiMonitor(QWidget* vista, Monitor& m, std::initializer_list<CampoMonitor> campi, std::function<void()> aggiorna);

// A caption in the caption grey; one of several lines takes the height its
// width needs.
class Didascalia;
Didascalia* nuovaDidascalia(const QString& testo, int righe, QWidget* genitore);

Pittogramma::Tipo tipoPittogramma(GenereDispositivo g);

// Takes a view out at once and deletes it later: its own click may be what
// changed the monitor.
void togliVista(QWidget* vista);

// One device: its pictogram, its name on one line, then an optional trailing view.
class RigaDispositivo final : public QWidget {
    Q_OBJECT
public:
    RigaDispositivo(GenereDispositivo genere, const QString& nome, double misura, int spaziatura,
                    QWidget* genitore = nullptr);
    // `accanto`: right after the name; otherwise at the trailing edge.
    void aggiungiInCoda(QWidget* coda, int spazioMinimo, bool accanto = false);
    QString nome() const { return nome_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void colloca();

    Pittogramma* pittogramma_;
    QString nome_;
    double misura_;
    int spaziatura_;
    QWidget* coda_ = nullptr;
    int spazioMinimo_ = 0;
    bool accanto_ = false;
};

// A plain text button ("Espelli", "Chiudi"): the text alone, in a palette
// colour taken at each paint.
class TastoTesto final : public QAbstractButton {
    Q_OBJECT
public:
    TastoTesto(const QString& titolo, QFont font, Colore (*tinta)(const Inchiostri&), QWidget* genitore = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QFont font_;
    Colore (*tinta_)(const Inchiostri&);
};

// The panel's card: a rounded rectangle of the palette's background behind its content.
class Carta final : public QWidget {
    Q_OBJECT
public:
    // `margini`: leading, top, trailing, bottom.
    Carta(QWidget* contenuto, QMargins margini, QWidget* genitore = nullptr);
    QWidget* contenuto() const { return contenuto_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QWidget* contenuto_;
};

// The font of device and app names.
QFont fontNomi();

}  // namespace velto
