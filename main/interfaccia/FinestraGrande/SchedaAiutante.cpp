/*
 * Shows the helper's current step as one column of widgets, thrown away and built afresh when the
 * step or the facts around it change. The observed helper's signal leads to ricostruisci, which
 * compares the new state with the copies kept from the last build and then picks title, texts and
 * buttons. The buttons only call back into the helper; the card moves on when the helper signals
 * its change. Colours are applied separately, after each build and on each change of appearance.
 * The helper is held by reference, so it must outlive the card.
 */
#include "interfaccia/FinestraGrande/SchedaAiutante.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "interfaccia/Condivisi/AiutanteOsservato.h"
#include "interfaccia/Puntini/Accessibili.h"
#include "interfaccia/Puntini/AspettoApp.h"
#include "interfaccia/Puntini/Tinte.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "motore/AiutanteVelto/TestiAiutante.h"
#include "motore/Sistema/Utilita.h"

namespace velto {
namespace {

constexpr int larghezzaMassima = 620;

Tinte tinte() { return tintePer(AspettoApp::condiviso().schema()); }

// The kit's coloured label: a small capsule with the text.
class Etichetta : public QWidget {
public:
    Etichetta(QString testo, QWidget* genitore) : QWidget(genitore), testo_(std::move(testo)) {
        // The width is measured with the same font that paintEvent sets, so the two must change
        // together. The extra 24 leaves 12 pixels on each side, and a radius of 12 on a height of
        // 24 makes the ends half circles.
        const QFontMetrics m(carattereGuscio("Semi", 12));
        setFixedSize(m.horizontalAdvance(testo_) + 24, 24);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const Tinte t = tinte();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(conOpacita(t.inchiostro, 0.08));
        p.drawRoundedRect(QRectF(rect()), 12, 12);
        p.setFont(carattereGuscio("Semi", 12));
        p.setPen(t.inchiostro);
        p.drawText(rect(), Qt::AlignCenter, testo_);
    }

private:
    QString testo_;
};

// The green dot of a point, its bottom 1 point below the text's first baseline.
class PuntoVerde : public QWidget {
public:
    explicit PuntoVerde(int baseline, QWidget* genitore) : QWidget(genitore) { setFixedSize(7, baseline + 1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(tinte().verde);
        // With a baseline of 13 the widget is 14 high and the dot fills 7 to 14, one past the
        // baseline.
        p.drawEllipse(QRectF(0, height() - 7, 7, 7));
    }
};

}  // namespace

SchedaAiutante::SchedaAiutante(AiutanteOsservato& a, bool inPagina, QWidget* genitore)
    : QWidget(genitore), a_(a), inPagina_(inPagina) {
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("aiutante"));
    connect(&a_, &AiutanteOsservato::cambiato, this, &SchedaAiutante::ricostruisci);
    connect(&AspettoApp::condiviso(), &AspettoApp::cambiato, this, &SchedaAiutante::aggiornaColori);
    auto* fuori = new QVBoxLayout(this);
    fuori->setContentsMargins(0, 0, 0, 0);
    // This stretch stays the last item of the outer layout; each new column goes in before it and
    // so keeps to the top.
    fuori->addStretch(1);
    // The signal tells only of later changes, so the state already present is built here.
    ricostruisci();
}

// Makes a label without a parent; the layout it is added to gives it one. Plain text keeps any
// markup in an outside reason from being interpreted, and the "grigio" property is what
// aggiornaColori reads to choose the tint.
QLabel* SchedaAiutante::testo(const QString& s, double punti, bool grigio) {
    auto* l = new QLabel(s);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setFont(sistemaGuscio(punti));
    l->setProperty("grigio", grigio);
    l->setMaximumWidth(larghezzaMassima);
    return l;
}

// Searches the column now shown by the exact text of the button. The result is null when no step
// is shown or no button matches, and it is good only until the next rebuild.
TastoPunti* SchedaAiutante::tasto(const QString& testo) const {
    if (!colonna_) return nullptr;
    for (auto* t : colonna_->findChildren<TastoPunti*>())
        if (t->text() == testo) return t;
    return nullptr;
}

void SchedaAiutante::ricostruisci() {
    const auto fase = a_.fase();
    // The signal may come with nothing new for this card; keeping the column then spares the
    // buttons a needless replacement. Without a column the test fails at once, and the code below
    // runs even for an empty step.
    if (colonna_ && fase == fase_ && a_.motivoNonAcceso() == motivo_ && a_.richiestaInCorso() == richiestaInCorso_ &&
        a_.attesePassword() == attese_ && a_.nonSiAccendeQui() == nonQui_)
        return;
    fase_ = fase;
    motivo_ = a_.motivoNonAcceso();
    nonQui_ = a_.nonSiAccendeQui();
    richiestaInCorso_ = a_.richiestaInCorso();
    attese_ = a_.attesePassword();
    if (colonna_) {
        // A button of the old step may be the one being clicked right now.
        colonna_->hide();
        // Detaching takes the old column out of the layout and out of findChildren at once, while
        // deleteLater keeps its widgets alive until control is back in the event loop.
        colonna_->setParent(nullptr);
        colonna_->deleteLater();
        colonna_ = nullptr;
    }
    // The old title goes away with its column, so the pointer is cleared before the early return
    // below.
    titolo_ = nullptr;
    if (!fase_) return;   // nothing at all, not even an empty frame

    colonna_ = new QWidget(this);
    auto* c = new QVBoxLayout(colonna_);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(16);
    c->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    c->addWidget(new Etichetta(QStringLiteral("Aiutante di sistema"), colonna_));
    using Fase = AiutanteDiSistema::Fase;
    // Where the helper cannot start, the card says so first and asks nothing.
    const bool nonQui = *fase_ == Fase::spiega && nonQui_;
    // The first match wins. A waiting step with a reason gets the "not switched on" title; a
    // waiting step without one, and the password step, both fall through to the last title.
    const char* titolo = nonQui                                  ? titoloAiutanteNonQui
                         : *fase_ == Fase::spiega               ? titoloSpiegaAiutante
                         : *fase_ == Fase::aspetta && motivo_ ? titoloAiutanteNonAcceso
                                                                : titoloAspettaAiutante;
    titolo_ = new QLabel(QString::fromUtf8(titolo));
    titolo_->setTextFormat(Qt::PlainText);
    titolo_->setWordWrap(true);
    titolo_->setFont(carattereGuscio("Bold", 28));
    titolo_->setMaximumWidth(larghezzaMassima);
    c->addWidget(titolo_);

    auto* fila = new QHBoxLayout;
    fila->setSpacing(12);
    fila->setContentsMargins(0, 4, 0, 0);
    // The leading stretch pushes the buttons to the right end of the row, in the order they are
    // added.
    fila->addStretch(1);
    if (*fase_ == Fase::password) {
        const QString paragrafo = QString::fromUtf8(paragrafoPasswordRichiesta);
        const QString nota = QString::fromUtf8(attese_.resta ? notaPasswordResta : notaPasswordOgniVolta);
        // The description joins paragraph and note with a space, so it carries the same words as
        // the two labels below.
        segnaDomanda(colonna_, titolo_->text(), paragrafo + " " + nota);
        c->addWidget(testo(paragrafo, 14, false));
        c->addWidget(testo(nota, 12, true));
        auto* annulla = tastoPuntiLargo(QStringLiteral("Annulla"), false, 120);
        connect(annulla, &QAbstractButton::clicked, &a_, &AiutanteOsservato::annulla);
        fila->addWidget(annulla);
    } else if (nonQui) {
        // The missing-systemd reason has a full paragraph of its own; any other reason is turned
        // into a sentence and closed with a full stop.
        const QString paragrafo = *nonQui_ == motivoSenzaSystemd ? QString::fromUtf8(paragrafoSenzaSystemd)
                                                                 : testoQt(conMaiuscola(*nonQui_)) + ".";
        segnaDomanda(colonna_, titolo_->text(), paragrafo);
        c->addWidget(testo(paragrafo, 14, false));
        c->addWidget(testo(QString::fromUtf8(notaAiutanteNonQui), 12, true));
        auto* indietro = tastoPuntiLargo(QStringLiteral("Indietro"), false, 120);
        // Going back gives the helper the same answer as "Non ora": scegli(false).
        connect(indietro, &QAbstractButton::clicked, &a_, [this] { a_.scegli(false); });
        fila->addWidget(indietro);
    } else if (*fase_ == Fase::spiega) {
        segnaDomanda(colonna_, titolo_->text(), QString::fromUtf8(paragrafoSpiegaAiutante));
        c->addWidget(testo(QString::fromUtf8(paragrafoSpiegaAiutante), 14, false));
        auto* elenco = new QVBoxLayout;
        elenco->setSpacing(8);
        for (const char* punto : puntiAiutante) {
            auto* riga = new QHBoxLayout;
            riga->setSpacing(10);
            auto* t = testo(QString::fromUtf8(punto), 13.5, false);
            // The dot takes its height from the ascent of this row's own font, and both start at
            // the top, so it lines up with the first line even when the text wraps.
            riga->addWidget(new PuntoVerde(QFontMetrics(t->font()).ascent(), colonna_), 0, Qt::AlignTop);
            riga->addWidget(t, 1);
            elenco->addLayout(riga);
        }
        c->addLayout(elenco);
        c->addWidget(testo(QString::fromUtf8(notaSpiegaAiutante), 12, true));
        auto* no = tastoPuntiLargo(QStringLiteral("Non ora"), false, 120);
        auto* si = tastoPuntiLargo(QStringLiteral("Approva l'aiutante"), true, 200);
        connect(no, &QAbstractButton::clicked, &a_, [this] { a_.scegli(false); });
        connect(si, &QAbstractButton::clicked, &a_, [this] { a_.scegli(true); });
        fila->addWidget(no);
        fila->addWidget(si);
    } else {
        // A failed try says why, never the prompt that did not open; the
        // reason is the system's own words, shown as every outside text is.
        const QString paragrafo = motivo_ ? QString::fromUtf8(aiutanteNonAcceso) + testoQt(*motivo_) + "."
                                          : QString::fromUtf8(paragrafoAspettaAiutante);
        segnaDomanda(colonna_, titolo_->text(), paragrafo);
        c->addWidget(testo(paragrafo, 14, false));
        // With no program to ask for the password, asking again would only
        // bring this same card back: the card says what can be done instead.
        // While the request is out its own dialog is the way to answer, and
        // nothing offers a second one that would do nothing.
        if (a_.nessunoPuoChiedere()) {
            c->addWidget(testo(QString::fromUtf8(notaNessunoChiedePassword), 12, true));
        } else if (!richiestaInCorso_ && motivo_ != std::optional<std::string>(std::string(motivoSenzaSystemd))) {
            // An empty motivo_ also differs from the systemd text, so the button is offered when
            // no reason is known; among the reasons, only the missing systemd withholds it.
            auto* riapri = tastoPuntiLargo(QString::fromUtf8(tastoRichiediPassword), false, 190);
            connect(riapri, &QAbstractButton::clicked, &a_, &AiutanteOsservato::riapriImpostazioni);
            fila->addWidget(riapri);
        }
        auto* annulla = tastoPuntiLargo(QStringLiteral("Annulla"), false, 120);
        connect(annulla, &QAbstractButton::clicked, &a_, &AiutanteOsservato::annulla);
        fila->addWidget(annulla);
    }
    // A layout has no maximum width of its own, so the row is wrapped in a widget that ends at the
    // same 620 pixels as the texts.
    auto* contenitoreFila = new QWidget;
    contenitoreFila->setLayout(fila);
    contenitoreFila->setMaximumWidth(larghezzaMassima);
    c->addWidget(contenitoreFila);
    colonna_->setMaximumWidth(larghezzaMassima);
    // Index 0 keeps the column above the stretch. The cast relies on the constructor having
    // installed a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, colonna_);
    // New labels start with the inherited palette, so they are coloured here before the column is
    // shown.
    aggiornaColori();
    colonna_->show();
}

// Labels draw from their palette and must be given new colours one by one. The capsule and the
// dots read their tint while painting, so the final update is enough for them.
void SchedaAiutante::aggiornaColori() {
    const Tinte t = tinte();
    for (auto* l : findChildren<QLabel*>()) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, l->property("grigio").toBool() ? t.grigio : t.inchiostro);
        l->setPalette(p);
    }
    update();
}

}  // namespace velto
