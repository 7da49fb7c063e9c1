// The close-apps step: asking the apps to close, waiting for them, and what
// runs once the step ends.
#include "motore/Controlli/PassoChiusura.h"

#include <algorithm>

#include "motore/Controlli/MotoreControlli.h"

namespace velto {

using namespace limiti_controllo;

void PassoChiusura::apri(DopoChiusura dopo, std::vector<std::string> app) {
    m_.imposta(dopoChiusura_, dopo);
    m_.imposta(chiuse_, std::set<std::string>{});
    m_.imposta(nonChiuse_, std::vector<std::string>{});
    m_.imposta(daChiudere_, std::move(app));
}

void PassoChiusura::svuotaChiusura() {
    m_.imposta(daChiudere_, std::vector<std::string>{});
    m_.imposta(nonChiuse_, std::vector<std::string>{});
    m_.imposta(chiuse_, std::set<std::string>{});
}

void PassoChiusura::annullaChiusura() {
    // A cancel while apps are closing drops that attempt: when it ends it
    // neither opens the step again nor runs what was to follow.
    ++giroChiusura_;
    m_.imposta(chiudendo_, false);
    svuotaChiusura();
}

void PassoChiusura::lasciaAperte() {
    if (chiudendo_ || daChiudere_.empty()) return;
    svuotaChiusura();
    proseguiDopoChiusura();
}

void PassoChiusura::chiudiTutte() {
    if (daChiudere_.empty() || chiudendo_) return;
    m_.imposta(chiudendo_, true);
    m_.imposta(nonChiuse_, std::vector<std::string>{});
    auto chiusa = [this, giro = giroChiusura_ + 1](std::string nome) {
        eseguiSulPrincipale([this, giro, nome = std::move(nome)] {
            if (giro != giroChiusura_) return;
            auto c = chiuse_;
            c.insert(nome);
            m_.imposta(chiuse_, std::move(c));
        });
    };
    const int giro = ++giroChiusura_;
    auto fine = [this, giro](std::vector<std::string> ancora) {
        eseguiSulPrincipale([this, giro, ancora = std::move(ancora)]() mutable {
            if (giro != giroChiusura_) return;   // cancelled meanwhile
            m_.imposta(chiudendo_, false);
            if (!ancora.empty()) {
                m_.imposta(daChiudere_, ancora);
                m_.imposta(nonChiuse_, std::move(ancora));
                return;
            }
            // The last "chiusa" stays in view a moment before the step goes on.
            m_.attendi(nullptr, pausaDopoChiusura, [this, giro] {
                if (giro != giroChiusura_) return;
                m_.imposta(daChiudere_, std::vector<std::string>{});
                m_.imposta(chiuse_, std::set<std::string>{});
                proseguiDopoChiusura();
            });
        });
    };
    if (const auto& chiudi = m_.servizi().chiudiApp) chiudi(daChiudere_, std::move(chiusa), std::move(fine));
    else fine(daChiudere_);   // nothing can ask them: they stay open
}

void PassoChiusura::proseguiDopoChiusura() {
    switch (dopoChiusura_) {
        case DopoChiusura::prova: return m_.spazio().provaPulizia();
        case DopoChiusura::rendiVelto: return m_.riordino().rendiVelto();
        case DopoChiusura::altro: break;
    }
    if (auto poi = std::move(dopoAltro_)) {
        dopoAltro_ = nullptr;
        poi();
    }
}

void PassoChiusura::preparaChiusura(std::size_t quante, bool fermo, std::optional<std::vector<std::string>> nomi) {
    m_.imposta(dopoChiusura_, DopoChiusura::rendiVelto);
    std::vector<std::string> elenco;
    if (nomi) {
        elenco = std::move(*nomi);
    } else {
        std::set<std::string> app;
        for (const VoceSpazio& v : m_.spazio().vociScelteSpazio())
            if (v.appChiusa && v.app) app.insert(*v.app);
        elenco.assign(app.begin(), app.end());
        if (elenco.empty()) elenco = {"WhatsApp", "Spotify"};
    }
    m_.imposta(daChiudere_, elenco);
    m_.imposta(chiudendo_, !fermo);
    std::set<std::string> gia;
    if (!fermo)
        for (std::size_t i = 0; i < std::min(quante, elenco.size()); ++i) gia.insert(elenco[i]);
    m_.imposta(chiuse_, std::move(gia));
    m_.imposta(nonChiuse_, std::vector<std::string>{});
}

void PassoChiusura::chiediChiusura(std::vector<std::string> app, std::function<void()> poi) {
    if (!daChiudere_.empty() || chiudendo_) return;
    if (app.empty()) {
        if (poi) poi();
        return;
    }
    dopoAltro_ = std::move(poi);
    apri(DopoChiusura::altro, std::move(app));
}

}  // namespace velto
