/*
 * Shows a window of a run's steps as rows, with a line above for the steps already done and one
 * below for those still to come. impostaPassi is the way in for each new state: it updates the
 * rows in place while the same steps are shown and rebuilds them otherwise, so that the dots can
 * fade from one state to the next. A single timer feeds the same time to all dots, which makes
 * them pulse together and spares each row a timer of its own.
 */
#include "interfaccia/PagineAPassi/ElencoPassi.h"

#include <QBoxLayout>
#include <QPainter>
#include <QVariantAnimation>

#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/ConTempo.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/Puntini/TestoTinto.h"
#include "interfaccia/PagineAPassi/PezziSpazio.h"

namespace velto {

namespace {

using Stato = PassoVelto::Stato;

constexpr int latoPallino = 18;
constexpr double diametroPallino = 12;
constexpr double spessoreAnello = 2;
constexpr int durataCambioMs = 350;

// What a dot looks like at one moment: its fill, and the opacity of its ring from 0 to 1.
struct Aspetto {
    Colore pieno;
    double anello = 0;
};

// Only a running step depends on t; the other states give the same look at any time.
Aspetto aspettoDi(Stato s, double t, const Inchiostri& k) {
    switch (s) {
        case Stato::attesa: return {k.vuoto, 0};
        case Stato::inCorso: return {mescolaColori(k.verde, k.vuoto, pulsazionePasso(t)), 0};
        case Stato::fatto: return {k.verde, 0};
        // Done in part: the warning colour, never the green of a step done whole.
        case Stato::inParte: return {k.segnale, 0};
        case Stato::saltato: break;
    }
    // The fill keeps the colour of a waiting dot at zero alpha, so between waiting and skipped the
    // fill differs in opacity alone.
    Colore trasparente = k.vuoto;
    trasparente.a = 0;
    return {trasparente, 1};
}

}  // namespace

// Both ends of the fade start as the same state, so a new dot shows its state at once without
// fading in.
PallinoPasso::PallinoPasso(Stato stato, QWidget* genitore)
    : QWidget(genitore), stato_(stato), prima_(stato), animazione_(new QVariantAnimation(this)) {
    setFixedSize(latoPallino, latoPallino);
    animazione_->setDuration(durataCambioMs);
    animazione_->setEasingCurve(QEasingCurve::InOutQuad);
    animazione_->setStartValue(0.0);
    animazione_->setEndValue(1.0);
    connect(animazione_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        mescola_ = v.toDouble();
        update();
    });
}

// Setting the same state again returns early, so the frequent refreshes of a row do not restart a
// fade under way.
void PallinoPasso::impostaStato(Stato stato) {
    if (stato == stato_) return;
    prima_ = stato_;
    stato_ = stato;
    mescola_ = 0;
    // start does nothing on an animation that is already running, so stop is needed to begin again
    // from 0 when the state changes in the middle of a fade.
    animazione_->stop();
    animazione_->start();
    update();
}

void PallinoPasso::impostaTempo(double t) {
    if (t == t_) return;
    t_ = t;
    // A dot is repainted for the time only if one end of its fade pulses; the others would look
    // the same.
    if (stato_ == Stato::inCorso || prima_ == Stato::inCorso) update();
}

void PallinoPasso::paintEvent(QPaintEvent*) {
    const Inchiostri k = inchiostriDi(this);
    const Aspetto nuovo = aspettoDi(stato_, t_, k);
    const Aspetto vecchio = aspettoDi(prima_, t_, k);
    const Colore pieno = mescolaPerAspetto(vecchio.pieno, nuovo.pieno, false, mescola_);
    // Going from running to skipped, the ring is at half opacity when mescola_ is 0.5, while the
    // fill is still fading out.
    const double anello = vecchio.anello + (nuovo.anello - vecchio.anello) * mescola_;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF cerchio((width() - diametroPallino) / 2, (height() - diametroPallino) / 2, diametroPallino, diametroPallino);
    p.setPen(Qt::NoPen);
    p.setBrush(qColore(pieno));
    p.drawEllipse(cerchio);
    if (anello <= 0) return;
    QColor c = qColore(k.segnale);
    c.setAlphaF(c.alphaF() * anello);
    p.setPen(QPen(c, spessoreAnello));
    p.setBrush(Qt::NoBrush);
    // A pen is centred on its path: with a circle of 12 and a stroke of 2, moving in by 1 gives a
    // path of 10 whose outer edge is again 12.
    const double m = spessoreAnello / 2;   // the stroke stays inside the circle's edge
    p.drawEllipse(cerchio.adjusted(m, m, -m, -m));
}

// One row: the dot, the title (and the note of a skip), the figure.
class ElencoPassi::Riga final : public QWidget {
public:
    Riga(const PassoVelto& p, QWidget* genitore) : QWidget(genitore), id_(p.id) {
        setObjectName(QString::fromStdString("passo:" + p.id));
        auto* l = riga(this, 9);
        l->setAlignment(Qt::AlignTop);
        pallino_ = new PallinoPasso(p.stato, this);
        l->addWidget(pallino_, 0, Qt::AlignTop);
        auto* testi = new QWidget(this);
        auto* tl = colonna(testi, 1);
        titolo_ = testo(testoQt(p.titolo), "Medium", 13.5, tintaInchiostro, false, testi);
        titolo_->setObjectName("titolo");
        nota_ = testo(QString(), "Medium", 12, tintaSegnale, true, testi);
        nota_->setObjectName("nota");
        nota_->setMaximumHeight(nota_->fontMetrics().lineSpacing() * 2);   // at most two lines
        tl->addWidget(titolo_);
        tl->addWidget(nota_);
        l->addWidget(testi, 1);
        l->addSpacing(8);
        valore_ = testo(testoQt(p.valore), "Semi", 13, tintaGrigio, false, this);
        valore_->setObjectName("valore");
        valore_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        l->addWidget(valore_, 0, Qt::AlignTop);
        // The constructor ends in the same update that later changes use, so font, opacity and
        // note are decided in one place.
        aggiorna(p);
    }
    const std::string& id() const { return id_; }
    PallinoPasso* pallino() const { return pallino_; }

