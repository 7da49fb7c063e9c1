/*
 * Paints the round buttons and connects their presses. The base button fills a disc, blended
 * between faint ink and a highlight colour, then calls a drawing function handed to it at
 * construction; the derived buttons supply that function, their words and a click handler. Colours
 * are looked up while painting, so a change of scheme needs just a repaint. The appearance and
 * sound toggles hold no copy of their state: they write a setting, then read the shared state back
 * to choose their words.
 */
#include "interfaccia/Puntini/TastiTondi.h"

#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QFocusEvent>
#include <QLabel>

#include <algorithm>

#include "interfaccia/Puntini/AspettoApp.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/Disposizioni.h"
#include "interfaccia/Puntini/Dissolvenza.h"
#include "interfaccia/Puntini/StileTasto.h"
#include "interfaccia/Puntini/Tinte.h"
#include "motore/Finestra/TestiFinestra.h"
#include "motore/Marchio/FormaIcona.h"
#include "motore/Marchio/Marchio.h"
#include "motore/Suoni/LettoreSuoni.h"
#include "motore/Sistema/EsecutorePrincipale.h"
#include "piattaforma/Impostazioni.h"

namespace velto {

namespace {

double veloTondo(Schema s) { return s == Schema::scuro ? 0.2 : 0.16; }

QColor conAlfa(QColor c, double a) {
    c.setAlphaF(static_cast<float>(c.alphaF() * a));
    return c;
}

QRectF cerchio(const QWidget* w) {
    return QRectF((w->width() - latoTastoTondo) / 2, (w->height() - latoTastoTondo) / 2, latoTastoTondo,
                  latoTastoTondo);
}

// Straight blend of two colours with their opacity, as a cross-fade shows them.
QColor misto(const QColor& a, const QColor& b, double f) {
    // `f` is not clamped here, so it must lie in 0…1; the paint code deals with both ends before
    // calling. An opacity of 0.2 blended towards 1 at `f` 0.5 gives 0.6.
    auto m = [f](float x, float y) { return static_cast<float>(x + (y - x) * f); };
    return QColor::fromRgbF(m(a.redF(), b.redF()), m(a.greenF(), b.greenF()), m(a.blueF(), b.blueF()),
                            m(a.alphaF(), b.alphaF()));
}

void disco(QPainter& p, const QRectF& r, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(r);
}

// The speaker, with waves when sounds are on and a slash when they are off.
void disegnaAltoparlante(QPainter& p, const QRectF& r, bool spenti, const QColor& c) {
    // The origin sits 2.5 left of the centre to balance the waves: the box starts 8 left of the
    // centre and the outer wave reaches 9 right of it.
    const QPointF o = r.center() + QPointF(-2.5, 0);
    QPainterPath cassa;
    cassa.moveTo(o + QPointF(-5.5, -2.5));
    cassa.lineTo(o + QPointF(-2.5, -2.5));
    cassa.lineTo(o + QPointF(1.5, -6));
    cassa.lineTo(o + QPointF(1.5, 6));
    cassa.lineTo(o + QPointF(-2.5, 2.5));
    cassa.lineTo(o + QPointF(-5.5, 2.5));
    cassa.closeSubpath();
    p.setPen(QPen(c, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(c);
    p.drawPath(cassa);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap));
    if (spenti) {
        p.drawLine(o + QPointF(-6.5, -6.5), o + QPointF(8.5, 6.5));
        return;
    }
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from the right, so 110 degrees
    // from -55 spread evenly above and below the horizontal.
    p.drawArc(QRectF(o.x() - 1, o.y() - 3.5, 7, 7), -55 * 16, 110 * 16);
    p.drawArc(QRectF(o.x() - 2.5, o.y() - 7, 14, 14), -55 * 16, 110 * 16);
}

// A door standing upright with an arrow leaving it to the right.
void disegnaSimboloUscita(QPainter& p, const QRectF& r, const QColor& c) {
    const QPointF o = r.center();
    p.setPen(QPen(c, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(o.x() - 7, o.y() - 7.5, 9, 15), 1.8, 1.8);
    p.drawLine(o + QPointF(-1, 0), o + QPointF(8, 0));
    p.drawLine(o + QPointF(5, -3), o + QPointF(8, 0));
    p.drawLine(o + QPointF(5, 3), o + QPointF(8, 0));
}

void legaAllAspetto(QWidget* w) {
    QObject::connect(&AspettoApp::condiviso(), &AspettoApp::cambiato, w, qOverload<>(&QWidget::update));
}

}  // namespace

TastoTondo::TastoTondo(const QString& aiuto, std::function<QColor()> sopraColore, Icona icona, QWidget* genitore)
    : TastoConSopra(genitore), sopraColore_(std::move(sopraColore)), icona_(std::move(icona)) {
    setCursor(Qt::PointingHandCursor);
    prendeFuocoDaTastiera(this);
    setFixedSize(pixelDaPunti(latoTastoTondo), pixelDaPunti(latoTastoTondo));
    impostaAiuto(aiuto);
}

// Switching on skips the glide: painting takes the full highlight while `acceso_` is set, whatever
// the pointer does.
void TastoTondo::impostaAcceso(bool acceso) {
    acceso_ = acceso;
    update();
}

void TastoTondo::impostaAiuto(const QString& aiuto) {
    setToolTip(aiuto);
    setAccessibleName(aiuto);
}

QSize TastoTondo::sizeHint() const { return size(); }

void TastoTondo::paintEvent(QPaintEvent*) {
    const Schema s = schemaDi(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = cerchio(this);
    applicaPressione(p, r, isDown());
    // The icon follows this flag at once, while the disc below may still be gliding, so for a
    // moment the new sign lies on a half-blended fill.
    const bool h = evidenziato();
    const QColor riposo = conAlfa(qColore(Inchiostri::per(s).inchiostro), veloTondo(s));
    // The fill glides to the highlight; a switched-on button is highlighted outright.
    const double f = acceso_ ? 1.0 : quantoSopra();
    // Halfway, opaque ink veiled to 0.16 and an opaque highlight give an opacity of 0.58.
    // `sopraColore_` is called without a check, so it must not be an empty function, whereas the
    // icon may be.
    disco(p, r, f >= 1 ? sopraColore_() : f <= 0 ? riposo : misto(riposo, sopraColore_(), f));
    if (icona_) icona_(p, r, h);
    if (hasFocus()) disegnaAnelloFuoco(p, r, r.width() / 2, s);
}

const char* testoIconaEsci(IconaEsci i) {
    switch (i) {
        case IconaEsci::oggi: return "oggi";
        case IconaEsci::cornice: return "cornice";
        case IconaEsci::aperta: return "aperta";
        case IconaEsci::linea: return "linea";
        case IconaEsci::piena: break;
    }
    return "piena";
}

void disegnaFormaUscita(QPainter& p, const QRectF& r, IconaEsci icona, const QColor& colore) {
    // Width alone sets the scale, so the rectangle should be square: at 32 wide `u` is 2 and grid
    // point (8, 8) falls 16 right and 16 down.
    const double u = r.width() / 16;
    auto P = [&](double x, double y) { return QPointF(r.left() + x * u, r.top() + y * u); };
    QPainterPath porta, freccia;
    // Takes the end point first and the control point second, the reverse of quadTo's own order.
    auto quad = [&](QPainterPath& t, double x, double y, double cx, double cy) { t.quadTo(P(cx, cy), P(x, y)); };
    // The shaft runs at height 8 from `x0` to the tip at `x1`; the head is one stroke from `ya`
    // through the tip to `yb`, so the tip gets a joined corner.
    auto frecciaDa = [&](double x0, double x1, double xa, double ya, double yb) {
        freccia.moveTo(P(x0, 8));
        freccia.lineTo(P(x1, 8));
        freccia.moveTo(P(xa, ya));
        freccia.lineTo(P(x1, 8));
        freccia.lineTo(P(xa, yb));
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    switch (icona) {
        // This icon has no shape on the grid and draws nothing here; the restore matches the save
        // above, which the early return would otherwise leave open.
        case IconaEsci::oggi: p.restore(); return;
        case IconaEsci::cornice:
            porta.moveTo(P(8.6, 2.2));
            porta.lineTo(P(5.2, 2.2));
            quad(porta, 2.8, 4.6, 2.8, 2.2);
            porta.lineTo(P(2.8, 11.4));
            quad(porta, 5.2, 13.8, 2.8, 13.8);
            porta.lineTo(P(8.6, 13.8));
            frecciaDa(6.6, 14.2, 11.3, 5.1, 10.9);
            break;
        case IconaEsci::aperta:
            // The outline stops at 5.6 and 10.4 on its right edge, a gap through which the shaft
            // at height 8 leaves.
            porta.moveTo(P(9.6, 5.6));
            porta.lineTo(P(9.6, 4.6));
            quad(porta, 7.2, 2.2, 9.6, 2.2);
            porta.lineTo(P(5.2, 2.2));
            quad(porta, 2.8, 4.6, 2.8, 2.2);
            porta.lineTo(P(2.8, 11.4));
            quad(porta, 5.2, 13.8, 2.8, 13.8);
            porta.lineTo(P(7.2, 13.8));
            quad(porta, 9.6, 11.4, 9.6, 13.8);
            porta.lineTo(P(9.6, 10.4));
            frecciaDa(6.2, 14.8, 12.2, 5.4, 10.6);
            break;
        case IconaEsci::linea:
            porta.moveTo(P(3.2, 2.6));
            porta.lineTo(P(3.2, 13.4));
            frecciaDa(6.6, 13.8, 10.9, 5.1, 10.9);
            break;
        case IconaEsci::piena: {
            // The door is filled, so `porta` stays empty and stroking it below adds nothing; the
            // arrow starts at 9.6, clear of the door's edge at 7.4.
            QPainterPath piena;
            piena.addRoundedRect(QRectF(P(1.8, 2.2), QSizeF(5.6 * u, 11.6 * u)), 1.8 * u, 1.8 * u);
            p.fillPath(piena, colore);
            frecciaDa(9.6, 14.8, 12, 5.2, 10.8);
            break;
        }
    }
    QPen penna(colore, 1.6 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    penna.setMiterLimit(10);
    p.strokePath(porta, penna);
    p.strokePath(freccia, penna);
    p.restore();
}

TastoEsci::TastoEsci(IconaEsci icona, bool acceso, QWidget* genitore)
    : TastoTondo(
          QStringLiteral("Esci da Velto"), [this] { return qColore(rossoEsci(schemaDi(this))); },
          [this, icona](QPainter& p, const QRectF& r, bool h) {
              const QColor c = h ? QColor(Qt::white) : qColore(inchiostriDi(this).inchiostro);
              if (icona == IconaEsci::oggi) return disegnaSimboloUscita(p, r, c);
              disegnaFormaUscita(p, QRectF(r.center() - QPointF(8, 8), QSizeF(16, 16)), icona, c);
          },
          genitore) {
    impostaAcceso(acceso);
    connect(this, &QAbstractButton::clicked, qApp, &QApplication::quit);
}

namespace {

QColor inchiostroDi(const QWidget* w) { return qColore(inchiostriDi(w).inchiostro); }
// Ink on the faint disc, the background colour on the solid one.
QColor segnoDi(const QWidget* w, bool evidenziato) {
    return evidenziato ? qColore(inchiostriDi(w).fondo) : inchiostroDi(w);
}

}  // namespace

TastoAspetto::TastoAspetto(QWidget* genitore)
    : TastoTondo(
          {}, [this] { return inchiostroDi(this); },
          [this](QPainter& p, const QRectF& r, bool h) {
              const QColor segno = segnoDi(this, h);
              const QRectF interno = r.adjusted(10, 10, -10, -10);
              // The right half of the disc (the left half turned by half a turn).
              QPainterPath meta;
              // From the top, a sweep of -180 goes clockwise in Qt through the right side to the
              // bottom; closing adds the straight edge.
              meta.moveTo(interno.center().x(), interno.top());
              meta.arcTo(interno, 90, -180);
              meta.closeSubpath();
              p.fillPath(meta, segno);
              const double w = 1.6;
              p.setPen(QPen(segno, w));
              p.setBrush(Qt::NoBrush);
              // The pen straddles its path, so the inset of half its width, 0.8, puts the ring's
              // outer edge level with the half disc.
              p.drawEllipse(interno.adjusted(w / 2, w / 2, -w / 2, -w / 2));
          },
          genitore) {
    legaAllAspetto(this);
    connect(&AspettoApp::condiviso(), &AspettoApp::cambiato, this, &TastoAspetto::aggiornaTesti);
    connect(this, &QAbstractButton::clicked, this, [] {
        // Read once and captured by value, so what gets written is the opposite of the scheme at
        // the moment of the press: dark writes "chiaro".
        const bool scuro = scuroOra();
        cambiaAspettoConDissolvenza([scuro] {
            Impostazioni::condivise().scrivi("aspetto", ValoreImpostazione{std::string(scuro ? "chiaro" : "scuro")});
        });
        // The store notifies the shell, which applies it; applied here too so this window turns at once.
        AspettoApp::condiviso().applica();
    });
    aggiornaTesti();
}

bool TastoAspetto::scuroOra() { return AspettoApp::condiviso().schema() == Schema::scuro; }

void TastoAspetto::aggiornaTesti() {
    const bool scuro = scuroOra();
    setToolTip(scuro ? QStringLiteral("Passa al bianco") : QStringLiteral("Passa al nero"));
    setAccessibleName(scuro ? QStringLiteral("Passa al tema chiaro") : QStringLiteral("Passa al tema scuro"));
}

QKeySequence tastiAprePannello() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P); }

TastoPannello::TastoPannello(QWidget* genitore)
    : TastoTondo(
          QString::fromUtf8(aiutoPannello), [this] { return inchiostroDi(this); },
          [this](QPainter& p, const QRectF& r, bool h) {
              const QRectF segno = QRectF(r.center() - QPointF(7, 7), QSizeF(14, 14));
              p.setPen(Qt::NoPen);
              p.setBrush(segnoDi(this, h));
              for (const Rettangolo& d : disponiPuntiMarchio(segno.width(), segno.width() * rigonfioPerLatoMarchio))
                  p.drawEllipse(QRectF(segno.x() + d.x, segno.y() + d.y, d.larghezza, d.altezza));
          },
          genitore) {
    legaAllAspetto(this);
    // The base has already used the help text as the name; this replaces it and leaves the tooltip
    // as it was.
    setAccessibleName(QString::fromUtf8(indicePannello));
    setAccessibleDescription(QString::fromUtf8(tastiPannello));
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Looked up at each press, so the action may be added after the button. The first action
        // with this shortcut is triggered and ends the search; without one the press does nothing.
        for (QAction* a : window()->actions())
            if (a->shortcut() == tastiAprePannello()) return a->trigger();
    });
}

void TastoPannello::focusInEvent(QFocusEvent* e) {
    TastoTondo::focusInEvent(e);
    // A pointer that pressed it has its tooltip: the key is shown to the keyboard's person.
    if (e->reason() != Qt::MouseFocusReason) mostraChiave(true);
}

void TastoPannello::focusOutEvent(QFocusEvent* e) {
    TastoTondo::focusOutEvent(e);
    mostraChiave(false);
}

void TastoPannello::mostraChiave(bool mostra) {
    QWidget* finestra = window();
    // A button that is its own window has nowhere to put the label, so it takes the hiding path
    // too.
    if (!mostra || finestra == this) {
        if (chiave_) chiave_->hide();
        return;
    }
    // Qt's own tooltip goes at the next key, click or window's activation;
    // this one stays under the button for as long as the keyboard does.
    if (!chiave_) {
        // The window is the parent, not the button, because a child is clipped to its parent and
        // the label is placed below the button.
        chiave_ = new QLabel(finestra);
        chiave_->setTextFormat(Qt::PlainText);
        chiave_->setAttribute(Qt::WA_TransparentForMouseEvents);
        chiave_->setFont(carattere(QStringLiteral("Medium"), 11.5));
    }
    // Styled again at every showing, so the colours follow the scheme of that moment. The border
    // keeps its opacity through HexArgb, while plain name() drops it for the other two.
    const Tinte t = tintePer(schemaDi(this));
    chiave_->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border: 1px solid %3; border-radius: 6px; "
                                          "padding: 3px 8px; }")
                               .arg(t.fondo.name(), t.inchiostro.name(), t.linea.name(QColor::HexArgb)));
    chiave_->setText(toolTip());
    chiave_->adjustSize();
    // Under the button, its right edge on the button's, inside the window.
    const QPoint sotto = mapTo(finestra, QPoint(width() - chiave_->width(), height() + 6));
    // With the button at x 10 and 36 wide, a 100-wide label would start at -54 and is moved to 0.
    // The inner max keeps the upper bound from falling below 0 in a window narrower than the
    // label, which std::clamp does not allow.
    chiave_->move(std::clamp(sotto.x(), 0, std::max(0, finestra->width() - chiave_->width())), sotto.y());
    chiave_->show();
    chiave_->raise();
}

