#include "interfaccia/App/PillolaAvvisi.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QShortcut>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWindow>

#include <utility>

#include "interfaccia/Puntini/AspettoApp.h"
#include "interfaccia/App/Comparsa.h"
#include "interfaccia/FinestraVetro/FinestraSospesa.h"
#include "interfaccia/Monitor/Monitor.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/Puntini/Tinte.h"
#include "interfaccia/FinestraVetro/Composizione.h"
#include "interfaccia/FinestraVetro/FinestraSagomata.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Suoni/PreferenzeDesktop.h"
#include "motore/Avvisi/MisureAvvisi.h"
#include "motore/Finestra/Misure.h"
#include "motore/Suoni/LettoreSuoni.h"

namespace velto {
namespace {

// Room around the card for its shadow: why the window is larger than the card.
constexpr int margineSinistro = 52, margineDestro = 10, margineBasso = 54;
constexpr int margineAltoInFinestra = 4, margineAltoSospesa = 10;
constexpr int rientroCarta = 16;
constexpr double raggioCarta = 16;
constexpr int larghezzaDopo = 104;

int pt(double punti) { return static_cast<int>(punti + 0.5); }

QLabel* testo(const std::string& t, const QFont& f, const QColor& c, QWidget* genitore) {
    auto* l = new QLabel(nomeQt(t), genitore);
    l->setTextFormat(Qt::PlainText);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
    return l;
}

// A word longer than a line (a file's name the alert gives) would run past the
// card: an invisible break may fall after each of its separators and within
// any long stretch without one, so the label wraps it over its lines.
QString spezzabile(const QString& testo) {
    constexpr int tratto = 16;
    QString r;
    int dalSegno = 0;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo[i];
        r += c;
        dalSegno = c.isSpace() ? 0 : dalSegno + 1;
        const bool traCifre = i > 0 && i + 1 < testo.size() && testo[i - 1].isDigit() && testo[i + 1].isDigit();   // "1.015"
        const bool separa = (c == u'_' || c == u'-' || c == u'.' || c == u'/') && !traCifre;
        if (dalSegno > 0 && (separa || dalSegno >= tratto)) {
            r += QChar(0x200B);
            dalSegno = 0;
        }
    }
    return r;
}

// The status icon with the alert's dot in its top-right corner.
QIcon conPuntino(const QIcon& base) {
    constexpr int densita = 4;
    const int lato = pt(misure::latoImmagineIconaPunti * densita);
    QPixmap p = base.pixmap(lato, lato);
    if (p.isNull()) p = QPixmap(lato, lato), p.fill(Qt::transparent);
    QPainter pittore(&p);
    pittore.setRenderHint(QPainter::Antialiasing);
    pittore.setPen(Qt::NoPen);
    pittore.setBrush(tintePer(Schema::chiaro).segnale);
    const double d = misure::latoPuntinoPunti * densita, m = misure::marginePuntinoPunti * densita;
    pittore.drawEllipse(QRectF(p.width() - d - m, m, d, d));
    return QIcon(p);
}

// The words a screen reader says of the alert: its title, then its text.
QString paroleDellAvviso(const AvvisoVisibile& a) {
    QString titolo = nomeQt(a.titolo).trimmed();
    const QString testo = nomeQt(a.testo).trimmed();
    if (testo.isEmpty()) return titolo;
    if (!titolo.isEmpty() && !QStringLiteral(".!?:…").contains(titolo.back())) titolo += u'.';
    return titolo.isEmpty() ? testo : titolo + u' ' + testo;
}

// The pill's window is an alert, and the card inside it a notification: the
// desktop's bridge tells a screen reader a window's role and a widget's
// showing, and the readers say the one that shows up as a notification
// without moving the keyboard to it, which the pill never takes by itself.
// The alert's words are the card's alone: a window named by them too would
// have them said once for it and once more for the card, as F6 enters it.
QAccessibleInterface* fabbricaAvviso(const QString&, QObject* o) {
    if (auto* c = qobject_cast<CorniceAvviso*>(o)) return new QAccessibleWidget(c, QAccessible::AlertMessage);
    if (auto* p = qobject_cast<PillolaAvviso*>(o)) return new QAccessibleWidget(p, QAccessible::Notification);
    return nullptr;
}

void annunciaAvviso(CorniceAvviso* c) {
    // Shown, the window and its card have told their showing already; the
    // alert's own word follows for the readers that listen for it.
    QAccessibleEvent evento(c, QAccessible::Alert);
    QAccessible::updateAccessibility(&evento);
    if (avvisoAnnunciato) avvisoAnnunciato(c);
}

}  // namespace

