/*
 * Shows a row of text tabs, each a number with a label, and a highlight that springs to the chosen
 * one. Mouse, keyboard and screen reader all go through scegliScheda, which plays the click,
 * stores the choice with impostaScelta and then tells the signal's listeners and azione_;
 * impostaScelta by itself moves the highlight without telling anyone. Painting, hit testing,
 * accessible rectangles and the highlight all take their geometry from rettangoloScheda, so they
 * move together. The choice is kept as the tab's number, not its position, and indiceDi turns one
 * into the other.
 */
#include "interfaccia/Puntini/SceltaSchede.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include "interfaccia/Puntini/Accessibili.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/Disposizioni.h"
#include "interfaccia/Puntini/StileTasto.h"
#include "motore/Sistema/EsecutorePrincipale.h"
#include "motore/Suoni/LettoreSuoni.h"

namespace velto {

namespace {

constexpr double bordo = 3, rientro = 18, altezzaScheda = 34, misuraTitolo = 13.5;
constexpr int mollaMs = 380;

QFont fontSchede() { return carattereDiSistema(misuraTitolo, QFont::DemiBold); }

QColor conAlfa(QColor c, double a) {
    // Multiplies the alpha the colour already has instead of replacing it.
    c.setAlphaF(static_cast<float>(c.alphaF() * a));
    return c;
}

// A spring that settles with a little overshoot (damping about 0.8).
QEasingCurve curvaMolla() {
    QEasingCurve c(QEasingCurve::OutBack);
    c.setOvershoot(0.9);
    return c;
}

}  // namespace

SceltaSchede::SceltaSchede(std::vector<std::pair<int, QString>> voci, int scelta, QWidget* genitore)
    : QWidget(genitore), voci_(std::move(voci)), scelta_(scelta) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    prendeFuocoDaTastiera(this);
    // Each tab is an element of its own for a screen reader, pressed like a tap.
    // Marked before it is named: naming it may already build its accessible element.
    std::vector<ElementoDisegnato> schede;
    for (int i = 0; i < int(voci_.size()); ++i) {
        ElementoDisegnato e;
        // These functions keep only the index and read voci_ and scelta_ when called, so a new
        // choice shows without marking the tabs again.
        e.nome = [this, i] { return voci_[std::size_t(i)].second; };
        e.ruolo = QAccessible::PageTab;
        e.rettangolo = [this, i] { return rettangoloScheda(i).toAlignedRect(); };
        e.scelto = [this, i] { return voci_[std::size_t(i)].first == scelta_; };
        e.premi = [this, i] { scegliScheda(i); };
        // The row is a single Tab stop; inside it the focus counts as being on the chosen tab.
        e.aFuoco = [this, i] { return voci_[std::size_t(i)].first == scelta_; };
        schede.push_back(std::move(e));
    }
    mostraElementiDisegnati(this, std::move(schede));
    setAccessibleName(QStringLiteral("Schede"));
    animazione_ = new QVariantAnimation(this);
    animazione_->setDuration(mollaMs);
    animazione_->setEasingCurve(curvaMolla());
    connect(animazione_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        // The curve runs past 1 before it settles, so for a moment the highlight lies beyond its
        // target.
        evidenza_ = v.toRectF();
        update();
    });
    // Comes last because spostaEvidenza stops animazione_, which has to exist by then.
    spostaEvidenza(false);
}

QRectF SceltaSchede::rettangoloScheda(int indice) const {
    const QFontMetricsF m(fontSchede());
    double x = bordo;
    for (int i = 0; i < int(voci_.size()); ++i) {
        // Each width is rounded up to a whole point: a label 40.3 wide gives 40.3 + 36 = 76.3, so
        // 77, and a tab after the first one would start at 3 + 77 = 80.
        const double w = std::ceil(m.horizontalAdvance(voci_[std::size_t(i)].second) + 2 * rientro);
        if (i == indice) return {x, bordo, w, altezzaScheda};
        x += w;
    }
    // An index out of range, such as the -1 of an unknown choice, gives an empty rectangle, which
    // spostaEvidenza and paintEvent test for.
    return {};
}

QSize SceltaSchede::sizeHint() const {
    const QRectF ultima = rettangoloScheda(int(voci_.size()) - 1);
    // With no tabs just the two margins are left, 6 points wide.
    return {pixelDaPunti((voci_.empty() ? bordo : ultima.right()) + bordo), pixelDaPunti(altezzaScheda + 2 * bordo)};
}

int SceltaSchede::indiceDi(int valore) const {
    for (std::size_t i = 0; i < voci_.size(); ++i)
        if (voci_[i].first == valore) return int(i);
    // No tab has this number; if several had it, the first would have been returned.
    return -1;
}

void SceltaSchede::spostaEvidenza(bool animata) {
    const QRectF meta = rettangoloScheda(indiceDi(scelta_));
    animazione_->stop();
    // With no highlight yet, or no tab to go to, there is nothing to slide between, so it is set
    // at once.
    if (!animata || evidenza_.isEmpty() || meta.isEmpty()) {
        evidenza_ = meta;
        update();
        return;
    }
    // Starts from where the highlight is now, even halfway through a slide, so a quick second
    // choice does not make it jump.
    animazione_->setStartValue(evidenza_);
    animazione_->setEndValue(meta);
    animazione_->start();
}

