#include "app/Delegato.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QSocketNotifier>
#include <QSystemTrayIcon>
#include <QTimer>
#include <syslog.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "app/Apertura.h"
#include "interfaccia/App/Aperti.h"
#include "interfaccia/App/AspettoApp.h"
#include "interfaccia/App/Benvenuto.h"
#include "interfaccia/App/Comparsa.h"
#include "interfaccia/App/Cornice.h"
#include "interfaccia/App/FinestraSospesa.h"
#include "interfaccia/App/Monitor.h"
#include "interfaccia/FinestraGrande/PaginaRichiesta.h"
#include "interfaccia/FinestraGrande/BarraIndice.h"
#include "interfaccia/FinestraGrande/FinestraGrande.h"
#include "interfaccia/FinestraVetro/FinestraSagomata.h"
#include "motore/Avvio/ClicVoce.h"
#include "motore/Avvio/Consegna.h"
#include "motore/Avvio/SceltaIstanza.h"
#include "motore/Finestra/Geometria.h"
#include "motore/Marchio/Marchio.h"
#include "motore/Finestra/Misure.h"
#include "piattaforma/Argomenti.h"
#include "piattaforma/CanaleFinestra.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Istanze.h"
#include "piattaforma/Luoghi.h"

namespace velto {

using namespace misure;

namespace {

const std::string nomePannello = "pannello";

bool& consegnaTentata() {
    static bool t = false;
    return t;
}
std::optional<std::uint64_t>& evento() {
    static std::optional<std::uint64_t> e;
    return e;
}

void scriviNelLogDiSistema(const std::string& riga) {
    openlog("com.zelk.velto", LOG_PID, LOG_USER);
    syslog(LOG_NOTICE, "%s", riga.c_str());
    closelog();
}

QScreen* schermoPer(const QRect& vicino) {
    if (!vicino.isEmpty())
        if (QScreen* s = QGuiApplication::screenAt(vicino.center())) return s;
    if (QScreen* s = QGuiApplication::primaryScreen()) return s;
    const auto tutti = QGuiApplication::screens();
    return tutti.isEmpty() ? nullptr : tutti.front();
}

Rettangolo rettangolo(const QRect& r) { return {double(r.x()), double(r.y()), double(r.width()), double(r.height())}; }

}  // namespace

QIcon iconaBarra(double lato) {
    const double latoImmagine = lato + 2;
    constexpr int densita = 4;   // drawn large so every panel size scales it down cleanly
    QImage immagine(static_cast<int>(latoImmagine * densita), static_cast<int>(latoImmagine * densita),
                    QImage::Format_ARGB32_Premultiplied);
    immagine.fill(Qt::transparent);
    {
        QPainter p(&immagine);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(densita, densita);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        for (const Rettangolo& r : disponiPuntiMarchio(lato, 0.5)) p.drawEllipse(QRectF(r.x + 1, r.y + 1, r.larghezza, r.altezza));
    }
    QIcon icona(QPixmap::fromImage(immagine));
    icona.setIsMask(true);
    return icona;
}

QMenuBar* menuPrincipale(QObject* bersaglio, std::function<void()> impostazioni) {
    auto* barra = new QMenuBar;
    auto aggiungi = [](QMenu* m, const QString& titolo, QKeySequence tasti, auto azione) {
        QAction* a = m->addAction(titolo);
        if (!tasti.isEmpty()) a->setShortcut(tasti);
        QObject::connect(a, &QAction::triggered, a, azione);
        return a;
    };
    QMenu* velto = barra->addMenu(QStringLiteral("Velto"));
    aggiungi(velto, QStringLiteral("Informazioni su Velto"), {}, [] {
        QMessageBox::about(QApplication::activeWindow(), QStringLiteral("Informazioni su Velto"),
                           QStringLiteral("Velto ") + QCoreApplication::applicationVersion());
    });
    velto->addSeparator();
    aggiungi(velto, QStringLiteral("Impostazioni…"), QKeySequence(Qt::CTRL | Qt::Key_Comma),
             [bersaglio, impostazioni] { if (bersaglio && impostazioni) impostazioni(); });
    velto->addSeparator();
    aggiungi(velto, QStringLiteral("Nascondi Velto"), QKeySequence(Qt::CTRL | Qt::Key_H), [] {
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    });
    aggiungi(velto, QStringLiteral("Nascondi altre"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_H), [] {});
    aggiungi(velto, QStringLiteral("Mostra tutte"), {}, [] {});
    velto->addSeparator();
    aggiungi(velto, QStringLiteral("Esci da Velto"), QKeySequence(Qt::CTRL | Qt::Key_Q), [] { QApplication::quit(); });
    QMenu* modifica = barra->addMenu(QStringLiteral("Modifica"));
    for (const auto& [titolo, tasti] : std::initializer_list<std::pair<QString, QKeySequence>>{
             {QStringLiteral("Annulla"), QKeySequence::Undo},
             {QStringLiteral("Ripeti"), QKeySequence::Redo},
             {QStringLiteral("Taglia"), QKeySequence::Cut},
             {QStringLiteral("Copia"), QKeySequence::Copy},
             {QStringLiteral("Incolla"), QKeySequence::Paste},
             {QStringLiteral("Seleziona tutto"), QKeySequence::SelectAll}}) {
        if (titolo == QStringLiteral("Taglia")) modifica->addSeparator();
        // Editing keys belong to the focused field; the menu only names them.
        modifica->addAction(titolo)->setShortcut(tasti);
    }
    QMenu* finestra = barra->addMenu(QStringLiteral("Finestra"));
    aggiungi(finestra, QStringLiteral("Chiudi"), QKeySequence(Qt::CTRL | Qt::Key_W), [] {
        if (QWidget* w = QApplication::activeWindow()) w->close();
    });
    aggiungi(finestra, QStringLiteral("Riduci"), QKeySequence(Qt::CTRL | Qt::Key_M), [] {
        if (QWidget* w = QApplication::activeWindow()) w->showMinimized();
    });
    aggiungi(finestra, QStringLiteral("Ingrandisci"), {}, [] {
        if (auto* f = qobject_cast<FinestraSagomata*>(QApplication::activeWindow())) f->ingrandisci();
    });
    finestra->addSeparator();
    aggiungi(finestra, QStringLiteral("Porta tutto in primo piano"), {}, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->raise();
    });
    return barra;
}

