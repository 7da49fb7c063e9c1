/*
 * Builds the panel once, as a fixed-width column of cards inside a scroll area, then keeps it in
 * step with the monitor. Monitor changes arrive on two paths: one redraws the header's mark and
 * uptime line, the other shows the app picker over the panel while the pending action is `libera`.
 * When the column's layout changes, the event filter leads back to `misura`, the one place that
 * fixes the panel's height. A single lighting value from 0 to 1 goes to the cards drawn in dots
 * and rises once, at the first show.
 */
#include "interfaccia/Monitor/PannelloPuntini.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <sstream>

#include "interfaccia/Monitor/Monitor.h"
#include "interfaccia/Marchio/Marchio.h"
#include "interfaccia/Monitor/CartePannello.h"
#include "interfaccia/Monitor/PannelliRete.h"
#include "interfaccia/Monitor/SceltaApp.h"
#include "interfaccia/Monitor/SeguiMonitor.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/FondoPannello.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/Puntini/TestoTinto.h"
#include "interfaccia/Suoni/PreferenzeDesktop.h"
#include "motore/Monitor/TestiPannello.h"

namespace velto {

namespace {

// The cards stay dark for 120 ms after the panel appears, then fill over 1100 ms, so they are
// fully lit after about 1220 ms.
constexpr int ritardoEntrataMs = 120;
constexpr int durataEntrataMs = 1100;
constexpr double latoMarchio = 20;

QString q(const std::string& s) { return testoQt(s); }

// Gives "nil" for no job, so that `aggiornaTestata` can always join a job and an action into one
// text. The switch has no default; a value outside its cases ends at the empty string below.
QString nomeLavoro(const std::optional<Lavoro>& l) {
    if (!l) return QStringLiteral("nil");
    switch (*l) {
        case Lavoro::alleggerisco: return QStringLiteral("alleggerisco");
        case Lavoro::libero: return QStringLiteral("libero");
        case Lavoro::cercoSpazzatura: return QStringLiteral("cercoSpazzatura");
        case Lavoro::confermaPulizia: return QStringLiteral("confermaPulizia");
        case Lavoro::pulisco: return QStringLiteral("pulisco");
        case Lavoro::rendoVelto: return QStringLiteral("rendoVelto");
    }
    return {};
}

QString nomeAzione(const std::optional<Azione>& a) {
    if (!a) return QStringLiteral("nil");
    switch (*a) {
        case Azione::alleggerisci: return QStringLiteral("alleggerisci");
        case Azione::libera: return QStringLiteral("libera");
        case Azione::pulisci: return QStringLiteral("pulisci");
    }
    return {};
}

Carta* cartaCon(QWidget* contenuto, QWidget* genitore) {
    auto* c = new Carta(contenuto, QMargins(16, 14, 12, 12), genitore);
    return c;
}

}  // namespace

PannelloPuntini::PannelloPuntini(Monitor& m, double altezzaMassima, std::function<void()> apriVelto, QWidget* genitore)
    : QWidget(genitore), m_(m), altezzaMassima_(altezzaMassima) {
    setAttribute(Qt::WA_TranslucentBackground);
    // Made without a parent: the scroll area takes ownership when it receives the column in
    // `setWidget`.
    colonna_ = new QWidget;
    colonna_->setAttribute(Qt::WA_TranslucentBackground);
    colonna_->setFixedWidth(static_cast<int>(Pannello::larghezza));
    auto* l = new QVBoxLayout(colonna_);
    l->setContentsMargins(8, 8, 8, 8);
    l->setSpacing(8);
    // The layout holds the column between its own minimum and maximum size, so the `resize` in
    // `misura` cannot squeeze the cards below what they need.
    l->setSizeConstraint(QLayout::SetMinAndMaxSize);

    l->addWidget(faiTestata());

    auto* alta = new QHBoxLayout;
    alta->setSpacing(8);
    processore_ = new CartaRisorsa(m_, CartaRisorsa::Forma::processore);
    memoria_ = new CartaRisorsa(m_, CartaRisorsa::Forma::memoria);
    for (QWidget* c : {static_cast<QWidget*>(processore_), static_cast<QWidget*>(memoria_)}) {
        auto* carta = cartaCon(c, colonna_);
        carta->setFixedWidth(static_cast<int>(Pannello::larghezzaCartaCore));
        alta->addWidget(carta);
    }
    l->addLayout(alta);

    disco_ = new ContenutoDisco(m_);
    l->addWidget(cartaCon(disco_, colonna_));

    auto* bassa = new QHBoxLayout;
    bassa->setSpacing(8);
    internet_ = new ContenutoInternet(m_, OpzioniInternet::carta());
    cartaInternet_ = cartaCon(internet_, colonna_);
    cartaInternet_->setFixedWidth(static_cast<int>(Pannello::larghezzaCartaRete));
    // The card keeps the height its content asks for instead of stretching with the row, since the
    // devices card beside it is told to follow that height.
    cartaInternet_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    cartaInternet_->installEventFilter(this);
    collegati_ = new CartaCollegati(m_, colonna_);
    bassa->addWidget(cartaInternet_, 0, Qt::AlignTop);
    bassa->addWidget(collegati_, 0, Qt::AlignTop);
    bassa->addStretch(1);
    l->addLayout(bassa);

    l->addWidget(new FondoPannello(std::move(apriVelto), IconaEsci::cornice, false, colonna_));

    scorre_ = new QScrollArea(this);
    scorre_->setFrameShape(QFrame::NoFrame);
    scorre_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scorre_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll follows the control with the keyboard: it is no Tab stop of its own.
    scorre_->setFocusPolicy(Qt::NoFocus);
    scorre_->setAttribute(Qt::WA_TranslucentBackground);
    scorre_->viewport()->setAutoFillBackground(false);
    // The scroll area is not set to resize its widget, so the column's height is whatever `misura`
    // gives it.
    scorre_->setWidget(colonna_);
    // `setWidget` turns the automatic background fill on, so it has to be turned off after that
    // call, not before.
    colonna_->setAutoFillBackground(false);
    colonna_->installEventFilter(this);

    scelta_ = new SceltaApp(m_, false, 30, this);
    // Hidden explicitly, because a child that was never hidden would appear together with the
    // panel.
    scelta_->hide();
    seguiMonitor(this, m_, {CampoMonitor::azione}, [this] { aggiornaScelta(); });
    seguiMonitor(this, m_, {CampoMonitor::accesoDa, CampoMonitor::lavoro, CampoMonitor::azione,
        CampoMonitor::lettura}, [this] { aggiornaTestata(); });
    // The first state is applied by hand once all the cards and the picker exist. Measuring comes
    // last, as it reads the finished column and places both the scroll area and the picker.
    aggiornaTestata();
    aggiornaScelta();
    impostaAcceso(0);
    misura();
}

// Needs `colonna_` to exist, as it is the parent, and fills in `testata_`, `marchio_`,
// `descrizione_` and `accesoDa_`. The machine's description is written once here; the uptime line
// starts empty and gets its text from `aggiornaTestata`.
QWidget* PannelloPuntini::faiTestata() {
    testata_ = new QWidget(colonna_);
    auto* riga = new QHBoxLayout(testata_);
    riga->setContentsMargins(12, 10, 12, 2);
    riga->setSpacing(9);
    marchio_ = new MarchioVivo(latoMarchio, testata_);
    marchio_->impostaSuVetro(true);
    riga->addWidget(marchio_, 0, Qt::AlignVCenter);
    riga->addWidget(new TestoTinto(QStringLiteral("Velto"), carattere(QStringLiteral("Bold"), 22), tintaInchiostro,
                                   false, testata_),
                    0, Qt::AlignVCenter);
    riga->addStretch(1);
    riga->addSpacing(8);
    auto* destra = new QVBoxLayout;
    destra->setSpacing(1);
    descrizione_ = new TestoTinto(q(rigaDiQuestaMacchina()), carattere(QStringLiteral("Semi"), 12), tintaInchiostro, false,
                                  testata_);
    descrizione_->setAlignment(Qt::AlignRight);
    accesoDa_ = new TestoTinto(QString(), carattere(QStringLiteral("Medium"), 11.5), tintaGrigio, false, testata_);
    accesoDa_->setAlignment(Qt::AlignRight);
    destra->addWidget(descrizione_, 0, Qt::AlignRight);
    destra->addWidget(accesoDa_, 0, Qt::AlignRight);
    riga->addLayout(destra);
    return testata_;
}

void PannelloPuntini::aggiornaTestata() {
    const MotoreMonitor& m = m_.m();
    const bool analizza = m.pannello().lavoro == Lavoro::cercoSpazzatura;
    // Waiting for the cleaning to be confirmed counts as neither analysing nor working. The test
    // for a present job must come first, since the dereferences after it need a value.
    const bool lavora = m.pannello().lavoro && *m.pannello().lavoro != Lavoro::cercoSpazzatura && *m.pannello().lavoro != Lavoro::confermaPulizia;
    marchio_->impostaBandiere(analizza, lavora, m.velocita().stato().lettura.has_value());
    // Job and action together name the step: with no job and the action `libera` the text is
    // "nil|libera", so a change in either one gives a different text.
    marchio_->impostaPasso(nomeLavoro(m.pannello().lavoro) + u'|' + nomeAzione(m.pannello().azione));
    const bool lungo = accesoDaMolto(m.letture().accesoDa);
    accesoDa_->setVisible(m.letture().accesoDa.has_value());
    if (m.letture().accesoDa) accesoDa_->setText(q(testoAccesoDaPannello(*m.letture().accesoDa)));
    accesoDa_->impostaColore(lungo ? tintaSegnale : tintaGrigio);
    // An empty string takes the restart advice away again when the uptime is no longer long.
    testata_->setToolTip(lungo ? QString::fromUtf8(consiglioRiavvio) : QString());
}

void PannelloPuntini::aggiornaScelta() {
    const bool aperta = m_.m().pannello().azione == Azione::libera;
    if (aperta == scelta_->isVisible()) return;
    // The geometry is set before showing, so the picker opens at the panel's present size; `raise`
    // then puts it above the scroll area, its sibling.
    scelta_->setGeometry(rect());
    scelta_->setVisible(aperta);
    if (aperta) scelta_->raise();
}

// Keeps the value for `acceso()` and passes it to the four dotted contents, the disk through its
// inner widget. The devices card takes no part.
void PannelloPuntini::impostaAcceso(double quota) {
    acceso_ = quota;
    processore_->impostaAcceso(quota);
    memoria_->impostaAcceso(quota);
    disco_->disco()->impostaAcceso(quota);
    internet_->impostaAcceso(quota);
}

void PannelloPuntini::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The entrance plays once in the panel's life: hiding and showing it again leaves the cards as
    // they are.
    if (apparso_) return;
    apparso_ = true;
    if (menoMotoDesktop()) return impostaAcceso(1);
    entrata_ = new QVariantAnimation(this);
    entrata_->setStartValue(0.0);
    entrata_->setEndValue(1.0);
    entrata_->setDuration(durataEntrataMs);
    // The curve is quick at first and slow at the end: half way, at 550 ms, the quota is already 1
    // - 0.5³ = 0.875.
    entrata_->setEasingCurve(QEasingCurve::OutCubic);
    connect(entrata_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { impostaAcceso(v.toDouble()); });
    // The animation is the timer's context object, so if the panel is destroyed during the delay
    // the callback is dropped with it.
    QTimer::singleShot(ritardoEntrataMs, entrata_, [this] { entrata_->start(); });
}

