/*
 * Shows what a tidy-up changed: a headline with its verdict, a counting figure of the bytes freed,
 * three columns and a summary of what the work reported. The constructor makes the fixed parts,
 * and segui, run there and on each cambiato signal, refreshes the texts; it rebuilds the columns
 * when its forma string differs, and sends the count to a new end when only the freed bytes do.
 * resizeEvent rebuilds too, to switch between columns side by side and stacked. The count lives in
 * conta_, outside the columns, so newly built widgets pick it up where it stands.
 */
#include "interfaccia/Controlli/SchermataFine.h"

#include <QEasingCurve>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>
#include <limits>

#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/Controlli/VistaRiassunto.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/Puntini/TestoTinto.h"
#include "interfaccia/Puntini/TitoloStretto.h"
#include "interfaccia/Puntini/VisteCondivise.h"
#include "motore/Controlli/Resoconto.h"
#include "motore/Controlli/TestiControllo.h"
#include "motore/Controlli/TestiFine.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Puntini/TestiKit.h"
#include "motore/Sistema/EsecutorePrincipale.h"
#include "motore/Suoni/LettoreSuoni.h"
#include "motore/Puntini/Verdetto.h"

namespace velto {

// Both hooks are optional. Without liberatoAdesso the freed bytes are worked out with nullopt in
// its place; without appAperte the memory note is written for 0 apps.
std::function<std::optional<std::int64_t>()> SchermataFine::liberatoAdesso;
std::function<int()> SchermataFine::appAperte;

namespace {

constexpr int durataPrimaContaMs = 1000, durataNuovaContaMs = 800;
constexpr int larghezzaSpazio = 190, larghezzaSicurezza = 190, larghezzaPrestazioni = 230, margineLinea = 24;
constexpr double byteGiga = 1e9;
constexpr double altezzaFila = 16;   // a row of before-and-after dots with its name

QString q(const std::string& s) { return testoQt(s); }

// What the check found and left to the user, as its report showed it.
bool daGuardare(const MotoreControlli& m) {
    // Either source may be absent: with no antivirus service the outcome is nullopt, and with no
    // security results the list is empty.
    const auto& a = m.servizi().antivirus;
    const auto it = m.giro().risultati().find(Sezione::sicurezza);
    return restaDaGuardare(a ? a->esito() : std::nullopt,
                           it == m.giro().risultati().end() ? std::vector<RigaRisultato>{} : it->second);
}

// The end's headline, by the rule the report follows.
std::string titoloDellaFine(const MotoreControlli& m) {
    // The presence of the service and its outcome are passed separately, so having no antivirus
    // can be told apart from a scan that left no outcome.
    const auto& a = m.servizi().antivirus;
    return titoloFine(m.riordino().esitoFinale(), daGuardare(m),
                      scansioneIncompiuta(a != nullptr, a ? a->esito() : std::nullopt));
}

QFont cifre(double misura) { return carattere("Bold", misura); }

// A circle of the palette: empty mixed towards a colour by a share.
class Cerchio final : public QWidget {
public:
    Cerchio(double lato, std::function<Colore(const Inchiostri&)> colore, QWidget* genitore)
        : QWidget(genitore), colore_(std::move(colore)) {
        setFixedSize(static_cast<int>(lato), static_cast<int>(lato));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The colour is a function asked at each paint, so the circle takes its colour from the
        // palette in force at that moment.
        p.setBrush(qColore(colore_(inchiostriDi(this))));
        p.drawEllipse(QRectF(rect()));
    }

private:
    std::function<Colore(const Inchiostri&)> colore_;
};

// A number and its unit on one baseline.
QWidget* numeroEUnita(const QString& numero, const QString& unita, QWidget* genitore) {
    auto* w = new QWidget(genitore);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(6);
    l->addWidget(new TestoTinto(numero, cifre(40), tintaInchiostro, false, w), 0, Qt::AlignBaseline);
    l->addWidget(new TestoTinto(unita, carattere("Semi", 15.5), tintaInchiostro, false, w), 0, Qt::AlignBaseline);
    l->addStretch(1);
    return w;
}

QWidget* pallinoETesto(std::function<Colore(const Inchiostri&)> colore, const QString& testo, QWidget* genitore) {
    auto* w = new QWidget(genitore);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(6);
    l->addWidget(new Cerchio(14, std::move(colore), w), 0, Qt::AlignVCenter);
    // An empty text adds no label, which leaves the dot alone; the security column uses this when
    // it has no words for the dot.
    if (!testo.isEmpty()) l->addWidget(new TestoTinto(testo, carattere("Semi", 12.5), tintaGrigio, false, w), 0, Qt::AlignVCenter);
    l->addStretch(1);
    return w;
}

TestoTinto* nota(const QString& testo, QWidget* genitore, TestoTinto::Tinta tinta = tintaGrigio, const char* peso = "Medium") {
    return new TestoTinto(testo, carattere(peso, 13.5), std::move(tinta), true, genitore);
}

QVBoxLayout* colonna(QWidget* w, int spazio) {
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spazio);
    return l;
}

// Before and after as a share: the title with "35% → 40%", then twenty dots for each.
class RigaPrimaDopo final : public QWidget {
public:
    RigaPrimaDopo(const QString& titolo, std::optional<double> prima, std::optional<double> dopo, QWidget* genitore)
        : QWidget(genitore), prima_(prima), dopo_(dopo) {
        setObjectName(titolo);
        auto* l = colonna(this, 6);
        auto* alto = new QHBoxLayout;
        // A long title takes a second line rather than lose its end beside the figures.
        auto* testa = new TestoTinto(titolo, carattere("Semi", 14), tintaInchiostro, true, this);
        // Lets the layout squeeze the wrapping title below its natural width, so that the figures
        // beside it keep theirs.
        testa->setMinimumWidth(1);
        alto->addWidget(testa, 1, Qt::AlignBaseline);
        alto->addSpacing(8);
        const QFont f = carattere("Bold", 14);
        const bool verde = primaDopoInVerde(prima, dopo);
        alto->addWidget(new TestoTinto(q(testoPrimaDopo(prima, dopo)), f, verde ? TestoTinto::Tinta(tintaVerde) : tintaInchiostro,
                                       false, this),
                        0, Qt::AlignBaseline);
        l->addLayout(alto);
        // Empty room at the bottom for the two rows of dots that paintEvent draws: 2 × 16 + 6 = 38
        // pixels. A change to altezzaFila moves both together.
        l->addSpacing(static_cast<int>(2 * altezzaFila) + 6);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const Inchiostri k = inchiostriDi(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The rows are placed from the bottom edge up, at height - 32 and height - 16, so a title
        // that wraps onto a second line does not run into them. A missing measure is drawn as 0, a
        // row of empty dots.
        riga(p, k, "prima", prima_.value_or(0), k.grigio, height() - 2 * altezzaFila);
        riga(p, k, "adesso", dopo_.value_or(0), k.verde, height() - altezzaFila);
    }

private:
    // One row of twenty dots, each five percent, in a band `altezzaFila` high from `y`.
    void riga(QPainter& p, const Inchiostri& k, const QString& nome, double quota, Colore verso, double y) {
        p.setFont(carattere("Semi", 11));
        p.setPen(qColore(k.grigio));
        p.drawText(QRectF(0, y, 44, altezzaFila), Qt::AlignLeft | Qt::AlignVCenter, nome);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 20; ++i) {
            // The share is scaled to dots: 0.35 gives 7 of the 20, and 0.37 gives 7.4, which ends
            // inside the eighth dot.
            p.setBrush(qColore(mescolaColori(verso, k.vuoto, riempimentoPuntino(quota * 20, i))));
            // The name takes 44 pixels and a gap of 8, so dot i starts at 52 + 11.5 × i; the
            // offset of 4 centres a dot of 8 in a band of 16.
            p.drawEllipse(QRectF(44 + 8 + i * (8 + 3.5), y + (altezzaFila - 8) / 2, 8, 8));
        }
    }
    std::optional<double> prima_, dopo_;
};

}  // namespace

