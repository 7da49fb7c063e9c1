#include "interfaccia/FinestraGrande/FinestraPuntini.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QTimer>

#include "interfaccia/Condivisi/AiutanteOsservato.h"
#include "interfaccia/Puntini/AspettoApp.h"
#include "interfaccia/Puntini/GuidaTastiera.h"
#include "interfaccia/Condivisi/PaginaRichiesta.h"
#include "interfaccia/Condivisi/StatoCondiviso.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/Puntini/Tinte.h"
#include "interfaccia/FinestraGrande/BarraIndice.h"
#include "interfaccia/FinestraGrande/PaginaVuota.h"
#include "interfaccia/FinestraGrande/SchedaAiutante.h"
#include "interfaccia/Condivisi/FabbricaPagine.h"
#include "interfaccia/FinestraGrande/RicordiFinestra.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Suoni/PreferenzeDesktop.h"
#include "motore/AiutanteVelto/TestiAiutante.h"
#include "motore/Finestra/Geometria.h"
#include "motore/Finestra/Misure.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Monitor/TestiPannello.h"

namespace velto {

using namespace misure;

namespace {

// A modal no feature registered: the helper card is the shell's own; any other
// leaves the panel empty rather than invent one.
QWidget* modaleDelGuscio(const std::string& nome) {
    if (nome == "aiutante") return new SchedaAiutante(AiutanteOsservato::condiviso(), true);
    auto* vuoto = new QWidget;
    vuoto->setObjectName(QString::fromStdString(nome));
    return vuoto;
}

// Whether the keyboard belongs to the page that `vecchia` shows: it is on
// the page, or on nothing of this window yet (the window has just opened, or
// opened again while another window had the keyboard), or still owed to it.
// A keyboard on the
// sidebar or the window's own controls stays there when the page changes.
bool fuocoNellaPagina(const QWidget* finestra, const QWidget* vecchia) {
    const QWidget* f = finestra->window()->focusWidget();
    return !f || (vecchia && vecchia->isAncestorOf(f)) || fuocoAncoraDovutoA(vecchia);
}

// The keyboard goes to the new page's first control, once the page has built
// what it shows: even when that comes after the window's own first choice.
// Back from the helper's card to the settings, the card closed by its way
// back: the keyboard goes to the helper's switch that opened it.
void fuocoAllaPagina(QWidget* pagina, bool daPortare, const QString& diRitorno = {}) {
    if (!daPortare) return;
    if (diRitorno.isEmpty()) fuocoDovutoA(pagina);
    else fuocoDovutoA(pagina, diRitorno);
}

// A fade is under way until it has run to its end. Its object goes only
// later, by a deferred deletion that the loop which started it takes in its
// own turn: a wait nested inside that turn would see the fade never end.
// One waiting to start is under way while the effect it drives is there.
bool dissolvenzaInCorso(const QAbstractAnimation* a) {
    if (!a) return false;
    if (a->state() != QAbstractAnimation::Stopped) return true;
    if (a->currentTime() >= a->totalDuration()) return false;
    const auto* proprieta = qobject_cast<const QPropertyAnimation*>(a);
    return proprieta && proprieta->targetObject();
}

}  // namespace

RicordiFinestra& RicordiFinestra::condivisi() {
    static RicordiFinestra r;
    return r;
}

StatoLavori FinestraPuntini::statoAttuale() {
    StatoLavori s = StatoCondiviso::condiviso().lavori();
    if (const auto f = AiutanteOsservato::condiviso().fase()) s.faseAiutante = f;
    return s;
}

FinestraPuntini::FinestraPuntini(QWidget* genitore)
    : QWidget(genitore),
      voce_(RicordiFinestra::condivisi().voceRicordata),
      apparso_(RicordiFinestra::condivisi().apparsoRicordato) {
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumSize(static_cast<int>(larghezzaMinimaPunti), static_cast<int>(altezzaMinimaPunti));
    barra_ = new BarraIndice(this);
    barra_->impostaScegli([this](VoceIndice v) { scegliVoce(v); });
    barra_->impostaEntra([this](VoceIndice v) {
        scegliVoce(v);
        if (contenuto_ && voce_ == v) fuocoDovutoA(contenuto_);
    });
    // After an action the keyboard stays on the page, never falls back to the sidebar.
    fuoriDallaPagina(barra_);
    connect(&StatoCondiviso::condiviso(), &StatoCondiviso::cambiato, this, &FinestraPuntini::aggiorna);
    connect(&StatoCondiviso::condiviso(), &StatoCondiviso::figureCambiate, this, &FinestraPuntini::aggiornaBarra);
    connect(&AiutanteOsservato::condiviso(), &AiutanteOsservato::cambiato, this, &FinestraPuntini::aggiorna);
    connect(&PaginaRichiesta::condivisa(), &PaginaRichiesta::voceCambiata, this, &FinestraPuntini::consumaRichiesta);
    // The kit's views below read the scheme from their root.
    impostaSchema(this, AspettoApp::condiviso().schema());
    connect(&AspettoApp::condiviso(), &AspettoApp::cambiato, this,
            [this] { impostaSchema(this, AspettoApp::condiviso().schema()); });
    aggiorna();
}

VoceIndice FinestraPuntini::voceMostrata() const { return velto::voceMostrata(statoAttuale(), voce_); }

void FinestraPuntini::showEvent(QShowEvent*) {
    // The entrance: the general page draws its own from `apparso`.
    apparso_ = true;
    RicordiFinestra::condivisi().apparsoRicordato = true;
    // A request made before the window existed counts as a change now.
    consumaRichiesta();
}

void FinestraPuntini::consumaRichiesta() {
    auto& richiesta = PaginaRichiesta::condivisa();
    if (!isVisible()) return;
    const auto v = richiesta.voce();
    if (!v) return;
    scegliVoce(*v);
    richiesta.impostaVoce(std::nullopt);   // cleared also when the switch was refused
    // A button that named this page was pressed (an alert's, the settings
    // item, a page's way back): the keyboard follows it there, wherever it was.
    if (contenuto_ && voce_ == *v) fuocoDovutoA(contenuto_);
}

void FinestraPuntini::scegliVoce(VoceIndice t) {
    const StatoLavori s = statoAttuale();
    if (!cambioPermesso(s, voce_, t)) return;
    const AzioniPagine& a = StatoCondiviso::condiviso().azioni();
    if (s.claudeAperto && a.chiudiClaude) a.chiudiClaude();
    if (s.azioneMonitor == AzioneMonitor::libera && a.annullaAzioneMonitor) a.annullaAzioneMonitor();
    if (s.daChiudere && !s.chiudendo && a.svuotaDaChiudere) a.svuotaDaChiudere();
    if (s.fase == FaseControllo::spazio && t != VoceIndice::spazio && a.chiudiSpazio) a.chiudiSpazio();
    if (t != VoceIndice::spazio && a.chiudiMappa) a.chiudiMappa();
    if (StatoCondiviso::condiviso().lavori().fase == FaseControllo::antivirus && t != VoceIndice::sicurezza &&
        a.chiudiAntivirus)
        a.chiudiAntivirus();
    if (a.chiudiPannello)
        for (VoceIndice p : {VoceIndice::disinstalla, VoceIndice::servizi, VoceIndice::rimedi, VoceIndice::privacy})
            if (p != t) a.chiudiPannello(p);
    if (a.tieniInizioArea) a.tieniInizioArea(sezioneDellaVoce(t));
    if (a.apriPerPagina) a.apriPerPagina(t);
    voce_ = t;
    RicordiFinestra::condivisi().voceRicordata = t;
    aggiorna();
}

void FinestraPuntini::quandoPannelloSiChiude(VoceIndice pannello) {
    if (voce_ != pannello) return;
    voce_ = VoceIndice::generale;
    RicordiFinestra::condivisi().voceRicordata = voce_;
    aggiorna();
}

void FinestraPuntini::aggiornaBarra() {
    const StatoLavori s = statoAttuale();
    barra_->impostaVoce(velto::voceMostrata(s, voce_));
    barra_->impostaFerma(lavoroInCorso(s));
    const auto& condiviso = StatoCondiviso::condiviso();
    barra_->impostaRendiVelto(condiviso.rendiVelto());
    std::array<Riassunto, 3> r;
    for (std::size_t i = 0; i < 3; ++i)
        r[i] = riassumiSezione(tutteLeSezioni[i], condiviso.riassuntoDi(tutteLeSezioni[i]), [](std::int64_t b) { return testoByte(b); });
    barra_->impostaRiassunti(r);
    barra_->impostaRigheMac(testoQt(rigaDiQuestaMacchina()), std::nullopt, false);
}

void FinestraPuntini::aggiorna() {
    aggiornaBarra();
    const StatoLavori s = statoAttuale();
    const std::string nuova(identitaContenuto(s, voce_));
    if (nuova == identita_ && contenuto_) return;
    identita_ = nuova;
    const auto modale = modaleAperto(s);
    const VoceIndice mostrata = velto::voceMostrata(s, voce_);
    QWidget* w = modale ? FabbricaPagine::condivisa().modale(std::string(*modale))
                        : FabbricaPagine::condivisa().pagina(mostrata, apparso_);
    if (!w) w = modale ? modaleDelGuscio(std::string(*modale)) : new PaginaVuota(mostrata);
    const bool dallAiutante = modaleMostrato_ == "aiutante" && !modale && mostrata == VoceIndice::impostazioni;
    modaleMostrato_ = modale ? std::string(*modale) : std::string();
    mostraContenuto(w, dallAiutante ? QString::fromUtf8(rigaAiutanteDiSistema) : QString());
}

bool FinestraPuntini::inDissolvenza() const { return dissolvenzaInCorso(uscita_) || dissolvenzaInCorso(entrata_); }

void FinestraPuntini::mostraContenuto(QWidget* nuovo, const QString& diRitorno) {
    const bool fuoco = fuocoNellaPagina(this, contenuto_);
    // The desktop's animations switched off: the page changes at once, without a fade.
    if (menoMotoDesktop()) {
        mostraSubito(nuovo);
        return fuocoAllaPagina(nuovo, fuoco, diRitorno);
    }
    if (QWidget* vecchio = contenuto_) {
        // Still drawn as it fades, but no longer the page: its question describes nothing of the next.
        inUscita(vecchio);
        auto* effetto = new QGraphicsOpacityEffect(vecchio);
        vecchio->setGraphicsEffect(effetto);
        auto* uscita = new QPropertyAnimation(effetto, "opacity", vecchio);
        uscita->setDuration(dissolvenzaUscitaMs);
        uscita->setStartValue(1.0);
        uscita->setEndValue(0.0);
        uscita->setEasingCurve(QEasingCurve::OutCubic);
        // Hidden as soon as it has faded out: its deletion waits for the loop's
        // turn, and a faded page must not be read or reached meanwhile.
        connect(uscita, &QPropertyAnimation::finished, vecchio, [vecchio] {
            vecchio->hide();
            vecchio->deleteLater();
        });
        uscita->start(QAbstractAnimation::DeleteWhenStopped);
        uscita_ = uscita;
    }
    nuovo->setParent(this);
    // Pages are built before they join the window: their own colours follow its scheme from now.
    seguiSchemaDellaFinestra(nuovo);
    nuovo->setGeometry(rettangoloPagina());
    auto* effetto = new QGraphicsOpacityEffect(nuovo);
    effetto->setOpacity(0.0);
    nuovo->setGraphicsEffect(effetto);
    auto* entrata = new QPropertyAnimation(effetto, "opacity", nuovo);
    entrata->setDuration(dissolvenzaEntrataMs);
    entrata->setStartValue(0.0);
    entrata->setEndValue(1.0);
    entrata->setEasingCurve(QEasingCurve::OutCubic);
    // The effect is dropped at the end so a settled page draws without it.
    connect(entrata, &QPropertyAnimation::finished, nuovo, [nuovo] { nuovo->setGraphicsEffect(nullptr); });
    QTimer::singleShot(dissolvenzaRitardoMs, entrata, [entrata] { entrata->start(QAbstractAnimation::DeleteWhenStopped); });
    entrata_ = entrata;

    nuovo->show();
    contenuto_ = nuovo;
    fuocoAllaPagina(nuovo, fuoco, diRitorno);
}

void FinestraPuntini::mostraSubito(QWidget* nuovo) {
    if (QWidget* vecchio = contenuto_) {
        vecchio->hide();
        vecchio->deleteLater();
    }
    nuovo->setParent(this);
    seguiSchemaDellaFinestra(nuovo);
    nuovo->setGeometry(rettangoloPagina());
    nuovo->show();
    contenuto_ = nuovo;
}

QRect FinestraPuntini::rettangoloPagina() const {
    const Rettangolo r = rettangoloPannelloContenuto(width(), height());
    return QRect(qRound(r.x + rientroPaginaSinistraPunti), qRound(r.y + rientroPaginaAltoPunti),
                 std::max(0, qRound(r.larghezza - rientroPaginaSinistraPunti - rientroPaginaDestraPunti)),
                 std::max(0, qRound(r.altezza - rientroPaginaAltoPunti - rientroPaginaBassoPunti)));
}

void FinestraPuntini::resizeEvent(QResizeEvent*) {
    barra_->setGeometry(0, 0, static_cast<int>(larghezzaBarraPunti), height());
    if (contenuto_) contenuto_->setGeometry(rettangoloPagina());
}

void FinestraPuntini::paintEvent(QPaintEvent*) {
    const Rettangolo r = rettangoloPannelloContenuto(width(), height());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath forma;
    forma.addRoundedRect(QRectF(r.x, r.y, r.larghezza, r.altezza), raggioPannelloPunti, raggioPannelloPunti);
    p.fillPath(forma, tintePer(AspettoApp::condiviso().schema()).fondo);
}

}  // namespace velto
