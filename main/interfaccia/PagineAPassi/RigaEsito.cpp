#include "interfaccia/PagineAPassi/RigaEsito.h"

#include <QPainter>

#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/FigurePuntini.h"
#include "interfaccia/Puntini/TestoQt.h"

namespace velto {

namespace {
constexpr double latoPunto = 8, spazioRiga = 9, spazioMinimo = 8;
}

Colore coloreLivello(LivelloRiga livello, const Inchiostri& k) {
    switch (livello) {
        case LivelloRiga::bene: return k.inchiostro;
        case LivelloRiga::attenzione: return k.segnale;
        case LivelloRiga::info: break;
    }
    return k.vuoto;
}

QString testoLettoRiga(const RigaRisultato& riga) {
    const QString testo = QString::fromStdString(riga.testo);
    return riga.valore.empty() ? testo : testo + QStringLiteral(": ") + QString::fromStdString(riga.valore);
}

void disegnaRigaEsito(QPainter& p, const QRectF& r, const RigaRisultato& riga, const Inchiostri& k) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(qColore(coloreLivello(riga.livello, k)));
    p.drawEllipse(QRectF(r.left(), r.center().y() - latoPunto / 2, latoPunto, latoPunto));
    const QFont fontValore = carattere("Semi", 13.5);
    const QString valore = testoQt(riga.valore);
    const double largoValore = larghezzaCifreUguali(valore, fontValore);
    const QFont fontTesto = carattere("Medium", 13.5);
    const QFontMetricsF mt(fontTesto);
    const double xTesto = r.left() + latoPunto + spazioRiga;
    const double largoTesto = std::max(0.0, r.right() - largoValore - spazioMinimo - xTesto);
    const double base = r.center().y() + (mt.ascent() - mt.descent()) / 2;
    p.setFont(fontTesto);
    p.setPen(qColore(k.inchiostro));
    p.drawText(QPointF(xTesto, base), mt.elidedText(testoQt(riga.testo), Qt::ElideRight, largoTesto));
    p.setFont(fontValore);
    p.setPen(qColore(k.grigio));
    disegnaCifreUguali(p, QPointF(r.right() - largoValore, base), valore);
    p.restore();
}

RigaEsito::RigaEsito(RigaRisultato riga, QWidget* genitore) : QWidget(genitore), riga_(std::move(riga)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(altezzaRigaEsito);
    setAccessibleName(testoQt(riga_.testo + " " + riga_.valore));
}

void RigaEsito::impostaRiga(RigaRisultato riga) {
    if (riga == riga_) return;
    riga_ = std::move(riga);
    setAccessibleName(testoQt(riga_.testo + " " + riga_.valore));
    update();
}

QSize RigaEsito::sizeHint() const {
    const double testo = QFontMetricsF(carattere("Medium", 13.5)).horizontalAdvance(testoQt(riga_.testo));
    const double valore = larghezzaCifreUguali(testoQt(riga_.valore), carattere("Semi", 13.5));
    return {int(std::ceil(latoPunto + spazioRiga + testo + spazioMinimo + valore)), altezzaRigaEsito};
}

QSize RigaEsito::minimumSizeHint() const { return {int(latoPunto + spazioRiga + spazioMinimo), altezzaRigaEsito}; }

void RigaEsito::paintEvent(QPaintEvent*) {
    QPainter p(this);
    disegnaRigaEsito(p, QRectF(rect()), riga_, inchiostriDi(this));
}

}  // namespace velto
