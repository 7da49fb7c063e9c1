/*
 * Opens and closes the panel that hangs from the tray icon. A click is turned into opening,
 * closing or nothing from the present state and the time of the last closing; losing the focus to
 * another application closes it too. Each opening builds a new window and each closing gives up
 * the pointers at once, leaving the old window to fade out and delete itself. While open, the
 * panel is registered with the monitor and the list of open views.
 */
#include "app/PannelloBarra.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QTimer>

#include <optional>
#include <string>

#include "app/VoceBarra.h"
#include "interfaccia/Condivisi/Aperti.h"
#include "interfaccia/App/Cornice.h"
#include "interfaccia/Monitor/Monitor.h"
#include "motore/Avvio/ClicVoce.h"
#include "motore/Finestra/Geometria.h"
#include "motore/Finestra/Misure.h"

namespace velto {

using namespace misure;

namespace {

// The key for both registrations: apri() and chiudi() must use the same one or the panel stays
// registered after it closes.
const std::string nomePannello = "pannello";

// Tries the screen under the icon's centre, then the primary one, then the first in the list; null
// is left for the case of no screen at all.
QScreen* schermoPer(const QRect& vicino) {
    if (!vicino.isEmpty())
        if (QScreen* s = QGuiApplication::screenAt(vicino.center())) return s;
    if (QScreen* s = QGuiApplication::primaryScreen()) return s;
    const auto tutti = QGuiApplication::screens();
    return tutti.isEmpty() ? nullptr : tutti.front();
}

Rettangolo rettangolo(const QRect& r) { return {double(r.x()), double(r.y()), double(r.width()), double(r.height())}; }

}  // namespace

PannelloBarra::PannelloBarra(const VoceBarra& voce, std::function<void()> apriVelto, QObject* genitore)
    : QObject(genitore), voce_(voce), apriVelto_(std::move(apriVelto)) {}

// Covers a panel still open. One already fading has left finestra_ null and is deleted by its own
// callback.
PannelloBarra::~PannelloBarra() { delete finestra_; }

void PannelloBarra::clic() {
    switch (effettoClicVoce(aperto(), std::chrono::steady_clock::now(), chiusoAlle_)) {
        case EffettoClic::chiudi: chiudi(); break;
        case EffettoClic::apri: apri(); break;
        case EffettoClic::niente: break;
    }
}

// With no icon, or one whose place is unknown, every position counts as outside. Otherwise the
// icon grows by the margin on each side: with a margin of 4, a 24 by 24 icon would cover 32 by 32.
bool PannelloBarra::fuoriDallIcona() const {
    if (!voce_.icona()) return true;
    const QRect icona = voce_.geometria();
    const int m = static_cast<int>(margineClicIconaPunti);
    return icona.isEmpty() || !icona.adjusted(-m, -m, m, m).contains(QCursor::pos());
}

void PannelloBarra::apri() {
    // These early returns stand before the registrations below, so a panel that does not open
    // leaves nothing to undo.
    if (finestra_ || !voce_.icona()) return;
    QScreen* schermo = schermoPer(voce_.geometria());
    if (!schermo) return;
    const QRect visibile = schermo->availableGeometry();
    const QRect icona = voce_.geometria();
    const Rettangolo r = corniceDelPannello(rettangolo(schermo->geometry()), rettangolo(visibile),
                                            icona.isEmpty() ? std::nullopt : std::optional(rettangolo(icona)));
    // Rounded once and used for both the content and the window, so their heights cannot differ by
    // a pixel.
    const int altezza = qRound(r.altezza);
    Monitor::condiviso().aggiungiCliente(nomePannello);
    Aperti::condivisi().segnaAperto(nomePannello);
    auto* finestra = new FinestraSospesa;
    auto* comparsa = new Comparsa(finestra);   // lives and dies with its window
    QPointer<PannelloBarra> io(this);
    auto* cornice = new Cornice(*comparsa, altezza, [io] {
        if (!io) return;
        io->chiudi();
        if (io->apriVelto_) io->apriVelto_();
    }, finestra);
    cornice->setGeometry(0, 0, static_cast<int>(larghezzaPannelloPunti), altezza);
    finestra->setGeometry(qRound(r.x), qRound(r.y), qRound(r.larghezza), altezza);
    connect(finestra, &FinestraSospesa::esc, this, &PannelloBarra::chiudi);
    // Waits one turn of the event loop, since the next active window may not be known yet when
    // this one loses the focus.
    connect(finestra, &FinestraSospesa::lasciata, this, [io] {
        // Only a click that went to another application closes it; one on the icon is the icon's.
        QTimer::singleShot(0, io, [io] {
            if (io && QApplication::activeWindow() == nullptr && io->fuoriDallIcona()) io->chiudi();
        });
    });
    finestra->show();
    finestra->raise();
    finestra->activateWindow();
    finestra_ = finestra;
    comparsa_ = comparsa;
    // The entrance starts after the window has been shown; with comparsa as context, the call is
    // dropped if the window dies first.
    QTimer::singleShot(0, comparsa, [comparsa] { comparsa->muovi(true, animazioneEntrata); });
}

void PannelloBarra::chiudi() {
    if (!finestra_ || !comparsa_) return;
    QPointer<FinestraSospesa> finestra = finestra_;
    QPointer<Comparsa> comparsa = comparsa_;
    // Cleared before the fade begins: a second chiudi() stops at the guard above, and apri() can
    // build a new window while this one is still fading.
    finestra_ = nullptr;
    comparsa_ = nullptr;
    chiusoAlle_ = std::chrono::steady_clock::now();
    Monitor::condiviso().togliCliente(nomePannello);
    Aperti::condivisi().quandoSiChiude(nomePannello);
    // The guarded pointer covers a window destroyed during the fade. deleteLater() is needed
    // because this callback is run for the animation, whose object belongs to the window being
    // deleted.
    comparsa->muovi(false, animazioneUscita, [finestra] {
        if (!finestra) return;
        finestra->hide();
        finestra->deleteLater();
    });
}

}  // namespace velto
