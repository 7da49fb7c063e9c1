/*
 * Draws labels, captions and byte figures and reports their sizes to Qt's layouts. Each text is
 * measured and painted with the same font, so the size asked for fits what is drawn. For captions,
 * `righeA` is the single place that breaks text into lines; painting, heights and the line count
 * kept for the size hint all go through it. The counted figure turns a number of bytes into text
 * in `impostaByte`, and its animation calls that for each step.
 */
#include "interfaccia/Puntini/Testi.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QTextLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

#include "interfaccia/Puntini/Accessibili.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/Disposizioni.h"
#include "interfaccia/Puntini/FigurePuntini.h"
#include "interfaccia/Puntini/TestiTagliati.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Puntini/TestiKit.h"

namespace velto {

namespace {
constexpr double misuraEtichetta = 10.5, spaziaturaEtichetta = 1.5, misuraDidascalia = 12;
QFont fontDidascalia() { return carattere(QStringLiteral("Medium"), misuraDidascalia); }
}  // namespace

Etichetta::Etichetta(const QString& testo, std::optional<QColor> colore, QWidget* genitore)
    : QWidget(genitore), testo_(testo), colore_(std::move(colore)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    segnaTesto(this);
    setAccessibleName(testo);
}

void Etichetta::impostaTesto(const QString& testo) {
    if (testo == testo_) return;
    testo_ = testo;
    setAccessibleName(testo);
    // The size hint depends on the words, so layouts must ask again; a change of colour needs only
    // a repaint.
    updateGeometry();
    update();
}

void Etichetta::impostaColore(std::optional<QColor> colore) {
    if (colore == colore_) return;
    colore_ = std::move(colore);
    update();
}

QFont Etichetta::font() {
    QFont f = carattere(QStringLiteral("Semi"), misuraEtichetta);
    f.setLetterSpacing(QFont::AbsoluteSpacing, spaziaturaEtichetta);
    return f;
}

QSize Etichetta::sizeHint() const {
    const QFontMetricsF m(font());
    // Measured on the upper-case form, which is the one painted and can be wider than the text as
    // given.
    return {pixelDaPunti(m.horizontalAdvance(testoMostrato())), pixelDaPunti(m.height())};
}

void Etichetta::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    p.setPen(colore_.value_or(qColore(inchiostriDi(this).grigio)));
    const QFontMetricsF m(font());
    const QString mostrato = m.elidedText(testoMostrato(), Qt::ElideRight, width());
    // Being cut depends on the present width, so it is reported at each paint, with the full text
    // in its original case.
    diciInteroSeTagliato(this, mostrato != testoMostrato(), testo_);
    p.drawText(QPointF(0, m.ascent()), mostrato);
}

Didascalia::Didascalia(const QString& testo, int righe, std::optional<QColor> colore, QWidget* genitore)
    : QWidget(genitore), testo_(testo), righe_(std::max(righe, 1)), colore_(std::move(colore)) {
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Fixed);
    politica.setHeightForWidth(righe_ >= 2);
    setSizePolicy(politica);
    segnaTesto(this);
    setAccessibleName(testo);
}

void Didascalia::imposta(const QString& testo, std::optional<QColor> colore) {
    if (testo == testo_ && colore == colore_) return;
    // Compared before `testo_` is overwritten, or the two would be equal.
    const bool nuovoTesto = testo != testo_;
    testo_ = testo;
    colore_ = std::move(colore);
    if (nuovoTesto) {
        setAccessibleName(testo);
        // Until the widget has been given a size, its width means nothing for the wrap, so the
        // count waits for the first resizeEvent.
        if (righe_ >= 2 && testAttribute(Qt::WA_Resized)) righeMostrate_ = std::max<int>(1, int(righeA(width()).size()));
        updateGeometry();
    }
    update();
}