Delegato::Delegato() : grande_(std::make_unique<FinestraGrande>()) {}

Delegato::~Delegato() {
    FinestraGrande::azioniMenu.clear();   // they go with this delegate's menu
    if (osservatoreAspetto_) Impostazioni::condivise().smettiDiOsservare(osservatoreAspetto_);
    if (ascolto_ >= 0) ::close(ascolto_);
    delete finestra_;
    delete voce_;
}

std::optional<std::uint64_t> Delegato::eventoConsegnato() { return evento(); }

std::optional<int> Delegato::avvia() {
    registraApertura();
    applicaAspetto();
    if (osservatoreAspetto_) Impostazioni::condivise().smettiDiOsservare(osservatoreAspetto_);
    QPointer<Delegato> io(this);
    // The store may notify from another thread: the appearance is applied on the main one.
    osservatoreAspetto_ = Impostazioni::condivise().osserva([io](const std::string& chiave) {
        if (chiave != "aspetto") return;
        QMetaObject::invokeMethod(qApp, [io] {
            if (io) io->applicaAspetto();
        }, Qt::QueuedConnection);
    });
    // "mac" follows the desktop: its scheme reaches the application as a palette change.
    if (!seguePalette_) {
        qApp->installEventFilter(this);
        seguePalette_ = true;
    }
    if (aspettaLaVecchia([io] {
            if (!io) return;
            if (const auto esci = io->avvia()) QCoreApplication::exit(*esci);
        }))
        return std::nullopt;
    if (unaSolaIstanza()) return 0;
    creaVoce();
    menu_.reset(menuPrincipale(this, [io] {
        if (io) io->apriImpostazioni();
    }));
    FinestraGrande::azioniMenu.clear();
    for (QAction* m : menu_->actions())
        if (m->menu())
            for (QAction* a : m->menu()->actions())
                if (!a->shortcut().isEmpty()) FinestraGrande::azioniMenu.push_back(a);
    if (modoApertura() == ModoApertura::aMano) {
        if (!grande_->finestra()) Benvenuto::condiviso().richiesto = true;
        grande_->apri();
    }
    return std::nullopt;
}