// The gigabytes counted, one dot each: those passed green, the one being crossed part green.
class PuntiniConteggio final : public QWidget {
public:
    explicit PuntiniConteggio(QWidget* genitore) : QWidget(genitore) { setFixedHeight(14); }
    void imposta(double conta) {
        conta_ = conta;
        // Each dot takes 14 pixels plus a gap of 6, less the gap after the last: three dots give 3
        // × 20 - 6 = 54. The width has to follow the count, since paintEvent draws the same number
        // of dots.
        setFixedWidth(puntiniLiberati(conta) * (14 + 6) - 6);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const Inchiostri k = inchiostriDi(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Here the bytes become decimal gigabytes: a count of 2.4e9 gives 2.4, so the third dot,
        // index 2, is the one being crossed.
        const double g = conta_ / byteGiga;
        for (int i = 0; i < puntiniLiberati(conta_); ++i) {
            p.setBrush(qColore(mescolaColori(k.verde, k.vuoto, riempimentoPuntino(g, i))));
            p.drawEllipse(QRectF(i * (14 + 6), 0, 14, 14));
        }
    }

private:
    double conta_ = 0;
};

SchermataFine::SchermataFine(Controlli& c, QWidget* genitore) : QWidget(genitore), c_(c) {
    auto* l = colonna(this, 0);
    occhiello_ = new Etichetta("Fatto", qColore(inchiostriDi(genitore).verde), this);
    l->addWidget(occhiello_);
    l->addSpacing(12);
    titolo_ = new TitoloStretto(q(titoloDellaFine(c_.motore())),
                                carattere("Bold", 44), tintaInchiostro, 0.7, this);
    titolo_->setObjectName("titoloFine");
    // How the tidy-up went: the keyboard that waited on its work comes here first.
    titolo_->rendiParoleDellaFine();
    l->addWidget(titolo_);
    l->addSpacing(10);
    sottotitolo_ = new TestoTinto("", carattere("Medium", 16.5), tintaGrigio, true, this);
    l->addWidget(sottotitolo_);
    l->addSpacing(30);
    zonaColonne_ = new QVBoxLayout;
    l->addLayout(zonaColonne_);
    l->addStretch(1);
    l->addSpacing(16);
    auto* fatto = chiudi_ = new TastoGrande("Fatto", qColore(inchiostriDi(genitore).verde), 160, this);
    fatto->setObjectName("Fatto");
    connect(fatto, &QAbstractButton::clicked, this, [this] {
        eseguiSulPrincipale([] { suona(Suono::di(Suono::Tipo::clic)); });
        c_.motore().giro().tornaAlleSezioni();
    });
    l->addWidget(fatto, 0, Qt::AlignLeft);

    animazione_ = new QVariantAnimation(this);
    // Each step of the animation passes through impostaConta, so the number, its dots and the
    // place of the unit move together.
    connect(animazione_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { impostaConta(v.toDouble()); });
    connect(&c_, &Controlli::cambiato, this, [this] { segui(); });
    const MotoreControlli& m = c_.motore();
    finale_ = byteLiberati(m.misure().misuraPrima(), m.misure().misuraDopo(), liberatoAdesso ? liberatoAdesso() : std::nullopt);
    // segui builds the columns for the first time; the count starts after it, so the figure and
    // the dots are already there to show it.
    segui();
    contaA(static_cast<double>(finale_.value_or(0)), true);
}

// Any count under way is stopped, and a later one starts from conta_, the value on screen. If the
// number stands at 1.2e9 when the total becomes 3e9, it goes on from 1.2e9 over 800 ms; only the
// first count goes back to 0.
void SchermataFine::contaA(double valore, bool primaVolta) {
    animazione_->stop();
    QEasingCurve curva(QEasingCurve::InOutQuad);
    if (primaVolta) {
        // Slow at first, so the number races towards its end.
        impostaConta(0);
        curva = QEasingCurve(QEasingCurve::BezierSpline);
        curva.addCubicBezierSegment(QPointF(0.55, 0.055), QPointF(0.675, 0.19), QPointF(1, 1));
    }
    animazione_->setEasingCurve(curva);
    animazione_->setDuration(primaVolta ? durataPrimaContaMs : durataNuovaContaMs);
    animazione_->setStartValue(conta_);
    animazione_->setEndValue(valore);
    animazione_->start();
}

void SchermataFine::impostaConta(double valore) {
    conta_ = valore;
    // The animation and a rebuild of the columns both come through here, and the pointers are
    // tested so that a value can be set while there are no columns to show it.
    if (cifra_) cifra_->impostaValore(valore);
    if (puntini_) puntini_->imposta(valore);
    disponiCifra();   // the figure widens as it counts
}

bool SchermataFine::eventFilter(QObject* oggetto, QEvent* e) {
    // The filter is installed by colonnaSpazio. A replaced column may still send events until it
    // is deleted, but it no longer equals colonnaSpazio_ and is ignored. The event is always
    // passed on.
    if (oggetto == colonnaSpazio_ && e->type() == QEvent::Resize) disponiCifra();
    return QWidget::eventFilter(oggetto, e);
}

void SchermataFine::disponiCifra() {
    if (!cifra_ || !unita_ || !colonnaSpazio_) return;
    // The width needed is the figure, the gap and the unit. With a figure of 120 and a unit of 80
    // it is 120 + 6 + 80 = 206, too much for a column of 190, so the unit goes under the figure.
    const int serve = cifra_->sizeHint().width() + rigaCifra_->spacing() + unita_->sizeHint().width();
    const bool sotto = serve > colonnaSpazio_->contentsRect().width();
    // This runs at each step of the count, so the layouts are touched only when the answer
    // changes; moving the unit every time would lay the column out again for nothing.
    if (sotto == unitaSotto_) return;
    unitaSotto_ = sotto;
    auto* colonna = static_cast<QBoxLayout*>(colonnaSpazio_->layout());
    // The unit is in one of the two layouts; removing it from the one that does not hold it does
    // nothing, so there is no need to ask which.
    rigaCifra_->removeWidget(unita_);
    colonna->removeWidget(unita_);
    // Index 1 puts the unit right after the figure in both cases: above the dots in the column,
    // before the stretch in the row.
    if (sotto) colonna->insertWidget(1, unita_);
    else rigaCifra_->insertWidget(1, unita_, 0, Qt::AlignBaseline);
}

void SchermataFine::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The three minimum widths, four margins and two lines of one pixel: 190 + 190 + 230 + 96 + 2
    // = 708. At 708 the columns stand side by side, at 707 they are stacked.
    const bool affiancate =
        width() >= larghezzaSpazio + larghezzaSicurezza + larghezzaPrestazioni + 4 * margineLinea + 2;
    // A rebuild is costly and replaces the widgets, so it happens only when the width crosses the
    // threshold, not at each step of a resize.
    if (affiancate != affiancate_) {
        affiancate_ = affiancate;
        costruisciColonne();
    }
}

