/*
 * Redraws a monitor view when a field it reads has moved on or its window's colour scheme changes,
 * and draws the small widgets such views are made of. seguiMonitor ties one callback to both
 * sources, the monitor's change signal and an event filter, and both ties end with the view. The
 * widgets look up their colours while painting, so a plain repaint follows a new scheme. The
 * device row measures its name with the same font for its size hint, for placing its tail and for
 * painting, and the three must stay in step.
 */
#include "interfaccia/Monitor/SeguiMonitor.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QEvent>
#include <QVBoxLayout>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "interfaccia/Monitor/Monitor.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/TestiTagliati.h"
#include "interfaccia/Puntini/StileTasto.h"

namespace velto {

namespace {
constexpr double misuraNomi = 12.5;
}

QFont fontNomi() { return carattere(QStringLiteral("Medium"), misuraNomi); }

namespace {

// Tells a view that the scheme of its window changed.
class SegueSchema final : public QObject {
public:
    // The view is the parent, so the filter is deleted with it and nobody has to remove it.
    SegueSchema(QWidget* vista, std::function<void()> aggiorna) : QObject(vista), aggiorna_(std::move(aggiorna)) {
        vista->installEventFilter(this);
    }

protected:
    // A filter runs before the view gets the event, and false lets delivery go on to the view. The
    // callback must therefore not delete the view directly.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == tipoEventoSchema()) aggiorna_();
        return false;
    }

private:
    std::function<void()> aggiorna_;
};

}  // namespace

void seguiMonitor(QWidget* vista, Monitor& m, std::initializer_list<CampoMonitor> campi, std::function<void()> aggiorna) {
    // One remembered version per field, taken now: only what moves on from here redraws.
    auto letti = std::make_shared<std::vector<std::pair<CampoMonitor, VersioneVista>>>();
    for (const CampoMonitor c : campi) {
        letti->emplace_back(c, VersioneVista());
        letti->back().second.cambiata(m.m().versione(c));
    }
    // With the view as context the connection ends when the view is destroyed. The lambda holds
    // the remembered versions through a shared pointer, so they live as long as the connection.
    QObject::connect(&m, &Monitor::cambiato, vista, [&m, letti, aggiorna] {
        bool mosso = false;
        // The call to cambiata stands left of || so that each field is asked even after one has
        // moved. The other way round, two fields moving together would leave the second one stale
        // and cost a second redraw at the next signal.
        for (auto& [campo, letta] : *letti) mosso = letta.cambiata(m.m().versione(campo)) || mosso;
        if (mosso) aggiorna();
    });
    new SegueSchema(vista, aggiorna);
}

Didascalia* nuovaDidascalia(const QString& testo, int righe, QWidget* genitore) {
    auto* d = new Didascalia(testo, righe, std::nullopt, genitore);
    if (righe >= 2) {
        // A fixed height would hold it to one line whatever its width asks.
        QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Minimum);
        politica.setHeightForWidth(true);
        d->setSizePolicy(politica);
    }
    return d;
}

// Null is accepted. Once detached, the view is deleted when control is back in the event loop, so
// code of its own still on the stack can finish.
void togliVista(QWidget* vista) {
    if (!vista) return;
    vista->hide();
    vista->setParent(nullptr);
    vista->deleteLater();
}

// The enum's value is the index into the table, so both must list the kinds in the same order, and
// a new kind needs its entry there.
Pittogramma::Tipo tipoPittogramma(GenereDispositivo g) {
    static_assert(Pittogramma::tuttiITipi.size() == 8);
    return Pittogramma::tuttiITipi[static_cast<std::size_t>(g)];
}

