// The close-apps step: asking the apps to close, waiting for them, and what
// runs once the step ends.
#include "motore/Controlli/PassoChiusura.h"

#include <algorithm>

#include "motore/Controlli/LimitiControllo.h"
#include "motore/Sistema/EsecutorePrincipale.h"

namespace velto {

using namespace limiti_controllo;

void PassoChiusura::apri(DopoChiusura dopo, std::vector<std::string> app) {
    n_.imposta(dopoChiusura_, dopo);
    n_.imposta(chiuse_, std::set<std::string>{});
    n_.imposta(nonChiuse_, std::vector<std::string>{});
    n_.impostaDaChiudere(std::move(app));
}

void PassoChiusura::svuotaChiusura() {
    n_.impostaDaChiudere({});
    n_.imposta(nonChiuse_, std::vector<std::string>{});
    n_.imposta(chiuse_, std::set<std::string>{});
}

void PassoChiusura::annullaChiusura() {
    // A cancel while apps are closing drops that attempt: when it ends it
    // neither opens the step again nor runs what was to follow.
    ++giroChiusura_;
    n_.impostaChiudendo(false);
    svuotaChiusura();
}

void PassoChiusura::lasciaAperte() {
    if (n_.chiudendo() || n_.daChiudere().empty()) return;
    svuotaChiusura();
    proseguiDopoChiusura();
}

void PassoChiusura::chiudiTutte() {
    if (n_.daChiudere().empty() || n_.chiudendo()) return;
    n_.impostaChiudendo(true);
    n_.imposta(nonChiuse_, std::vector<std::string>{});
    auto chiusa = [this, giro = giroChiusura_ + 1](std::string nome) {
        eseguiSulPrincipale([this, giro, nome = std::move(nome)] {
            if (giro != giroChiusura_) return;
            auto c = chiuse_;
            c.insert(nome);
            n_.imposta(chiuse_, std::move(c));
        });
    };
    const int giro = ++giroChiusura_;
    auto fine = [this, giro](std::vector<std::string> ancora) {
        eseguiSulPrincipale([this, giro, ancora = std::move(ancora)]() mutable {
            if (giro != giroChiusura_) return;   // cancelled meanwhile
            n_.impostaChiudendo(false);
            if (!ancora.empty()) {
                n_.impostaDaChiudere(ancora);
                n_.imposta(nonChiuse_, std::move(ancora));
                return;
            }
            // The last "chiusa" stays in view a moment before the step goes on.
            n_.attendi(nullptr, pausaDopoChiusura, [this, giro] {
                if (giro != giroChiusura_) return;
                n_.impostaDaChiudere({});
                n_.imposta(chiuse_, std::set<std::string>{});
                proseguiDopoChiusura();
            });
        });
    };
    if (const auto& chiudi = n_.servizi().chiudiApp) chiudi(n_.daChiudere(), std::move(chiusa), std::move(fine));
    else fine(n_.daChiudere());   // nothing can ask them: they stay open
}

void PassoChiusura::proseguiDopoChiusura() {
    switch (dopoChiusura_) {
        case DopoChiusura::prova:
            if (seguiti_.prova) seguiti_.prova();
            return;
        case DopoChiusura::rendiVelto:
            if (seguiti_.rendiVelto) seguiti_.rendiVelto();
            return;
        case DopoChiusura::altro: break;
    }
    if (auto poi = std::move(dopoAltro_)) {
        dopoAltro_ = nullptr;
        poi();
    }
}

void PassoChiusura::chiediChiusura(std::vector<std::string> app, std::function<void()> poi) {
    if (!n_.daChiudere().empty() || n_.chiudendo()) return;
    if (app.empty()) {
        if (poi) poi();
        return;
    }
    dopoAltro_ = std::move(poi);
    apri(DopoChiusura::altro, std::move(app));
}

}  // namespace velto