void SchermataFine::segui() {
    const MotoreControlli& m = c_.motore();
    const auto nuovo = byteLiberati(m.misure().misuraPrima(), m.misure().misuraDopo(), liberatoAdesso ? liberatoAdesso() : std::nullopt);
    titolo_->impostaTesto(q(titoloDellaFine(m)));
    // A run where something was not done, or done only in part, is never
    // announced in green, nor called "Fatto" when nothing was done.
    const Verdetto v = verdettoDi(m.riordino().esitoFinale());
    occhiello_->impostaTesto(parolaVerdetto(v));
    occhiello_->impostaColore(qColore(coloreVerdetto(v, inchiostriDi(this))));
    // The button that takes the check back reads "Chiudi", in no colour, when nothing was done.
    chiudi_->impostaTitolo(QString::fromUtf8(titoloChiudiFine(v)),
                           v == Verdetto::fatto ? std::optional(qColore(inchiostriDi(this).verde)) : std::nullopt);
    // Until the second measure arrives the subtitle says that measuring is still going on, so the
    // columns are not taken for final figures.
    sottotitolo_->setText(m.misure().misuraDopo() ? "Ecco cosa è cambiato davvero, misurato prima e dopo." : "Misuro com'è adesso…");
    const auto& a = m.servizi().antivirus;
    const auto sposto = a ? a->esitoSpostamento() : std::nullopt;
    // A fingerprint of what decides which blocks the columns hold: which measures exist, the
    // memory freed, the number of choices and outcomes, the threats moved or found. Something new
    // that adds or removes a block belongs here too.
    std::string forma = std::to_string(m.misure().misuraPrima().has_value()) + std::to_string(m.misure().misuraDopo().has_value()) +
                        std::to_string(nuovo.has_value()) + std::to_string(m.riordino().memoriaLiberata()) +
                        std::to_string(m.riordino().proposteScelte().size()) + (sposto ? sposto->numero + sposto->nota : "") +
                        std::to_string(m.riordino().esitoFinale().size()) +
                        std::to_string(a && a->esito() ? a->esito()->trovati : 0);
    if (forma != forma_ || !colonne_) {
        forma_ = forma;
        finale_ = nuovo;
        costruisciColonne();
    }
    // The columns stay and only the total moved: the figure and the wording of its unit learn the
    // new end, then the shorter count runs up or down to it.
    if (nuovo != finale_) {
        finale_ = nuovo;
        if (cifra_) cifra_->impostaFinale(finale_);
        if (unita_) unita_->setText(q(etichettaLiberati(finale_)));
        contaA(static_cast<double>(finale_.value_or(0)), false);
    }
}