RigaDispositivo::RigaDispositivo(GenereDispositivo genere, const QString& nome, double misura, int spaziatura,
                                 QWidget* genitore)
    : QWidget(genitore), nome_(nome), misura_(misura), spaziatura_(spaziatura) {
    pittogramma_ = new Pittogramma(tipoPittogramma(genere), misura, this);
    setAccessibleName(nome);
    setToolTip(nome);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// The row has no layout: the tail becomes its child and colloca places it by hand, now and at each
// resize.
void RigaDispositivo::aggiungiInCoda(QWidget* coda, int spazioMinimo, bool accanto) {
    coda_ = coda;
    accanto_ = accanto;
    coda_->setParent(this);
    spazioMinimo_ = spazioMinimo;
    colloca();
}

// Each part is rounded up so the name is not cut at its own hint. With a pictogram of 20, spacing
// 8 and a name 63.2 wide the row asks for 92; a tail of 30 with a gap of 10 makes it 132.
QSize RigaDispositivo::sizeHint() const {
    const QFontMetricsF m(fontNomi());
    int w = qCeil(misura_) + spaziatura_ + qCeil(m.horizontalAdvance(nome_));
    int h = std::max(qCeil(misura_), qCeil(m.height()));
    if (coda_) {
        w += spazioMinimo_ + coda_->sizeHint().width();
        h = std::max(h, coda_->sizeHint().height());
    }
    return {w, h};
}

// Three pictograms wide is enough: a layout may squeeze the row below its name, which paintEvent
// then shortens.
QSize RigaDispositivo::minimumSizeHint() const { return {qCeil(misura_) * 3, sizeHint().height()}; }

void RigaDispositivo::resizeEvent(QResizeEvent*) { colloca(); }

void RigaDispositivo::colloca() {
    const QSize p = pittogramma_->sizeHint();
    pittogramma_->setGeometry(0, (height() - p.height()) / 2, p.width(), p.height());
    if (coda_) {
        const QSize c = coda_->sizeHint();
        int x = width() - c.width();
        if (accanto_) {
            const double nome = QFontMetricsF(fontNomi()).horizontalAdvance(nome_);
            // In a row 200 wide with a tail of 30, the trailing place is 170; a name ending at 92
            // with a gap of 10 brings the tail to 102. The minimum keeps the tail inside the row
            // when the name is long.
            x = std::min(x, qCeil(p.width() + spaziatura_ + nome) + spazioMinimo_);
        }
        coda_->setGeometry(x, (height() - c.height()) / 2, c.width(), c.height());
    }
    update();
}

void RigaDispositivo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(fontNomi());
    p.setPen(qColore(inchiostriDi(this).inchiostro));
    const double x = pittogramma_->sizeHint().width() + spaziatura_;
    double fine = width();
    if (coda_) fine -= coda_->sizeHint().width() + spazioMinimo_;
    const QFontMetricsF m(p.font());
    // The width left can drop below zero in a very narrow row, hence the floor at zero.
    const QString testo = testoCheCi(this, nome_, m, std::max(0.0, fine - x));
    p.drawText(QPointF(x, (height() - m.height()) / 2 + m.ascent()), testo);
}

TastoTesto::TastoTesto(const QString& titolo, QFont font, Colore (*tinta)(const Inchiostri&), QWidget* genitore)
    : QAbstractButton(genitore), font_(std::move(font)), tinta_(tinta) {
    setText(titolo);
    setAccessibleName(titolo);
    setCursor(Qt::PointingHandCursor);
    prendeFuocoDaTastiera(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TastoTesto::sizeHint() const {
    const QFontMetricsF m(font_);
    return {qCeil(m.horizontalAdvance(text())) + 2, qCeil(m.height()) + spazioSottolineatura};
}

void TastoTesto::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font_);
    QColor c = qColore(tinta_(inchiostriDi(this)));
    if (isDown()) c.setAlphaF(0.6f);
    p.setPen(c);
    p.drawText(sopraLaLinea(this), Qt::AlignCenter, text());
    sottolineaFuocoSeCe(p, this);
}

// Adding the content to the layout makes it a child of the card, which then owns it.
Carta::Carta(QWidget* contenuto, QMargins margini, QWidget* genitore) : QWidget(genitore), contenuto_(contenuto) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(margini);
    l->setSpacing(0);
    l->addWidget(contenuto_);
}

void Carta::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(rettangoloContinuo(QRectF(rect()), Pannello::raggioCarta), qColore(inchiostriDi(this).fondo));
}

}  // namespace velto
