/*
 * Draws three dot displays from values handed in by their owners: a step dot, a one-line progress
 * row, and a grid with a run of dots for each value. The setters store what they get and ask for a
 * repaint, and the paint code works everything out again from the stored fields. Time comes in
 * through impostaTempo and causes a repaint only where the picture depends on it; the step dot's
 * short fade runs on its own animation. CoreInFila groups its values with the same call when it
 * measures and when it paints, so that the height asked for fits the dots drawn.
 */
#include "interfaccia/Puntini/PuntiniAntivirus.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Disposizioni.h"
#include "motore/Puntini/ScaleFigure.h"

namespace velto {

PallinoAntivirus::PallinoAntivirus(StatoPasso stato, QWidget* genitore)
    : QWidget(genitore), stato_(stato), precedente_(stato), animazione_(new QVariantAnimation(this)) {
    setFixedSize(int(latoPallinoAntivirus), int(latoPallinoAntivirus));
    animazione_->setStartValue(0.0);
    animazione_->setEndValue(1.0);
    // The constant is in seconds, the animation counts milliseconds.
    animazione_->setDuration(int(durataCambioPallinoS * 1000));
    animazione_->setEasingCurve(QEasingCurve::InOutQuad);
    connect(animazione_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        cambio_ = v.toDouble();
        update();
    });
}

QSize PallinoAntivirus::sizeHint() const { return {int(latoPallinoAntivirus), int(latoPallinoAntivirus)}; }

void PallinoAntivirus::impostaStato(StatoPasso stato) {
    if (stato == stato_) return;
    // The old state has to be saved before stato_ is overwritten, and cambio_ goes to 0 so that a
    // paint right after the change still starts from the old colour.
    precedente_ = stato_;
    stato_ = stato;
    cambio_ = 0;
    animazione_->stop();
    animazione_->start();
    update();
}

void PallinoAntivirus::impostaTempo(double t) {
    if (t == t_) return;
    // Stored even when nothing is redrawn, so a dot that starts working later picks up the current
    // time.
    t_ = t;
    // Only the working dot moves with time (also while it fades out of working).
    if (stato_ == StatoPasso::adesso || (cambio_ < 1 && precedente_ == StatoPasso::adesso)) update();
}

Colore PallinoAntivirus::coloreAttuale() const {
    const Inchiostri k = inchiostriDi(this);
    const Colore ora = colorePallinoAntivirus(stato_, t_, k);
    if (cambio_ >= 1) return ora;
    // Both ends of the blend use the same t_, so a dot leaving the working state goes on moving
    // while it fades.
    return mescolaPerAspetto(colorePallinoAntivirus(precedente_, t_, k), ora, false, cambio_);
}

void PallinoAntivirus::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(qColore(coloreAttuale()));
    p.drawEllipse(QRectF(0, 0, latoPallinoAntivirus, latoPallinoAntivirus));
}

void disegnaPuntiniAvanzamento(QPainter& p, const QRectF& r, double quota, const Inchiostri& k) {
    // The count follows the width, so a wider bar has more dots, not larger ones; with a count of
    // zero the loop draws nothing.
    const int n = puntiniInLarghezza(r.width());
    const int accesi = puntiniAccesi(n, quota);
    const double y = r.top() + (r.height() - diametroAvanzamento) / 2;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < n; ++i) {
        // With 20 dots and 5 lit, indices 0 to 4 are green and the rest take the empty colour.
        p.setBrush(qColore(i < accesi ? k.verde : k.vuoto));
        p.drawEllipse(QRectF(r.left() + passoAvanzamento * i, y, diametroAvanzamento, diametroAvanzamento));
    }
}

PuntiniAvanzamento::PuntiniAvanzamento(double quota, QWidget* genitore) : QWidget(genitore), quota_(quota) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(12);
}

void PuntiniAvanzamento::impostaQuota(double quota) {
    if (quota == quota_) return;
    quota_ = quota;
    update();
}

void PuntiniAvanzamento::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    disegnaPuntiniAvanzamento(p, QRectF(rect()), quota_, inchiostriDi(this));
}

