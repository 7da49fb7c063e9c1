/*
 * Paints a title and one wrapped sentence directly, with no child labels. The tints are fetched at
 * each paint, so a change of appearance needs nothing more than the repaint connected in the
 * constructor.
 */
#include "interfaccia/FinestraGrande/PaginaVuota.h"

#include <QPainter>

#include "interfaccia/Puntini/AspettoApp.h"
#include "interfaccia/Puntini/Tinte.h"

namespace velto {

PaginaVuota::PaginaVuota(VoceIndice voce, QWidget* genitore) : QWidget(genitore), voce_(voce) {
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QString::fromUtf8(nomeVoce(voce).data()));
    connect(&AspettoApp::condiviso(), &AspettoApp::cambiato, this, qOverload<>(&QWidget::update));
}

QString PaginaVuota::frase() {
    return QStringLiteral("Questa parte di Velto non c'è ancora in questa versione: qui non c'è niente da mostrare.");
}

void PaginaVuota::paintEvent(QPaintEvent*) {
    const Tinte t = tintePer(AspettoApp::condiviso().schema());
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(carattereGuscio("Semi", 28));
    p.setPen(t.inchiostro);
    const QString titolo = QString::fromUtf8(titoloVoce(voce_).data());
    p.drawText(QRect(0, 0, width(), 40), Qt::AlignLeft | Qt::AlignVCenter, titolo);
    p.setFont(sistemaGuscio(14));
    p.setPen(t.grigio);
    // The sentence wraps at 620 pixels on a wide page and at the page's own width on a narrow one:
    // 900 gives 620, 500 gives 500.
    p.drawText(QRect(0, 52, std::min(width(), 620), 60), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, frase());
}

}  // namespace velto