void SchermataFine::costruisciColonne() {
    if (colonne_) {
        // The old columns are hidden at once so they are never seen beside the new ones, but
        // deleted later, because this can run while one of their events or signals is still being
        // handled.
        colonne_->hide();
        colonne_->deleteLater();
    }
    colonne_ = new QWidget(this);
    QBoxLayout* l = affiancate_ ? static_cast<QBoxLayout*>(new QHBoxLayout(colonne_)) : new QVBoxLayout(colonne_);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(affiancate_ ? 0 : 22);
    auto linea = [&] {
        // Stacked columns get no line between them; the layout's spacing of 22 separates them
        // instead.
        if (!affiancate_) return;
        l->addSpacing(margineLinea);
        // The circle class serves as the dividing line: stretched to one pixel wide, it is only a
        // coloured strip that follows the palette.
        auto* filo = new Cerchio(0, [](const Inchiostri& k) { return k.linea; }, colonne_);
        filo->setFixedSize(1, 16777215);
        filo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        // setFixedSize raises the minimum along with the maximum, so the minimum height is put
        // back to 0 after it; otherwise the line would demand its full maximum height from the
        // window.
        filo->setMinimumHeight(0);
        l->addWidget(filo);
        l->addSpacing(margineLinea);
    };
    // Side by side, the columns hang from the top so that their figures start level; stacked, they
    // keep the default and fill the width.
    const Qt::Alignment in = affiancate_ ? Qt::AlignTop : Qt::Alignment{};
    l->addWidget(colonnaSpazio(), 1, in);
    linea();
    l->addWidget(colonnaSicurezza(), 1, in);
    linea();
    l->addWidget(colonnaPrestazioni(), 1, in);
    zonaColonne_->addWidget(colonne_);
    // What the work said of itself (items skipped, the Trash, apps that asked something) under the measures.
    if (riassunto_) riassunto_->deleteLater();
    // Cleared because the next test may create no new summary, and the pointer would then refer to
    // a widget about to be deleted.
    riassunto_ = nullptr;
    if (!c_.motore().riordino().esitoFinale().empty()) {
        riassunto_ = new VistaRiassunto(c_.motore().riordino().esitoFinale(), this);
        riassunto_->setContentsMargins(0, 22, 0, 0);
        zonaColonne_->addWidget(riassunto_);
    }
    // Gives the current count to the new figure and dots, so a rebuild halfway through does not
    // show them at zero, and decides again where the unit goes.
    impostaConta(conta_);
}

