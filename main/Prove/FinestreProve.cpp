/*
 * Opens the windows the tours photograph and decides when they are ready for it. Opening one
 * forces the scheme, builds and fills the window, counts it for the monitor's readings, then
 * centres and shows it. Getting it exposed is tried screen by screen through callbacks, while the
 * waits for stillness turn the event loop until no reason to wait is left. The forced scheme and
 * the count of living windows are shared by the whole process.
 */
#include "Prove/FinestreProve.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <limits>
#include <vector>

#include "Prove/AiutiProve.h"
#include "Prove/GiraFinche.h"
#include "Prove/MonitorPerFoto.h"
#include "Prove/PassiGiro.h"
#include "interfaccia/Puntini/AspettoApp.h"
#include "interfaccia/App/Cornice.h"
#include "interfaccia/Monitor/Monitor.h"
#include "interfaccia/FinestraGrande/FinestraPuntini.h"
#include "interfaccia/FinestraGrande/RicordiFinestra.h"
#include "interfaccia/FinestraVetro/FinestraSagomata.h"
#include "interfaccia/Marchio/ConBenvenuto.h"
#include "interfaccia/Monitor/PannelloPuntini.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Dissolvenza.h"
#include "interfaccia/Suoni/PreferenzeDesktop.h"

namespace velto::Prove {
namespace {

Schema schemaDi(bool scuro) { return scuro ? Schema::scuro : Schema::chiaro; }

// Works with the frame, title bar included, because move() also places the frame's corner; the
// plain geometry would leave the window off centre.
void centraSu(QWidget* finestra, const QScreen* schermo) {
    QRect r = finestra->frameGeometry();
    r.moveCenter(schermo->availableGeometry().center());
    finestra->move(r.topLeft());
}

void mostraDavanti(QWidget* finestra) {
    finestra->show();
    finestra->raise();
}

// isVisible() turns true as soon as show() is called, so the native window's exposure is asked
// too; before that window exists the handle is null.
bool esposta(const QWidget* finestra) {
    const QWindow* w = finestra->windowHandle();
    return finestra->isVisible() && w && w->isExposed();
}

// Tries the screen at indice and calls itself for the next. With two screens, 0 then 1 are tried,
// and after the last poi runs even if the window was never exposed. It also runs when the window
// has been destroyed, so it must not count on either.
void provaSchermo(QPointer<QWidget> finestra, int indice, std::function<void()> poi) {
    const auto schermi = QGuiApplication::screens();
    if (!finestra || indice >= schermi.size()) return poi();
    centraSu(finestra, schermi[indice]);
    mostraDavanti(finestra);
    // The window server exposes it when it gets to it: looked at until then, for
    // a loaded machine's time; a screen that never does passes to the next one.
    aspettaFinche([finestra] { return !finestra || esposta(finestra); }, passoEsposizioneSecondi,
                  fraSecondi(attesaVistaFermaMs / 1000.0), [finestra, indice, poi = std::move(poi)]() mutable {
                      const bool ultimo = indice + 1 >= QGuiApplication::screens().size();
                      if (!finestra || esposta(finestra) || ultimo) return poi();
                      provaSchermo(finestra, indice + 1, std::move(poi));
                  });
}

// The panel's borderless glass card; its only child is the panel.
class CartaPannello final : public QWidget {
public:
    explicit CartaPannello(bool scuro) : scuro_(scuro) {
        setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
        setAttribute(Qt::WA_TranslucentBackground);
        auto* colonna = new QVBoxLayout(this);
        colonna->setContentsMargins(0, 0, 0, 0);
        // The card keeps to its layout's preferred size, so it follows the panel's height.
        colonna->setSizeConstraint(QLayout::SetFixedSize);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        disegnaVetroPannello(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), scuro_);
    }

private:
    bool scuro_;
};

// Each window and card turns the monitor's readings on while it lives; the
// last one to go turns them off, so no reading runs on once the harness's
// windows are gone.
void tieniClienteProve(QWidget* finestra) {
    // With two windows open the count is 2; the first to be destroyed leaves 1 and the readings
    // on, the second brings 0 and removes the client. A window that is only hidden still counts.
    static int vive = 0;
    ++vive;
    Monitor::condiviso().aggiungiCliente(clienteProve);
    QObject::connect(finestra, &QObject::destroyed, [] {
        if (--vive == 0) Monitor::condiviso().togliCliente(clienteProve);
    });
}

}  // namespace

