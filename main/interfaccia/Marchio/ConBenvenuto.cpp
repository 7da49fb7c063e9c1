/*
 * Lays a veil over a window's content and plays the welcome on it at most once per widget. The
 * constructor settles whether it plays; the first show arms a delay, and avvia() runs once that
 * delay has passed and the widget is in view. From then on a frame timer repaints the veil and
 * emits fotogrammaNuovo(), on which each EntraDalBasso redraws its element from the same clock.
 * Both the natural end, through controllaFine(), and a click, through salta(), finish in chiudi(),
 * which hides the veil and stops the timer.
 */
#include "interfaccia/Marchio/ConBenvenuto.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include "interfaccia/Puntini/AspettoApp.h"
#include "interfaccia/Marchio/Benvenuto.h"
#include "interfaccia/Marchio/BenvenutoComposto.h"
#include "interfaccia/Marchio/Marchio.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/ConTempo.h"
#include "interfaccia/Puntini/Pittogramma.h"
#include "interfaccia/Puntini/Visibilita.h"
#include "interfaccia/Suoni/PreferenzeDesktop.h"
#include "motore/Marchio/TempiBenvenuto.h"
#include "motore/Sistema/EsecutorePrincipale.h"
#include "motore/Suoni/LettoreSuoni.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Luoghi.h"

namespace velto {

using namespace benvenuto;

namespace {
constexpr const char* chiaveVisto = "benvenuto.visto";
// Rounds to the nearest millisecond for times from 0 up: 0.0126 s becomes 12.6 + 0.5 = 13.1, so
// 13, where plain truncation would give 12.
int ms(double secondi) { return static_cast<int>(secondi * 1000 + 0.5); }
}  // namespace

// Reading the answer uses up the request: a second window built right after no longer sees it. The
// stored setting is read only for an installed app, and one that was never written counts as not
// seen.
bool benvenutoDaMostrareOra() {
    auto& flag = Benvenuto::condiviso();
    const bool richiesto = flag.richiesto;
    flag.richiesto = false;
    if (richiesto) return true;
    const bool installata = eseguitoDaInstallazione();
    return benvenutoDaMostrare(false, installata,
                               installata && Impostazioni::condivise().booleano(chiaveVisto).value_or(false));
}

void segnaBenvenutoVisto() {
    if (eseguitoDaInstallazione()) Impostazioni::condivise().scrivi(chiaveVisto, ValoreImpostazione{true});
}

void disegnaCorniceBenvenuto(QPainter& p, const QSizeF& spazio, double c, const QColor& fondo) {
    const FormaCornice f = formaCornice(spazio.width(), spazio.height(), c);
    const auto r = [](const Rettangolo& x) { return QRectF(x.x, x.y, x.larghezza, x.altezza); };
    QPainterPath forma = rettangoloContinuo(r(f.esterno), f.raggioEsterno);
    forma.addPath(rettangoloContinuo(r(f.interno), f.raggioInterno));
    // A point inside both outlines is enclosed twice, an even count, so it stays unpainted: that
    // is the hole the content shows through.
    forma.setFillRule(Qt::OddEvenFill);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(forma, fondo);
    p.restore();
}

// The layer over the content: the cover, the picture and the click that skips.
class VeloBenvenuto final : public QWidget {
public:
    explicit VeloBenvenuto(ConBenvenuto* c) : QWidget(c), c_(c) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setOpacity(c_->opacitaVelo_);
        // After a skip the picture holds at the moment of the click and only the opacity goes on
        // changing.
        c_->disegnaVelo(p, size(), c_->saltato_ ? c_->tempoAlSalto_ : c_->tempo());
    }
    void mousePressEvent(QMouseEvent* e) override {
        // While it is visible the veil takes the presses itself, so a second click during the fade
        // reaches salta(), which returns at once, and not the content below.
        e->accept();
        c_->salta();
    }

private:
    ConBenvenuto* c_;
};

// Building this widget lowers the shell's pending request, through benvenutoDaMostrareOra(). The
// content must not be null; it becomes a child and is deleted with this widget.
ConBenvenuto::ConBenvenuto(QWidget* contenuto, QWidget* genitore)
    : QWidget(genitore), contenuto_(contenuto), mostra_(benvenutoDaMostrareOra()) {
    contenuto_->setParent(this);
    velo_ = new VeloBenvenuto(this);
    velo_->setVisible(mostra_);
    velo_->raise();
    fotogramma_.setInterval(intervalloFotogrammaMs);
    fotogramma_.setTimerType(Qt::PreciseTimer);
    connect(&fotogramma_, &QTimer::timeout, this, [this] {
        velo_->update();
        emit fotogrammaNuovo();
    });
}