QWidget* SchermataFine::colonnaSpazio() {
    const MotoreControlli& m = c_.motore();
    auto* w = new QWidget(colonne_);
    w->setObjectName("colonna|spazio");
    w->setMinimumWidth(larghezzaSpazio);
    auto* l = colonna(w, 10);
    auto* alto = new QHBoxLayout;
    alto->setSpacing(6);
    cifra_ = new CifraCheConta(finale_, 40, w);
    alto->addWidget(cifra_, 0, Qt::AlignBaseline);
    unita_ = new TestoTinto(q(etichettaLiberati(finale_)), carattere("Semi", 15.5), tintaInchiostro, false, w);
    alto->addWidget(unita_, 0, Qt::AlignBaseline);
    alto->addStretch(1);
    l->addLayout(alto);
    // From here on these members mean the new column. unitaSotto_ must be false because the unit
    // has just been placed beside the figure; a stale true would make disponiCifra skip a move
    // that is needed.
    colonnaSpazio_ = w;
    rigaCifra_ = alto;
    unitaSotto_ = false;
    w->installEventFilter(this);
    puntini_ = new PuntiniConteggio(w);
    l->addWidget(puntini_);
    // The text is optional: while there is nothing to say about the free space, the note tells
    // that it is being measured.
    const auto liberi = testoLiberiDellaFine(m.riordino().liberiPulizia(), m.misure().misuraPrima(), m.misure().misuraDopo());
    l->addWidget(nota(liberi ? q(*liberi) : QString("Misuro lo spazio libero…"), w));
    return w;
}