CoreInFila::CoreInFila(DatiCoreInFila dati, QWidget* genitore) : QWidget(genitore), d_(std::move(dati)) {
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Tells layouts to ask heightForWidth: a narrower row needs more lines for the same dots.
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
}

void CoreInFila::impostaDati(DatiCoreInFila dati) {
    d_ = std::move(dati);
    // New data can change the number of dots, their size or their spacing, so the layout has to
    // ask for the size again.
    updateGeometry();
    update();
}

void CoreInFila::impostaTempo(double tempo) {
    if (tempo == d_.tempo) return;
    // Kept even without an effect, since the colours then do not depend on time and only the
    // repaint is skipped.
    d_.tempo = tempo;
    if (d_.effetto != Effetto::nessuno) update();
}

QSize CoreInFila::sizeHint() const {
    const int n = int(raggruppaInMedie(d_.valori, valoriCoreInFila).size());
    const double w = idealeCoreInFila(n, d_.per, d_.diametro, d_.spazio);
    // The width is rounded up so the ideal row is not cut, and the height is worked out for that
    // same rounded width.
    return {pixelDaPunti(std::ceil(w)), heightForWidth(pixelDaPunti(std::ceil(w)))};
}

int CoreInFila::heightForWidth(int larghezza) const {
    const int n = int(raggruppaInMedie(d_.valori, valoriCoreInFila).size());
    return pixelDaPunti(std::ceil(formaCoreInFila(larghezza, n, d_.per, d_.diametro, d_.spazio).altezza));
}

void CoreInFila::paintEvent(QPaintEvent*) {
    const Inchiostri k = inchiostriDi(this);
    const std::vector<double> v = raggruppaInMedie(d_.valori, valoriCoreInFila);
    const int per = std::max(d_.per, 1);
    const FormaCoreInFila f = formaCoreInFila(width(), int(v.size()), per, d_.diametro, d_.spazio);
    const int punti = per * int(v.size());
    const double passo = d_.diametro + d_.spazio;
    const bool conEffetto = d_.effetto != Effetto::nessuno;
    const Colore effetto = d_.coloreEffetto.value_or(k.segnale);
    // The three ramps once per pass, never per dot.
    const std::vector<Colore> accesi = preparaSfumature(k.inchiostro, effetto, conEffetto);
    const std::vector<Colore> caldo = preparaSfumature(k.segnale, effetto, conEffetto);
    const std::vector<Colore> vuoti = preparaSfumature(k.vuoto, effetto, conEffetto);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (std::size_t g = 0; g < v.size(); ++g) {
        const double l = accesiDelValore(v[g], per, d_.accesi);
        for (int i = 0; i < per; ++i) {
            const int dot = int(g) * per + i;
            // Dots are numbered across all the runs and wrap at the grid's columns, so a run may
            // continue on the next line. With 4 per value, the second dot of the third value is
            // number 9; in 6 columns it sits in column 3, row 1, at (30.6, 10.2) with the default
            // size and spacing.
            const QRectF cerchio((dot % f.colonne) * passo, (dot / f.colonne) * passo, d_.diametro, d_.diametro);
            const double kk = intensitaCampo(d_.effetto, dot, f.colonne, f.righe, std::max(punti, 1), d_.tempo, std::nullopt);
            // The share of this dot that is lit. For l = 2.4 the four dots get 2.4, 1.4, 0.4 and
            // 0: two are full, the third is an empty dot with the lit colour over it at opacity
            // 0.4, the last stays empty.
            const double parte = std::max(l - i, 0.0);
            if (parte < 1) {
                p.setOpacity(1);
                p.setBrush(qColore(vuoti[indiceSfumatura(vuoti.size(), kk)]));
                p.drawEllipse(cerchio);
            }
            if (std::min(parte, 1.0) > 0) {
                // Only the last dot of a run can turn to the warm colour, and only when its value
                // is above the threshold.
                const auto& rampa = i == per - 1 && v[g] > sogliaCaldo ? caldo : accesi;
                p.setOpacity(std::min(parte, 1.0));
                p.setBrush(qColore(rampa[indiceSfumatura(rampa.size(), kk)]));
                p.drawEllipse(cerchio);
            }
        }
    }
}

}  // namespace velto