QStringList Didascalia::righeA(double larghezza) const {
    const QFont f = fontDidascalia();
    const QFontMetricsF m(f);
    QStringList righe;
    if (righe_ == 1) return {m.elidedText(testo_, Qt::ElideRight, larghezza)};
    QTextLayout impagina(testo_, f);
    QTextOption opzioni;
    opzioni.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);   // a word wider than the line breaks too
    impagina.setTextOption(opzioni);
    impagina.beginLayout();
    for (QTextLine riga = impagina.createLine(); riga.isValid(); riga = impagina.createLine()) {
        riga.setLineWidth(larghezza);
        // The last line allowed takes all the text left and is elided if too long: with two lines,
        // the second gets everything after the first. Simplifying turns line breaks inside the
        // rest into spaces.
        if (righe.size() == righe_ - 1) {
            righe << m.elidedText(testo_.mid(riga.textStart()).simplified(), Qt::ElideRight, larghezza);
            break;
        }
        righe << testo_.mid(riga.textStart(), riga.textLength()).trimmed();
    }
    impagina.endLayout();
    return righe;
}

// The height follows the lines at the present width: its vertical policy is
// fixed, so a layout never gives it more than this, whatever it asks for a width.
QSize Didascalia::sizeHint() const {
    const QFontMetricsF m(fontDidascalia());
    return {pixelDaPunti(m.horizontalAdvance(testo_)), pixelDaPunti(m.lineSpacing() * righeMostrate_)};
}

void Didascalia::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (righe_ < 2) return;
    const int righe = std::max<int>(1, int(righeA(width()).size()));
    // Stops the round of updateGeometry, relayout and resize once the count no longer changes.
    if (righe == righeMostrate_) return;
    righeMostrate_ = righe;
    updateGeometry();
}

QSize Didascalia::minimumSizeHint() const { return {0, sizeHint().height()}; }

int Didascalia::heightForWidth(int larghezza) const {
    const QFontMetricsF m(fontDidascalia());
    return pixelDaPunti(m.lineSpacing() * double(righeA(larghezza).size()));
}

void Didascalia::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(fontDidascalia());
    p.setPen(colore_.value_or(qColore(inchiostriDi(this).grigio)));
    const QFontMetricsF m(p.font());
    double y = m.ascent();
    const QStringList righe = righeA(width());
    // An ellipsis at the end means a cut unless the text itself ends that way: "Attendi…" shown
    // whole is not cut, "Attendi il file" shown as "Attendi…" is.
    diciInteroSeTagliato(this, !righe.isEmpty() && righe.last().endsWith(QChar(0x2026)) && !testo_.trimmed().endsWith(righe.last()),
                           testo_);
    for (const QString& r : righe) {
        p.drawText(QPointF(0, y), r);
        y += m.lineSpacing();
    }
}

Filo::Filo(QWidget* genitore) : QWidget(genitore) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Filo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), qColore(inchiostriDi(this).linea));
}

CifraContata::CifraContata(double byte, QString dopo, double misura, QWidget* genitore)
    : QWidget(genitore), dopo_(std::move(dopo)) {
    cifra_ = new Cifra({}, {}, misura, this);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(cifra_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Comes last because it writes into `cifra_`, which must exist by then.
    impostaByte(byte);
}

void CifraContata::impostaByte(double byte) {
    byte_ = byte;
    // Converting a double outside the 64-bit range is undefined, so NaN and infinity become 0 and
    // the rest is held to ±9.2e18, just inside the limit. `byte_` keeps the value as given.
    const auto intero = static_cast<std::int64_t>(std::isfinite(byte) ? std::clamp(byte, -9.2e18, 9.2e18) : 0.0);
    const auto [numero, unita] = separaNumeroEUnita(testoByte(intero));
    cifra_->imposta(QString::fromStdString(numero), QString::fromStdString(unita) + dopo_);
    updateGeometry();
}

void CifraContata::animaA(double byte, int durataMs) {
    if (!animazione_) {
        animazione_ = new QVariantAnimation(this);
        connect(animazione_, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& v) { impostaByte(v.toDouble()); });
    }
    animazione_->stop();
    // Starts from the figure on show, even in mid-count: stopped at 400 on the way to 1000, a call
    // for 200 counts down from 400.
    animazione_->setStartValue(byte_);
    animazione_->setEndValue(byte);
    // Qt does not accept a negative duration; at 0 the figure goes straight to the target.
    animazione_->setDuration(std::max(durataMs, 0));
    animazione_->setEasingCurve(QEasingCurve::InOutQuad);
    animazione_->start();
}

}  // namespace velto