ConBenvenuto::~ConBenvenuto() = default;

// The search starts at the view itself and returns the nearest host; a null view gives nullptr.
ConBenvenuto* ConBenvenuto::di(const QWidget* vista) {
    for (const QWidget* w = vista; w; w = w->parentWidget())
        if (auto* c = qobject_cast<ConBenvenuto*>(const_cast<QWidget*>(w))) return c;
    return nullptr;
}

double ConBenvenuto::tempo() const {
    // The sound's position is asked for only after avvia() has set the start; before that the
    // clock gets no sound time.
    const std::optional<double> suono = inizio_ ? lettoreSuoni().tempoBenvenuto() : std::nullopt;
    return orologioBenvenuto(mostra_, saltato_, inizio_, suono, secondiDalRiferimento());
}

std::optional<double> ConBenvenuto::entrata() const { return entrataContenuto(mostra_, tempo()); }

void ConBenvenuto::disegnaVelo(QPainter& p, const QSizeF& spazio, double t) const {
    // The cover and the picture take their scheme from the "aspetto" setting, like the window's root.
    const Schema s = AspettoApp::condiviso().schema();
    // The cover goes first so that the picture lands on top of it. Each has its own end: an
    // opening of 1 for the cover, fineImmagineSecondi for the picture.
    if (const double q = aperturaCornice(t); q < 1)
        disegnaCorniceBenvenuto(p, spazio, q, qColore(Inchiostri::per(s).fondo));
    if (t < fineImmagineSecondi) disegnaBenvenutoComposto(p, QRectF(QPointF(0, 0), spazio), t, s, menoMotoDesktop());
}

void ConBenvenuto::resizeEvent(QResizeEvent*) {
    contenuto_->setGeometry(rect());
    velo_->setGeometry(rect());
}

void ConBenvenuto::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    SeguiVisibilita* v = visibilitaDi(this);
    // The follower is looked up at every show, and when it differs the old one is disconnected
    // first, so that vistaCambiata() hears from one follower at a time.
    if (v != visibilita_) {
        if (visibilita_) disconnect(visibilita_, nullptr, this, nullptr);
        visibilita_ = v;
        if (v) connect(v, &SeguiVisibilita::cambiata, this, &ConBenvenuto::vistaCambiata);
    }
    // What follows runs on the first show only; later shows just bring the frame timer up to date,
    // and the connection to the scheme is not made twice.
    if (apparso_) return aggiornaMoto();
    apparso_ = true;
    if (mostra_) {
        eseguiSulPrincipale([] { lettoreSuoni().preparaBenvenuto(); });
        QPointer<ConBenvenuto> io(this);
        // If the widget is out of view when this fires, pronta_ stays set and vistaCambiata()
        // starts the welcome later.
        QTimer::singleShot(ms(prontaSecondi), this, [io] {
            if (!io) return;
            io->pronta_ = true;
            if (io->vista_) io->avvia();
        });
    }
    connect(&AspettoApp::condiviso(), &AspettoApp::cambiato, velo_, qOverload<>(&QWidget::update));
    // The signal reports changes only, so the present state is passed in by hand.
    vistaCambiata(inVista(this));
}

// Being ready and being in view can come in either order, and whichever is last starts the
// welcome. Coming back into view calls avvia() again, which does nothing once inizio_ is set.
void ConBenvenuto::vistaCambiata(bool visibile) {
    vista_ = visibile;
    if (visibile && pronta_) avvia();
    aggiornaMoto();
}

// Must be called after any change to mostra_, inizio_ or the visibility. With no follower,
// isVisible() alone decides.
void ConBenvenuto::aggiornaMoto() {
    const bool muovi = mostra_ && inizio_ && isVisible() && (!visibilita_ || visibilita_->si());
    // Calling start() on a running timer would begin its interval again and delay the next frame,
    // hence the check.
    if (muovi && !fotogramma_.isActive()) fotogramma_.start();
    else if (!muovi) fotogramma_.stop();
}

void ConBenvenuto::avvia() {
    if (!mostra_ || inizio_) return;
    // Set before aggiornaMoto(), which will not start the frame timer without it; it also marks
    // the welcome as started for later calls.
    inizio_ = secondiDalRiferimento();
    Benvenuto::condiviso().partito = true;
    eseguiSulPrincipale([] { suona(Suono::di(Suono::Tipo::benvenuto)); });
    QTimer::singleShot(ms(durataSecondi), this, &ConBenvenuto::controllaFine);
    aggiornaMoto();
}