QWidget* SchermataFine::colonnaSicurezza() {
    const auto& a = c_.motore().servizi().antivirus;
    const auto sposto = a ? a->esitoSpostamento() : std::nullopt;
    auto* w = new QWidget(colonne_);
    w->setObjectName("colonna|sicurezza");
    w->setMinimumWidth(larghezzaSicurezza);
    auto* l = colonna(w, 10);
    // The cases go in order of weight: threats moved first, then threats found and still there,
    // and zero only when neither applies. A missing antivirus gives no outcome and so ends in the
    // last case.
    if (sposto) {
        l->addWidget(numeroEUnita(q(sposto->numero), q(sposto->unita), w));
        l->addWidget(pallinoETesto([](const Inchiostri& k) { return k.segnale; }, q(sposto->strada), w));
        l->addWidget(nota(q(sposto->nota), w));
    } else if (const auto e = a ? a->esito() : std::nullopt; e && e->trovati >= 1) {
        // Threats the user did not choose stay on the column: never "none" over them.
        l->addWidget(numeroEUnita(QString::number(e->trovati), e->trovati == 1 ? "minaccia" : "minacce", w));
        l->addWidget(pallinoETesto([](const Inchiostri& k) { return k.segnale; }, "", w));
        l->addWidget(nota(QString::fromUtf8(fineMinacceDaGuardare), w));
    } else {
        l->addWidget(numeroEUnita("0", "minacce", w));
        l->addWidget(pallinoETesto([](const Inchiostri& k) { return k.vuoto; }, "", w));
        // The zero above can stand for different things, so the note is told both whether there is
        // an antivirus and what its scan gave.
        l->addWidget(nota(q(notaSenzaMinacce(a != nullptr, a ? a->esito() : std::nullopt)), w));
    }
    return w;
}

QWidget* SchermataFine::colonnaPrestazioni() {
    const MotoreControlli& m = c_.motore();
    auto* w = new QWidget(colonne_);
    w->setObjectName("colonna|prestazioni");
    w->setMinimumWidth(larghezzaPrestazioni);
    auto* l = colonna(w, 14);
    const auto& prima = m.misure().misuraPrima();
    const auto& dopo = m.misure().misuraDopo();
    // The processor block is shown if resting apps used some processor before, or if the user
    // chose at least one proposal to rest an app. The second test makes it appear even without a
    // first measure.
    bool riposo = prima && prima->cpuRiposo > 0;
    for (const Proposta& p : m.riordino().proposteScelte()) riposo = riposo || p.tipo == Proposta::Tipo::riposo;
    if (m.riordino().memoriaLiberata() > 0) {
        auto* blocco = new QWidget(w);
        auto* b = colonna(blocco, 4);
        // The formatted size is split so that the number can be set large, while its unit joins
        // the words that follow it.
        const auto [numero, unita] = separaNumeroEUnita(testoByteSenzaSegno(m.riordino().memoriaLiberata(), StileByte::memoria));
        b->addWidget(numeroEUnita(q(numero), q(unita + " di memoria liberata"), blocco));
        b->addWidget(nota(q("Chiuse: " + elencaNomi(m.riordino().chiuseDavvero()) + "."), blocco));
        l->addWidget(blocco);
    }
    if (riposo) {
        auto quota = [](const std::optional<MisuraMac>& x) {
            // The measure is a percentage and the row wants a share: 35 becomes 0.35. A missing
            // measure stays missing rather than turning into 0, so the text can tell them apart.
            return x ? std::optional<double>(x->cpuRiposo / 100) : std::nullopt;
        };
        l->addWidget(new RigaPrimaDopo("Processore delle app a riposo", quota(prima), quota(dopo), w));
    }
    if (prima && dopo) {
        // Only a drop of more than five points, one whole dot of the twenty, is worth a row: 0.72
        // to 0.65 shows it. A drop from 0.72 to 0.70, or a rise, gets the note instead.
        if (prima->memoria - dopo->memoria > 0.05)
            l->addWidget(new RigaPrimaDopo("Memoria usata", prima->memoria, dopo->memoria, w));
        else
            l->addWidget(nota(q(scriviMemoriaGiaOttima(appAperte ? appAperte() : 0)), w));
    }
    // Closes the column with the same two conditions that add the memory and processor blocks
    // above, so the words do not contradict what is shown.
    if (m.riordino().memoriaLiberata() > 0 || riposo)
        l->addWidget(nota("Più spazio per quello che stai usando.", w, tintaVerde, "Semi"));
    else
        l->addWidget(nota("Niente da alleggerire: nessuna app pesava in secondo piano.", w));
    return w;
}

}  // namespace velto
