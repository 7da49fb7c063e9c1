/*
 * Lays out and paints one result row: a dot, a text and a value. From the row and a width,
 * disponiRigaEsito decides whether the value shares the text's line or goes under it, and what
 * gets cut. The widget asks it for its height, its tooltip and its painting, so the three agree as
 * long as they use the same width. A new row or a resize passes through seguiLarghezza, which
 * brings the tooltip and the fixed height up to date.
 */
#include "interfaccia/PagineAPassi/RigaEsito.h"

#include <QPainter>
#include <QResizeEvent>

#include <cmath>

#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/FigurePuntini.h"
#include "interfaccia/Puntini/TestoQt.h"

namespace velto {

namespace {
constexpr double latoPunto = 8, spazioRiga = 9, spazioMinimo = 8, spazioTraLeRighe = 2;
constexpr double rientroTesto = latoPunto + spazioRiga;
QFont fontTesto() { return carattere("Medium", 13.5); }
QFont fontValore() { return carattere("Semi", 13.5); }
}  // namespace

Colore coloreLivello(LivelloRiga livello, const Inchiostri& k) {
    switch (livello) {
        case LivelloRiga::bene: return k.inchiostro;
        case LivelloRiga::attenzione: return k.segnale;
        case LivelloRiga::info: break;
    }
    return k.vuoto;
}

DisposizioneRigaEsito disponiRigaEsito(const RigaRisultato& riga, double larghezza) {
    DisposizioneRigaEsito d;
    d.testo = testoQt(riga.testo);
    d.valore = testoQt(riga.valore);
    // The dot and its gap take 17 points off the width, and a narrower row gets zero room instead
    // of a negative one. At width 200 the room is 183, so a text of 120 and a value of 60 need 188
    // with the gap and go on two lines.
    const double posto = std::max(0.0, larghezza - rientroTesto);
    const QFontMetricsF mt(fontTesto()), mv(fontValore());
    const double largoTesto = mt.horizontalAdvance(d.testo), largoValore = larghezzaCifreUguali(d.valore, fontValore());
    if (largoTesto + spazioMinimo + largoValore <= posto || d.valore.isEmpty()) {
        // One line: only a text with no value can be too wide for it.
        const QString cut = mt.elidedText(d.testo, Qt::ElideRight, posto);
        d.tagliata = cut != d.testo;
        d.testo = cut;
        return d;
    }
    d.dueRighe = true;
    const QString testo = mt.elidedText(d.testo, Qt::ElideRight, posto);
    const QString valore = largoValore <= posto ? d.valore : mv.elidedText(d.valore, Qt::ElideRight, posto);
    d.tagliata = testo != d.testo || valore != d.valore;
    d.testo = testo;
    d.valore = valore;
    return d;
}

int altezzaRigaValore() {
    return static_cast<int>(std::ceil(QFontMetricsF(fontValore()).height() + spazioTraLeRighe));
}

QString testoInteroRiga(const RigaRisultato& riga) {
    return testoQt(riga.valore.empty() ? riga.testo : riga.testo + ": " + riga.valore);
}

void disegnaRigaEsito(QPainter& p, const QRectF& r, const RigaRisultato& riga, const Inchiostri& k) {
    const DisposizioneRigaEsito d = disponiRigaEsito(riga, r.width());
    const QFontMetricsF mt(fontTesto());
    // Two lines sit as a block in the middle; the dot stays beside the text.
    const double sotto = d.dueRighe ? altezzaRigaValore() : 0;
    // With two lines the first one's centre moves up by half the added height. In a widget 22 high
    // plus that height it stays 11 points from the top, where a one-line row has it.
    const double centro = r.center().y() - sotto / 2;
    // drawText wants a baseline, not a centre: with ascent 13 and descent 4 the baseline falls 4.5
    // below the centre.
    const double base = centro + (mt.ascent() - mt.descent()) / 2;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(qColore(coloreLivello(riga.livello, k)));
    p.drawEllipse(QRectF(r.left(), centro - latoPunto / 2, latoPunto, latoPunto));
    const double xTesto = r.left() + rientroTesto;
    p.setFont(fontTesto());
    p.setPen(qColore(k.inchiostro));
    p.drawText(QPointF(xTesto, base), d.testo);
    p.setFont(fontValore());
    p.setPen(qColore(k.grigio));
    const QPointF dove = d.dueRighe ? QPointF(xTesto, base + sotto)
                                    : QPointF(r.right() - larghezzaCifreUguali(d.valore, fontValore()), base);
    // A cut value keeps the face's own digits: its cut was measured in them.
    if (d.valore.endsWith(QChar(0x2026)) && d.valore != testoQt(riga.valore)) p.drawText(dove, d.valore);
    else disegnaCifreUguali(p, dove, d.valore);
    p.restore();
}

RigaEsito::RigaEsito(RigaRisultato riga, QWidget* genitore) : QWidget(genitore), riga_(std::move(riga)) {
    QSizePolicy politica(QSizePolicy::Expanding, QSizePolicy::Fixed);
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
    // The width is not settled yet, so the row starts at one line and a later resize corrects the
    // height.
    setFixedHeight(altezzaRigaEsito);
    setAccessibleName(testoQt(riga_.testo + " " + riga_.valore));
}

void RigaEsito::impostaRiga(RigaRisultato riga) {
    if (riga == riga_) return;
    riga_ = std::move(riga);
    setAccessibleName(testoQt(riga_.testo + " " + riga_.valore));
    seguiLarghezza();
    updateGeometry();
    update();
}

// Asks for the one-line layout, rounded up so that the same sum passes the test in
// disponiRigaEsito.
QSize RigaEsito::sizeHint() const {
    const double testo = QFontMetricsF(fontTesto()).horizontalAdvance(testoQt(riga_.testo));
    const double valore = larghezzaCifreUguali(testoQt(riga_.valore), fontValore());
    return {int(std::ceil(rientroTesto + testo + spazioMinimo + valore)), altezzaRigaEsito};
}

// Just 25 points, so a layout may squeeze the row below its hint; the second line and the cuts
// then take over.
QSize RigaEsito::minimumSizeHint() const { return {int(rientroTesto + spazioMinimo), altezzaRigaEsito}; }

int RigaEsito::heightForWidth(int larghezza) const {
    return altezzaRigaEsito + (disponiRigaEsito(riga_, larghezza).dueRighe ? altezzaRigaValore() : 0);
}

void RigaEsito::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    seguiLarghezza();
}

void RigaEsito::seguiLarghezza() {
    const DisposizioneRigaEsito d = disponiRigaEsito(riga_, width());
    setToolTip(d.tagliata ? testoInteroRiga(riga_) : QString());
    // A layout that does not ask the height for the width still gives the second line its room.
    const int alta = heightForWidth(width());
    // setFixedHeight can bring another resizeEvent and so this function again. For a given row the
    // height depends on the width alone, so the second pass finds nothing to change and the loop
    // ends.
    if (alta != height() || minimumHeight() != alta) setFixedHeight(alta);
}

void RigaEsito::paintEvent(QPaintEvent*) {
    QPainter p(this);
    disegnaRigaEsito(p, QRectF(rect()), riga_, inchiostriDi(this));
}

}  // namespace velto