std::function<void(CorniceAvviso*)> avvisoAnnunciato;

PillolaAvviso::PillolaAvviso(const AvvisoVisibile& a, Schema schema, QWidget* genitore)
    : QWidget(genitore), schema_(schema) {
    // What a reader says as the notification shows: its window's words, not nothing.
    setAccessibleName(paroleDellAvviso(a));
    const Tinte t = tintePer(schema);
    setFixedWidth(pt(misure::larghezzaPillolaPunti));
    auto* riga = new QHBoxLayout(this);
    riga->setContentsMargins(rientroCarta, rientroCarta, rientroCarta, rientroCarta);
    riga->setSpacing(0);
    riga->addSpacing(10 + 12);   // the signal dot, painted, and the gap after it
    auto* colonna = new QVBoxLayout;
    colonna->setSpacing(5);
    auto* capo = new QHBoxLayout;
    auto* titolo = testo(a.titolo, sistemaGuscio(14, QFont::DemiBold), t.inchiostro, this);
    titolo->setObjectName("titolo");
    titolo->setAccessibleName(titolo->text());
    titolo->setText(spezzabile(titolo->text()));
    capo->addWidget(titolo, 1, Qt::AlignBaseline);
    capo->addSpacing(6);
    capo->addWidget(testo("Velto · ora", sistemaGuscio(11), t.grigio, this), 0, Qt::AlignBaseline);
    colonna->addLayout(capo);
    auto* corpo = testo(a.testo, sistemaGuscio(12.5), t.grigio, this);
    corpo->setObjectName("testo");
    corpo->setAccessibleName(corpo->text());   // read as written, without the breaks
    corpo->setText(spezzabile(corpo->text()));
    corpo->setWordWrap(true);
    colonna->addWidget(corpo);
    auto* tasti = new QHBoxLayout;
    tasti->setContentsMargins(0, 7, 0, 0);
    tasti->setSpacing(8);
    OpzioniTastoPunti pieno;
    pieno.pieno = true;
    agisci_ = new TastoPunti(QString::fromStdString(a.tasto), pieno, this);
    dopo_ = new TastoPunti(QStringLiteral("Più tardi"), OpzioniTastoPunti{}, this);
    dopo_->setFixedWidth(larghezzaDopo);
    tasti->addWidget(agisci_);
    tasti->addWidget(dopo_);
    tasti->addStretch(1);
    colonna->addLayout(tasti);
    riga->addLayout(colonna, 1);
    // A title wider than the line (the desktop's face may be wider than the
    // one the card was drawn for) takes a second line rather than losing its end.
    titolo->setWordWrap(true);
    setFixedHeight(heightForWidth(width()));
    // The buttons read the card's scheme, never the desktop's colours.
    impostaSchema(this, schema);
}

void PillolaAvviso::paintEvent(QPaintEvent*) {
    const Tinte t = tintePer(schema_);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(t.linea, 1));
    p.setBrush(t.fondo);
    p.drawRoundedRect(r, raggioCarta, raggioCarta);
    p.setPen(Qt::NoPen);
    p.setBrush(t.segnale);
    p.drawEllipse(QRectF(rientroCarta, rientroCarta + 4, 10, 10));
}

