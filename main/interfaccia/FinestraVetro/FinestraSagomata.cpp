/*
 * Builds the frameless, translucent main window and keeps its layers in order: the glass it paints
 * itself, the hosted content above it, then the drag strip, then the three round buttons. A resize
 * hands the new size to content and strip and puts the buttons back at their margins. Zooming
 * works within a size limit taken from the screen, which is applied again when the window moves to
 * another screen. Native visibility changes, window state changes and show or hide events all end
 * in visibilitaCambiata, so a listener may hear it more than once for one change.
 */
#include "interfaccia/FinestraVetro/FinestraSagomata.h"

#include "interfaccia/Puntini/GuidaTastiera.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWindow>

#include "interfaccia/Puntini/AspettoApp.h"
#include "interfaccia/FinestraVetro/Composizione.h"
#include "interfaccia/FinestraVetro/FasciaTrascina.h"
#include "motore/Finestra/Misure.h"
#include "piattaforma/Impostazioni.h"

namespace velto {

using namespace misure;

namespace {

// One of the three round window buttons (close, minimise, zoom by tag).
class PulsanteFinestra : public QAbstractButton {
public:
    PulsanteFinestra(int tag, QWidget* genitore) : QAbstractButton(genitore), tag_(tag) {
        setFixedSize(14, 14);
        setCursor(Qt::ArrowCursor);
        // Shown only under the mouse, so out of the Tab chain, as a desktop's title
        // buttons are: the keyboard closes or minimises through the window manager's
        // own keys, and a screen reader still presses them.
        setFocusPolicy(Qt::NoFocus);
        setToolTip(tag == 0 ? QStringLiteral("Chiudi") : tag == 1 ? QStringLiteral("Riduci") : QStringLiteral("Ingrandisci"));
        setAccessibleName(toolTip());
        auto* opacita = new QGraphicsOpacityEffect(this);
        opacita->setOpacity(1.0);
        setGraphicsEffect(opacita);
    }
    int tag() const { return tag_; }

protected:
    void paintEvent(QPaintEvent*) override {
        // Indexed by tag in the same order as the tooltips, so a tag must stay between 0 and 2.
        static const QColor colori[] = {QColor(255, 95, 87), QColor(254, 188, 46), QColor(40, 200, 64)};
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(colori[tag_].darker(115), 0.5));
        p.setBrush(colori[tag_]);
        p.drawEllipse(QRectF(1, 1, 12, 12));
    }

private:
    int tag_;
};

Rettangolo rettangolo(const QRect& r) { return {double(r.x()), double(r.y()), double(r.width()), double(r.height())}; }
QRect rettangoloQt(const Rettangolo& r) {
    return QRect(qRound(r.x), qRound(r.y), qRound(r.larghezza), qRound(r.altezza));
}

// Tries the widget's own screen, then the primary one, then the first listed. Null is left only
// when there is no screen at all, and the caller has to check for it.
QScreen* schermoDi(QWidget* w) {
    if (QScreen* s = w->screen()) return s;
    if (QScreen* s = QGuiApplication::primaryScreen()) return s;
    const auto tutti = QGuiApplication::screens();
    return tutti.isEmpty() ? nullptr : tutti.front();
}

}  // namespace

FinestraSagomata::FinestraSagomata(int larghezza, int altezza) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(QStringLiteral("Velto"));
    resize(larghezza, altezza);
    mettiPulsanti();
    // The outline is worked out from rect() at each call, so it follows the current size, with the
    // same corner radius the glass is painted with.
    new SagomaVetro(this, [this] {
        QPainterPath forma;
        forma.addRoundedRect(QRectF(rect()), raggioFinestraPunti, raggioFinestraPunti);
        return forma;
    });
    connect(&AspettoApp::condiviso(), &AspettoApp::cambiato, this, qOverload<>(&QWidget::update));
    winId();   // the native window exists from now on, so its signals can be followed
    if (QWindow* w = windowHandle()) {
        connect(w, &QWindow::screenChanged, this, [this] { limitaGrandezzaFinestra(this); });
        connect(w, &QWindow::visibilityChanged, this, &FinestraSagomata::visibilitaCambiata);
    }
}

FinestraSagomata::~FinestraSagomata() {
    // The native window outlives this part of the object while the base class
    // tears it down: its signals must not reach a half-destroyed window.
    if (QWindow* w = windowHandle()) QObject::disconnect(w, nullptr, this, nullptr);
}

void FinestraSagomata::mettiPulsanti() {
    for (int tag = 0; tag < 3; ++tag) {
        auto* b = new PulsanteFinestra(tag, this);
        // The tag is captured by value because the loop variable is gone by the time of a click.
        connect(b, &QAbstractButton::clicked, this, [this, tag] {
            if (tag == 0) close();
            else if (tag == 1) showMinimized();
            else ingrandisci();
        });
        pulsanti_.push_back(b);
    }
    collocaPulsanti();
}

void FinestraSagomata::pulsantiPremibili(bool premibili) {
    for (QAbstractButton* b : pulsanti_) {
        b->setAttribute(Qt::WA_TransparentForMouseEvents, !premibili);
        b->setEnabled(premibili);
    }
}

void FinestraSagomata::collocaPulsanti() {
    for (auto* b : pulsanti_) {
        // The cast holds because mettiPulsanti alone fills pulsanti_, and only with
        // PulsanteFinestra objects.
        const int tag = static_cast<PulsanteFinestra*>(b)->tag();
        // The circle is drawn one pixel inside its 14 pixel button, so the button sits one pixel
        // up and left to put the circle itself on the margin.
        b->move(qRound(margineSinistroPulsantiPunti + passoPulsantiPunti * tag) - 1,
                qRound(margineAltoPulsantiPunti) - 1);
    }
}

