#pragma once
// The row view of one result row: a dot coloured by the row's level, the
// text on one line and the value on the right with digits of equal width.
// The check pages, the section choices and the antivirus page all draw their
// rows with it.
#include <QWidget>

#include "motore/Finestra/ModelloControllo.h"
#include "motore/Puntini/Colore.h"

class QPainter;

namespace velto {

// The dot's colour: `bene` ink, `attenzione` signal, `info` the empty dot.
Colore coloreLivello(LivelloRiga livello, const Inchiostri& k);
// What a screen reader says for the row: "Temperatura: 52 °C".
QString testoLettoRiga(const RigaRisultato& riga);
// Draws the row inside `r`, vertically centred.
void disegnaRigaEsito(QPainter& p, const QRectF& r, const RigaRisultato& riga, const Inchiostri& k);
inline constexpr int altezzaRigaEsito = 22;

class RigaEsito final : public QWidget {
    Q_OBJECT
public:
    explicit RigaEsito(RigaRisultato riga, QWidget* genitore = nullptr);
    void impostaRiga(RigaRisultato riga);
    const RigaRisultato& riga() const { return riga_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    RigaRisultato riga_;
};

}  // namespace velto
