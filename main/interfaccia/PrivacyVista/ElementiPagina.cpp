/*
 * Builds the plain pieces a page is made of: coloured labels, rows and columns without margins, a
 * clickable area, a scroll view and a page's outer column. The widgets it returns have no parent,
 * so the caller owns them until a layout or a parent takes them. At the other end scartaContenuto
 * retires a built content, so that a fresh one can take its place.
 */
#include "interfaccia/PrivacyVista/ElementiPagina.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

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

// Accepting the press makes this widget the one that gets the release; an ignored press would pass
// to the parent.
void Cliccabile::mousePressEvent(QMouseEvent* e) { e->accept(); }

void Cliccabile::mouseReleaseEvent(QMouseEvent* e) {
    // Letting go outside the widget cancels the click, and an empty action is skipped.
    if (isEnabled() && rect().contains(e->position().toPoint()) && azione_) azione_();
}

void scartaContenuto(QWidget*& contenuto) {
    if (!contenuto) return;
    contenuto->hide();
    contenuto->setParent(nullptr);
    contenuto->deleteLater();
    // Cleared through the reference, so the caller's pointer does not dangle and a second call
    // returns at once.
    contenuto = nullptr;
}

void attenua(QWidget* w, double opacita) {
    // The widget owns its effect, and setting a new one deletes the one before.
    auto* effetto = new QGraphicsOpacityEffect(w);
    effetto->setOpacity(opacita);
    w->setGraphicsEffect(effetto);
}

QWidget* colonna(int spaziatura, QVBoxLayout** layout) {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spaziatura);
    if (layout) *layout = l;
    return w;
}

QHBoxLayout* linea(QWidget* w, int spaziatura) {
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spaziatura);
    return l;
}

// A title of 9 characters gives 108 and is raised to 110; one of 10 gives 116.
int larghezzaTasto(const QString& titolo) { return std::max(110, 8 * static_cast<int>(titolo.size()) + 36); }

QScrollArea* scorrimentoSenzaBarre(QWidget* contenuto) {
    auto* scorre = new QScrollArea;
    scorre->setFrameShape(QFrame::NoFrame);
    scorre->setWidgetResizable(true);
    scorre->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scorre->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scorre->viewport()->setAutoFillBackground(false);
    contenuto->setAutoFillBackground(false);
    scorre->setWidget(contenuto);
    return scorre;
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