void Delegato::applicaAspetto() { AspettoApp::condiviso().applica(); }

bool Delegato::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == qApp && evento->type() == QEvent::ApplicationPaletteChange)
        QMetaObject::invokeMethod(this, &Delegato::applicaAspetto, Qt::QueuedConnection);
    return false;
}

bool Delegato::aspettaLaVecchia(std::function<void()> continua) {
    if (consegnaTentata()) return false;
    const auto consegna = leggiConsegna(argomentiProcesso());
    if (!consegna) return false;
    consegnaTentata() = true;
    evento() = consegna->evento;
    if (!processoEsiste(consegna->vecchia)) return false;
    auto guardia = std::make_unique<GuardiaProcesso>(consegna->vecchia);
    if (!guardia->valida() || guardia->finito()) return false;
    continua_ = std::move(continua);
    notificaVecchia_ = new QSocketNotifier(guardia->descrittore(), QSocketNotifier::Read, this);
    guardiaVecchia_ = std::move(guardia);
    connect(notificaVecchia_, &QSocketNotifier::activated, this, &Delegato::quandoVecchiaEsce);
    scadenzaVecchia_ = new QTimer(this);
    scadenzaVecchia_->setSingleShot(true);
    connect(scadenzaVecchia_, &QTimer::timeout, this, [this] {
        // The old copy is still there: it stays, this one leaves without showing anything.
        if (guardiaVecchia_) QCoreApplication::exit(0);
    });
    scadenzaVecchia_->start(attesaVecchiaMassimaMs);
    return true;
}

void Delegato::quandoVecchiaEsce() {
    if (notificaVecchia_) {
        notificaVecchia_->setEnabled(false);
        notificaVecchia_->deleteLater();
    }
    guardiaVecchia_.reset();
    if (scadenzaVecchia_) scadenzaVecchia_->stop();
    if (auto c = std::move(continua_)) c();
}

