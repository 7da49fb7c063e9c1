/*
 * Carries work to the background and answers back through the services' hooks, calling directly
 * where a hook is not set.
 */
#include "motore/Antivirus/NucleoAntivirus.h"

namespace velto {

NucleoAntivirus::NucleoAntivirus(ServiziAntivirus servizi) : servizi_(std::move(servizi)) {}

NucleoAntivirus::~NucleoAntivirus() { *vivo_ = false; }

int NucleoAntivirus::osserva(std::function<void()> osservatore) { return osservatori_.aggiungi(std::move(osservatore)); }

void NucleoAntivirus::smettiDiOsservare(int gettone) { osservatori_.togli(gettone); }

void NucleoAntivirus::avvisa() { osservatori_.avvisa(); }

NucleoAntivirus::Posta NucleoAntivirus::postino() const {
    return [vivo = vivo(), posta = servizi_.sulPrincipale](std::function<void()> f) {
        // The flag is read when the closure runs, not when it is posted, since the model may go in
        // between. `this` is not captured, so the returned function can outlive the model.
        auto guardato = [vivo, f = std::move(f)] {
            const auto v = vivo.lock();
            if (v && *v) f();
        };
        if (posta) posta(std::move(guardato));
        else guardato();
    };
}

void NucleoAntivirus::inSfondo(std::function<void()> lavoro) {
    if (servizi_.sfondo) servizi_.sfondo(std::move(lavoro));
    else lavoro();
}

}  // namespace velto
