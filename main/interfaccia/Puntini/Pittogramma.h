#pragma once
// Small pictures drawn in code: the device pictograms of the devices cards and
// the glyphs of the sidebar entries. Both are vector drawings on a small grid
// scaled to the size asked for.
#include <QPainterPath>
#include <QWidget>

#include <array>

#include "interfaccia/Condivisi/VoceIndice.h"
#include "motore/Puntini/Colore.h"

class QPainter;

namespace velto {

class Pittogramma final : public QWidget {
    Q_OBJECT
public:
    enum class Tipo { mouse, tastiera, trackpad, cuffie, webcam, scheda, spina, disco };
    static constexpr std::array<Tipo, 8> tuttiITipi{Tipo::mouse,  Tipo::tastiera, Tipo::trackpad, Tipo::cuffie,
                                                    Tipo::webcam, Tipo::scheda,   Tipo::spina,    Tipo::disco};

    Pittogramma(Tipo tipo, double misura, QWidget* genitore = nullptr);
    QSize sizeHint() const override;

    // Draws on a 20 × 20 grid stretched to `area`: ink, then the cut-outs in the background colour.
    static void disegna(QPainter& p, Tipo tipo, const QRectF& area, const Inchiostri& k);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    Tipo tipo_;
    double misura_;
};

// `pieno` is filled with the even-odd rule, so shapes inside others are holes;
// `tratto` is stroked.
struct Glifo {
    QPainterPath pieno;
    QPainterPath tratto;
};

// The glyph of a sidebar entry on an 18 × 18 grid fitted to a square.
Glifo glifoPerVoce(VoceIndice voce, const QRectF& quadrato);

// A rounded rectangle with continuous (squircle-like) corners.
QPainterPath rettangoloContinuo(const QRectF& r, double raggio);

}  // namespace velto
