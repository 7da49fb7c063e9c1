/*
 * Paints the mark from a history of stages and decides, after each change, whether it needs to
 * animate. The setters of Marchio store their value and ask for a redraw, and those that can
 * affect motion also call valuta(), which switches the ticking of ConTempo on or off. MarchioVivo
 * sits on top: it turns its host's flags, steps and taps into changes of its StoriaMarchio and
 * hands the resulting history to the Marchio it contains. Times here are seconds on the clock of
 * secondiDalRiferimento(), so they can be subtracted from one another.
 */
#include "interfaccia/Marchio/Marchio.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <limits>

#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/ConTempo.h"
#include "interfaccia/Suoni/PreferenzeDesktop.h"
#include "motore/Sistema/EsecutorePrincipale.h"
#include "motore/Suoni/LettoreSuoni.h"
#include "piattaforma/Orologio.h"

namespace velto {

namespace {

constexpr double riferimentoDal1970 = 978'307'200;   // 1 January 2001 UTC

QPointF q(PuntoMarchio p) { return {p.x, p.y}; }
QRectF qRett(const Rettangolo& r) { return {r.x, r.y, r.larghezza, r.altezza}; }

// Leaves the painter's transform changed, so callers save and restore around it. The centre stays
// put: around 10 with s = 2, a point at 12 goes to 14.
void scalaAttorno(QPainter& p, QPointF centro, double s) {
    p.translate(centro);
    p.scale(s, s);
    p.translate(-centro);
}

class DisegnoMarchio final : public QWidget {
public:
    DisegnoMarchio(const Marchio* m, QWidget* genitore) : QWidget(genitore), m_(m) {
        // Clicks pass through to the widgets beneath, so that MarchioVivo can receive them.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        m_->disegna(p, secondiDalRiferimento());
    }

private:
    const Marchio* m_;
};

}  // namespace

double secondiDalRiferimento() { return secondiDal1970(orologio().adesso()) - riferimentoDal1970; }

QPainterPath percorsoStellina(const QRectF& r) {
    const TracciatoStellina s = stellina({r.x(), r.y(), r.width(), r.height()});
    QPainterPath p(q(s.inizio));
    for (const auto& c : s.curve) p.cubicTo(q(c[0]), q(c[1]), q(c[2]));
    p.closeSubpath();
    return p;
}

Marchio::Marchio(double lato, QWidget* genitore)
    : QWidget(genitore), lato_(lato), storia_{TappaMarchio{UmoreMarchio::fermo(), moltoTempoFa}},
      passaggioFinito_(std::numeric_limits<double>::quiet_NaN()) {
    // The drawing is a child widget, so each tick repaints it through ConTempo; its bare pointer
    // to the mark relies on the mark living longer.
    auto* disegno = new DisegnoMarchio(this, nullptr);
    disegno->setFixedSize(int(std::ceil(lato)), int(std::ceil(lato)));
    // Each tick also calls valuta(), and that is how an animation that has run out turns its own
    // ticking off.
    orologio_ = new ConTempo(disegno, [this, disegno](double) {
        disegno->update();
        valuta();
    }, this);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(orologio_);
    setFixedSize(int(std::ceil(lato)), int(std::ceil(lato)));
    setAccessibleName({});
    // Has to come after orologio_ is created, since valuta() uses it.
    valuta();
}

bool Marchio::inMoto() const { return orologio_->inMoto(); }

void Marchio::impostaStoria(std::vector<TappaMarchio> storia) {
    // The history is never left empty: valuta() reads back() and disegna() uses size() - 1,
    // neither of which is valid on an empty vector.
    if (storia.empty()) storia = {TappaMarchio{UmoreMarchio::fermo(), moltoTempoFa}};
    storia_ = std::move(storia);
    valuta();
    orologio_->contenuto()->update();
}

void Marchio::impostaTempo(std::optional<double> tempo) {
    tempo_ = tempo;
    valuta();
    orologio_->contenuto()->update();
}

void Marchio::impostaSaluto(std::optional<double> saluto) {
    saluto_ = saluto;
    valuta();
    orologio_->contenuto()->update();
}

// Only colours depend on this, so a redraw is enough and motion is not judged again.
void Marchio::impostaSuVetro(bool suVetro) {
    suVetro_ = suVetro;
    orologio_->contenuto()->update();
}

// passaggioFinito_ holds the start time of the last stage whose transition has run its course. It
// begins as NaN, which equals no number, so no stage matches it at first; a new stage has a
// different start and can move again.
void Marchio::valuta() {
    const double adesso = secondiDalRiferimento();
    const TappaMarchio& ultima = storia_.back();
    // A transition seen to its end lets the timeline rest.
    if (adesso - ultima.dal >= durataPassaggio(storia_)) passaggioFinito_ = ultima.dal;
    const bool moto = marchioInMoto(storia_, adesso, {tempo_.has_value(), true, saluto_, passaggioFinito_});
    orologio_->impostaAttivo(moto);
}

void Marchio::disegna(QPainter& p, double adesso) const {
    const Schema s = schemaDi(this);
    const Inchiostri k = Inchiostri::per(s);
    const bool menoMoto = menoMotoDesktop();
    const double t = tempo_.value_or(adesso);
    const StatoMarchio stato = coloriMarchio(storia_, storia_.size() - 1, t, {s, suVetro_});
    // Seconds since the greeting began, or -1 when there is none.
    const double l = saluto_ ? t - *saluto_ : -1;
    const double v = velaSaluto(l, menoMoto);
    const double w = rimbalzoStella(l, menoMoto);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const auto quadrati = disponiPuntiMarchio(lato_, rigonfioMarchio);
    for (int i = 0; i < 4; ++i) {
        const QRectF r = qRett(quadrati[std::size_t(i)]);
        const Colore c = v > 0 ? mescolaColori(k.fondo, stato.punti[std::size_t(i)], v) : stato.punti[std::size_t(i)];
        // Saved and restored for each dot, so that one dot's bounce does not carry over to the
        // next.
        p.save();
        // Reduced motion has to be applied here, because rimbalzoPunto() is not told of it, unlike
        // the two greeting functions above.
        scalaAttorno(p, r.center(), menoMoto ? 1.0 : rimbalzoPunto(l, i));
        p.setBrush(qColore(c));
        p.drawEllipse(r);
        p.restore();
    }
    const QRectF quadro(0, 0, lato_, lato_);
    // Applied after the dots, so it scales only the star.
    scalaAttorno(p, quadro.center(), w);
    // While the star is enlarged and its own colour less than half present, its shape is first
    // filled with the ground colour, at full opacity since setOpacity() comes later.
    if (w > 1.001 && stato.e < 0.5) p.fillPath(percorsoStellina(quadro), qColore(k.fondo));
    if (stato.e > 0) {
        p.setOpacity(std::clamp(stato.e, 0.0, 1.0));
        p.fillPath(percorsoStellina(quadro), qColore(stato.stella));
    }
    p.restore();
}

MarchioVivo::MarchioVivo(double lato, QWidget* genitore) : QWidget(genitore) {
    marchio_ = new Marchio(lato, this);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(marchio_);
    setFixedSize(marchio_->size());
    setCursor(Qt::PointingHandCursor);
    scadenzaFatto_.setSingleShot(true);
    ritornoInizio_.setSingleShot(true);
    connect(&scadenzaFatto_, &QTimer::timeout, this, [this] {
        memoria_.scadenzaFatto(secondiDalRiferimento());
        pubblica();
    });
    connect(&ritornoInizio_, &QTimer::timeout, this, [this] {
        memoria_.fermaSeFinito(secondiDalRiferimento());
        pubblica();
    });
}

// Has to follow each change to memoria_, because the mark draws from its own copy of the history.
void MarchioVivo::pubblica() {
    marchio_->impostaStoria(memoria_.storia());
}

void MarchioVivo::quandoFinito() {
    // Keyed by the end of the last activity: a newer end restarts the wait.
    if (memoria_.ultimoFatto()) scadenzaFatto_.start(int(fattoRestaSecondi * 1000));
    else scadenzaFatto_.stop();
    // Runs the wait again so that it counts from the new end of activity.
    if (inizio_) impostaInizio(true);
}

void MarchioVivo::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (apparso_) return;
    apparso_ = true;
    // Only on the first show; later ones keep the history as it is.
    memoria_.appare(memoria_.bandiere(), secondiDalRiferimento());
    pubblica();
}