CorniceAvviso::CorniceAvviso(const AvvisoVisibile& a, bool inFinestra, bool menoMoto, Schema schema, QWidget* madre)
    : QWidget(madre, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                         (madre ? Qt::WindowFlags() : Qt::WindowStaysOnTopHint)),
      inFinestra_(inFinestra), menoMoto_(menoMoto), schema_(schema) {
    static const bool fabbrica = [] {
        QAccessible::installFactory(fabbricaAvviso);
        return true;
    }();
    (void)fabbrica;
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* vai = new QShortcut(QKeySequence(Qt::Key_F6), this);
    vai->setObjectName(QStringLiteral("F6"));
    vai->setContext(Qt::ApplicationShortcut);
    connect(vai, &QShortcut::activated, this, &CorniceAvviso::alternaTastiera);
    setWindowTitle(QStringLiteral("Velto"));
    pillola_ = new PillolaAvviso(a, schema, this);
    const int alto = inFinestra ? margineAltoInFinestra : margineAltoSospesa;
    setFixedSize(margineSinistro + pillola_->width() + margineDestro, alto + pillola_->height() + margineBasso);
    // Without a compositor the room for the shadow would reach the screen as black: the window is the card alone.
    sagoma_ = new SagomaVetro(this, [io = QPointer<PillolaAvviso>(pillola_)] {
        QPainterPath forma;
        if (io) forma.addRoundedRect(QRectF(io->geometry()), raggioCarta, raggioCarta);
        return forma;
    });
    impostaDentro(0);
}

void CorniceAvviso::alternaTastiera() {
    QWindow* w = windowHandle();
    if (!w) return;
    // It shows without taking the keyboard from what the person does; only F6 lets it take it.
    if (isAncestorOf(QApplication::focusWidget())) {
        w->setFlag(Qt::WindowDoesNotAcceptFocus, true);
        if (QWidget* torna = daDove_ ? daDove_.data() : parentWidget()) torna->activateWindow();
        return;
    }
    daDove_ = QApplication::activeWindow();
    w->setFlag(Qt::WindowDoesNotAcceptFocus, false);
    raise();
    activateWindow();
    pillola_->tastoAzione()->setFocus(Qt::ShortcutFocusReason);
}

void CorniceAvviso::congeda() {
    if (auto* vai = findChild<QShortcut*>(QStringLiteral("F6"))) vai->setEnabled(false);
    if (isAncestorOf(QApplication::focusWidget())) alternaTastiera();
}

void CorniceAvviso::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) return pillola_->tastoDopo()->click();
    QWidget::keyPressEvent(e);
}

QPoint CorniceAvviso::posizioneCarta() const {
    const double via = 1 - dentro_;
    int x = margineSinistro, y = inFinestra_ ? margineAltoInFinestra : margineAltoSospesa;
    if (!inFinestra_ && !menoMoto_) x += pt(misure::pillolaCorsaPunti * via);
    if (inFinestra_ && !menoMoto_) y -= pt(misure::pillolaCadutaPunti * via);
    return {x, y};
}

void CorniceAvviso::impostaDentro(double quanto) {
    dentro_ = quanto;
    pillola_->move(posizioneCarta());
    if (sagoma_) sagoma_->aggiorna();
    setWindowOpacity(inFinestra_ || menoMoto_ ? dentro_ : 1.0);
    update();
}

void CorniceAvviso::paintEvent(QPaintEvent*) {
    // A soft shadow under the card: 30 points of blur, 12 down; only a compositor shows it.
    if (!Composizione::condivisa().attiva()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const double opacita = schema_ == Schema::scuro ? 0.5 : 0.14;
    const QRectF carta = QRectF(pillola_->geometry()).translated(0, 12);
    constexpr int passi = 10;
    for (int i = passi; i >= 1; --i) {
        const double allarga = 30.0 * i / passi;
        p.setBrush(QColor(0, 0, 0, static_cast<int>(255 * opacita / passi * 0.6)));
        p.drawRoundedRect(carta.adjusted(-allarga / 2, -allarga / 2, allarga / 2, allarga / 2), raggioCarta + allarga / 2,
                          raggioCarta + allarga / 2);
    }
}

QWidget* finestraOspite() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<CorniceAvviso*>(w) || qobject_cast<FinestraSospesa*>(w)) continue;
        const bool adatta = qobject_cast<FinestraSagomata*>(w) ||
                            ((w->windowType() == Qt::Window || w->windowType() == Qt::Dialog) &&
                             !w->windowFlags().testFlag(Qt::FramelessWindowHint));
        if (!adatta || !w->isVisible() || w->isMinimized()) continue;
        const QWindow* h = w->windowHandle();
        if (h && h->isExposed()) return w;
    }
    return nullptr;
}

