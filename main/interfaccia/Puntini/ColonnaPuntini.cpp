/*
 * Two widgets that hold a copy of their settings and paint dots from it. At each paint the
 * settings become a plan of fills, which disegnaPiano then replays; the strip first turns its
 * values into a list of column settings and runs the same path for each. The plan buffer is a
 * member, so repaints reuse its storage. Size hints come from the same settings, which is why
 * replacing them also announces a new geometry.
 */
#include "interfaccia/Puntini/ColonnaPuntini.h"

#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>

#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/DisegnoPiano.h"
#include "interfaccia/Puntini/Disposizioni.h"

namespace velto {

ColonnaPuntini::ColonnaPuntini(const ColonnaPuntiniDati& dati, QWidget* genitore) : QWidget(genitore), dati_(dati) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Clicks and hovering pass through to whatever lies beneath the dots.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ColonnaPuntini::impostaDati(const ColonnaPuntiniDati& dati) {
    dati_ = dati;
    updateGeometry();
    update();
}

// The time is stored even at rest, but a repaint is asked for only when an effect is set, so a
// clock ticking over a still column costs no drawing.
void ColonnaPuntini::impostaTempo(double tempo) {
    dati_.tempo = tempo;
    if (dati_.effetto != Effetto::nessuno) update();
}

// Each run starts from the value shown now, so a call in mid-run carries on without a jump: going
// from 0 to 1 and called again at 0.4, the next run starts at 0.4. The one animation object is
// made on first use, owned by the widget and reused, so two runs never compete for the value.
void ColonnaPuntini::animaValore(double valore, int durataMs) {
    if (!animazione_) {
        animazione_ = new QVariantAnimation(this);
        connect(animazione_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            dati_.valore = v.toDouble();
            update();
        });
    }
    animazione_->stop();
    animazione_->setStartValue(dati_.valore);
    animazione_->setEndValue(valore);
    // Qt refuses a negative duration and would keep the former one.
    animazione_->setDuration(std::max(durataMs, 0));
    animazione_->start();
}

QSize ColonnaPuntini::sizeHint() const { return {pixelDaPunti(dati_.diametro), pixelDaPunti(dati_.altezza())}; }

void ColonnaPuntini::paintEvent(QPaintEvent*) {
    pianoColonna(dati_, inchiostriDi(this), piano_);
    QPainter p(this);
    // Centres the column in the widget: 20 wide with a diameter of 6 leaves 7 on each side.
    disegnaPiano(p, piano_, QPointF((width() - dati_.diametro) / 2, (height() - dati_.altezza()) / 2));
}

Core::Core(const CoreDati& dati, QWidget* genitore) : QWidget(genitore), dati_(dati) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Core::impostaDati(const CoreDati& dati) {
    dati_ = dati;
    updateGeometry();
    update();
}

void Core::impostaTempo(double tempo) {
    dati_.tempo = tempo;
    if (dati_.effetto != Effetto::nessuno) update();
}

// Built anew at each call, so sizeHint and paintEvent work from the same reduced list. Each
// column's index and count refer to that list, not to the cores given.
std::vector<ColonnaPuntiniDati> Core::colonne() const {
    const std::vector<double> valori = valoriCore(dati_.valori, dati_.punti, dati_.accesi, dati_.massimo);
    std::vector<ColonnaPuntiniDati> c;
    for (std::size_t i = 0; i < valori.size(); ++i)
        c.push_back({valori[i], dati_.punti, dati_.diametro, dati_.spazio, int(i), int(valori.size()), dati_.effetto,
                     dati_.tempo, dati_.coloreEffetto});
    return c;
}

QSize Core::sizeHint() const {
    const auto n = double(colonne().size());
    // Gaps lie only between columns: 4 of diameter 6 and gap 3 take 24 + 9 = 33. With no columns
    // the clamp stops the width from becoming -3; the height below is clamped likewise for zero
    // dots.
    const double w = n * dati_.diametro + std::max(n - 1, 0.0) * dati_.spazio;
    return {pixelDaPunti(w), pixelDaPunti(std::max(dati_.punti * (dati_.diametro + dati_.spazio) - dati_.spazio, 0.0))};
}

void Core::paintEvent(QPaintEvent*) {
    const Inchiostri k = inchiostriDi(this);
    QPainter p(this);
    double x = 0;
    for (const ColonnaPuntiniDati& c : colonne()) {
        // The one buffer serves every column, so each plan must be drawn before the next is made.
        pianoColonna(c, k, piano_);
        // a row aligned at the bottom
        disegnaPiano(p, piano_, QPointF(x, height() - c.altezza()));
        x += c.diametro + c.spazio;
    }
}

}  // namespace velto
