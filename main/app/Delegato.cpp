#include "app/Delegato.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>

#include "app/AgganciProve.h"
#include "app/Apertura.h"
#include "app/AttesaVecchia.h"
#include "app/AvvisiDiAvvio.h"
#include "app/IstanzaUnica.h"
#include "app/MenuPrincipale.h"
#include "app/Riavvio.h"
#include "app/PagineOspitate.h"
#include "interfaccia/Puntini/AspettoApp.h"
#include "interfaccia/App/Avvisi.h"
#include "interfaccia/Monitor/Monitor.h"
#include "interfaccia/App/PillolaAvvisi.h"
#include "interfaccia/Marchio/Benvenuto.h"
#include "interfaccia/DisinstallaVista/DisinstallaOsservato.h"
#include "interfaccia/DisinstallaVista/PaginaDisinstalla.h"
#include "interfaccia/FinestraGrande/FinestraGrande.h"
#include "interfaccia/Antivirus/PaginaAntivirus.h"
#include "interfaccia/Antivirus/StatoAntivirusOsservato.h"
#include "interfaccia/ImpostazioniVista/PaginaImpostazioni.h"
#include "interfaccia/PrivacyVista/PaginePrivacy.h"
#include "interfaccia/Sentinella/SentinellaOsservata.h"
#include "interfaccia/ServiziVista/PagineServizi.h"
#include "interfaccia/SpazzaturaAI/VistaSpazzaturaAI.h"
#include "interfaccia/Condivisi/PaginaRichiesta.h"
#include "interfaccia/PagineAPassi/MostraFile.h"
#include "motore/AiutanteVelto/ChiamaAiutante.h"
#include "motore/Antivirus/Quarantena.h"
#include "piattaforma/Amministratore.h"
#include "motore/AlleggerisciClaude/Impacchetta.h"
#include "motore/Analisi/UtilitaSorgenti.h"
#include "motore/Avvio/Consegna.h"
#include "motore/Monitor/MotoreMonitor.h"
#include "motore/Pulizia/Registro.h"
#include "piattaforma/Argomenti.h"
#include "piattaforma/ChiudiFinestre.h"
#include "piattaforma/Finestre.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Luoghi.h"

namespace velto {

namespace {
Delegato* delegatoAttivo = nullptr;
}  // namespace

Delegato* Delegato::attivo() { return delegatoAttivo; }

Delegato::Delegato(OpzioniRiavvio opzioniRiavvio)
    : grande_(std::make_unique<FinestraGrande>()),
      voce_(std::make_unique<VoceBarra>()),
      pannello_(std::make_unique<PannelloBarra>(*voce_, [this] { grande_->apri(); })),
      attesa_(std::make_unique<AttesaVecchia>()),
      istanza_(std::make_unique<IstanzaUnica>()),
      riavvio_(std::make_unique<Riavvio>([this] { togliIcona(); }, std::move(opzioniRiavvio))) {
    connect(istanza_.get(), &IstanzaUnica::nuovaCopiaPronta, riavvio_.get(), &Riavvio::nuovaCopiaPronta);
    connect(voce_.get(), &VoceBarra::cliccata, this, &Delegato::clic);
    connect(istanza_.get(), &IstanzaUnica::finestraRichiesta, this, &Delegato::richiestaFinestra);
    connect(attesa_.get(), &AttesaVecchia::uscita, this, [this] {
        if (const auto esci = prosegui()) QCoreApplication::exit(*esci);
    });
    delegatoAttivo = this;
}

Delegato::~Delegato() {
    if (delegatoAttivo == this) delegatoAttivo = nullptr;
    // Apps put to rest get their weights back before Velto goes.
    svegliaTutteAllUscita();
    FinestraGrande::impostaAzioniMenu({});   // they go with this delegate's menu
    if (osservatoreAspetto_) Impostazioni::condivise().smettiDiOsservare(osservatoreAspetto_);
    riavvio_.reset();
    pannello_.reset();
    voce_.reset();
}

std::optional<int> Delegato::avvia() {
    usaFinestreDelDesktop();
    registraApertura();
    registraPagineOspitate();
    connect(qApp, &QCoreApplication::aboutToQuit, &Monitor::condiviso(), [] { Monitor::condiviso().allUscita(); });
    // A password dialog left up would let root act after Velto is gone: it
    // ends with Velto, whether the password's way or polkit for the helper
    // asks it. A request root already runs is waited for a while, so its
    // answer is read; past that, the next start finds what root moved.
    connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] {
        ChiamaAiutante::annullaAttesePassword();
        fermaRichiesteAmministratore(attesaRichiesteAllUscita);
    });
    applicaAspetto();
    seguiAspetto();
    if (const auto* prove = agganciProve(); prove && prove->avvio && prove->avvio()) return std::nullopt;
    if (const auto consegna = leggiConsegna(argomentiProcesso())) {
        evento_ = consegna->evento;
        if (attesa_->inizia(*consegna)) {
            IstanzaUnica::annunciaNuovaCopiaPronta();
            return std::nullopt;
        }
    }
    return prosegui();
}