// The previous content and strip go through deleteLater, so a call made from one of their own
// event handlers does not destroy them while they run. The new content must be a different widget
// from the hosted one, which is already marked for deletion here.
void FinestraSagomata::ospita(QWidget* contenuto) {
    if (ospite_) ospite_->deleteLater();
    if (fascia_) fascia_->deleteLater();
    contenuto->setParent(this);
    contenuto->setGeometry(rect());
    contenuto->show();
    fascia_ = new FasciaTrascina(this);
    fascia_->setGeometry(0, 0, width(), static_cast<int>(altezzaFasciaPunti));
    fascia_->show();
    ospite_ = contenuto;
    contenuto->lower();
    fascia_->raise();
    // Raised last: the strip also covers the corner where the buttons are, and above them it would
    // take their clicks.
    for (auto* b : pulsanti_) b->raise();
}

void FinestraSagomata::togliOspite() {
    if (!ospite_) return;
    // Hidden at once because the deletion waits for the event loop; clearing the pointer then
    // keeps later resizes away from it.
    ospite_->hide();
    ospite_->deleteLater();
    ospite_ = nullptr;
}

void FinestraSagomata::paintEvent(QPaintEvent*) {
    QPainter p(this);
    disegnaVetroFinestra(p, QRectF(rect()), AspettoApp::condiviso().schema() == Schema::scuro,
                         !Composizione::condivisa().attiva());
}

void disegnaVetroFinestra(QPainter& p, const QRectF& r, bool scuro, bool pieno) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath forma;
    forma.addRoundedRect(r, raggioFinestraPunti, raggioFinestraPunti);
    // The glass: a sidebar-like tint, slightly see-through where a compositor shows it.
    QColor vetro = scuro ? QColor(30, 30, 31, 240) : QColor(236, 235, 232, 240);
    // With no compositor there is nothing to blend an alpha of 240 with, so the sheet becomes
    // fully opaque.
    if (pieno) vetro.setAlpha(255);
    p.fillPath(forma, vetro);
    p.setPen(QPen(scuro ? QColor(255, 255, 255, 28) : QColor(0, 0, 0, 22), 1));
    p.drawPath(forma);
    p.restore();
}

void FinestraSagomata::resizeEvent(QResizeEvent*) {
    if (ospite_) ospite_->setGeometry(rect());
    if (fascia_) fascia_->setGeometry(0, 0, width(), static_cast<int>(altezzaFasciaPunti));
    collocaPulsanti();
}

void FinestraSagomata::closeEvent(QCloseEvent* e) {
    // Qt hides the window only after this handler returns, so chiusa reaches its listeners while
    // the window is still shown.
    e->accept();
    emit chiusa();
}

void FinestraSagomata::changeEvent(QEvent* e) {
    if (e->type() == QEvent::WindowStateChange) {
        // The window never goes full screen.
        if (windowState() & Qt::WindowFullScreen) setWindowState(windowState() & ~Qt::WindowFullScreen);
        emit visibilitaCambiata();
    }
    QWidget::changeEvent(e);
}

bool FinestraSagomata::event(QEvent* e) {
    if (e->type() == QEvent::Show || e->type() == QEvent::Hide) emit visibilitaCambiata();
    return QWidget::event(e);
}

void FinestraSagomata::ingrandisci() {
    QScreen* s = screen();
    if (!s) return;
    // Comes first so that the maximum size read below belongs to the screen the window is on now.
    limitaGrandezzaFinestra(this);
    const Dimensione massima{double(maximumWidth()), double(maximumHeight())};
    const auto esito = ingrandimento(rettangolo(geometry()), massima, rettangolo(s->availableGeometry()),
                                     primaDiIngrandire_);
    // The calculation receives the frame kept from the previous zoom and returns the one to keep
    // for the next, so it must be stored each time.
    primaDiIngrandire_ = esito.primaDiIngrandire;
    setGeometry(rettangoloQt(esito.meta));
}

void FinestraSagomata::azioneDoppioClic() {
    // A missing setting takes the same path as a value not named below: the window zooms.
    const std::string azione = Impostazioni::globali().testo("AppleActionOnDoubleClick").value_or("");
    if (azione == "Minimize") showMinimized();
    else if (azione == "None" || azione == "Do Nothing") return;
    else ingrandisci();
}

void limitaGrandezzaFinestra(QWidget* finestra) {
    QScreen* s = schermoDi(finestra);
    if (!s) return;
    const Dimensione minima{double(finestra->minimumWidth()), double(finestra->minimumHeight())};
    const Dimensione massima = grandezzaMassima(rettangolo(s->availableGeometry()), minima);
    finestra->setMaximumSize(qRound(massima.larghezza), qRound(massima.altezza));
    // A frame comes back only when the window has to change; otherwise its geometry is not set
    // here.
    if (const auto nuova = cornicePerMassimo(rettangolo(finestra->geometry()), massima))
        finestra->setGeometry(rettangoloQt(*nuova));
}

// Qt's own moves of the keyboard follow the guide: nothing through the sidebar, arrows kept on the page.
bool FinestraSagomata::focusNextPrevChild(bool avanti) { return fuocoAvantiNellaFinestra(this, avanti); }

}  // namespace velto
