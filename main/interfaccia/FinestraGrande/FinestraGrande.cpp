#include "interfaccia/FinestraGrande/FinestraGrande.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPixmapCache>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScreen>
#include <QWindow>

#include "interfaccia/Condivisi/AiutanteOsservato.h"
#include "interfaccia/Condivisi/Aperti.h"
#include "interfaccia/Monitor/Monitor.h"
#include "interfaccia/FinestraGrande/FinestraPuntini.h"
#include "interfaccia/FinestraGrande/RicordiFinestra.h"
#include "interfaccia/FinestraVetro/FinestraSagomata.h"
#include "interfaccia/Marchio/ConBenvenuto.h"
#include "motore/Finestra/ControlloRegole.h"
#include "motore/Finestra/CorniceRicordata.h"
#include "motore/Finestra/Geometria.h"
#include "motore/Finestra/Misure.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/MemoriaLibera.h"
#include "piattaforma/Orologio.h"

namespace velto {

using namespace misure;

namespace {

const std::string nomeFinestra = "finestra";
// Long enough for the deferred deletions of a closed window or a dropped content to have run.
constexpr int restituisciMemoriaDopoMs = 1000;

// The root content: the window's pages, counting the open window for the helper card.
class RadiceFinestra : public FinestraPuntini {
public:
    RadiceFinestra() { AiutanteOsservato::condiviso().finestraAperta(); }
    ~RadiceFinestra() override { AiutanteOsservato::condiviso().finestraChiusa(); }
};

std::function<void()>& regoleDaAggiornare() {
    static auto* f = new std::function<void()>;
    return *f;
}

std::vector<QAction*>& azioniDelMenu() {
    static auto* a = new std::vector<QAction*>;
    return *a;
}

}  // namespace

void FinestraGrande::impostaAggiornaRegole(std::function<void()> aggiorna) { regoleDaAggiornare() = std::move(aggiorna); }

void FinestraGrande::impostaAzioniMenu(std::vector<QAction*> azioni) { azioniDelMenu() = std::move(azioni); }

void aggiornaRegoleSeServe() {
    auto& imp = Impostazioni::condivise();
    const double adesso = secondiDal1970(orologio().adesso());
    if (!controlloRegoleDovuto(imp.booleano("regole.aggiorna"), imp.reale("regole.ultimoControllo"), adesso)) return;
    // Stored first, so a failed update is not retried before another day.
    imp.scrivi("regole.ultimoControllo", ValoreImpostazione{adesso});
    if (regoleDaAggiornare()) regoleDaAggiornare()();
}

FinestraGrande::FinestraGrande(QObject* genitore)
    : QObject(genitore), attesaAlleggerisciMs_(alleggerisciDopoNascostaMs) {
    alleggerisci_.setSingleShot(true);
    connect(&alleggerisci_, &QTimer::timeout, this, &FinestraGrande::alleggerisciOra);
    salvaDopo_.setSingleShot(true);
    salvaDopo_.setInterval(500);
    connect(&salvaDopo_, &QTimer::timeout, this, &FinestraGrande::salvaCornice);
}

FinestraGrande::~FinestraGrande() {
    if (finestra_) delete finestra_;
}

QWidget* FinestraGrande::costruisciContenuto(bool conBenvenuto) {
    auto* radice = new RadiceFinestra;
    if (!conBenvenuto) return radice;
    auto* benvenuto = new ConBenvenuto(radice);
    if (benvenuto->mostra()) radice->setGraphicsEffect(new EntraDalBasso(0, radice));
    return benvenuto;
}

void FinestraGrande::apri() {
    Aperti::condivisi().segnaAperto(nomeFinestra);
    if (finestra_) {
        finestra_->showNormal();
        finestra_->raise();
        finestra_->activateWindow();
        // Shown again: the content dropped while it was out of sight comes back
        // now, not when the window system's later signals say it is seen.
        alleggerisci_.stop();
        rimettiContenuto();
        return;
    }
    Monitor::condiviso().aggiungiCliente(nomeFinestra);
    aggiornaRegoleSeServe();

    auto* f = new FinestraSagomata(static_cast<int>(larghezzaFinestraPunti), static_cast<int>(altezzaFinestraPunti));
    f->setMinimumSize(static_cast<int>(larghezzaMinimaPunti), static_cast<int>(altezzaMinimaPunti));
    f->ospita(costruisciContenuto(true));
    f->addActions(QList<QAction*>(azioniDelMenu().begin(), azioniDelMenu().end()));
    if (QScreen* s = f->screen()) {
        QRect r = f->geometry();
        r.moveCenter(s->availableGeometry().center());
        f->setGeometry(r);
    }
    rimettiCornice(f);
    limitaGrandezzaFinestra(f);
    if (QScreen* s = f->screen()) {
        const QRect v = s->availableGeometry(), g = f->geometry();
        const Rettangolo r = angoloInVista({double(g.x()), double(g.y()), double(g.width()), double(g.height())},
                                           {double(v.x()), double(v.y()), double(v.width()), double(v.height())});
        f->move(qRound(r.x), qRound(r.y));
    }
    connect(f, &FinestraSagomata::chiusa, this, &FinestraGrande::chiusa);
    connect(f, &FinestraSagomata::visibilitaCambiata, this, &FinestraGrande::aggiornaVisibilita);
    finestra_ = f;
    f->show();
    f->raise();
    f->activateWindow();

    QPointer<FinestraGrande> io(this);
    QTimer::singleShot(primaVerificaVisibilitaMs, this, [io] {
        if (io) io->aggiornaVisibilita();
    });
    for (int ms : nascondiPulsantiDopoMs)
        QTimer::singleShot(ms, this, [io] {
            if (io) io->nascondiPulsanti();
        });
    f->setMouseTracking(true);
    qApp->installEventFilter(this);
}

void FinestraGrande::rimettiContenuto() {
    if (finestra_ && !finestra_->ospite()) finestra_->ospita(costruisciContenuto(false));
}

void FinestraGrande::nascondiPulsanti() {
    if (!finestra_) return;
    visibili_ = false;
    finestra_->pulsantiPremibili(false);
    for (QAbstractButton* b : finestra_->pulsanti()) {
        if (auto* e = qobject_cast<QGraphicsOpacityEffect*>(b->graphicsEffect())) e->setOpacity(0.0);
        // Out of sight is out of a screen reader's reach: no button it could find and not see.
        b->hide();
    }
}

bool FinestraGrande::finestraVisibile() const {
    if (!finestra_ || !finestra_->isVisible() || finestra_->isMinimized()) return false;
    const QWindow* w = finestra_->windowHandle();
    return w && w->isExposed();
}

void FinestraGrande::aggiornaVisibilita() {
    if (!finestra_) return;
    const bool visibile = finestraVisibile();
    Monitor::condiviso().clienteVisibile(nomeFinestra, visibile);
    if (visibile) {
        alleggerisci_.stop();
        rimettiContenuto();
    } else if (!alleggerisci_.isActive() && finestra_->ospite()) {
        alleggerisci_.start(attesaAlleggerisciMs_);
    }
}

void FinestraGrande::alleggerisciOra() {
    if (!finestra_ || finestraVisibile()) return;
    finestra_->togliOspite();
    restituisciDopo();
}

// The pictures drawn for the content and the heap it freed go back to the
// system once the deferred deletions have run.
void FinestraGrande::restituisciDopo() {
    QTimer::singleShot(restituisciMemoriaDopoMs, this, [] {
        QPixmapCache::clear();
        restituisciMemoriaLibera();
    });
}

bool FinestraGrande::eventFilter(QObject* oggetto, QEvent* evento) {
    const auto tipo = evento->type();
    if (finestra_ && (tipo == QEvent::MouseMove || tipo == QEvent::Leave) &&
        (oggetto == finestra_ || (oggetto->isWidgetType() && static_cast<QWidget*>(oggetto)->window() == finestra_)))
        seguiMouse(evento);
    // A restored window is exposed after its state changed: that is when it is seen.
    if (finestra_ && tipo == QEvent::Expose && oggetto == finestra_->windowHandle())
        QMetaObject::invokeMethod(this, &FinestraGrande::aggiornaVisibilita, Qt::QueuedConnection);
    // A drag moves the window many times a second: the frame is stored once it rests.
    if (finestra_ && oggetto == finestra_ && (tipo == QEvent::Move || tipo == QEvent::Resize)) salvaDopo_.start();
    return false;   // nothing is consumed
}

void FinestraGrande::seguiMouse(QEvent* evento) {
    bool mostra = false;
    if (evento->type() == QEvent::MouseMove) {
        const auto* m = static_cast<QMouseEvent*>(evento);
        const QPointF p = finestra_->mapFromGlobal(m->globalPosition());
        mostra = velto::mostraPulsanti(finestra_->isFullScreen(), false, p.x(), p.y());
    } else if (evento->type() == QEvent::Leave && static_cast<QObject*>(finestra_) != nullptr) {
        const QPointF p = finestra_->mapFromGlobal(QCursor::pos());
        mostra = finestra_->rect().contains(p.toPoint()) &&
                 velto::mostraPulsanti(finestra_->isFullScreen(), false, p.x(), p.y());
    }
    if (mostra == visibili_) return;
    visibili_ = mostra;
    // Pressable as soon as they start to show, no longer as soon as they start to fade.
    finestra_->pulsantiPremibili(mostra);
    for (QAbstractButton* b : finestra_->pulsanti()) {
        auto* e = qobject_cast<QGraphicsOpacityEffect*>(b->graphicsEffect());
        if (mostra) b->show();
        if (!e) {
            b->setVisible(mostra);
            continue;
        }
        auto* a = new QPropertyAnimation(e, "opacity", e);
        a->setDuration(mostra ? comparsaPulsantiMs : scomparsaPulsantiMs);
        a->setEndValue(mostra ? 1.0 : 0.0);
        // Faded out, hidden: a screen reader finds no button the eye does not see.
        if (!mostra)
            connect(a, &QPropertyAnimation::finished, this, [this, b = QPointer<QAbstractButton>(b)] {
                if (b && !visibili_) b->hide();
            });
        a->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

void FinestraGrande::chiusa() {
    qApp->removeEventFilter(this);
    alleggerisci_.stop();
    salvaDopo_.stop();
    salvaCornice();
    RicordiFinestra::condivisi().azzera();
    visibili_ = true;
    QPointer<FinestraSagomata> chiusa = finestra_;
    finestra_ = nullptr;
    Monitor::condiviso().togliCliente(nomeFinestra);
    Aperti::condivisi().quandoSiChiude(nomeFinestra);
    // Released on the next turn: the content, the strip and the buttons go with it.
    QTimer::singleShot(0, this, [chiusa] {
        if (chiusa) chiusa->deleteLater();
    });
    restituisciDopo();
}

void FinestraGrande::salvaCornice() {
    if (!finestra_ || !finestra_->isVisible() || finestra_->isMinimized()) return;
    const QRect g = finestra_->geometry();
    Impostazioni::condivise().scrivi(std::string(chiaveCorniceFinestra),
                                     ValoreImpostazione{scriviCornice({double(g.x()), double(g.y()),
                                                                       double(g.width()), double(g.height())})});
}

void FinestraGrande::rimettiCornice(QWidget* f) {
    const auto testo = Impostazioni::condivise().testo(std::string(chiaveCorniceFinestra));
    const auto r = testo ? leggiCornice(*testo) : std::nullopt;
    if (!r) return;
    // Only a frame that still meets one of the screens is put back.
    const QRect cornice(qRound(r->x), qRound(r->y), qRound(r->larghezza), qRound(r->altezza));
    for (QScreen* s : QGuiApplication::screens())
        if (s->availableGeometry().intersects(cornice)) {
            f->setGeometry(cornice);
            return;
        }
}

}  // namespace velto
