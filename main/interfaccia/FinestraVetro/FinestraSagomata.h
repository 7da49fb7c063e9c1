#pragma once
// The main window: no title bar, one rounded sheet of glass with its own three
// window buttons in the top-left corner and an invisible strip along the top
// for dragging and double-clicking.
#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

#include "motore/Finestra/Geometria.h"

class QAbstractButton;
class QPainter;

namespace velto {

class FasciaTrascina;

class FinestraSagomata : public QWidget {
    Q_OBJECT
public:
    FinestraSagomata(int larghezza, int altezza);
    ~FinestraSagomata() override;

    // Installs a content (the window takes it); the old one is dropped.
    void ospita(QWidget* contenuto);
    QWidget* ospite() const { return ospite_; }
    // Drops the hosted content, keeping the strip and the buttons.
    void togliOspite();

    const std::vector<QAbstractButton*>& pulsanti() const { return pulsanti_; }
    // While the round buttons are faded out they are not there for anyone:
    // no click lands on them and a screen reader finds them unavailable.
    void pulsantiPremibili(bool premibili);
    FasciaTrascina* fascia() const { return fascia_; }

    void ingrandisci();
    void azioneDoppioClic();
    const std::optional<Rettangolo>& primaDiIngrandire() const { return primaDiIngrandire_; }

signals:
    void chiusa();
    void visibilitaCambiata();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void changeEvent(QEvent*) override;
    bool event(QEvent*) override;
    bool focusNextPrevChild(bool avanti) override;

private:
    void mettiPulsanti();
    void collocaPulsanti();

    std::vector<QAbstractButton*> pulsanti_;
    std::optional<Rettangolo> primaDiIngrandire_;
    QPointer<QWidget> ospite_;
    FasciaTrascina* fascia_ = nullptr;
};

// The window's rounded sheet of glass with its hairline edge; still pictures
// of the window's content lay it behind, as the window does. `pieno`: opaque,
// for a desktop where nothing composes the window.
void disegnaVetroFinestra(QPainter& p, const QRectF& r, bool scuro, bool pieno = false);

// Keeps a window within 70 % of its screen's visible area (never below its
// minimum size), shrinking it around its top-left corner when it is larger.
void limitaGrandezzaFinestra(QWidget* finestra);

}  // namespace velto