    // Brings the row to a new state of the same step. The id is left alone, since impostaPassi
    // relies on it to recognise the row.
    void aggiorna(const PassoVelto& p) {
        pallino_->impostaStato(p.stato);
        titolo_->setText(testoQt(p.titolo));
        titolo_->setFont(carattere(p.stato == Stato::inCorso ? "Semi" : "Medium", 13.5));
        const double opacita = p.stato == Stato::attesa ? 0.5 : 1;
        // The opacity is captured but the ink is taken from the palette passed in, so a waiting
        // title stays at half strength under a new scheme too.
        titolo_->impostaColore([opacita](const Inchiostri& k) {
            Colore c = k.inchiostro;
            c.a *= opacita;
            return c;
        });
        // A note shows only for a skipped step that has one; hidden, it takes no room in the row.
        const bool nota = p.stato == Stato::saltato && !p.nota.empty();
        nota_->setText(nota ? testoQt(p.nota) : QString());
        nota_->setVisible(nota);
        valore_->setText(testoQt(p.valore));
    }

private:
    std::string id_;
    PallinoPasso* pallino_;
    TestoTinto* titolo_;
    TestoTinto* nota_;
    TestoTinto* valore_;
};

ElencoPassi::ElencoPassi(const std::vector<PassoVelto>& passi, std::size_t massimo, QWidget* genitore)
    : QWidget(genitore), massimo_(massimo) {
    setObjectName("ElencoPassi");
    contenuto_ = new QWidget;
    auto* l = colonna(contenuto_, 7);
    l->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    prima_ = testo(QString(), "Medium", 12, tintaGrigio, false, contenuto_);
    prima_->setObjectName("prima");
    dopo_ = testo(QString(), "Medium", 12, tintaGrigio, false, contenuto_);
    dopo_->setObjectName("dopo");
    l->addWidget(prima_);
    l->addWidget(dopo_);
    tempo_ = new ConTempo(contenuto_, [this](double t) { suTempo(t); }, this);
    auto* fuori = colonna(this);
    fuori->addWidget(tempo_);
    // This comes last because it uses both labels and the timer made above.
    impostaPassi(passi);
}

void ElencoPassi::impostaPassi(const std::vector<PassoVelto>& passi) {
    const FinestraPassi f = finestraPassi(passi, massimo_);
    // The counts are compared first, which keeps the index into righe_ within range in the loop.
    // Any id that differs or has moved ends the match and leads to a rebuild.
    bool stessa = f.fine - f.inizio == righe_.size();
    for (std::size_t i = f.inizio; stessa && i < f.fine; ++i) stessa = righe_[i - f.inizio]->id() == passi[i].id;
    // Stored before the rebuild, which reads its range from here.
    finestra_ = f;
    if (stessa) {
        for (std::size_t i = f.inizio; i < f.fine; ++i) righe_[i - f.inizio]->aggiorna(passi[i]);
    } else {
        ricostruisci(passi);
    }
    prima_->setText(QString::fromStdString(passiGiaFatti(f.inizio)));
    prima_->setVisible(f.inizio >= 1);
    // The window runs from inizio up to but not including fine: with 10 steps and a window from 3
    // to 7, four rows show, 3 steps lie before and 3 after.
    const std::size_t resto = passi.size() - f.fine;
    dopo_->setText(QString::fromStdString(altriPassiDopo(resto)));
    dopo_->setVisible(resto >= 1);
    // The dots pulse from the start of the shared run, whatever lines are shown.
    const auto passato = orologio().adesso() - PassiVelto::condivisi().inizio();
    // The time passed is measured on the clock of the run's start and then taken off monotono,
    // which the timer uses. After 12 seconds of the run, the timer's start lies 12 seconds back,
    // so a rebuilt or reopened list keeps the pulse in phase.
    tempo_->impostaInizio(orologio().monotono() - std::chrono::duration_cast<std::chrono::steady_clock::duration>(passato));
    tempo_->impostaAttivo(f.attivo);
}

void ElencoPassi::ricostruisci(const std::vector<PassoVelto>& passi) {
    // Deleting a row also takes it out of the layout, so only the two text lines remain there.
    for (Riga* r : righe_) delete r;
    righe_.clear();
    auto* l = static_cast<QBoxLayout*>(contenuto_->layout());
    for (std::size_t i = finestra_.inizio; i < finestra_.fine; ++i) {
        auto* r = new Riga(passi[i], contenuto_);
        // Index 0 is the line above, so the first row goes to 1 and the third to 3, and the line
        // below is pushed down to stay last.
        l->insertWidget(static_cast<int>(1 + righe_.size()), r);
        righe_.push_back(r);
    }
    // New dots get the current time at once instead of waiting for the next tick out of phase.
    suTempo(tempo_->tempo());
}

void ElencoPassi::suTempo(double t) {
    for (Riga* r : righe_) r->pallino()->impostaTempo(t);
}

}  // namespace velto
