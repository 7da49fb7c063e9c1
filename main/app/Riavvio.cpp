/*
 * Carries a relaunch through a chain of event-loop steps that gives up at the first doubt. The
 * timer calls valuta, which gathers the state and lets valutaRiavvio choose between stopping,
 * retrying and preparing. After a pause ultimoControllo looks again, lancia starts the new copy,
 * and aspetta polls until nuovaCopiaPronta has marked that copy ready, then looks once more before
 * quitting. inCorso_ is true from prepara on, and each way of abandoning the attempt puts it back
 * to false.
 */
#include "app/Riavvio.h"

#include <QApplication>
#include <QCursor>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <unistd.h>

#include "interfaccia/Aggiornamenti/PannelloAggiornamenti.h"
#include "interfaccia/Condivisi/Aperti.h"
#include "interfaccia/Condivisi/StatoCondiviso.h"
#include "interfaccia/PrivacyVista/PannelloPrivacy.h"
#include "interfaccia/PrivacyVista/PannelloRimedi.h"
#include "interfaccia/SpazzaturaAI/StatoAI.h"
#include "motore/Controlli/MotoreControlli.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Istanze.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Orologio.h"
#include "piattaforma/QuestoProcesso.h"

namespace velto {
namespace {

// Rounds to the nearest millisecond for the non-negative times used here: 1.2346 s gives 1234.6 +
// 0.5 = 1235.1, cut to 1235.
int inMs(double secondi) { return static_cast<int>(secondi * 1000 + 0.5); }

bool finestrellaModale() { return QApplication::activeModalWidget() != nullptr; }

// Any window of ours in view; the status item's own does not count.
bool finestraVisibile() {
    // Qt can draw a tray icon in a private top-level widget, told apart here by its class name;
    // counted, the status item would pass for an open window.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !QString::fromLatin1(w->metaObject()->className()).contains("SystemTray")) return true;
    return false;
}

// The pointer on the band of a screen's top panel (its height and 2 points more).
bool mouseSullaBarraMenu() {
    const QPoint p = QCursor::pos();
    for (QScreen* s : QGuiApplication::screens()) {
        const QRect g = s->geometry();
        // right() is the last column inside the rectangle (1919 for a screen 1920 wide starting at
        // 0), hence <=. With no top panel the available area starts at the screen's top and only
        // the extra points remain.
        if (p.x() >= g.left() && p.x() <= g.right() && p.y() >= g.top() &&
            p.y() <= s->availableGeometry().top() + misure::bandaBarraMenuPunti)
            return true;
    }
    return false;
}

}  // namespace

Riavvio::Riavvio(std::function<void()> togliIcona, OpzioniRiavvio opzioni, QObject* genitore)
    : QObject(genitore),
      togliIcona_(std::move(togliIcona)),
      opzioni_(std::move(opzioni)),
      controllo_(new QTimer(this)) {
    // One timer serves the first check and the retries, so programming a check replaces the one
    // still pending.
    controllo_->setSingleShot(true);
    connect(controllo_, &QTimer::timeout, this, &Riavvio::valuta);
}

Riavvio::~Riavvio() {
    // Both callbacks capture this and are held by the shared open set: left in place, they would
    // be called on a destroyed object.
    Aperti& a = Aperti::condivisi();
    a.impostaAnnullaRiavvio(nullptr);
    a.impostaDopoUltimaChiusura(nullptr);
}

void Riavvio::installa() {
    Aperti& a = Aperti::condivisi();
    // Stops a check still waiting on the timer; an attempt already in progress finds the opening
    // in its own later looks.
    a.impostaAnnullaRiavvio([this] { controllo_->stop(); });
    a.impostaDopoUltimaChiusura([this] {
        if (!permesso()) return;
        // A new close starts the count of attempts afresh.
        tentativi_ = 0;
        programma(opzioni_.primoControlloSecondi.value_or(misure::primoControlloRiavvioSecondi));
    });
    // With a delay given in the options the check does not wait for a first close; the default
    // delay runs only from a close.
    if (opzioni_.primoControlloSecondi && Aperti::condivisi().apertiOra().empty() && permesso())
        programma(*opzioni_.primoControlloSecondi);
}

bool Riavvio::permesso() {
    // A setting that was never written counts as not switched off.
    return !Impostazioni::condivise().booleano(chiaveRiavvioSpento).value_or(false) && eseguitoDaInstallazione();
}

bool Riavvio::programmato() const { return controllo_->isActive(); }

void Riavvio::programma(double secondi) { controllo_->start(inMs(secondi)); }

void Riavvio::traccia(const std::string& riga) const {
    if (!riga.empty() && opzioni_.traccia) opzioni_.traccia(riga);
}

// A snapshot, taken anew by valuta, ultimoControllo and aspetta, because work can start between
// one step and the next.
CondizioniRiavvio Riavvio::condizioniAttuali() {
    const StatoLavori& l = StatoCondiviso::condiviso().lavori();
    CondizioniRiavvio c;
    c.controlloOccupato = MotoreControlli::condiviso().occupato();
    c.controlloChiude = l.chiudendo;
    c.rifinitura = l.rifinitura;
    c.rifSpazio = l.rifSpazio;
    c.lavoroMonitor = l.lavoroMonitor;
    c.antivirus = l.antivirus;
    c.claudeAlLavoro = l.passoClaude == PassoStrumento::lavoro;
    c.privacyAlLavoro = PannelloPrivacy::condiviso().passo() == PannelloPrivacy::Passo::lavoro;
    c.rimedioAlLavoro = PannelloRimedi::condiviso().alLavoro();
    const auto& ai = StatoAI::condiviso().motore();
    c.spazzaturaAIAlLavoro = ai.passo() == MotoreStatoAI::Passo::lavoro || ai.cerca() || ai.pulisce();
    c.aggiornamenti = PannelloAggiornamenti::condiviso().controllando();
    c.schedaAiutante = l.faseAiutante.has_value();
    // A detached start on Unix leaves no child of this process, so the new copy is not counted
    // when aspetta reads these conditions.
    c.processiFigli = contaProcessiFigli();
    c.finestrellaModale = finestrellaModale();
    c.finestraVisibile = finestraVisibile();
    c.mouseSullaBarra = mouseSullaBarraMenu();
    return c;
}

void Riavvio::valuta() {
    // valuta can also be called directly: a check still pending would otherwise run a second time.
    controllo_->stop();
    StatoControlloRiavvio s;
    s.qualcosaAperto = !Aperti::condivisi().apertiOra().empty();
    // The permission is looked up only with nothing open, so false here can also mean that it was
    // not asked.
    s.permesso = !s.qualcosaAperto && permesso();
    s.inCorso = inCorso_;
    s.tentativi = tentativi_;
    s.sogliaImprontaByte = opzioni_.sogliaImprontaByte.value_or(misure::sogliaImprontaByte);
    s.spaziaturaSecondi = opzioni_.spaziaturaSecondi.value_or(misure::spaziaturaRiavvioSecondi);
    s.riprovaSecondi = opzioni_.riprovaSecondi.value_or(misure::riprovaRiavvioSecondi);
    if (!s.qualcosaAperto && s.permesso && !s.inCorso) {
        s.improntaByte = improntaDiQuestoProcesso();
        s.adesso = secondiDal1970(orologio().adesso());
        // No recorded relaunch reads as 0, that is 1970, so the spacing counts as long passed.
        s.ultimoRiavvio = Impostazioni::condivise().reale(chiaveRiavvioUltimo).value_or(0);
        // The reasons are read only when the footprint and the spacing let the check get that far.
        if (s.improntaByte > s.sogliaImprontaByte && s.adesso - s.ultimoRiavvio >= s.spaziaturaSecondi)
            s.motivo = motivoPerAspettare(condizioniAttuali());
    }
    const DecisioneRiavvio d = valutaRiavvio(s);
    // The decision does the counting; storing its result carries the count over to the next retry.
    tentativi_ = d.tentativi;
    traccia(d.traccia);
    switch (d.esito) {
        // No timer is left running: the next check comes from a new close or a direct call.
        case DecisioneRiavvio::Esito::fermati: return;
        case DecisioneRiavvio::Esito::riprova: programma(d.traSecondi); return;
        case DecisioneRiavvio::Esito::prepara: prepara(); return;
    }
}

void Riavvio::prepara() {
    // Set before the pause, so that a valuta falling within it skips the footprint and the
    // conditions.
    inCorso_ = true;
    // Shifting by 20 bits gives whole MiB, rounded down: 26,500,000 bytes show as 25.
    traccia("preparo: memoria " + std::to_string(improntaDiQuestoProcesso() >> 20) + " MB, sentinella da 0");
    // Not cancelled by an opening: the last check looks at the open set itself.
    QTimer::singleShot(inMs(misure::pausaPreparazioneSecondi), this, &Riavvio::ultimoControllo);
}

void Riavvio::ultimoControllo() {
    // No retry is programmed here, since the close that must follow programs a check itself. A
    // reason to wait, below, brings no such event and needs the timer.
    if (!Aperti::condivisi().apertiOra().empty()) {
        inCorso_ = false;
        traccia("annullato: si è aperto qualcosa");
        return;
    }
    if (const auto motivo = motivoPerAspettare(condizioniAttuali())) {
        inCorso_ = false;
        traccia("annullato: " + *motivo);
        programma(opzioni_.riprovaSecondi.value_or(misure::riprovaRiavvioSecondi));
        return;
    }
    lancia();
}

void Riavvio::lancia() {
    QProcess p;
    p.setProgram(QString::fromStdString(luoghi().eseguibileInstallato().string()));
    // No file-system event stream is kept here, so the hand-over's event number is 0.
    p.setArguments({QStringLiteral("--dopo-riavvio"), QString::number(::getpid()), QStringLiteral("0")});
    // setEnvironment replaces the whole environment, so the inherited variables are copied first
    // and the extra ones added to them.
    if (!opzioni_.ambienteNuova.empty()) {
        QStringList ambiente = QProcess::systemEnvironment();
        for (const auto& v : opzioni_.ambienteNuova) ambiente << QString::fromStdString(v);
        p.setEnvironment(ambiente);
    }
    // The new copy outlives this one and must not hold on to its standard streams.
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    partenza_ = std::chrono::steady_clock::now();
    qint64 pid = 0;
    // Cleared before the start, so that readiness reported in an earlier attempt cannot count for
    // this one.
    nuovaPronta_ = false;
    if (!p.startDetached(&pid) || pid <= 0) {
        inCorso_ = false;
        traccia("la nuova non parte: " + p.errorString().toStdString());
        return;
    }
    pidNuova_ = static_cast<int>(pid);
    nuova_ = std::make_unique<GuardiaProcesso>(pidNuova_);
    aspetta(0);
}

void Riavvio::nuovaCopiaPronta(int pid) {
    // Only records the fact; the next round of aspetta acts on it. The pid check leaves out other
    // copies and, as restaIo sets pidNuova_ to 0, a late report from an abandoned one.
    if (inCorso_ && pid == pidNuova_) nuovaPronta_ = true;
}

void Riavvio::restaIo(bool forza, const std::string& riga) {
    inCorso_ = false;
    if (nuova_ && !nuova_->finito()) nuova_->termina(forza);
    nuova_.reset();
    pidNuova_ = 0;
    traccia(riga);
}

void Riavvio::aspetta(int giri) {
    // Tested before readiness, so a copy that reported and then died is not handed over to. With a
    // maximum of 3, rounds 0 to 3 may wait and round 4 gives up.
    if (!nuova_ || !nuova_->valida() || nuova_->finito() || giri > misure::giriAttesaNuovaMassimi)
        return restaIo(true, "la nuova non è partita in tempo: resto io");
    if (!nuovaPronta_) {
        QTimer::singleShot(misure::giroAttesaNuovaMs, this, [this, giri] { aspetta(giri + 1); });
        return;
    }
    const bool aperto = !Aperti::condivisi().apertiOra().empty();
    const auto motivo = aperto ? std::nullopt : motivoPerAspettare(condizioniAttuali());
    if (aperto || motivo) {
        restaIo(false, "all'ultimo momento: " + (aperto ? std::string("si è aperto il pannello") : *motivo) +
                           ". Resto io");
        // With something open, the next close programs the check instead.
        if (!aperto) programma(opzioni_.riprovaSecondi.value_or(misure::riprovaRiavvioSecondi));
        return;
    }
    // Written only once the new copy is ready and nothing holds the hand-over back, so abandoned
    // attempts do not use up the spacing between relaunches.
    Impostazioni::condivise().scrivi(chiaveRiavvioUltimo, ValoreImpostazione{secondiDal1970(orologio().adesso())});
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - partenza_);
    traccia("la nuova (pid " + std::to_string(pidNuova_) + ") è pronta in " + std::to_string(ms.count()) +
            " ms · tolgo l'icona ed esco");
    if (togliIcona_) togliIcona_();
    QCoreApplication::quit();
}

}  // namespace velto
