/*
 * Draws the sliding glass card and keeps the live panel, the card and the window's outline in
 * step. Entrance steps, panel height changes and window resizes all lead to `colloca`, which takes
 * the card's rectangle from `rettangoloScheda`, moves the panel, refreshes the outline and asks
 * for a repaint. Painting reads the same rectangle, so the glass stays under the panel.
 */
#include "interfaccia/App/Cornice.h"

#include <QPainter>
#include <QPainterPath>
#include <QEvent>

#include "interfaccia/Puntini/AspettoApp.h"
#include "interfaccia/App/Comparsa.h"
#include "interfaccia/Monitor/Monitor.h"
#include "interfaccia/FinestraVetro/Composizione.h"
#include "interfaccia/Monitor/PannelloPuntini.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "motore/Finestra/Misure.h"

namespace velto {

using namespace misure;

namespace {

constexpr int margine = static_cast<int>(margineCornicePunti);

bool scuro() { return AspettoApp::condiviso().schema() == Schema::scuro; }

}  // namespace

Cornice::Cornice(Comparsa& comparsa, int altezza, std::function<void()> apriVelto, QWidget* genitore)
    : QWidget(genitore), comparsa_(&comparsa), apriVelto_(std::move(apriVelto)) {
    setAttribute(Qt::WA_TranslucentBackground);
    resize(static_cast<int>(larghezzaPannelloPunti), altezza);
    contenuto_ = new PannelloPuntini(Monitor::condiviso(), altezza - 2 * margine, [this] {
        if (apriVelto_) apriVelto_();
    }, this);
    // The panel can change height by itself; the filter is how the card learns of it.
    contenuto_->installEventFilter(this);
    connect(comparsa_, &Comparsa::mossa, this, &Cornice::colloca);
    impostaSchema(this, AspettoApp::condiviso().schema());
    connect(&AspettoApp::condiviso(), &AspettoApp::cambiato, this,
            [this] { impostaSchema(this, AspettoApp::condiviso().schema()); });
    // Without a compositor the panel's window is the card alone: its full-height
    // strip of room for the entrance and the shadow never reaches the screen.
    sagoma_ = new SagomaVetro(window(), [io = QPointer<Cornice>(this)] {
        QPainterPath forma;
        if (!io) return forma;
        // The outline is the window's, so the card's rectangle is mapped from this widget's
        // coordinates to the window's.
        forma.addRoundedRect(QRectF(io->rettangoloScheda().translated(io->mapTo(io->window(), QPoint(0, 0)))),
                             raggioCornicePunti, raggioCornicePunti);
        return forma;
    });
    // The first placement comes last, when both the panel it moves and the outline it refreshes
    // exist.
    colloca();
}

// Only a resize matters: `colloca` merely moves the panel, so it does not set itself off again.
// The event is passed on, not consumed.
bool Cornice::eventFilter(QObject* oggetto, QEvent* e) {
    // The glass card follows the panel's height.
    if (oggetto == contenuto_ && e->type() == QEvent::Resize) colloca();
    return QWidget::eventFilter(oggetto, e);
}

QRect Cornice::rettangoloScheda() const {
    // Away, the card waits one panel width beyond the right edge of its window.
    const double quota = comparsa_ ? comparsa_->quota() : 0.0;
    // The shift is the part of the way still to go: at a share of 0.25 the card stands three
    // quarters of the panel width to the right, at 1 it is in place. A missing `Comparsa` counts
    // as away.
    const int scarto = qRound(larghezzaPannelloPunti * (1.0 - quota));
    // Two pixels more than the panel leave one above and one below it for the card's edge; the
    // window's height less both margins is the limit.
    const int alta = std::min(height() - 2 * margine, contenuto_->height() + 2);
    return QRect(margine + scarto, margine, width() - 2 * margine, alta);
}

void Cornice::colloca() {
    const QRect r = rettangoloScheda();
    // Centred across the card; the one pixel down matches the extra two in the card's height.
    contenuto_->move(r.x() + (r.width() - contenuto_->width()) / 2, r.y() + 1);
    if (sagoma_) sagoma_->aggiorna();
    update();
}

void Cornice::resizeEvent(QResizeEvent*) { colloca(); }

void Cornice::paintEvent(QPaintEvent*) {
    const bool s = scuro();
    const QRectF r = rettangoloScheda();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A soft shadow below the card, drawn as widening faint outlines (only a compositor shows it).
    for (int i = 1; i <= 9 && Composizione::condivisa().attiva(); ++i) {
        QPainterPath ombra;
        // Each sheet grows by `i` and sits 8 lower, so the ninth reaches 17 below the card but
        // only 1 above it. They overlap, which makes the shadow densest near the card; each has an
        // alpha of about 6 in the dark scheme and 2 in the light one.
        ombra.addRoundedRect(r.adjusted(-i, -i + 8, i, i + 8), raggioCornicePunti + i, raggioCornicePunti + i);
        p.fillPath(ombra, QColor(0, 0, 0, qRound((s ? 0.45 : 0.16) * 255 / 18.0)));
    }
    disegnaVetroPannello(p, r, s);
}

void disegnaVetroPannello(QPainter& p, const QRectF& r, bool scuro) {
    QPainterPath forma;
    forma.addRoundedRect(r, raggioCornicePunti, raggioCornicePunti);
    p.fillPath(forma, vetroPieno(scuro ? QColor(34, 34, 35, 246) : QColor(242, 241, 238, 246)));
    p.setPen(QPen(scuro ? QColor(255, 255, 255, qRound(0.12 * 255)) : QColor(0, 0, 0, qRound(0.06 * 255)), 1));
    p.drawPath(forma);
}

}  // namespace velto
