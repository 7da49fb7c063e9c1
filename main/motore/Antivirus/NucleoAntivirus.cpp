#include "motore/Antivirus/NucleoAntivirus.h"

namespace velto {

NucleoAntivirus::NucleoAntivirus(ServiziAntivirus servizi) : servizi_(std::move(servizi)) {}

NucleoAntivirus::~NucleoAntivirus() { *vivo_ = false; }

int NucleoAntivirus::osserva(std::function<void()> osservatore) {
    const int gettone = prossimoGettone_++;
    osservatori_[gettone] = std::move(osservatore);
    return gettone;
}

void NucleoAntivirus::smettiDiOsservare(int gettone) { osservatori_.erase(gettone); }

void NucleoAntivirus::avvisa() {
    const auto copia = osservatori_;
    for (const auto& [g, o] : copia)
        if (o) o();
}

NucleoAntivirus::Posta NucleoAntivirus::postino() const {
    return [vivo = vivo(), posta = servizi_.sulPrincipale](std::function<void()> f) {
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