PillolaAvvisi::PillolaAvvisi() : scadenza_(new QTimer(this)) {
    scadenza_->setSingleShot(true);
    connect(scadenza_, &QTimer::timeout, this, [this] { scaduta(); });
    // While the pill holds the keyboard it stays; from when the keyboard leaves it, it has its time again.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* prima, QWidget* dopo) {
        if (!finestra_) return;
        const bool eraDentro = prima && finestra_->isAncestorOf(prima), eDentro = dopo && finestra_->isAncestorOf(dopo);
        if (eDentro && !eraDentro) scadenza_->stop();
        else if (eraDentro && !eDentro) scadenza_->start(misure::pillolaScadenzaMs);
    });
    // Opening the panel or the big window is acting on the alert: the dot goes.
    connect(&Monitor::condiviso(), &Monitor::puntinoDaTogliere, this, [this] { togliPuntino(); });
    qApp->installEventFilter(this);
}

void PillolaAvvisi::scaduta() {
    mancata_ = mostrata_;
    chiudi(false);
}

bool PillolaAvvisi::eventFilter(QObject* o, QEvent* e) {
    // With a pill on screen its own shortcut takes F6 before any key press.
    if (e->type() != QEvent::KeyPress || finestra_ || !mancata_ || !o->isWidgetType()) return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() != Qt::Key_F6 || k->modifiers() != Qt::NoModifier || k->isAutoRepeat()) return false;
    if (QApplication::focusWidget() != o) return false;
    richiama();
    return true;
}

void PillolaAvvisi::richiama() {
    const AvvisoVisibile a = *mancata_;
    silenziosa_ = true;
    mostra(a, false, azione_);
    QPointer<CorniceAvviso> c = finestra_;
    // Once it is mapped: a window the desktop has not shown yet takes no keyboard.
    QTimer::singleShot(0, this, [c] {
        if (c && !c->isAncestorOf(QApplication::focusWidget())) c->alternaTastiera();
    });
}

PillolaAvvisi& PillolaAvvisi::condivisa() {
    static auto* p = new PillolaAvvisi;
    return *p;
}

bool PillolaAvvisi::scade() const { return scadenza_->isActive(); }

void PillolaAvvisi::impostaPulsante(QSystemTrayIcon* icona) { pulsante_ = icona; }

void PillolaAvvisi::mostra(const AvvisoVisibile& a, bool suonoMinaccia, std::function<void()> azione) {
    chiudi(true);
    mostrata_ = a;
    mancata_.reset();
    azione_ = azione;
    const bool menoMoto = menoMotoDesktop();
    QWidget* ospite = finestraOspite();
    auto* c = new CorniceAvviso(a, ospite != nullptr, menoMoto, AspettoApp::condiviso().schema(), ospite);
    collega(c, std::move(azione));
    posiziona(c, ospite);
    c->show();
    c->raise();
    annunciaAvviso(c);
    finestra_ = c;
    madre_ = ospite;
    mettiPuntino();
    QPointer<PillolaAvvisi> io(this);
    QTimer::singleShot(0, this, [io, menoMoto, suonoMinaccia] {
        if (io) io->entra(menoMoto, suonoMinaccia);
    });
    scadenza_->start(misure::pillolaScadenzaMs);
}

void PillolaAvvisi::collega(CorniceAvviso* c, std::function<void()> azione) {
    QPointer<PillolaAvvisi> io(this);
    connect(c->pillola()->tastoAzione(), &QAbstractButton::clicked, this, [io, azione = std::move(azione)] {
        if (!io) return;
        io->mostrata_.reset();
        io->togliPuntino();
        io->chiudi(false);
        if (azione) azione();
    });
    connect(c->pillola()->tastoDopo(), &QAbstractButton::clicked, this, [io] {
        if (!io) return;
        io->mostrata_.reset();
        io->togliPuntino();
        io->chiudi(false);
    });
}