bool Delegato::unaSolaIstanza() {
    if (!eseguitoDaInstallazione()) return false;
    const std::filesystem::path installato = luoghi().eseguibileInstallato();
    QuestaCopia io{static_cast<std::int32_t>(::getpid()), avvioDiQuestoProcesso(), installato,
                   processoDaIgnorare(argomentiProcesso())};
    const auto prima = copiaChePrecede(io, processiDellUtente());
    if (!prima) {
        ascoltaRichieste();
        return false;
    }
    const bool aMano = modoApertura() == ModoApertura::aMano;
    scriviNelLogDiSistema("Velto: un'altra Velto è già accesa (pid " + std::to_string(prima->pid) +
                          "): esco" + (aMano ? " e le chiedo la finestra" : ""));
    if (aMano) {
        // The copy that stays may still be opening its socket: a short retry covers that.
        const auto canale = percorsoCanaleFinestra(luoghi().runtimeUtente);
        for (int tentativo = 0; tentativo < 20 && !canale.empty(); ++tentativo) {
            if (mandaRichiestaFinestra(canale, installato.string())) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    return true;
}

void Delegato::ascoltaRichieste() {
    if (ascolto_ >= 0) return;
    ascolto_ = apriAscoltoFinestra(percorsoCanaleFinestra(luoghi().runtimeUtente));
    if (ascolto_ < 0) return;
    auto* notifica = new QSocketNotifier(ascolto_, QSocketNotifier::Read, this);
    connect(notifica, &QSocketNotifier::activated, this, [this] {
        const auto oggetto = accettaRichiestaFinestra(ascolto_);
        if (oggetto && *oggetto == luoghi().eseguibileInstallato().string()) richiestaFinestra();
    });
}

void Delegato::richiestaFinestra() {
    if (!grande_->finestra() && !Benvenuto::condiviso().partito) Benvenuto::condiviso().richiesto = true;
    grande_->apri();
}

void Delegato::creaVoce() {
    if (voce_) return;
    voce_ = new QSystemTrayIcon(iconaBarra(latoIconaPunti), this);
    voce_->setToolTip(QStringLiteral("Velto"));
    connect(voce_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason) { clic(); });
    voce_->show();
}

void Delegato::togliIcona() {
    if (voce_) voce_->hide();
}

void Delegato::clic() {
    switch (effettoClicVoce(pannelloAperto(), std::chrono::steady_clock::now(), chiusoAlle_)) {
        case EffettoClic::chiudi: chiudiPannello(); break;
        case EffettoClic::apri: apriPannello(); break;
        case EffettoClic::niente: break;
    }
}

bool Delegato::fuoriDallIcona() const {
    if (!voce_) return true;
    const QRect icona = voce_->geometry();
    const int m = static_cast<int>(margineClicIconaPunti);
    return icona.isEmpty() || !icona.adjusted(-m, -m, m, m).contains(QCursor::pos());
}

void Delegato::apriPannello() {
    if (finestra_ || !voce_) return;
    QScreen* schermo = schermoPer(voce_->geometry());
    if (!schermo) return;
    const QRect visibile = schermo->availableGeometry();
    Monitor::condiviso().aggiungiCliente(nomePannello);
    Aperti::condivisi().segnaAperto(nomePannello);
    auto* finestra = new FinestraSospesa;
    auto* comparsa = new Comparsa(finestra);   // lives and dies with its window
    QPointer<Delegato> io(this);
    auto* cornice = new Cornice(*comparsa, visibile.height(), [io] {
        if (!io) return;
        io->chiudiPannello();
        io->grande().apri();
    }, finestra);
    cornice->setGeometry(0, 0, static_cast<int>(larghezzaPannelloPunti), visibile.height());
    const Rettangolo r = corniceDelPannello(rettangolo(schermo->geometry()), rettangolo(visibile));
    finestra->setGeometry(qRound(r.x), qRound(r.y), qRound(r.larghezza), qRound(r.altezza));
    connect(finestra, &FinestraSospesa::esc, this, &Delegato::chiudiPannello);
    connect(finestra, &FinestraSospesa::lasciata, this, [io] {
        // Only a click that went to another application closes it; one on the icon is the icon's.
        QTimer::singleShot(0, io, [io] {
            if (io && QApplication::activeWindow() == nullptr && io->fuoriDallIcona()) io->chiudiPannello();
        });
    });
    finestra->show();
    finestra->raise();
    finestra->activateWindow();
    finestra_ = finestra;
    comparsa_ = comparsa;
    QTimer::singleShot(0, comparsa, [comparsa] { comparsa->muovi(true, animazioneEntrata); });
}

void Delegato::chiudiPannello() {
    if (!finestra_ || !comparsa_) return;
    QPointer<FinestraSospesa> finestra = finestra_;
    QPointer<Comparsa> comparsa = comparsa_;
    finestra_ = nullptr;
    comparsa_ = nullptr;
    chiusoAlle_ = std::chrono::steady_clock::now();
    Monitor::condiviso().togliCliente(nomePannello);
    Aperti::condivisi().quandoSiChiude(nomePannello);
    comparsa->muovi(false, animazioneUscita, [finestra] {
        if (!finestra) return;
        finestra->hide();
        finestra->deleteLater();
    });
}

void Delegato::apriImpostazioni() {
    PaginaRichiesta::condivisa().impostaVoce(VoceIndice::impostazioni);
    grande_->apri();
}

void Delegato::apriDaAvviso(std::optional<TipoAvviso> tipo) {
    auto richiedi = [this](VoceIndice v) {
        PaginaRichiesta::condivisa().impostaVoce(v);
        grande_->apri();
    };
    if (!tipo) return richiedi(VoceIndice::sicurezza);
    switch (*tipo) {
        case TipoAvviso::memoria: apriPannello(); break;   // then the monitor's free-memory choice, when it exists
        case TipoAvviso::caldo: richiedi(VoceIndice::prestazioni); break;
        case TipoAvviso::disco: richiedi(VoceIndice::spazio); break;
        case TipoAvviso::minaccia: richiedi(VoceIndice::sicurezza); break;
        case TipoAvviso::cestino: richiedi(VoceIndice::disinstalla); break;
    }
}

}  // namespace velto
