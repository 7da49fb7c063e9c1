// The space step of the check: choosing items, the dry run, the cleaning run
// followed line by line, its result and the recheck.
#include "motore/Controlli/SpazioControllo.h"

#include <algorithm>

#include "motore/Analisi/TitoloPulizia.h"
#include "motore/Controlli/MotoreControlli.h"

namespace velto {

using namespace limiti_controllo;

std::vector<VoceSpazio> SpazioControllo::vociScelteSpazio() const {
    std::vector<VoceSpazio> v;
    if (!analisi_) return v;
    for (const VoceSpazio& x : analisi_->voci)
        if (scelteSpazio_.contains(x.id) && !x.esclusa) v.push_back(x);
    return v;
}

std::int64_t SpazioControllo::byteConsigliati() const {
    if (!analisi_) return 0;
    std::vector<VoceSpazio> consigliate;
    for (const VoceSpazio& v : analisi_->voci)
        if (v.consigliato) consigliate.push_back(v);
    return sommaByteVoci(consigliate);
}

void SpazioControllo::impostaAnalisi(AnalisiSpazio analisi) {
    analisi_ = std::move(analisi);
    m_.avvisa();
}

void SpazioControllo::impostaScelteSpazio(std::set<std::string> scelte) { m_.imposta(scelteSpazio_, std::move(scelte)); }

void SpazioControllo::impostaRifinitura(Rifinitura r) { m_.imposta(rifSpazio_, r); }

void SpazioControllo::togliDallAnalisi(const std::set<std::string>& ids) {
    if (!analisi_ || ids.empty()) return;
    std::erase_if(analisi_->voci, [&](const VoceSpazio& v) { return ids.contains(v.id); });
    m_.avvisa();
}

void SpazioControllo::leggiDisco() {
    if (const auto& disco = m_.servizi().discoAvvio)
        if (auto d = disco()) m_.imposta(disco_, d);
}

// ---- opening and leaving ----

void SpazioControllo::apriSceltaSpazio() {
    if (!analisi_ || m_.occupato() || m_.riordino().rifinitura() == Rifinitura::lavoro) return;
    const Fase& fase = m_.giro().fase();
    m_.imposta(ritornoSpazio_, fase.caso == FaseControllo::spazio ? Fase{} : fase);
    m_.imposta(rifSpazio_, Rifinitura::scelta);
    if (provaSpazio_) provaSpazio_.reset(), m_.avvisa();
    if (esitoSpazio_) esitoSpazio_.reset(), m_.avvisa();
    m_.giro().impostaFase(Fase::di(FaseControllo::spazio));
}

void SpazioControllo::chiudiSpazio() {
    if (rifSpazio_ == Rifinitura::lavoro) return;
    m_.imposta(rifSpazio_, Rifinitura::scelta);
    m_.giro().impostaFase(ritornoSpazio_);
}

void SpazioControllo::tornaAllInizio() {
    m_.imposta(rifSpazio_, Rifinitura::scelta);
    if (provaSpazio_) provaSpazio_.reset(), m_.avvisa();
    if (esitoSpazio_) esitoSpazio_.reset(), m_.avvisa();
    m_.giro().impostaFase(ritornoSpazio_.caso == FaseControllo::spazio ? Fase{} : ritornoSpazio_);
}

// ---- choosing and the dry run ----

void SpazioControllo::sceltaSpazio(const std::string& id, bool scelta) {
    auto s = scelteSpazio_;
    if (scelta) s.insert(id);
    else s.erase(id);
    m_.imposta(scelteSpazio_, std::move(s));
}

void SpazioControllo::scegliVoci(const std::vector<std::string>& ids, bool scelte) {
    auto s = scelteSpazio_;
    for (const auto& id : ids) {
        if (scelte) s.insert(id);
        else s.erase(id);
    }
    m_.imposta(scelteSpazio_, std::move(s));
}

void SpazioControllo::avviaPuliziaSpazio() {
    const auto scelte = vociScelteSpazio();
    if (scelte.empty() || rifSpazio_ != Rifinitura::scelta || !m_.chiusura().daChiudere().empty() || provaInCorso_) return;
    const auto& ancoraAperte = m_.servizi().appAncoraAperte;
    const auto aperte = ancoraAperte ? ancoraAperte(scelte) : std::vector<std::string>{};
    if (!aperte.empty()) return m_.chiusura().apri(DopoChiusura::prova, aperte);
    provaPulizia();
}

void SpazioControllo::provaPulizia() {
    // A second press while the dry run works finds it running and does nothing.
    if (provaInCorso_) return;
    provaInCorso_ = true;
    auto voci = vociScelteSpazio();
    auto lavoro = [this, voci = std::move(voci)] {
        const auto& sv = m_.servizi();
        const auto nomi = sv.nomiAppAperte ? sv.nomiAppAperte() : std::set<std::string>{};
        auto passi = sv.preparaPassi ? sv.preparaPassi(voci, nomi) : std::vector<PassoPulizia>{};
        eseguiSulPrincipale([this, passi = std::move(passi)]() mutable {
            provaInCorso_ = false;
            // The user may have left the choice meanwhile (another page, a new analysis).
            if (rifSpazio_ != Rifinitura::scelta) return;
            provaSpazio_ = std::move(passi);
            m_.avvisa();
            m_.imposta(rifSpazio_, Rifinitura::conferma);
        });
    };
    m_.inSfondo(std::move(lavoro));
}

void SpazioControllo::tornaAllaSceltaSpazio() {
    if (rifSpazio_ != Rifinitura::conferma) return;
    m_.imposta(rifSpazio_, Rifinitura::scelta);
    if (provaSpazio_) provaSpazio_.reset(), m_.avvisa();
}

// ---- the run and its result ----

void SpazioControllo::confermaPuliziaSpazio() {
    // The phase moves before anything else, so a second press finds `lavoro` and does nothing.
    if (rifSpazio_ != Rifinitura::conferma || !provaSpazio_ || scartaPassiSaltati(*provaSpazio_).empty()) return;
    if (!m_.prendiMonitor(Lavoro::pulisco)) return;   // the monitor is busy: confirm again later
    m_.imposta(rifSpazio_, Rifinitura::lavoro);
    m_.suona(SuonoControllo::strumentoPulisce);
    inizioSpazio_ = orologio().adesso();
    m_.imposta(ricontrollatoAlle_, std::optional<Orologio::Istante>{});
    liberoPrimaSpazio_ = disco_ ? disco_->libero : 0;

    const auto passi = *provaSpazio_;
    const auto inizio = orologio().monotono();
    leggiDiscoDurante(++giroDisco_);
    m_.passiVelto().nuovaCorsa(passiVeltoDaPulizia(passi));
    if (const auto& segna = m_.servizi().segnaAvanzamento) eseguiSulPrincipale([f = segna] { f(std::nullopt, 0.0); });
    const double ritmo = ritmoPuliziaSecondi(scartaPassiSaltati(passi).size());

    // The log names the depth of the analysis the items came from.
    const std::string origine(titoloPuliziaDelGrado(analisi_ ? std::string_view(analisi_->grado) : ""));
    auto lavoro = [this, passi, ritmo, inizio, origine] {
        EventoPulizia evento = [this](const EsecuzioneSpazio::Evento& e) {
            eseguiSulPrincipale([this, e] { m_.passiVelto().applicaEvento(e); });
        };
        const auto& esegui = m_.servizi().eseguiPulizia;
        EsitoSpazio esito = esegui ? esegui(passi, origine, evento, ritmo) : EsitoSpazio{};
        eseguiSulPrincipale([this, inizio, esito = std::move(esito)]() mutable {
            const auto resto = std::chrono::duration_cast<std::chrono::milliseconds>(
                minimoLavoroSpazio - (orologio().monotono() - inizio));
            auto fine = [this, esito = std::move(esito)]() mutable { fineLavoroSpazio(std::move(esito)); };
            if (resto.count() > 0) m_.attendi(nullptr, resto, std::move(fine));
            else fine();
        });
    };
    m_.inSfondo(std::move(lavoro));
}

void SpazioControllo::leggiDiscoDurante(int giro) {
    if (giro != giroDisco_ || !m_.servizi().discoAvvio) return;
    auto lettura = [this, giro] {
        auto d = m_.servizi().discoAvvio();
        eseguiSulPrincipale([this, giro, d] {
            // A reading that arrives after the run ended must not replace the final one.
            if (giro != giroDisco_) return;
            if (d) m_.imposta(disco_, d);
            m_.attendi(nullptr, intervalloDiscoLavoro, [this, giro] { leggiDiscoDurante(giro); });
        });
    };
    m_.inSfondo(std::move(lettura));
}

void SpazioControllo::fineLavoroSpazio(EsitoSpazio esito) {
    ++giroDisco_;   // stops the readings of the run
    esitoSpazio_ = std::move(esito);
    m_.avvisa();
    std::set<std::string> pulite;
    if (provaSpazio_)
        for (const PassoPulizia& p : scartaPassiSaltati(*provaSpazio_)) pulite.insert(p.voce.id);
    if (analisi_) {
        std::erase_if(analisi_->voci, [&](const VoceSpazio& v) { return pulite.contains(v.id); });
        m_.giro().impostaRisultati(Sezione::spazio, righeRisultatoSpazio(*analisi_));
    }
    auto scelte = scelteSpazio_;
    for (const auto& id : pulite) scelte.erase(id);
    m_.imposta(scelteSpazio_, std::move(scelte));
    m_.lasciaMonitor();
    leggiDisco();
    m_.imposta(rifSpazio_, Rifinitura::fatta);
    ricontrollaSpazio();
}

void SpazioControllo::chiudiEsitoSpazio() {
    if (rifSpazio_ != Rifinitura::fatta) return;
    m_.imposta(rifSpazio_, Rifinitura::scelta);
    if (esitoSpazio_) esitoSpazio_.reset(), m_.avvisa();
    if (provaSpazio_) provaSpazio_.reset(), m_.avvisa();
}

void SpazioControllo::ricontrollaSpazio() {
    const GiroControllo& giro = m_.giro();
    if (ricontrollo_ || giro.attiva() || giro.tutto() || !m_.servizi().analizzaSpazio) return;
    m_.imposta(ricontrollo_, std::optional<std::pair<std::string, double>>{{"Ricontrollo il disco", 0.01}});
    Avanzamento avanzamento = [this](const std::string& testo, double quota) {
        eseguiSulPrincipale([this, testo, quota] {
            if (ricontrollo_) m_.imposta(ricontrollo_, std::optional<std::pair<std::string, double>>{{testo, quota}});
        });
    };
    auto fine = [this](AnalisiSpazio a) {
        eseguiSulPrincipale([this, a = std::move(a)]() mutable {
            AnalisiSpazio nuova = a.riprendiMisure(analisi_ ? &*analisi_ : nullptr);
            std::set<std::string> ancora;
            for (const VoceSpazio& v : nuova.voci)
                if (scelteSpazio_.contains(v.id)) ancora.insert(v.id);
            impostaAnalisi(std::move(nuova));
            m_.imposta(scelteSpazio_, std::move(ancora));
            m_.giro().impostaRisultati(Sezione::spazio, righeRisultatoSpazio(*analisi_));
            leggiDisco();
            m_.imposta(ricontrollo_, std::optional<std::pair<std::string, double>>{});
            m_.imposta(ricontrollatoAlle_, std::optional<Orologio::Istante>{orologio().adesso()});
            m_.suona(SuonoControllo::strumentoPulito);
        });
    };
    m_.servizi().analizzaSpazio(GradoControllo::intermedio, std::move(avanzamento), std::move(fine));
}

}  // namespace velto