// The panel is as tall as its column until the column passes the most it
// may take; then it stays there and the column scrolls.
void PannelloPuntini::misura() {
    // Captions of two or three lines ask their height for the width they get.
    const int larga = static_cast<int>(Pannello::larghezza);
    const int alta = colonna_->hasHeightForWidth() ? colonna_->heightForWidth(larga) : colonna_->sizeHint().height();
    // The column takes its new height first and the layout is activated at once, so the internet
    // card has its final height when it is read below.
    colonna_->resize(colonna_->width(), alta);
    colonna_->layout()->activate();
    // A widget not yet shown gets its resize events only when shown: follow the card now too.
    collegati_->impostaAltezzaRete(cartaInternet_->height());
    // Compared as doubles, so that an unbounded (infinite) most is never cast to an integer.
    const int altezza = altezzaMassima_ < alta ? static_cast<int>(altezzaMassima_) : alta;
    setFixedSize(static_cast<int>(Pannello::larghezza), altezza);
    scorre_->setGeometry(0, 0, width(), altezza);
    scelta_->setGeometry(rect());
}

// The hint is the size `misura` last fixed, so a host asking for it gets the limited height, not
// the column's.
QSize PannelloPuntini::sizeHint() const { return size(); }

void PannelloPuntini::resizeEvent(QResizeEvent*) {
    scorre_->setGeometry(rect());
    scelta_->setGeometry(rect());
}

// Only watches: both events still go on to their widgets through the base class. A resize of the
// internet card is passed to the devices card at once, as the new height is already in place.
bool PannelloPuntini::eventFilter(QObject* oggetto, QEvent* e) {
    if (oggetto == cartaInternet_ && e->type() == QEvent::Resize) collegati_->impostaAltezzaRete(cartaInternet_->height());
    // The filter sees the request before the column has handled it, so measuring waits for the
    // next turn of the event loop.
    if (oggetto == colonna_ && e->type() == QEvent::LayoutRequest)
        QTimer::singleShot(0, this, [this] { misura(); });
    return QWidget::eventFilter(oggetto, e);
}

}  // namespace velto
