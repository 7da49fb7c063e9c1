#pragma once
// The row view of one result row: a dot coloured by the row's level, the
// text and the value on the right with digits of equal width. When the two do
// not fit side by side the value takes a line of its own under the text; a
// text wider than its line ends in "…" and the row says it whole on hover.
// The check pages, the section choices and the antivirus page all draw their
// rows with it.
#include <QString>
#include <QWidget>

#include "motore/Finestra/ModelloControllo.h"
#include "motore/Puntini/Colore.h"

class QPainter;

namespace velto {

// The dot's colour: `bene` ink, `attenzione` signal, `info` the empty dot.
Colore coloreLivello(LivelloRiga livello, const Inchiostri& k);

// A row's texts as they go at a width.
struct DisposizioneRigaEsito {
    QString testo, valore;    // as drawn: whole, or cut and ending in "…"
    bool dueRighe = false;    // the value under the text
    bool tagliata = false;    // one of them is cut
};
DisposizioneRigaEsito disponiRigaEsito(const RigaRisultato& riga, double larghezza);
// The height the value's own line adds to a row.
int altezzaRigaValore();
// Draws the row inside `r`, vertically centred.
void disegnaRigaEsito(QPainter& p, const QRectF& r, const RigaRisultato& riga, const Inchiostri& k);
// What the row's hover and screen reader say: the text and the value whole.
QString testoInteroRiga(const RigaRisultato& riga);
inline constexpr int altezzaRigaEsito = 22;

class RigaEsito final : public QWidget {
    Q_OBJECT
public:
    explicit RigaEsito(RigaRisultato riga, QWidget* genitore = nullptr);
    void impostaRiga(RigaRisultato riga);
    const RigaRisultato& riga() const { return riga_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int larghezza) const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // The tooltip and the height follow the width: both whole on one line need neither.
    void seguiLarghezza();

    RigaRisultato riga_;
};

}  // namespace velto
