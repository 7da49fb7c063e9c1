#include "interfaccia/App/Cornice.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "interfaccia/App/AspettoApp.h"
#include "interfaccia/App/Comparsa.h"
#include "interfaccia/App/Tinte.h"
#include "interfaccia/Marchio/Marchio.h"
#include "interfaccia/Puntini/FondoPannello.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "motore/Finestra/Misure.h"

namespace velto {

using namespace misure;

namespace {

constexpr int margine = static_cast<int>(margineCornicePunti);
constexpr double latoMarchioPannello = 20;

bool scuro() { return AspettoApp::condiviso().schema() == Schema::scuro; }

}  // namespace

Cornice::Cornice(Comparsa& comparsa, int altezza, std::function<void()> apriVelto, QWidget* genitore)
    : QWidget(genitore), comparsa_(&comparsa), apriVelto_(std::move(apriVelto)) {
    setAttribute(Qt::WA_TranslucentBackground);
    resize(static_cast<int>(larghezzaPannelloPunti), altezza);
    contenuto_ = new PannelloVuoto([this] {
        if (apriVelto_) apriVelto_();
    }, this);
    connect(comparsa_, &Comparsa::mossa, this, &Cornice::colloca);
    impostaSchema(this, AspettoApp::condiviso().schema());
    connect(&AspettoApp::condiviso(), &AspettoApp::cambiato, this,
            [this] { impostaSchema(this, AspettoApp::condiviso().schema()); });
    colloca();
}

QRect Cornice::rettangoloScheda() const {
    // Away, the card waits one panel width beyond the right edge of its window.
    const double quota = comparsa_ ? comparsa_->quota() : 0.0;
    const int scarto = qRound(larghezzaPannelloPunti * (1.0 - quota));
    return QRect(margine + scarto, margine, width() - 2 * margine, height() - 2 * margine);
}

void Cornice::colloca() {
    contenuto_->setGeometry(rettangoloScheda().adjusted(1, 1, -1, -1));
    update();
}

void Cornice::resizeEvent(QResizeEvent*) { colloca(); }

void Cornice::paintEvent(QPaintEvent*) {
    const bool s = scuro();
    const QRectF r = rettangoloScheda();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A soft shadow below the card, drawn as widening faint outlines.
    for (int i = 1; i <= 9; ++i) {
        QPainterPath ombra;
        ombra.addRoundedRect(r.adjusted(-i, -i + 8, i, i + 8), raggioCornicePunti + i, raggioCornicePunti + i);
        p.fillPath(ombra, QColor(0, 0, 0, qRound((s ? 0.45 : 0.16) * 255 / 18.0)));
    }
    QPainterPath forma;
    forma.addRoundedRect(r, raggioCornicePunti, raggioCornicePunti);
    p.fillPath(forma, s ? QColor(34, 34, 35, 246) : QColor(242, 241, 238, 246));
    p.setPen(QPen(s ? QColor(255, 255, 255, qRound(0.12 * 255)) : QColor(0, 0, 0, qRound(0.06 * 255)), 1));
    p.drawPath(forma);
}

PannelloVuoto::PannelloVuoto(std::function<void()> apriVelto, QWidget* genitore) : QWidget(genitore) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(16, 96, 16, 8);
    colonna->addStretch(1);
    colonna->addWidget(new FondoPannello(std::move(apriVelto), IconaEsci::cornice, false, this));
    connect(&AspettoApp::condiviso(), &AspettoApp::cambiato, this, qOverload<>(&QWidget::update));
    // The header's live mark, on the card's glass, before the name.
    auto* marchio = new MarchioVivo(latoMarchioPannello, this);
    marchio->impostaSuVetro(true);
    marchio->move(28, 38);
}

void PannelloVuoto::paintEvent(QPaintEvent*) {
    const Tinte t = tintePer(AspettoApp::condiviso().schema());
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(carattereGuscio("Bold", 28));
    p.setPen(t.inchiostro);
    const int dopoMarchio = 28 + int(latoMarchioPannello) + 10;
    p.drawText(QRect(dopoMarchio, 28, width() - dopoMarchio - 28, 40), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Velto"));
    p.setFont(sistemaGuscio(13));
    p.setPen(t.grigio);
    p.drawText(QRect(28, 72, width() - 56, 60), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("Le letture in diretta del Mac non ci sono ancora in questa versione."));
}

}  // namespace velto
