// The space step of the check: choosing items, the close-apps step, the dry
// run, the cleaning run followed line by line, its result and the recheck.
#include <algorithm>

#include "motore/Controlli/MotoreControlli.h"

namespace velto {

using namespace limiti_controllo;

void MotoreControlli::sceltaSpazio(const std::string& id, bool scelta) {
    auto s = scelteSpazio_;
    if (scelta) s.insert(id);
    else s.erase(id);
    imposta(scelteSpazio_, std::move(s));
}

void MotoreControlli::scegliVoci(const std::vector<std::string>& ids, bool scelte) {
    auto s = scelteSpazio_;
    for (const auto& id : ids) {
        if (scelte) s.insert(id);
        else s.erase(id);
    }
    imposta(scelteSpazio_, std::move(s));
}

void MotoreControlli::sceltaApp(const std::string& id, bool scelta) {
    auto s = scelteApp_;
    if (scelta) s.insert(id);
    else s.erase(id);
    imposta(scelteApp_, std::move(s));
}

void MotoreControlli::avviaPuliziaSpazio() {
    const auto scelte = vociScelteSpazio();
    if (scelte.empty() || rifSpazio_ != Rifinitura::scelta || !daChiudere_.empty() || provaInCorso_) return;
    const auto aperte = servizi_.appAncoraAperte ? servizi_.appAncoraAperte(scelte) : std::vector<std::string>{};
    if (!aperte.empty()) {
        imposta(dopoChiusura_, DopoChiusura::prova);
        imposta(chiuse_, std::set<std::string>{});
        imposta(daChiudere_, aperte);
        return;
    }
    provaPulizia();
}

void MotoreControlli::provaPulizia() {
    // A second press while the dry run works finds it running and does nothing.
    if (provaInCorso_) return;
    provaInCorso_ = true;
    auto voci = vociScelteSpazio();
    auto lavoro = [this, voci = std::move(voci)] {
        const auto nomi = servizi_.nomiAppAperte ? servizi_.nomiAppAperte() : std::set<std::string>{};
        auto passi = servizi_.preparaPassi ? servizi_.preparaPassi(voci, nomi) : std::vector<PassoPulizia>{};
        eseguiSulPrincipale([this, passi = std::move(passi)]() mutable {
            provaInCorso_ = false;
            // The user may have left the choice meanwhile (another page, a new analysis).
            if (rifSpazio_ != Rifinitura::scelta) return;
            provaSpazio_ = std::move(passi);
            avvisa();
            imposta(rifSpazio_, Rifinitura::conferma);
        });
    };
    if (servizi_.sfondo) servizi_.sfondo(std::move(lavoro));
    else lavoro();
}

void MotoreControlli::tornaAllaSceltaSpazio() {
    if (rifSpazio_ != Rifinitura::conferma) return;
    imposta(rifSpazio_, Rifinitura::scelta);
    if (provaSpazio_) provaSpazio_.reset(), avvisa();
}

void MotoreControlli::confermaPuliziaSpazio() {
    // The phase moves before anything else, so a second press finds `lavoro` and does nothing.
    if (rifSpazio_ != Rifinitura::conferma || !provaSpazio_ || scartaPassiSaltati(*provaSpazio_).empty()) return;
    if (!prendiMonitor(LavoroMonitor::pulisco)) return;   // the monitor is busy: confirm again later
    imposta(rifSpazio_, Rifinitura::lavoro);
    suona(SuonoControllo::strumentoPulisce);
    inizioSpazio_ = orologio().adesso();
    imposta(ricontrollatoAlle_, std::optional<Orologio::Istante>{});
    liberoPrimaSpazio_ = disco_ ? disco_->libero : 0;

    const auto passi = *provaSpazio_;
    const auto inizio = orologio().monotono();
    leggiDiscoDurante(++giroDisco_);
    passiVelto_->nuovaCorsa(passiVeltoDaPulizia(passi));
    if (servizi_.segnaAvanzamento) eseguiSulPrincipale([f = servizi_.segnaAvanzamento] { f(std::nullopt, 0.0); });
    const double ritmo = ritmoPuliziaSecondi(scartaPassiSaltati(passi).size());

    auto lavoro = [this, passi, ritmo, inizio] {
        EventoPulizia evento = [this](const EsecuzioneSpazio::Evento& e) {
            eseguiSulPrincipale([this, e] { aggiornaPasso(e); });
        };
        EsitoSpazio esito = servizi_.eseguiPulizia ? servizi_.eseguiPulizia(passi, origineSpazio, evento, ritmo)
                                                   : EsitoSpazio{};
        eseguiSulPrincipale([this, inizio, esito = std::move(esito)]() mutable {
            const auto resto = std::chrono::duration_cast<std::chrono::milliseconds>(
                minimoLavoroSpazio - (orologio().monotono() - inizio));
            auto fine = [this, esito = std::move(esito)]() mutable { fineLavoroSpazio(std::move(esito)); };
            if (resto.count() > 0) attendi(nullptr, resto, std::move(fine));
            else fine();
        });
    };
    if (servizi_.sfondo) servizi_.sfondo(std::move(lavoro));
    else lavoro();
}

void MotoreControlli::aggiornaPasso(const EsecuzioneSpazio::Evento& e) { passiVelto_->applicaEvento(e); }

void MotoreControlli::leggiDiscoDurante(int giro) {
    if (giro != giroDisco_ || !servizi_.discoAvvio) return;
    auto lettura = [this, giro] {
        auto d = servizi_.discoAvvio();
        eseguiSulPrincipale([this, giro, d] {
            // A reading that arrives after the run ended must not replace the final one.
            if (giro != giroDisco_) return;
            if (d) imposta(disco_, d);
            attendi(nullptr, intervalloDiscoLavoro, [this, giro] { leggiDiscoDurante(giro); });
        });
    };
    if (servizi_.sfondo) servizi_.sfondo(std::move(lettura));
    else lettura();
}

void MotoreControlli::fineLavoroSpazio(EsitoSpazio esito) {
    ++giroDisco_;   // stops the readings of the run
    esitoSpazio_ = std::move(esito);
    avvisa();
    std::set<std::string> pulite;
    if (provaSpazio_)
        for (const PassoPulizia& p : scartaPassiSaltati(*provaSpazio_)) pulite.insert(p.voce.id);
    if (analisi_) {
        std::erase_if(analisi_->voci, [&](const VoceSpazio& v) { return pulite.contains(v.id); });
        risultati_[Sezione::spazio] = righeRisultatoSpazio(*analisi_);
        avvisa();
    }
    auto scelte = scelteSpazio_;
    for (const auto& id : pulite) scelte.erase(id);
    imposta(scelteSpazio_, std::move(scelte));
    lasciaMonitor();
    if (servizi_.discoAvvio)
        if (auto d = servizi_.discoAvvio()) imposta(disco_, d);
    imposta(rifSpazio_, Rifinitura::fatta);
    ricontrollaSpazio();
}

void MotoreControlli::chiudiEsitoSpazio() {
    if (rifSpazio_ != Rifinitura::fatta) return;
    imposta(rifSpazio_, Rifinitura::scelta);
    if (esitoSpazio_) esitoSpazio_.reset(), avvisa();
    if (provaSpazio_) provaSpazio_.reset(), avvisa();
}

void MotoreControlli::ricontrollaSpazio() {
    if (ricontrollo_ || attiva_ || tutto_ || !servizi_.analizzaSpazio) return;
    imposta(ricontrollo_, std::optional<std::pair<std::string, double>>{{"Ricontrollo il disco", 0.01}});
    Avanzamento avanzamento = [this](const std::string& testo, double quota) {
        eseguiSulPrincipale([this, testo, quota] {
            if (ricontrollo_) imposta(ricontrollo_, std::optional<std::pair<std::string, double>>{{testo, quota}});
        });
    };
    auto fine = [this](AnalisiSpazio a) {
        eseguiSulPrincipale([this, a = std::move(a)]() mutable {
            AnalisiSpazio nuova = a.riprendiMisure(analisi_ ? &*analisi_ : nullptr);
            std::set<std::string> ancora;
            for (const VoceSpazio& v : nuova.voci)
                if (scelteSpazio_.contains(v.id)) ancora.insert(v.id);
            analisi_ = std::move(nuova);
            avvisa();
            imposta(scelteSpazio_, std::move(ancora));
            risultati_[Sezione::spazio] = righeRisultatoSpazio(*analisi_);
            avvisa();
            if (servizi_.discoAvvio)
                if (auto d = servizi_.discoAvvio()) imposta(disco_, d);
            imposta(ricontrollo_, std::optional<std::pair<std::string, double>>{});
            imposta(ricontrollatoAlle_, std::optional<Orologio::Istante>{orologio().adesso()});
            suona(SuonoControllo::strumentoPulito);
        });
    };
    servizi_.analizzaSpazio(GradoControllo::intermedio, std::move(avanzamento), std::move(fine));
}

// ---- the close-apps step ----

void MotoreControlli::svuotaChiusura() {
    imposta(daChiudere_, std::vector<std::string>{});
    imposta(nonChiuse_, std::vector<std::string>{});
    imposta(chiuse_, std::set<std::string>{});
}

void MotoreControlli::annullaChiusura() {
    // A cancel while apps are closing drops that attempt: when it ends it
    // neither opens the step again nor runs what was to follow.
    ++giroChiusura_;
    imposta(chiudendo_, false);
    svuotaChiusura();
}

void MotoreControlli::lasciaAperte() {
    if (chiudendo_ || daChiudere_.empty()) return;
    svuotaChiusura();
    proseguiDopoChiusura();
}

void MotoreControlli::chiudiTutte() {
    if (daChiudere_.empty() || chiudendo_) return;
    imposta(chiudendo_, true);
    imposta(nonChiuse_, std::vector<std::string>{});
    auto chiusa = [this, giro = giroChiusura_ + 1](std::string nome) {
        eseguiSulPrincipale([this, giro, nome = std::move(nome)] {
            if (giro != giroChiusura_) return;
            auto c = chiuse_;
            c.insert(nome);
            imposta(chiuse_, std::move(c));
        });
    };
    const int giro = ++giroChiusura_;
    auto fine = [this, giro](std::vector<std::string> ancora) {
        eseguiSulPrincipale([this, giro, ancora = std::move(ancora)]() mutable {
            if (giro != giroChiusura_) return;   // cancelled meanwhile
            imposta(chiudendo_, false);
            if (!ancora.empty()) {
                imposta(daChiudere_, ancora);
                imposta(nonChiuse_, std::move(ancora));
                return;
            }
            // The last "chiusa" stays in view a moment before the step goes on.
            attendi(nullptr, pausaDopoChiusura, [this, giro] {
                if (giro != giroChiusura_) return;
                imposta(daChiudere_, std::vector<std::string>{});
                imposta(chiuse_, std::set<std::string>{});
                proseguiDopoChiusura();
            });
        });
    };
    if (servizi_.chiudiApp) servizi_.chiudiApp(daChiudere_, std::move(chiusa), std::move(fine));
    else fine(daChiudere_);   // nothing can ask them: they stay open
}

void MotoreControlli::proseguiDopoChiusura() {
    switch (dopoChiusura_) {
        case DopoChiusura::prova: return provaPulizia();
        case DopoChiusura::rendiVelto: return rendiVelto();
        case DopoChiusura::altro: break;
    }
    if (auto poi = std::move(dopoAltro_)) {
        dopoAltro_ = nullptr;
        poi();
    }
}

void MotoreControlli::preparaChiusura(std::size_t quante, bool fermo, std::optional<std::vector<std::string>> nomi) {
    imposta(dopoChiusura_, DopoChiusura::rendiVelto);
    std::vector<std::string> elenco;
    if (nomi) {
        elenco = std::move(*nomi);
    } else {
        std::set<std::string> app;
        for (const VoceSpazio& v : vociScelteSpazio())
            if (v.appChiusa && v.app) app.insert(*v.app);
        elenco.assign(app.begin(), app.end());
        if (elenco.empty()) elenco = {"WhatsApp", "Spotify"};
    }
    imposta(daChiudere_, elenco);
    imposta(chiudendo_, !fermo);
    std::set<std::string> gia;
    if (!fermo)
        for (std::size_t i = 0; i < std::min(quante, elenco.size()); ++i) gia.insert(elenco[i]);
    imposta(chiuse_, std::move(gia));
    imposta(nonChiuse_, std::vector<std::string>{});
}

void MotoreControlli::chiediChiusura(std::vector<std::string> app, std::function<void()> poi) {
    if (!daChiudere_.empty() || chiudendo_) return;
    if (app.empty()) {
        if (poi) poi();
        return;
    }
    imposta(dopoChiusura_, DopoChiusura::altro);
    dopoAltro_ = std::move(poi);
    imposta(chiuse_, std::set<std::string>{});
    imposta(nonChiuse_, std::vector<std::string>{});
    imposta(daChiudere_, std::move(app));
}

}  // namespace velto
