// The app step: the explanation, the search field with the order menu, and the list.
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/Puntini/Tinte.h"
#include "interfaccia/DisinstallaVista/ElencoAppDisegnato.h"
#include "interfaccia/DisinstallaVista/ModaleDisinstalla.h"
#include "interfaccia/DisinstallaVista/Segni.h"
#include "interfaccia/PagineAPassi/ElementiPagina.h"
#include "interfaccia/Puntini/Accessibili.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/CampoDiTesto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/MenuConAnello.h"
#include "interfaccia/Puntini/StileTasto.h"

namespace velto {
namespace {

constexpr int altezzaBarraCerca = 40;
// Height of the list when the window is a panel; on the page scorrevole ignores it and the list
// takes the space left.
constexpr int altezzaElencoDaSolo = 380;

QString q(std::string_view s) { return testoQt(s); }

// A capsule: outlined (the search field) or filled faintly (the order menu).
class Capsula final : public QWidget {
public:
    // One that a click opens is a control of its own: the keyboard reaches it,
    // Space, Return or Alt+Down open it, and it shows its ring.
    Capsula(bool piena, std::function<void()> clic = {}) : piena_(piena), clic_(std::move(clic)) {
        setFixedHeight(altezzaBarraCerca);
        // Without an action the capsule is a plain frame: no hand cursor, no keyboard focus, and
        // its key and mouse events go to QWidget's handling.
        if (!clic_) return;
        setCursor(Qt::PointingHandCursor);
        prendeFuocoDaTastiera(this);
        segnaPremibile(this, [this] { clic_(); });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Tinte t = tintePer(schemaDi(this));
        // The half-point inset keeps the one-point outline inside the widget. At a height of 40
        // the rectangle is 39 tall and the radius 19.5, which makes the ends full half circles.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const double raggio = r.height() / 2;
        if (piena_) {
            p.setPen(Qt::NoPen);
            p.setBrush(conOpacita(t.inchiostro, schemaDi(this) == Schema::scuro ? 0.1 : 0.08));
        } else {
            p.setPen(QPen(t.linea, 1));
            p.setBrush(Qt::NoBrush);
        }
        p.drawRoundedRect(r, raggio, raggio);
        disegnaFuocoSeCe(p, this, raggio);
    }
    void keyPressEvent(QKeyEvent* e) override {
        const bool apre = e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter ||
                          (e->key() == Qt::Key_Down && e->modifiers() == Qt::AltModifier);
        // Auto-repeat is left out, so holding Space or Return opens the menu once.
        if (clic_ && apre && !e->isAutoRepeat()) clic_();
        else QWidget::keyPressEvent(e);
    }
    // Accepting the press makes this widget the one that receives the release; QWidget's own
    // handler ignores the press and would let it pass to the parent.
    void mousePressEvent(QMouseEvent* e) override {
        if (clic_) e->accept();
        else QWidget::mousePressEvent(e);
    }
    // The action runs on release and inside the bounds, so a press can be called off by dragging
    // away before letting go.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (clic_ && rect().contains(e->position().toPoint())) clic_();
        else QWidget::mouseReleaseEvent(e);
    }

private:
    bool piena_;
    std::function<void()> clic_;
};

// The magnifying glass drawn in grey.
class Lente final : public QWidget {
public:
    // The drawing fits these 16 points: the handle ends at 14.5, and its round cap, half of the
    // 2-point pen, reaches 15.5.
    Lente() { setFixedSize(16, 16); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(tintePer(schemaDi(this)).grigio, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawEllipse(QRectF(1.5, 1.5, 9.5, 9.5));
        p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
    }
};

}  // namespace

// Besides building the screen this fills the window's live pointers: elenco_ here, cerca_ in
// barraCerca and scorre_ in scorrevole. quandoCambia takes a non-null elenco_ as the sign that the
// list can be updated in place.
QWidget* ModaleDisinstalla::schermoApp() {
    const Tinte t = tintePer(schemaDi(this));
    QVBoxLayout* l = nullptr;
    QWidget* w = colonna(14, &l);
    l->addWidget(testoPagina(QString::fromUtf8(Disinstalla::introDisinstalla), QStringLiteral("Medium"), 13, t.grigio));
    l->addWidget(barraCerca());
    elenco_ = new ElencoAppDisegnato(p_);
    QVBoxLayout* le = nullptr;
    QWidget* pila = colonna(4, &le);
    le->addWidget(elenco_);
    // The stretch takes the height a short list leaves over, so its rows stay at the top of the
    // scroll area.
    le->addStretch(1);
    l->addWidget(scorrevole(pila, altezzaElencoDaSolo, false), 1);
    return w;
}

QWidget* ModaleDisinstalla::barraCerca() {
    const Tinte t = tintePer(schemaDi(this));
    auto* barra = new QWidget;
    auto* lb = linea(barra, 8);
    auto* campo = new Capsula(false);
    auto* lc = linea(campo, 8);
    lc->setContentsMargins(16, 0, 16, 0);
    lc->addWidget(new Lente, 0, Qt::AlignVCenter);
    const QString segnaposto = QStringLiteral("Cerca un'app o uno sviluppatore");
    // The text comes from the panel, so a rebuilt field shows the search already typed.
    cerca_ = new CampoDiTesto(QString::fromStdString(p_.elenco().cerca()));
    cerca_->setObjectName(QStringLiteral("cerca"));
    cerca_->setPlaceholderText(segnaposto);
    // A screen reader reads no placeholder: the field is named by it.
    cerca_->setAccessibleName(segnaposto);
    cerca_->setFrame(false);
    cerca_->setFont(carattere(QStringLiteral("Medium"), 14.5));
    QPalette pal = cerca_->palette();
    pal.setColor(QPalette::Text, t.inchiostro);
    pal.setColor(QPalette::PlaceholderText, t.grigio);
    // The transparent base lets the field show no box of its own inside the capsule's outline.
    pal.setColor(QPalette::Base, Qt::transparent);
    cerca_->setPalette(pal);
    cerca_->setAttribute(Qt::WA_MacShowFocusRect, false);
    // textEdited is sent for the user's typing and not for text set by code, so filling the field
    // does not write back to the panel.
    connect(cerca_, &QLineEdit::textEdited, this, [this](const QString& testo) { p_.elenco().impostaCerca(testo.toStdString()); });
    lc->addWidget(cerca_, 1);
    lb->addWidget(campo, 1);
    lb->addWidget(menuOrdine());
    return barra;
}

// Builds the capsule that shows the order in use and opens the menu of orders. The menu is made
// anew at each opening, so its tick and colours follow the panel's order and the scheme of that
// moment.
QWidget* ModaleDisinstalla::menuOrdine() {
    const Tinte t = tintePer(schemaDi(this));
    auto* etichetta = new Capsula(true, [this] {
        // The capsule is looked up by its object name because the variable holding it is not set
        // yet when this lambda is made. If it is not found, the menu opens at the mouse pointer.
        QWidget* da = findChild<QWidget*>(QStringLiteral("menuOrdine"));
        MenuConAnello menu(schemaDi(this), this);
        menu.setTitle(QStringLiteral("Ordina"));
        // A menu is a window of its own: it takes the page's scheme, not the desktop's.
        const Tinte k = tintePer(schemaDi(this));
        QPalette pal = menu.palette();
        for (const auto ruolo : {QPalette::Window, QPalette::Base, QPalette::Button}) pal.setColor(ruolo, k.fondo);
        for (const auto ruolo : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) pal.setColor(ruolo, k.inchiostro);
        pal.setColor(QPalette::Highlight, conOpacita(k.inchiostro, 0.14));
        pal.setColor(QPalette::HighlightedText, k.inchiostro);
        pal.setColor(QPalette::Disabled, QPalette::Text, k.grigio);
        menu.setPalette(pal);
        for (const auto o : Disinstalla::tuttiGliOrdini) {
            QAction* a = menu.addAction(q(Disinstalla::etichetta(o)));
            a->setCheckable(true);
            a->setChecked(o == p_.elenco().ordine());
            connect(a, &QAction::triggered, this, [this, o] { p_.elenco().impostaOrdine(o); });
            if (a->isChecked()) menu.partiDa(a);   // the keyboard starts on the order in use
        }
        // exec blocks until the menu closes, which is why the menu and its actions can live on the
        // stack. The point is the capsule's bottom left corner, so the menu drops just under it.
        menu.exec(da ? da->mapToGlobal(QPoint(0, da->height())) : QCursor::pos());
    });
    etichetta->setObjectName(QStringLiteral("menuOrdine"));
    // The name carries the current order as well as the action, because the visible words are
    // separate labels inside the capsule.
    etichetta->setAccessibleName(nomeDiAzioneSu(QStringLiteral("Ordina"), q(Disinstalla::etichetta(p_.elenco().ordine()))));
    auto* l = linea(etichetta, 7);
    l->setContentsMargins(16, 0, 16, 0);
    l->addWidget(testoPagina(QStringLiteral("⇅"), QStringLiteral("Semi"), 12.5, t.inchiostro, false), 0, Qt::AlignVCenter);
    // The order is read while the capsule is built: a new choice shows here after a rebuild.
    l->addWidget(testoPagina(q(Disinstalla::etichetta(p_.elenco().ordine())), QStringLiteral("Semi"), 14.5, t.inchiostro, false), 0,
                 Qt::AlignVCenter);
    l->addWidget(new FrecciaVista(true, 8), 0, Qt::AlignVCenter);
    // This must follow the labels, whose widths make up the size hint. The capsule then keeps that
    // width, and the search field, added with stretch 1, takes the rest of the row.
    etichetta->setFixedWidth(etichetta->sizeHint().width());
    etichetta->setToolTip(QStringLiteral("Ordina le app"));
    return etichetta;
}

}  // namespace velto
