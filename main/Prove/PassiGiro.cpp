/*
 * Gives the picture tours their common skeleton: a deferred start, a polling loop written as a
 * chain of callbacks, a picture step and an exit. A tour passes its next step as a callback, and
 * that step runs whether the awaited state came or the deadline passed, so a step that cares must
 * look at the state again.
 */
#include "Prove/PassiGiro.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "Prove/AiutiProve.h"
#include "Prove/ArgomentiProve.h"
#include "Prove/CatturaFinestra.h"
#include "Prove/FinestreProve.h"
#include "Prove/GiraFinche.h"
#include "Prove/ImmagineFinestra.h"

namespace velto::Prove {

bool avviaGiroInCartella(const ArgomentiProve& a, std::string_view interruttore,
                         std::function<void(const std::string& cartella)> giro) {
    const auto cartella = cartellaDopo(a, interruttore);
    if (!cartella) return false;
    // The folder and the tour are captured by value, because the arguments may be gone when the
    // event loop runs this.
    QTimer::singleShot(0, [c = *cartella, giro = std::move(giro)] {
        std::error_code e;
        std::filesystem::create_directories(c, e);
        giro(c);
    });
    return true;
}

void aspettaFinche(std::function<bool()> fatto, double passoSecondi,
                   std::optional<std::chrono::steady_clock::time_point> scadenza, std::function<void()> poi) {
    // The state is checked before the deadline, so even a deadline already past allows one look.
    if (fatto() || (scadenza && std::chrono::steady_clock::now() >= *scadenza)) return poi();
    pausa(passoSecondi, [fatto = std::move(fatto), passoSecondi, scadenza, poi = std::move(poi)]() mutable {
        aspettaFinche(std::move(fatto), passoSecondi, scadenza, std::move(poi));
    });
}

std::chrono::steady_clock::time_point fraSecondi(double secondi) {
    // Fractions of a millisecond are cut off: 0.0015 s becomes 1 ms.
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long long>(secondi * 1000));
}

std::string parolaAspetto(bool scuro) { return scuro ? "scuro" : "chiaro"; }

void fotoDelGiro(const QWidget* finestra, const std::string& cartella, const std::string& base, bool scuro) {
    if (finestra && finestra->isVisible()) {
        // The window may be destroyed during the wait; the guarded pointer then turns null and the
        // wait gets a reason instead of a dangling reference.
        QPointer<const QWidget> guardia(finestra);
        aspettaFermaOEsci(*finestra, base + "-" + parolaAspetto(scuro),
                          [guardia] {
                              return guardia ? motivoFinestraNonFerma(*guardia, CambioDiPagina::ignorato)
                                             : std::string("the window was closed");
                          });
    }
    if (const auto foto = immagineFinestra(finestra, true))
        salvaPNG(*foto, cartella, base + "-" + parolaAspetto(scuro) + ".png");
}

void fineGiro() {
    // _Exit runs no destructors or exit handlers and need not flush streams, so buffered output
    // has to go out first.
    std::fflush(nullptr);
    std::_Exit(0);
}

}  // namespace velto::Prove