// The monitor's actions on other apps reach their windows through the X
// server's library, which the engines do not link.
void Delegato::usaFinestreDelDesktop() {
    auto& monitor = MotoreMonitor::condiviso();
    monitor.usaChiusuraFinestre(chiediChiusuraFinestre);
    monitor.usaProcessiDelDesktop(pidDelDesktop);
    monitor.usaElencoFinestre(pidConFinestre, pidFinestraAttiva, [](std::function<void(int)> attivata) {
        return std::static_pointer_cast<void>(std::make_shared<OsservaFinestraAttiva>(std::move(attivata)));
    });
}

void Delegato::seguiAspetto() {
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
}

std::optional<int> Delegato::prosegui() {
    if (istanza_->altraCopiaAccesa()) return 0;
    // Private copies a crashed run left behind (database copies, unpacked
    // archives) go now, before this copy makes new ones; a copy that left
    // above never touches the running copy's.
    spazzaCopiePrivate();
    AlleggerisciClaude::spazzaProvePrivate();
    // A quarantine move that a sudden end cut short is finished or undone
    // before anything lists the quarantine; a cleaning cut short gets its
    // section in the log from its diary.
    riprendiQuarantena();
    const auto interrotte = riprendiDiariPulizia();
    voce_->mostra();
    creaMenu();
    // Registers start at login when due and watches the arrival folders when switched on.
    avviaAvvisi();
    // A dangerous arrival is told like every other alert, through its kind's switch and throttle.
    SentinellaOsservata::condivisa().impostaAzioni(
        {[](const std::string& titolo, const std::string& testo, const std::string& chiave) {
             Avvisi::condiviso().manda(TipoAvviso::minaccia, titolo, testo, chiave);
         },
         {},
         // An app bundle dropped in the Trash is offered to the uninstaller with its leftovers.
         [](const std::string& percorso) { DisinstallaOsservato::condiviso().motore().aggiungiDalCestino(percorso); }});
    SentinellaOsservata::condivisa().motore().accendi(evento_);
    riavvio_->installa();
    if (modoApertura() == ModoApertura::aMano) {
        if (!grande_->finestra()) Benvenuto::condiviso().richiesto = true;
        grande_->apri();
    }
    mostraAvvisiDiAvvio(interrotte);
    if (const auto* prove = agganciProve(); prove && prove->dopoAvvio) {
        QPointer<Delegato> io(this);
        prove->dopoAvvio([io] { if (io) io->apriPannello(); }, [io] { if (io) io->chiudiPannello(); }, *grande_);
    }
    return std::nullopt;
}

void Delegato::mostraAvvisiDiAvvio(const std::vector<PuliziaInterrotta>& interrotte) {
    QPointer<Delegato> io(this);
    avvisiDiAvvio_ = std::make_unique<AvvisiDiAvvio>(
        AvvisiDiAvvio::diQuestoAvvio(Impostazioni::condivise(), interrotte), [io](AvvisiDiAvvio::Azione azione) {
            if (!io) return;
            if (azione == AvvisiDiAvvio::Azione::apriImpostazioni) io->apriImpostazioni();
            else if (azione == AvvisiDiAvvio::Azione::apriRegistro)
                apriDocumento(QString::fromStdString(luoghi().registroPulizie().string()));
        });
    avvisiDiAvvio_->mostra(attesaAvvisiDiAvvioMs);
}

void Delegato::avviaAvvisi() {
    PillolaAvvisi::condivisa().impostaPulsante(voce_->icona());
    QPointer<Delegato> io(this);
    Avvisi::condiviso().avvia([io](std::optional<TipoAvviso> tipo) {
        if (io) io->apriDaAvviso(tipo);
    });
}

void Delegato::creaMenu() {
    QPointer<Delegato> io(this);
    menu_.reset(menuPrincipale(
        this, [io] { if (io) io->apriImpostazioni(); }, [io] { if (io) io->apriPannello(); }));
    // The big window answers the menu's shortcuts itself (a Linux menu bar is the window's).
    std::vector<QAction*> conTasti;
    for (QAction* m : menu_->actions())
        if (m->menu())
            for (QAction* a : m->menu()->actions())
                if (!a->shortcut().isEmpty()) conTasti.push_back(a);
    FinestraGrande::impostaAzioniMenu(std::move(conTasti));
}

void Delegato::applicaAspetto() { AspettoApp::condiviso().applica(); }

bool Delegato::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == qApp && evento->type() == QEvent::ApplicationPaletteChange)
        QMetaObject::invokeMethod(this, &Delegato::applicaAspetto, Qt::QueuedConnection);
    return false;
}

void Delegato::richiestaFinestra() {
    if (!grande_->finestra() && !Benvenuto::condiviso().partito) Benvenuto::condiviso().richiesto = true;
    grande_->apri();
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
        case TipoAvviso::memoria:
            // The choice is the panel's: the big window keeps its page.
            apriPannello();
            Monitor::condiviso().apriNelPannello(Azione::libera);
            break;
        case TipoAvviso::caldo: richiedi(VoceIndice::prestazioni); break;
        case TipoAvviso::disco: richiedi(VoceIndice::spazio); break;
        case TipoAvviso::minaccia:
            richiedi(VoceIndice::sicurezza);
            apriAntivirusDaAvviso();
            break;
        case TipoAvviso::cestino:
            DisinstallaOsservato::condiviso().motore().apriDalCestino();
            richiedi(VoceIndice::disinstalla);
            break;
    }
}

}  // namespace velto
