/*
 * Draws small figures from dots and text: a battery level, a busy wave, a number with its unit and
 * two rows of network traffic. Setters store the new state and ask for a repaint, adding
 * updateGeometry where the size follows the content. Inks and colour scheme are looked up at paint
 * time, except for the network figure's dot, whose colour is handed in. In Cifra, the size methods
 * and paintEvent use the same fonts, gap and digit widths, and have to change together.
 */
#include "interfaccia/Puntini/FigurePuntini.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

#include "interfaccia/Puntini/Accessibili.h"
#include "interfaccia/Puntini/AltezzaDaLarghezza.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/ConTempo.h"
#include "interfaccia/Puntini/DisegnoPiano.h"
#include "interfaccia/Puntini/Disposizioni.h"
#include "interfaccia/Puntini/TestiTagliati.h"
#include "motore/Puntini/FormaPuntini.h"

namespace velto {

namespace {

constexpr int puntiBatteria = 5;
constexpr double latoPuntoBatteria = 5, spazioBatteria = 2.5;
constexpr double latoPuntoLavoro = 9, spazioLavoro = 5;
constexpr double latoPuntoRete = 7, spazioCifraRete = 6;
constexpr double spazioCifra = 4;

void cerchio(QPainter& p, const QRectF& r, const QColor& c, double opacita = 1) {
    // setOpacity replaces the painter's value instead of multiplying it, so the default of 1 also
    // clears what the previous dot left.
    p.setOpacity(opacita);
    p.setBrush(c);
    p.drawEllipse(r);
}

// The busy dots at one moment.
class DisegnoAlLavoro final : public QWidget {
public:
    DisegnoAlLavoro(int numero, QWidget* genitore) : QWidget(genitore), numero_(std::max(numero, 0)) {
        // Gaps stand only between dots: 3 dots take 3 × 9 + 2 × 5 = 37 pixels. Zero or negative
        // counts give width 0.
        setFixedSize(pixelDaPunti(numero_ * latoPuntoLavoro + std::max(numero_ - 1, 0) * spazioLavoro),
                     int(latoPuntoLavoro));
    }
    void impostaT(double t) {
        t_ = t;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const Inchiostri k = inchiostriDi(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < numero_; ++i) {
            const QRectF r(i * (latoPuntoLavoro + spazioLavoro), 0, latoPuntoLavoro, latoPuntoLavoro);
            // The empty dot goes down first at full opacity, so the green above it blends out of
            // that colour rather than out of the background.
            cerchio(p, r, qColore(k.vuoto));
            cerchio(p, r, qColore(k.verde), opacitaAlLavoro(t_, i));
        }
    }

private:
    int numero_;
    double t_ = 0;
};

class PuntoColorato final : public QWidget {
public:
    PuntoColorato(const Colore& c, QWidget* genitore) : QWidget(genitore), colore_(c) {
        setFixedSize(int(latoPuntoRete), int(latoPuntoRete));
    }
    void impostaColore(const Colore& c) {
        if (c == colore_) return;
        colore_ = c;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        cerchio(p, QRectF(0, 0, latoPuntoRete, latoPuntoRete), qColore(colore_));
    }

private:
    Colore colore_;
};

// Borrows the data record held by the FileRete that builds it and reads it while painting, so a
// change of values needs only an update() here. The record must stay in place as long as this
// widget can paint.
class SuperficieRete final : public QWidget {
public:
    SuperficieRete(const FileReteDati* dati, QWidget* genitore) : QWidget(genitore), dati_(dati) {}

protected:
    void paintEvent(QPaintEvent*) override {
        // Laid out again at each paint for the present width and scheme, so a resize or a change
        // of appearance leaves no stale plan behind.
        pianoFileRete(*dati_, width(), schemaDi(this), piano_);
        QPainter p(this);
        disegnaPiano(p, piano_);
    }

private:
    const FileReteDati* dati_;
    std::vector<Riempimento> piano_;
};

}  // namespace

BatteriaPuntini::BatteriaPuntini(int percento, QWidget* genitore) : QWidget(genitore), percento_(percento) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void BatteriaPuntini::impostaPercento(int percento) {
    percento_ = percento;
    update();
}

QSize BatteriaPuntini::sizeHint() const {
    // 5 dots of 5 and 4 gaps of 2.5 make 35 pixels by 5.
    return {pixelDaPunti(puntiBatteria * latoPuntoBatteria + (puntiBatteria - 1) * spazioBatteria),
            int(latoPuntoBatteria)};
}

void BatteriaPuntini::paintEvent(QPaintEvent*) {
    const Inchiostri k = inchiostriDi(this);
    const QColor colore = qColore(coloreBatteria(percento_, k));
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Centres the dots when the widget is given more height than it asked for.
    const double y = (height() - latoPuntoBatteria) / 2;
    for (int i = 0; i < puntiBatteria; ++i) {
        const QRectF r(i * (latoPuntoBatteria + spazioBatteria), y, latoPuntoBatteria, latoPuntoBatteria);
        cerchio(p, r, qColore(k.vuoto));
        cerchio(p, r, colore, opacitaBatteria(percento_, i));
    }
}

PuntiniAlLavoro::PuntiniAlLavoro(int numero, QWidget* genitore) : QWidget(genitore) {
    auto* disegno = new DisegnoAlLavoro(numero, nullptr);
    tempo_ = new ConTempo(disegno, [disegno](double t) { disegno->impostaT(t); }, this);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(tempo_, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Sto lavorando"));
}

// The drawing has a fixed size but no sizeHint of its own, and QWidget's default hint would be
// invalid, so its actual size is used.
QSize PuntiniAlLavoro::sizeHint() const { return tempo_->contenuto()->size(); }

// Every digit counts as wide as the widest of 0 to 9, so a changing number does not shift what
// follows it. With a widest digit of 10 and a comma of 4, "37,4" measures 34. Characters are
// measured singly, without kerning, just as disegnaCifreUguali places them.
double larghezzaCifreUguali(const QString& testo, const QFont& font) {
    const QFontMetricsF m(font);
    double cifra = 0;
    for (QChar c = u'0'; c <= u'9'; c = QChar(c.unicode() + 1)) cifra = std::max(cifra, m.horizontalAdvance(c));
    double w = 0;
    for (QChar c : testo) w += c.isDigit() ? cifra : m.horizontalAdvance(c);
    return w;
}

// Uses the painter's current font, which has to be set before the call and match the one given to
// larghezzaCifreUguali.
void disegnaCifreUguali(QPainter& p, QPointF base, const QString& testo) {
    const QFontMetricsF m(p.font());
    double cifra = 0;
    for (QChar c = u'0'; c <= u'9'; c = QChar(c.unicode() + 1)) cifra = std::max(cifra, m.horizontalAdvance(c));
    for (QChar c : testo) {
        const double a = m.horizontalAdvance(c);
        if (c.isDigit()) {
            // Centres the digit in its cell: a "1" of width 6 in a cell of 10 is drawn 2 to the
            // right, and the next character still starts 10 further on.
            p.drawText(QPointF(base.x() + (cifra - a) / 2, base.y()), QString(c));
            base.rx() += cifra;
        } else {
            p.drawText(base, QString(c));
            base.rx() += a;
        }
    }
}

namespace {
QFont fontNumero(double misura) { return carattere(QStringLiteral("Bold"), misura); }
QFont fontUnita(double misura) { return carattere(QStringLiteral("Medium"), Cifra::misuraUnita(misura)); }
// How small a one-line figure squeezed by its row is drawn before its unit ends in "…".
constexpr double scalaMinimaCifra = 0.8;
}  // namespace

Cifra::Cifra(const QString& numero, const QString& unita, double misura, QWidget* genitore, bool aCapo)
    : QWidget(genitore), numero_(numero), unita_(unita), misura_(misura), aCapo_(aCapo) {
    // A figure that wraps may take less than its ideal width and grow taller for it; a one-line
    // figure asks to keep its hint in both directions.
    QSizePolicy politica(aCapo ? QSizePolicy::Preferred : QSizePolicy::Fixed, QSizePolicy::Fixed);
    politica.setHeightForWidth(aCapo);
    setSizePolicy(politica);
    // Measured as a view's headline by the size of its figure.
    setProperty(proprietaPuntiDelTesto, fontNumero(misura_).pointSizeF());
    segnaTesto(this);
    nomina();
}

// A screen reader reads the figure whole: "37,4 MB liberati".
void Cifra::nomina() { setAccessibleName((numero_ + QLatin1Char(' ') + unita_).trimmed()); }

// A figure of 40 gets a unit of 19.2; one of 20 would get 9.6 and is held at 11.
double Cifra::misuraUnita(double misura) { return std::max(misura * 0.48, 11.0); }

// Compares the natural width with the width given. At a natural width of 200, a width of 180 gives
// 0.9, while 150 would give 0.75 and stops at 0.8, leaving paintEvent to shorten the unit. A
// wrapping figure, or one with no width yet, is not scaled.
double Cifra::scala() const {
    if (aCapo_ || width() <= 0) return 1;
    double naturale = larghezzaCifreUguali(numero_, fontNumero(misura_));
    if (!unita_.isEmpty()) naturale += spazioCifra + QFontMetricsF(fontUnita(misura_)).horizontalAdvance(unita_);
    return naturale > width() ? std::max(scalaMinimaCifra, width() / naturale) : 1.0;
}

void Cifra::imposta(const QString& numero, const QString& unita) {
    // Unchanged texts cause no new layout, repaint or accessible name, so frequent refreshes cost
    // little.
    if (numero == numero_ && unita == unita_) return;
    numero_ = numero;
    unita_ = unita;
    nomina();
    updateGeometry();
    update();
}

// Both texts share a baseline, so the greatest ascent and greatest descent are taken separately.
// Ascents of 30 and 12 with descents of 8 and 4 give a height of 38.
QSize Cifra::sizeHint() const {
    const QFontMetricsF mn(fontNumero(misura_));
    double w = larghezzaCifreUguali(numero_, fontNumero(misura_)), su = mn.ascent(), giu = mn.descent();
    if (!unita_.isEmpty()) {
        const QFontMetricsF mu(fontUnita(misura_));
        w += spazioCifra + mu.horizontalAdvance(unita_);
        su = std::max(su, mu.ascent());
        giu = std::max(giu, mu.descent());
    }
    return {pixelDaPunti(w), pixelDaPunti(su + giu)};
}

// A wrapping figure can shrink until the number, the gap and one "M" of the unit remain; without
// wrapping or a unit, the minimum is the full hint.
QSize Cifra::minimumSizeHint() const {
    if (!aCapo_ || unita_.isEmpty()) return sizeHint();
    const double numero = larghezzaCifreUguali(numero_, fontNumero(misura_));
    return {pixelDaPunti(numero + spazioCifra + QFontMetricsF(fontUnita(misura_)).horizontalAdvance(u'M')),
            sizeHint().height()};
}

// Reserves one line of unit, or two when it does not fit beside the number. The second line hangs
// below the shared baseline, where the number's descent may already cover part of it: with a
// number descent of 10, a unit descent of 4 and a line spacing of 18, the space below is max(10,
// 22) = 22.
int Cifra::heightForWidth(int larghezza) const {
    if (!aCapo_ || unita_.isEmpty()) return sizeHint().height();
    const QFontMetricsF mn(fontNumero(misura_)), mu(fontUnita(misura_));
    const double resto = larghezza - larghezzaCifreUguali(numero_, fontNumero(misura_)) - spazioCifra;
    const bool dueRighe = mu.horizontalAdvance(unita_) > resto;
    const double su = std::max(mn.ascent(), mu.ascent());
    const double giu = std::max(mn.descent(), mu.descent() + (dueRighe ? mu.lineSpacing() : 0));
    return pixelDaPunti(su + giu);
}

void Cifra::paintEvent(QPaintEvent*) {
    const Inchiostri k = inchiostriDi(this);
    const QFont fn = fontNumero(misura_), fu = fontUnita(misura_);
    const QFontMetricsF mn(fn), mu(fu);
    // both texts sit on the first baseline
    const double base = unita_.isEmpty() ? mn.ascent() : std::max(mn.ascent(), mu.ascent());
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double x = larghezzaCifreUguali(numero_, fn) + spazioCifra;
    // On one line, a figure its row squeezes is drawn smaller about the start
    // of its baseline rather than losing its unit past the edge.
    const double scala = this->scala();
    if (scala < 1) {
        // Moving the origin to the baseline and back keeps that line fixed: with a baseline at 30
        // and a scale of 0.8, y = 30 stays put and y = 10 becomes 14.
        p.translate(0, base);
        p.scale(scala, scala);
        p.translate(0, -base);
    }
    p.setFont(fn);
    p.setPen(qColore(k.inchiostro));
    disegnaCifreUguali(p, QPointF(0, base), numero_);
    if (unita_.isEmpty()) return;
    p.setFont(fu);
    p.setPen(qColore(k.grigio));
    // The painter is already scaled, so the width is converted to unscaled units first. A width of
    // 150 at 0.8 offers 187.5; if number and gap take 120, the unit has 67.5.
    const double resto = std::max(0.0, width() / scala - x);
    if (!aCapo_) {
        // Smaller still would not read: what is left ends in "…" and the whole figure is said under the pointer.
        const QString unita = mu.elidedText(unita_, Qt::ElideRight, resto);
        diciInteroSeTagliato(this, unita != unita_, accessibleName());
        p.drawText(QPointF(x, base), unita);
        return;
    }
    // The same comparison as in heightForWidth, so the lines drawn match the height reserved for
    // this width.
    if (mu.horizontalAdvance(unita_) <= resto) {
        p.drawText(QPointF(x, base), unita_);
        return;
    }
    // Two lines at most, the first from the number's baseline.
    const QRectF riquadro(x, base - mu.ascent(), resto, 2 * mu.lineSpacing());
    p.drawText(riquadro, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, unita_);
}

CifraRete::CifraRete(const QString& numero, const QString& unita, const Colore& colore, double misura,
                     QWidget* genitore)
    : QWidget(genitore) {
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(int(spazioCifraRete));
    punto_ = new PuntoColorato(colore, this);
    cifra_ = new Cifra(numero, unita, misura, this);
    l->addWidget(punto_, 0, Qt::AlignVCenter);
    l->addWidget(cifra_, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CifraRete::impostaNumero(const QString& numero) {
    // imposta takes both texts together, so the present unit is handed back unchanged.
    cifra_->imposta(numero, cifra_->unita());
    updateGeometry();
}

// The header knows the dot only as a QWidget because its class is local to this source. The cast
// holds as long as the constructor is the only place that sets punto_ and gives it a
// PuntoColorato.
void CifraRete::impostaColore(const Colore& colore) { static_cast<PuntoColorato*>(punto_)->impostaColore(colore); }

const QString& CifraRete::numero() const { return cifra_->numero(); }

FileRete::FileRete(const FileReteDati& dati, QWidget* genitore) : QWidget(genitore), dati_(dati) {
    superficie_ = new SuperficieRete(&dati_, nullptr);
    // Both functions read the total when called, not when built, so a later impostaDati changes
    // the height they answer.
    auto* contenitore = new AltezzaDaLarghezza([this](double w) { return altezzaFileRete(w, dati_.totale); },
                                               [this] { return larghezzaIdealeFileRete(dati_.totale); },
                                               superficie_, this);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(contenitore);
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Preferred);
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
}

void FileRete::impostaDati(const FileReteDati& dati) {
    dati_ = dati;
    // The height depends on the total, which the new data may change.
    updateGeometry();
    superficie_->update();
}

// Moves both values together from what is shown now to the new pair. A download going from 10 to
// 50 and interrupted at 30 sets out again from 30, without a jump. The total is untouched, so each
// step needs a repaint but no new layout.
void FileRete::animaValori(double giu, double su, int durataMs) {
    if (!animazione_) {
        animazione_ = new QVariantAnimation(this);
        connect(animazione_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            // One animation carries both values as a point, x for giu and y for su, since
            // QVariantAnimation interpolates a QPointF as a single value.
            dati_.giu = v.toPointF().x();
            dati_.su = v.toPointF().y();
            superficie_->update();
        });
    }
    animazione_->stop();
    animazione_->setStartValue(QPointF(dati_.giu, dati_.su));
    animazione_->setEndValue(QPointF(giu, su));
    // Qt refuses a negative duration and would keep the previous one.
    animazione_->setDuration(std::max(durataMs, 0));
    animazione_->start();
}

Parte::Parte(QWidget* contenuto, QWidget* genitore) : QWidget(genitore) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    // Adding the content to the layout makes it a child of this widget, which then owns it.
    l->addWidget(contenuto);
}

}  // namespace velto