void forzaSchema(bool scuro) {
    schemaForzato() = schemaDi(scuro);
    AspettoApp::condiviso().applica();
}

FinestraSagomata* apriFinestraProve(bool scuro) {
    // Cleared before FinestraPuntini is made below, so that the new contents start without what an
    // earlier window left.
    RicordiFinestra::condivisi().azzera();
    forzaSchema(scuro);
    auto* f = new FinestraSagomata(larghezzaFinestraProvePunti, altezzaFinestraProvePunti);
    // Without this, closing would only hide the window, and destroyed, which lowers the count,
    // would not come.
    f->setAttribute(Qt::WA_DeleteOnClose);
    tieniClienteProve(f);
    impostaSchema(f, schemaDi(scuro));
    // The window buttons never show in a picture.
    for (QAbstractButton* b : f->pulsanti())
        if (auto* e = qobject_cast<QGraphicsOpacityEffect*>(b->graphicsEffect())) e->setOpacity(0.0);
    f->ospita(new ConBenvenuto(new FinestraPuntini));
    if (const QScreen* s = f->screen()) centraSu(f, s);
    mostraDavanti(f);
    return f;
}

std::string motivoFinestraNonFerma(const QWidget& finestra, CambioDiPagina cambio) {
    if (dissolvenzaSu(&finestra)) return "a change of scheme fades over it";
    for (const ConBenvenuto* b : finestra.findChildren<ConBenvenuto*>())
        if (b->inMoto()) return "its welcome plays";
    if (cambio == CambioDiPagina::atteso)
        for (const FinestraPuntini* f : finestra.findChildren<FinestraPuntini*>())
            if (f->inDissolvenza()) return "a change of page fades inside it";
    return {};
}

void aspettaFinestreFerme(const std::string& nome) {
    // Guarded: a window may go while another one is waited for.
    std::vector<QPointer<QWidget>> finestre;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) finestre.emplace_back(w);
    // The list is fixed before the first wait, so a window opened during one is not waited for,
    // and one hidden or destroyed meanwhile is skipped.
    for (const QPointer<QWidget>& guardia : finestre)
        if (guardia && guardia->isVisible())
            aspettaFermaOEsci(*guardia, nome, [guardia] {
                return guardia ? motivoFinestraNonFerma(*guardia) : std::string("the window was closed");
            });
}

void quandoFerme(std::string nome, std::function<void()> poi) {
    QTimer::singleShot(0, qApp, [nome = std::move(nome), poi = std::move(poi)] {
        aspettaFinestreFerme(nome);
        aspettaPrimaLettura(nome);
        poi();
    });
}

void rendiVisibile(QWidget* finestra, std::function<void()> poi) {
    if (QGuiApplication::screens().isEmpty()) return poi();
    provaSchermo(QPointer<QWidget>(finestra), 0, std::move(poi));
}

void PannelloProve::riadatta() const {
    if (finestra) finestra->adjustSize();
}

PannelloProve apriPannelloProve(bool scuro) {
    forzaSchema(scuro);
    // The card has no parent and no delete-on-close, so the monitor's client stays until the
    // caller deletes it.
    auto* carta = new CartaPannello(scuro);
    tieniClienteProve(carta);
    auto* vista = new PannelloPuntini(Monitor::condiviso(), std::numeric_limits<double>::infinity(), [] {}, carta);
    carta->layout()->addWidget(vista);
    impostaSchema(carta, schemaDi(scuro));
    carta->adjustSize();
    if (const QScreen* s = carta->screen()) centraSu(carta, s);
    // Shown with no motion, the panel's dots stand lit from its first frame:
    // its entrance is no part of the pictures and probes that follow.
    const bool menoMoto = menoMotoDesktop(), suoni = suoniDiSistemaAccesi();
    // Both preferences were read first because this call replaces them; sound is passed on as it
    // was, and motion is put back straight after the show.
    fissaPreferenzeDesktop(true, suoni);
    mostraDavanti(carta);
    fissaPreferenzeDesktop(menoMoto, suoni);
    return {carta, vista};
}

}  // namespace velto::Prove