void SceltaSchede::impostaScelta(int valore) {
    if (valore == scelta_) return;
    scelta_ = valore;
    spostaEvidenza(true);
}

void SceltaSchede::resizeEvent(QResizeEvent*) { spostaEvidenza(false); }

void SceltaSchede::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    for (std::size_t i = 0; i < voci_.size(); ++i) {
        QPainterPath capsula;
        const QRectF r = rettangoloScheda(int(i));
        capsula.addRoundedRect(r, r.height() / 2, r.height() / 2);
        // The test uses the capsule, not its rectangle, so a click in the corners outside the
        // round ends chooses nothing.
        if (!capsula.contains(e->position())) continue;
        scegliScheda(int(i));
        return;
    }
}

void SceltaSchede::scegliScheda(int indice) {
    // Pressing the tab already chosen stops here: no sound, no signal, no action.
    if (indice < 0 || indice >= int(voci_.size()) || voci_[std::size_t(indice)].first == scelta_) return;
    eseguiSulPrincipale([] { suona(Suono::di(Suono::Tipo::clic)); });
    // The choice is stored before anyone is told, so a listener that reads it back finds the new
    // one.
    impostaScelta(voci_[std::size_t(indice)].first);
    // Without the keyboard on the row, no move of focus is announced.
    if (hasFocus()) annunciaFuocoElemento(this, indice);
    emit sceltaCambiata(scelta_);
    if (azione_) azione_(scelta_);
}

bool SceltaSchede::prendiDa(QWidget& nuova) {
    auto* copia = qobject_cast<SceltaSchede*>(&nuova);
    // Numbers, labels and order must all match; otherwise nothing is taken over.
    if (!copia || copia->voci_ != voci_) return false;
    azione_ = copia->azione_;
    if (copia->scelta_ != scelta_) {
        // Set directly instead of through impostaScelta, so the highlight jumps to its place
        // without a slide; no signal is sent either.
        scelta_ = copia->scelta_;
        spostaEvidenza(false);
    }
    return true;
}

void SceltaSchede::keyPressEvent(QKeyEvent* e) {
    const int qui = indiceDi(scelta_), ultima = int(voci_.size()) - 1;
    const std::optional<int> dove = sceltaDaTasto(e->key(), qui, ultima);
    // A key that picks no tab goes on to QWidget.
    if (!dove) return QWidget::keyPressEvent(e);
    scegliScheda(*dove);
}

void SceltaSchede::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    annunciaFuocoElemento(this, indiceDi(scelta_));
    update();
}

void SceltaSchede::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    update();
}

void SceltaSchede::paintEvent(QPaintEvent*) {
    const Schema s = schemaDi(this);
    const Inchiostri k = Inchiostri::per(s);
    const bool scuro = s == Schema::scuro;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // As wide as the tabs need, not as the widget is, because the tabs are laid out from the left
    // edge.
    const QRectF fondo(0, 0, sizeHint().width(), altezzaScheda + 2 * bordo);
    p.setBrush(conAlfa(qColore(k.inchiostro), scuro ? 0.07 : 0.06));
    p.drawRoundedRect(fondo, fondo.height() / 2, fondo.height() / 2);
    if (!evidenza_.isEmpty()) {
        const double raggio = evidenza_.height() / 2;
        if (!scuro) {
            // The shadow: black at 0.1, 3 points soft, 1 point down.
            for (int i = 3; i >= 1; --i) {
                // Three layers, widest first, reach 1.5, 1 and 0.5 points beyond the highlight.
                // Each has alpha 9 of 255, about 0.035, and where all three overlap they add up to
                // about 0.1.
                p.setBrush(QColor(0, 0, 0, 9));
                p.drawRoundedRect(evidenza_.translated(0, 1).adjusted(-i * 0.5, -i * 0.5, i * 0.5, i * 0.5),
                                  raggio + i * 0.5, raggio + i * 0.5);
            }
        }
        // In the dark scheme the highlight is a thin veil of ink over the row; in the light one it
        // is the background colour, which covers the middle of the shadow.
        p.setBrush(scuro ? conAlfa(qColore(k.inchiostro), 0.16) : qColore(k.fondo));
        p.drawRoundedRect(evidenza_, raggio, raggio);
    }
    p.setFont(fontSchede());
    for (std::size_t i = 0; i < voci_.size(); ++i) {
        p.setPen(conAlfa(qColore(k.inchiostro), voci_[i].first == scelta_ ? 1.0 : 0.6));
        p.drawText(rettangoloScheda(int(i)), Qt::AlignCenter | Qt::TextSingleLine, voci_[i].second);
    }
    if (hasFocus() && !evidenza_.isEmpty()) disegnaAnelloFuoco(p, evidenza_, evidenza_.height() / 2, s);
}

}  // namespace velto