void MarchioVivo::impostaBandiere(bool analizza, bool lavora, bool misura) {
    const double adesso = secondiDalRiferimento();
    // Both the old end time and the old flags are taken before any change: the flags are a copy,
    // so each comparison is against the state on entry, and the end time shows below whether an
    // activity has just finished.
    const double finitoPrima = memoria_.finitoAlle();
    const BandiereMarchio b = memoria_.bandiere();
    if (b.analizza != analizza) memoria_.cambiaAnalizza(analizza, adesso);
    if (b.lavora != lavora) memoria_.cambiaLavora(lavora, adesso);
    if (b.misura != misura) memoria_.cambiaMisura(misura, adesso);
    pubblica();
    if (memoria_.finitoAlle() != finitoPrima) quandoFinito();
}

void MarchioVivo::impostaPasso(const QString& passo) {
    if (passo == passo_) return;
    passo_ = passo;
    memoria_.fermaSeFinito(secondiDalRiferimento());
    pubblica();
}

void MarchioVivo::impostaInizio(bool inizio) {
    inizio_ = inizio;
    ritornoInizio_.stop();
    if (!inizio) return;
    // The wait counts from the end of the last activity, not from this call. If 2 s of
    // ritornoInizioSecondi are left the timer gets 2000 ms; if the time has already passed it gets
    // 0 and fires on the next turn of the event loop.
    const double attesa = ritornoInizioSecondi - (secondiDalRiferimento() - memoria_.finitoAlle());
    ritornoInizio_.start(attesa > 0 ? int(attesa * 1000) : 0);
}

// The start time also identifies the greeting: after a second tap the first timer finds a
// different value and leaves the newer one running.
void MarchioVivo::saluta() {
    const double adesso = secondiDalRiferimento();
    saluto_ = adesso;
    marchio_->impostaSaluto(adesso);
    eseguiSulPrincipale([] { suona(Suono::di(Suono::Tipo::saluto)); });
    QTimer::singleShot(int(fineSalutoSecondi * 1000), this, [this, adesso] {
        if (saluto_ != adesso) return;   // a newer tap keeps its own greeting
        saluto_.reset();
        marchio_->impostaSaluto(std::nullopt);
    });
}

void MarchioVivo::mouseReleaseEvent(QMouseEvent* e) {
    // A release outside the mark does not greet, so a press can be called off by dragging away.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) saluta();
}

}  // namespace velto
