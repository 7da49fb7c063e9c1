/*
 * Lets the user pick one running app to close, either as a card floating over the panel or as part
 * of a page. The choice itself lives in the monitor: a click on a row only asks the monitor to set
 * or clear it, and the change comes back through `seguiMonitor` to rebuild the rows and the
 * footer. The footer then asks for confirmation, and its button hands the app to `chiudiApp`. Rows
 * paint their own text and keep copies of what they show, so they don't depend on the candidate
 * list after they are built.
 */
#include "interfaccia/Monitor/SceltaApp.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <limits>

#include "interfaccia/Monitor/Monitor.h"
#include "interfaccia/Monitor/SeguiMonitor.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/CampoPuntini.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/FigurePuntini.h"
#include "interfaccia/Puntini/Pittogramma.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/TestiTagliati.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/Puntini/TestoTinto.h"
#include "interfaccia/Puntini/StileTasto.h"
#include "motore/Formato/FormatoByte.h"

namespace velto {

namespace {

constexpr int larghezzaInPagina = 620;
constexpr double misuraNome = 14, misuraMemoria = 13, raggioRiga = 10;
constexpr int spazioEtichetta = 6;
// Used twice and must agree: the constructor adds it to the layout's margins, and `paintEvent`
// insets the card by it. Contents therefore start 26 points from the widget's edge, 18 inside the
// card.
constexpr int margineOmbra = 8;

QString q(const std::string& s) { return testoQt(s); }

QString testoMemoria(std::uint64_t byte) { return q(testoByteMemoria(byte)); }

CampoPuntiniDati campoMemoria(std::uint64_t memoria) {
    CampoPuntiniDati d;
    d.pieni = puntiSceltaApp(memoria);
    d.totale = Pannello::puntiSceltaApp;
    // As many columns as dots keeps the field on a single line.
    d.colonne = Pannello::puntiSceltaApp;
    d.diametro = 5.5;
    d.spazio = 2.6;
    return d;
}

}  // namespace

RigaSceltaApp::RigaSceltaApp(const AppDaChiudere& app, bool scelta, QWidget* genitore)
    : QAbstractButton(genitore), nome_(nomeDistintoQt(app.nome)), memoria_(testoMemoria(app.memoria)), bloccata_(app.bloccata),
      scelta_(scelta) {
    campo_ = new CampoPuntini(campoMemoria(app.memoria), this);
    // The dots cover part of the button, so they let the mouse through and a click on them still
    // presses the row.
    campo_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setCursor(Qt::PointingHandCursor);
    prendeFuocoDaTastiera(this);
    // The name is painted by hand and never set as the button's text, so assistive tools have to
    // be given it here.
    setAccessibleName(nome_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The height is 8 above, the name's line, 6 between, the dots and 8 below: a 17-point line and
// 6-point dots give 45. The width counts only the dots and 10 points on each side, so a long name
// doesn't widen the list.
QSize RigaSceltaApp::sizeHint() const {
    const QFontMetricsF m(carattere(QStringLiteral("Medium"), misuraNome));
    const QSize c = campo_->sizeHint();
    return {c.width() + 20, 8 + qCeil(m.height()) + 6 + c.height() + 8};
}

void RigaSceltaApp::resizeEvent(QResizeEvent*) {
    const QSize c = campo_->sizeHint();
    // Placed from the bottom edge with the same insets of 10 and 8 that `sizeHint` allows for.
    campo_->setGeometry(10, height() - 8 - c.height(), c.width(), c.height());
}

void RigaSceltaApp::paintEvent(QPaintEvent*) {
    const Inchiostri k = inchiostriDi(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (scelta_) p.fillPath(rettangoloContinuo(QRectF(rect()), raggioRiga), qColore(k.vuoto));
    const QFont fn = carattere(scelta_ ? QStringLiteral("Bold") : QStringLiteral("Medium"), misuraNome);
    const QFont fm = carattere(QStringLiteral("Semi"), misuraMemoria);
    const QFontMetricsF mn(fn), mm(fm);
    const double base = 8 + mn.ascent();
    const double larghezzaMemoria = larghezzaCifreUguali(memoria_, fm);
    // Room is shared out from the right: memory first, then the label, and the name gets the rest.
    // In a row 300 wide with a memory text of 50, `fine` is 232; a label of 80 brings it to 146,
    // which leaves 136 for the name after its left inset of 10.
    double fine = width() - 10 - larghezzaMemoria - 8;
    QString etichetta;
    double larghezzaEtichetta = 0;
    if (bloccata_) {
        etichetta = QStringLiteral("NON RISPONDE");
        larghezzaEtichetta = QFontMetricsF(Etichetta::font()).horizontalAdvance(etichetta);
        fine -= larghezzaEtichetta + spazioEtichetta;
    }
    p.setFont(fn);
    p.setPen(qColore(k.inchiostro));
    // In a very narrow row the remainder can go below zero, so it stops at 0.
    const QString nome = testoCheCi(this, nome_, mn, std::max(0.0, fine - 10));
    p.drawText(QPointF(10, base), nome);
    if (bloccata_) {
        p.setFont(Etichetta::font());
        p.setPen(qColore(k.segnale));
        // The label follows the name as drawn, not the reserved edge, so it stays right beside a
        // short name.
        p.drawText(QPointF(10 + mn.horizontalAdvance(nome) + spazioEtichetta, base), etichetta);
    }
    p.setFont(fm);
    p.setPen(qColore(k.grigio));
    disegnaCifreUguali(p, QPointF(width() - 10 - larghezzaMemoria, base), memoria_);
    disegnaFuocoSeCe(p, this, raggioRiga);
}

SceltaApp::SceltaApp(Monitor& m, bool inPagina, double raggio, QWidget* genitore)
    : QWidget(genitore), m_(m), inPagina_(inPagina), raggio_(raggio) {
    auto* colonna = new QVBoxLayout(this);
    // Over the panel the card sits 8 points in, so its shadow has room around it.
    const int bordo = inPagina ? 0 : 18 + margineOmbra;
    colonna->setContentsMargins(bordo, bordo, bordo, bordo);
    colonna->setSpacing(14);
    if (inPagina) setMaximumWidth(larghezzaInPagina);

    auto* testa = new QHBoxLayout;
    testa->addWidget(new TestoTinto(QStringLiteral("Scegli cosa chiudere"), carattere(QStringLiteral("Bold"), 20),
                                    tintaInchiostro, false, this),
                     0, Qt::AlignBottom);
    testa->addStretch(1);
    if (!inPagina) {
        auto* chiudi = new TastoTesto(QStringLiteral("Chiudi"), carattere(QStringLiteral("Semi"), 13), tintaGrigio, this);
        // Ends the whole action, while "Annulla" in the footer only clears the chosen app. Nothing
        // is hidden here: over the panel, the picker's visibility follows the monitor's action.
        connect(chiudi, &QAbstractButton::clicked, this, [this] { m_.annullaAzione(); });
        testa->addWidget(chiudi, 0, Qt::AlignBottom);
        chiudi_ = chiudi;
    }
    colonna->addLayout(testa);
    colonna->addWidget(nuovaDidascalia(
        QStringLiteral("Le app che occupano più memoria. Un puntino è un quarto di gigabyte."), 2, this));
    nessuna_ = nuovaDidascalia(QStringLiteral("Nessuna app da chiudere."), 1, this);
    colonna->addWidget(nessuna_);

    auto* scorre = new QScrollArea(this);
    scorre->setFrameShape(QFrame::NoFrame);
    scorre->setWidgetResizable(true);
    scorre->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scorre->setFocusPolicy(Qt::NoFocus);   // the rows take the keyboard, the scroll follows them
    scorre->setAttribute(Qt::WA_TranslucentBackground);
    scorre->viewport()->setAutoFillBackground(false);
    elenco_ = new QWidget;
    elenco_->setAutoFillBackground(false);
    auto* righe = new QVBoxLayout(elenco_);
    righe->setContentsMargins(0, 0, 0, 0);
    righe->setSpacing(4);
    // This stretch stays the last item and pushes a short list to the top; `aggiornaRighe` counts
    // on it when inserting.
    righe->addStretch(1);
    scorre->setWidget(elenco_);
    elenco_->setAutoFillBackground(false);   // the scroll area filled it: the card shows through
    colonna->addWidget(scorre, 1);

    fondo_ = new QWidget(this);
    auto* fondo = new QVBoxLayout(fondo_);
    fondo->setContentsMargins(0, 0, 0, 0);
    fondo->setSpacing(8);
    testoFondo_ = nuovaDidascalia(QString(), 2, fondo_);
    // The text must stay the footer's first item: `aggiornaFondo` treats whatever stands at index
    // 1 as the old row of buttons.
    fondo->addWidget(testoFondo_);
    colonna->addWidget(fondo_);

    // The choice concerns both parts, so it appears in both lists; new candidates rebuild only the
    // rows, and a new outcome only the footer.
    seguiMonitor(this, m_, {CampoMonitor::candidate, CampoMonitor::scelta}, [this] { aggiornaRighe(); });
    seguiMonitor(this, m_, {CampoMonitor::scelta, CampoMonitor::esito}, [this] { aggiornaFondo(); });
    aggiornaRighe();
    aggiornaFondo();
}

// Rebuilds the whole list instead of updating it, so a row pointer held elsewhere is stale after
// any change of candidates or choice. The row just clicked is replaced too, since its click
// changes the choice.
void SceltaApp::aggiornaRighe() {
    const MotoreMonitor& m = m_.m();
    auto* righe = static_cast<QVBoxLayout*>(elenco_->layout());
    for (RigaSceltaApp* r : righe_) {
        righe->removeWidget(r);
        togliVista(r);
    }
    righe_.clear();
    for (const AppDaChiudere& app : m.pannello().candidate) {
        // Matched by id alone, so the chosen app stays marked even if its memory has changed since
        // it was picked.
        auto* r = new RigaSceltaApp(app, m.pannello().scelta && m.pannello().scelta->id == app.id, elenco_);
        // The app is captured by copy because the candidate list may change while the row exists.
        // The present choice is read at the time of the click: pressing the chosen row clears it,
        // pressing another moves it.
        connect(r, &QAbstractButton::clicked, this, [this, app] {
            const auto& scelta = m_.m().pannello().scelta;
            if (scelta && scelta->id == app.id) m_.scegli(std::nullopt);
            else m_.scegli(app);
        });
        // Inserts before the closing stretch, which keeps the monitor's order: the first row goes
        // in at 0, and with two rows present the count is 3 and the third goes in at 2.
        righe->insertWidget(righe->count() - 1, r);
        righe_.push_back(r);
    }
    nessuna_->setVisible(m.pannello().candidate.empty());
}

// Shows one of three states, in this order: the question with its buttons while an app is chosen,
// otherwise the last outcome, otherwise nothing. An outcome therefore stays out of sight as long
// as there is a choice.
void SceltaApp::aggiornaFondo() {
    const MotoreMonitor& m = m_.m();
    const Inchiostri k = inchiostriDi(this);
    togliVista(annulla_);
    togliVista(conferma_);
    annulla_ = conferma_ = nullptr;
    auto* fondo = static_cast<QVBoxLayout*>(fondo_->layout());
    // The buttons belong to `fondo_`, not to their layout, so they are removed separately above.
    // `takeAt` hands over the empty row, which must be deleted here or it would leak.
    if (QLayoutItem* vecchia = fondo->count() > 1 ? fondo->takeAt(1) : nullptr) delete vecchia;
    if (m.pannello().scelta) {
        // A copy, so that the confirm button closes the very app its question names, whatever the
        // monitor's choice becomes later.
        const AppDaChiudere app = *m.pannello().scelta;
        testoFondo_->imposta(q(domandaSceltaApp(app)), qColore(k.inchiostro));
        auto* tasti = new QHBoxLayout;
        tasti->setSpacing(8);
        annulla_ = new TastoPunti(QStringLiteral("Annulla"), {}, fondo_);
        OpzioniTastoPunti piena;
        piena.pieno = true;
        if (app.bloccata) piena.colore = qColore(k.segnale);
        conferma_ = new TastoPunti(q(tastoSceltaApp(app)), piena, fondo_);
        connect(annulla_, &QAbstractButton::clicked, this, [this] { m_.scegli(std::nullopt); });
        connect(conferma_, &QAbstractButton::clicked, this, [this, app] { m_.chiudiApp(app); });
        tasti->addWidget(annulla_);
        tasti->addWidget(conferma_);
        tasti->addStretch(1);
        fondo->addLayout(tasti);
        fondo_->show();
    } else if (m.pannello().esito) {
        testoFondo_->imposta(q(*m.pannello().esito), qColore(k.inchiostro));
        fondo_->show();
    } else {
        testoFondo_->imposta(QString(), std::nullopt);
        fondo_->hide();
    }
}

// Asks `isHidden` and not `isVisible`, which would also be false while the picker or its host is
// not on screen.
QString SceltaApp::testoInBasso() const { return fondo_->isHidden() ? QString() : testoFondo_->testo(); }

void SceltaApp::paintEvent(QPaintEvent*) {
    // In a page the widget paints no card, and the host's background shows through.
    if (inPagina_) return;
    const bool scuro = schemaDi(this) == Schema::scuro;
    const Inchiostri k = inchiostriDi(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(margineOmbra, margineOmbra, -margineOmbra, -margineOmbra);
    // The shadow: widening faint outlines 8 points down, as far as the margin lets them show.
    for (int i = 1; i <= 8; ++i) {
        // Each fill is nearly transparent, with an alpha of 8 out of 255 in the dark scheme and 2
        // in the light one. They overlap and add up, so the shadow is strongest near the card and
        // fades outwards; the radius grows with each step to keep the corners parallel.
        p.fillPath(rettangoloContinuo(r.adjusted(-i, -i + 8, i, i + 8), raggio_ + i),
                   QColor(0, 0, 0, qRound((scuro ? 0.5 : 0.12) * 255 / 16.0)));
    }
    const QPainterPath forma = rettangoloContinuo(r, raggio_);
    // Painted after the shadow, so the card covers the part of it that falls inside its outline.
    p.fillPath(forma, qColore(k.fondo));
    QColor bordo = qColore(k.inchiostro);
    bordo.setAlphaF(0.14f);
    p.setPen(QPen(bordo, 1));
    p.drawPath(forma);
}

}  // namespace velto
