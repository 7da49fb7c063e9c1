#include "interfaccia/PrivacyVista/ElementiPagina.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/Modale.h"

namespace velto {

QLabel* testoPagina(const QString& testo, const QString& peso, double punti, const QColor& colore, bool aCapo) {
    auto* l = new QLabel(testo);
    l->setFont(carattere(peso, punti));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colore);
    l->setPalette(pal);
    l->setWordWrap(aCapo);
    l->setTextFormat(Qt::PlainText);
    return l;
}

Cliccabile::Cliccabile(std::function<void()> azione, QWidget* genitore) : QWidget(genitore), azione_(std::move(azione)) {
    setCursor(Qt::PointingHandCursor);
}

void Cliccabile::mousePressEvent(QMouseEvent* e) { e->accept(); }

void Cliccabile::mouseReleaseEvent(QMouseEvent* e) {
    if (isEnabled() && rect().contains(e->position().toPoint()) && azione_) azione_();
}

void scartaContenuto(QWidget*& contenuto) {
    if (!contenuto) return;
    contenuto->hide();
    contenuto->setParent(nullptr);
    contenuto->deleteLater();
    contenuto = nullptr;
}

void attenua(QWidget* w, double opacita) {
    auto* effetto = new QGraphicsOpacityEffect(w);
    effetto->setOpacity(opacita);
    w->setGraphicsEffect(effetto);
}

QVBoxLayout* colonnaPagina(QWidget* pagina, bool inPagina) {
    auto* fuori = new QVBoxLayout(pagina);
    fuori->setContentsMargins(0, 0, 0, 0);
    auto* dentro = new QWidget;
    auto* colonna = new QVBoxLayout(dentro);
    colonna->setContentsMargins(0, 0, 0, 0);
    fuori->addWidget(inPagina ? dentro : vestiDaModale(dentro, false));
    return colonna;
}

}  // namespace velto