// Closes when the sound has no position or has reached fineSuonoSecondi. Otherwise the sound is
// running late and the check comes back after what is left: at 0.3 s short of durataSecondi, that
// is 300 ms.
void ConBenvenuto::controllaFine() {
    const std::optional<double> a = lettoreSuoni().tempoBenvenuto();
    if (!a || *a >= fineSuonoSecondi) return chiudi();
    QTimer::singleShot(ms(durataSecondi - *a), this, &ConBenvenuto::controllaFine);
}

// Can be reached both from controllaFine() and from the end of a skip; the first call does the
// work and the others return.
void ConBenvenuto::chiudi() {
    if (!mostra_) return;
    segnaBenvenutoVisto();
    // Must be false before the signal below: EntraDalBasso reads mostra() there to decide whether
    // to remove itself, and aggiornaMoto() needs it to stop the timer.
    mostra_ = false;
    velo_->hide();
    aggiornaMoto();
    emit fotogrammaNuovo();
    contenuto_->update();
}

void ConBenvenuto::salta() {
    if (saltato_ || !mostra_) return;
    eseguiSulPrincipale([] { lettoreSuoni().sfumaVia(fileSuono(Suono::di(Suono::Tipo::benvenuto)), sfumaSuonoSaltoSecondi); });
    // The overlay as it stands fades out while the content shows in full.
    tempoAlSalto_ = tempo();
    // Set only after tempo() was read, because the flag is one of the clock's inputs and switches
    // the veil to the stored moment. mostra_ stays true until chiudi(), so the veil remains
    // visible while it fades.
    saltato_ = true;
    auto* a = new QVariantAnimation(this);
    a->setStartValue(1.0);
    a->setEndValue(0.0);
    a->setDuration(ms(chiusuraSaltoSecondi));
    a->setEasingCurve(QEasingCurve::OutCubic);
    connect(a, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        opacitaVelo_ = v.toDouble();
        velo_->update();
    });
    a->start(QAbstractAnimation::DeleteWhenStopped);
    emit fotogrammaNuovo();
    QPointer<ConBenvenuto> io(this);
    QTimer::singleShot(ms(chiusuraSaltoSecondi), this, [io] {
        if (io) io->chiudi();
    });
}

// The element must already sit under its ConBenvenuto here: the host is looked up once for this
// connection, and without it no frame signal arrives.
EntraDalBasso::EntraDalBasso(int posto, QWidget* elemento) : QGraphicsEffect(elemento), posto_(posto), elemento_(elemento) {
    if (ConBenvenuto* c = ConBenvenuto::di(elemento))
        connect(c, &ConBenvenuto::fotogrammaNuovo, this, [this, c] {
            update();
            // Once the welcome is over the element draws plainly again, without a layer.
            if (c->mostra() || !elemento_) return;
            QPointer<QWidget> el = elemento_;
            const QGraphicsEffect* io = this;
            // Replacing a widget's effect deletes the old one, so the removal waits until this
            // slot has returned. `io` may be gone by then, so it is only compared, never
            // dereferenced; another effect set meanwhile is left alone.
            QTimer::singleShot(0, el, [el, io] {
                if (el && el->graphicsEffect() == io) el->setGraphicsEffect(nullptr);
            });
        });
}

double EntraDalBasso::progresso() const {
    const ConBenvenuto* c = elemento_ ? ConBenvenuto::di(elemento_) : nullptr;
    return progressoEntrata(c ? c->entrata() : std::nullopt, posto_);
}

void EntraDalBasso::draw(QPainter* p) {
    const double k = progresso();
    // At full progress the source is drawn directly, with no pixmap; at 0 nothing is drawn.
    if (k >= 1) return drawSource(p);
    if (k <= 0) return;
    QPoint scarto;
    const QPixmap foto = sourcePixmap(Qt::LogicalCoordinates, &scarto);
    p->save();
    p->setOpacity(p->opacity() * k);
    // Halfway, at k = 0.5, the element sits 18 * 0.5 = 9 lower at half the painter's opacity. With
    // reduced motion it only fades.
    const double giu = menoMotoDesktop() ? 0 : 18 * (1 - k);
    p->drawPixmap(QPointF(scarto) + QPointF(0, giu), foto);
    p->restore();
}

}  // namespace velto
