#pragma once
// Stand-ins for the kit's button, label and rule while the kit's own are on
// their way: the check's pages draw with these, and swapping them for the
// kit's touches only this file's users.
#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

#include "motore/Puntini/Colore.h"

namespace velto::provvisori {

// A capsule push button: filled with the ink, or outlined; the quiet kind is text only.
class Tasto : public QAbstractButton {
    Q_OBJECT
public:
    enum class Stile { pieno, vuoto, discreto };
    Tasto(const QString& titolo, Stile stile, int larghezza, QWidget* genitore = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    Stile stile_;
    bool sopra_ = false;
};

// The hair-line rule, in the palette's line colour.
class Filo : public QWidget {
    Q_OBJECT
public:
    explicit Filo(QWidget* genitore = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

// A text label whose colour follows the palette at each paint.
class Testo : public QLabel {
    Q_OBJECT
public:
    enum class Tinta { inchiostro, grigio, segnale, verde };
    Testo(const QString& peso, double punti, Tinta tinta, QWidget* genitore = nullptr);
    void impostaTinta(Tinta t);
    // The small upper-case label over a card or a row.
    static Testo* etichetta(const QString& testo, QWidget* genitore = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Tinta tinta_;
};

QColor tintaDi(const QWidget* vista, Testo::Tinta t);

}  // namespace velto::provvisori