TastoSuoni::TastoSuoni(QWidget* genitore)
    : TastoTondo(
          {}, [this] { return inchiostroDi(this); },
          [this](QPainter& p, const QRectF& r, bool h) { disegnaAltoparlante(p, r, spenti(), segnoDi(this, h)); },
          genitore) {
    legaAllAspetto(this);
    // A queued call may run after the button is gone; the guarded pointer is null by then and the
    // call does nothing.
    QPointer<TastoSuoni> io(this);
    osservatore_ = Impostazioni::condivise().osserva([io](const std::string& chiave) {
        if (chiave != "suoni.spenti") return;
        // Queued on the application object, the update runs later in its thread's event loop,
        // whichever thread reported the change; widgets may be touched only there.
        QMetaObject::invokeMethod(qApp, [io] {
            if (!io) return;
            io->aggiornaTesti();
            io->update();
        }, Qt::QueuedConnection);
    });
    connect(this, &QAbstractButton::clicked, this, [this] {
        const bool oraSpenti = !spenti();
        Impostazioni::condivise().scrivi("suoni.spenti", ValoreImpostazione{oraSpenti});
        // Refreshed here too, so the button turns at once without waiting for the queued notice.
        aggiornaTesti();
        update();
        if (!oraSpenti) eseguiSulPrincipale([] { suona(Suono::di(Suono::Tipo::clic)); });
    });
    aggiornaTesti();
}

// Ends the observation by the number kept at registration; a call already queued still finds the
// null pointer.
TastoSuoni::~TastoSuoni() { Impostazioni::condivise().smettiDiOsservare(osservatore_); }

// A setting that is missing counts as sounds on.
bool TastoSuoni::spenti() { return Impostazioni::condivise().booleano("suoni.spenti").value_or(false); }

void TastoSuoni::aggiornaTesti() {
    const bool s = spenti();
    setToolTip(s ? QStringLiteral("Accendi i suoni") : QStringLiteral("Spegni i suoni"));
    setAccessibleName(s ? QStringLiteral("Accendi i suoni di Velto") : QStringLiteral("Spegni i suoni di Velto"));
}

}  // namespace velto