void PillolaAvvisi::posiziona(CorniceAvviso* c, QWidget* ospite) {
    if (ospite) {
        const QRect f = ospite->frameGeometry();
        c->move(f.right() + 1 - c->width() - misure::pillolaMargineDestroFinestraPunti,
                f.top() + misure::pillolaMargineAltoFinestraPunti);
        return;
    }
    QScreen* schermo = nullptr;
    if (pulsante_ && !pulsante_->geometry().isEmpty()) schermo = QGuiApplication::screenAt(pulsante_->geometry().center());
    if (!schermo) schermo = QGuiApplication::primaryScreen();
    if (!schermo && !QGuiApplication::screens().isEmpty()) schermo = QGuiApplication::screens().first();
    if (!schermo) return;
    QPoint dove(schermo->geometry().right() + 1 - c->width(), schermo->availableGeometry().top());
    // A tray that the desktop does not keep out of the free area still stays in view: the card goes below it.
    const QRect icona = pulsante_ ? pulsante_->geometry() : QRect();
    const QRect carta(dove + QPoint(margineSinistro, margineAltoSospesa), c->pillola()->size());
    if (!icona.isEmpty() && carta.intersects(icona)) dove.setY(icona.bottom() + 1);
    c->move(dove);
}

void PillolaAvvisi::entra(bool menoMoto, bool suonoMinaccia) {
    if (!finestra_) return;
    // Brought back by the person: it was heard when it first came.
    if (!std::exchange(silenziosa_, false))
        lettoreSuoni().suona(Suono::di(suonoMinaccia ? Suono::Tipo::minaccia : Suono::Tipo::avviso), false, true, false,
                         menoMoto ? misure::pillolaSuonoMenoMotoSecondi : 0);
    auto* a = new QVariantAnimation(finestra_);
    a->setStartValue(0.0);
    a->setEndValue(1.0);
    if (menoMoto) {
        a->setDuration(misure::pillolaMenoMotoMs);
        a->setEasingCurve(QEasingCurve::OutQuad);
    } else {
        a->setDuration(static_cast<int>(animazioneEntrata.durata.count()));
        a->setEasingCurve(curvaQt(animazioneEntrata));
    }
    QPointer<CorniceAvviso> c = finestra_;
    connect(a, &QVariantAnimation::valueChanged, a, [c](const QVariant& v) {
        if (c) c->impostaDentro(v.toDouble());
    });
    animazione_ = a;
    a->start(QAbstractAnimation::DeleteWhenStopped);
}

void PillolaAvvisi::chiudi(bool subito) {
    scadenza_->stop();
    if (subito) mancata_.reset();   // taken away, not missed
    if (!finestra_) return;
    QPointer<CorniceAvviso> c = finestra_;
    finestra_ = nullptr;
    madre_ = nullptr;
    c->congeda();
    if (animazione_) animazione_->stop();
    if (subito) return smonta(c);
    auto* a = new QVariantAnimation(c);
    a->setStartValue(c->dentro());
    a->setEndValue(0.0);
    a->setDuration(static_cast<int>(animazioneUscita.durata.count()));
    a->setEasingCurve(curvaQt(animazioneUscita));
    connect(a, &QVariantAnimation::valueChanged, a, [c](const QVariant& v) {
        if (c) c->impostaDentro(v.toDouble());
    });
    connect(a, &QVariantAnimation::finished, this, [this, c] { smonta(c); });
    a->start(QAbstractAnimation::DeleteWhenStopped);
}

void PillolaAvvisi::smonta(CorniceAvviso* c) {
    if (!c) return;
    c->hide();
    c->deleteLater();
}

void PillolaAvvisi::mettiPuntino() {
    if (puntino_ || !pulsante_) return;
    puntino_ = true;
    pulsante_->setProperty("iconaSenzaPuntino", QVariant::fromValue(pulsante_->icon()));
    pulsante_->setIcon(conPuntino(pulsante_->icon()));
}

void PillolaAvvisi::togliPuntino() {
    if (!puntino_) return;
    puntino_ = false;
    if (pulsante_) pulsante_->setIcon(pulsante_->property("iconaSenzaPuntino").value<QIcon>());
}

}  // namespace velto
