// The space step of the check: choosing items, the dry run, the cleaning run
// followed line by line, its result and the recheck.
#include "motore/Controlli/SpazioControllo.h"

#include <algorithm>

#include "motore/Analisi/TitoloPulizia.h"
#include "motore/Controlli/LimitiControllo.h"
#include "motore/Controlli/RigheControllo.h"
#include "motore/Controlli/TestiControllo.h"
#include "motore/Controlli/VistaSpazio.h"
#include "motore/Sistema/EsecutorePrincipale.h"

namespace velto {

using namespace limiti_controllo;

// Read from the groups the page lists, so the heading never counts an item
// the person cannot see there to choose: one kept out (in use, shown apart)
// or of a grade with no section of its own.
std::vector<VoceSpazio> SpazioControllo::vociConsigliate() const {
    const auto& analisi = n_.analisi();
    std::vector<VoceSpazio> consigliate;
    if (!analisi) return consigliate;
    for (const SezioneSpazio& s : sezioniSpazio())
        for (const GruppoSpazio& g : gruppiDelGrado(analisi->voci, s.grado))
            for (const VoceSpazio& v : g.voci)
                if (v.consigliato) consigliate.push_back(v);
    return consigliate;
}

std::int64_t SpazioControllo::byteConsigliati() const { return sommaByteVoci(vociConsigliate()); }

void SpazioControllo::leggiDisco() {
    if (const auto& disco = n_.servizi().discoAvvio)
        if (auto d = disco()) n_.imposta(disco_, d);
}

// ---- opening and leaving ----

void SpazioControllo::apriSceltaSpazio() {
    if (!n_.analisi() || n_.occupato() || n_.rifinitura() == Rifinitura::lavoro) return;
    const Fase& fase = n_.fase();
    n_.imposta(ritornoSpazio_, fase.caso == FaseControllo::spazio ? Fase{} : fase);
    n_.impostaRifSpazio(Rifinitura::scelta);
    if (provaSpazio_) provaSpazio_.reset(), n_.avvisa();
    if (esitoSpazio_) esitoSpazio_.reset(), n_.avvisa();
    n_.impostaFase(Fase::di(FaseControllo::spazio));
}

void SpazioControllo::chiudiSpazio() {
    if (n_.rifSpazio() == Rifinitura::lavoro) return;
    n_.impostaRifSpazio(Rifinitura::scelta);
    n_.impostaFase(ritornoSpazio_);
}

void SpazioControllo::tornaAllInizio() {
    n_.impostaRifSpazio(Rifinitura::scelta);
    if (provaSpazio_) provaSpazio_.reset(), n_.avvisa();
    if (esitoSpazio_) esitoSpazio_.reset(), n_.avvisa();
    n_.impostaFase(ritornoSpazio_.caso == FaseControllo::spazio ? Fase{} : ritornoSpazio_);
}

// ---- choosing and the dry run ----

void SpazioControllo::sceltaSpazio(const std::string& id, bool scelta) {
    auto s = n_.scelteSpazio();
    if (scelta) s.insert(id);
    else s.erase(id);
    n_.impostaScelteSpazio(std::move(s));
}

void SpazioControllo::scegliVoci(const std::vector<std::string>& ids, bool scelte) {
    auto s = n_.scelteSpazio();
    for (const auto& id : ids) {
        if (scelte) s.insert(id);
        else s.erase(id);
    }
    n_.impostaScelteSpazio(std::move(s));
}

void SpazioControllo::avviaPuliziaSpazio() {
    const auto scelte = vociScelteSpazio();
    if (scelte.empty() || n_.rifSpazio() != Rifinitura::scelta || !n_.daChiudere().empty() || provaInCorso_) return;
    const auto& ancoraAperte = n_.servizi().appAncoraAperte;
    const auto aperte = ancoraAperte ? ancoraAperte(scelte) : std::vector<std::string>{};
    if (!aperte.empty()) {
        if (seguiti_.chiudiPrima) seguiti_.chiudiPrima(aperte);
        return;
    }
    provaPulizia();
}

void SpazioControllo::provaPulizia() {
    // A second press while the dry run works finds it running and does nothing.
    if (provaInCorso_) return;
    provaInCorso_ = true;
    auto voci = vociScelteSpazio();
    auto lavoro = [this, voci = std::move(voci)] {
        const auto& sv = n_.servizi();
        const auto nomi = sv.nomiAppAperte ? sv.nomiAppAperte() : std::set<std::string>{};
        auto passi = sv.preparaPassi ? sv.preparaPassi(voci, nomi) : std::vector<PassoPulizia>{};
        eseguiSulPrincipale([this, passi = std::move(passi)]() mutable {
            provaInCorso_ = false;
            // The user may have left the choice meanwhile (another page, a new analysis).
            if (n_.rifSpazio() != Rifinitura::scelta) return;
            provaSpazio_ = std::move(passi);
            n_.avvisa();
            n_.impostaRifSpazio(Rifinitura::conferma);
        });
    };
    n_.inSfondo(std::move(lavoro));
}

void SpazioControllo::tornaAllaSceltaSpazio() {
    if (n_.rifSpazio() != Rifinitura::conferma) return;
    n_.impostaRifSpazio(Rifinitura::scelta);
    if (provaSpazio_) provaSpazio_.reset(), n_.avvisa();
}

// ---- the run and its result ----

void SpazioControllo::confermaPuliziaSpazio() {
    // The phase moves before anything else, so a second press finds `lavoro` and does nothing.
    if (n_.rifSpazio() != Rifinitura::conferma || !provaSpazio_ || scartaPassiSaltati(*provaSpazio_).empty()) return;
    if (!n_.prendiMonitor(Lavoro::pulisco)) return;   // the monitor is busy: confirm again later
    n_.impostaRifSpazio(Rifinitura::lavoro);
    n_.suona(SuonoControllo::strumentoPulisce);
    inizioSpazio_ = orologio().adesso();
    n_.imposta(ricontrollatoAlle_, std::optional<Orologio::Istante>{});
    liberoPrimaSpazio_ = disco_ ? disco_->libero : 0;
    rimossiDurante_ = 0;

    const auto passi = *provaSpazio_;
    const auto inizio = orologio().monotono();
    leggiDiscoDurante(++giroDisco_);
    n_.passiVelto().nuovaCorsa(passiVeltoDaPulizia(passi));
    if (const auto& segna = n_.servizi().segnaAvanzamento) eseguiSulPrincipale([f = segna] { f(std::nullopt, 0.0); });
    const double ritmo = ritmoPuliziaSecondi(scartaPassiSaltati(passi).size());

    // The log names the depth of the analysis the items came from.
    const auto& analisi = n_.analisi();
    const std::string origine(titoloPuliziaDelGrado(analisi ? std::string_view(analisi->grado) : ""));
    auto lavoro = [this, passi, ritmo, inizio, origine] {
        EventoPulizia evento = [this](const EsecuzioneSpazio::Evento& e) {
            eseguiSulPrincipale([this, e] {
                rimossiDurante_ = std::max(rimossiDurante_, e.rimossiFinora);
                n_.passiVelto().applicaEvento(e);
            });
        };
        const auto& esegui = n_.servizi().eseguiPulizia;
        EsitoSpazio esito = esegui ? esegui(passi, origine, evento, ritmo) : EsitoSpazio{};
        eseguiSulPrincipale([this, inizio, esito = std::move(esito)]() mutable {
            const auto resto = std::chrono::duration_cast<std::chrono::milliseconds>(
                minimoLavoroSpazio - (orologio().monotono() - inizio));
            auto fine = [this, esito = std::move(esito)]() mutable { fineLavoroSpazio(std::move(esito)); };
            if (resto.count() > 0) n_.attendi(nullptr, resto, std::move(fine));
            else fine();
        });
    };
    n_.inSfondo(std::move(lavoro));
}

void SpazioControllo::leggiDiscoDurante(int giro) {
    if (giro != giroDisco_ || !n_.servizi().discoAvvio) return;
    auto lettura = [this, giro] {
        auto d = n_.servizi().discoAvvio();
        eseguiSulPrincipale([this, giro, d] {
            // A reading that arrives after the run ended must not replace the final one.
            if (giro != giroDisco_) return;
            if (d) n_.imposta(disco_, d);
            n_.attendi(nullptr, intervalloDiscoLavoro, [this, giro] { leggiDiscoDurante(giro); });
        });
    };
    n_.inSfondo(std::move(lettura));
}

void SpazioControllo::fineLavoroSpazio(EsitoSpazio esito) {
    ++giroDisco_;   // stops the readings of the run
    esitoSpazio_ = std::move(esito);
    n_.avvisa();
    std::set<std::string> pulite;
    if (provaSpazio_)
        for (const PassoPulizia& p : scartaPassiSaltati(*provaSpazio_)) pulite.insert(p.voce.id);
    if (n_.analisi()) {
        n_.togliVoci(pulite);
        n_.impostaRisultati(Sezione::spazio, righeRisultatoSpazio(*n_.analisi()));
    }
    auto scelte = n_.scelteSpazio();
    for (const auto& id : pulite) scelte.erase(id);
    n_.impostaScelteSpazio(std::move(scelte));
    n_.lasciaMonitor();
    leggiDisco();
    n_.impostaRifSpazio(Rifinitura::fatta);
    ricontrollaSpazio();
}

void SpazioControllo::chiudiEsitoSpazio() {
    if (n_.rifSpazio() != Rifinitura::fatta) return;
    n_.impostaRifSpazio(Rifinitura::scelta);
    if (esitoSpazio_) esitoSpazio_.reset(), n_.avvisa();
    if (provaSpazio_) provaSpazio_.reset(), n_.avvisa();
}

void SpazioControllo::ricontrollaSpazio() {
    if (n_.ricontrollo() || n_.attiva() || n_.tutto() || !n_.servizi().analizzaSpazio) return;
    n_.impostaRicontrollo(std::optional<std::pair<std::string, double>>{{ricontrolloIlDisco, 0.01}});
    Avanzamento avanzamento = [this](const std::string& testo, double quota) {
        eseguiSulPrincipale([this, testo, quota] {
            if (n_.ricontrollo()) n_.impostaRicontrollo(std::optional<std::pair<std::string, double>>{{testo, quota}});
        });
    };
    auto fine = [this](AnalisiSpazio a) {
        eseguiSulPrincipale([this, a = std::move(a)]() mutable {
            // A run that measured nothing keeps the analysis there was, and says it failed.
            if (a.nonRiuscita()) {
                n_.impostaRicontrollo(std::nullopt);
                n_.impostaRisultati(Sezione::spazio, righeRisultatoSpazio(a));
                return;
            }
            const auto& prima = n_.analisi();
            AnalisiSpazio nuova = a.riprendiMisure(prima ? &*prima : nullptr);
            // What the person left out stays out; a recommended item found
            // again after the cleaning (a cache that filled up) is chosen as
            // any analysis chooses it, so the heading's safe figure never
            // stands beside an empty choice.
            std::set<std::string> lasciate;
            if (prima)
                for (const VoceSpazio& v : prima->voci)
                    if (!n_.scelteSpazio().contains(v.id)) lasciate.insert(v.id);
            std::set<std::string> ancora;
            for (const VoceSpazio& v : nuova.voci)
                if (n_.scelteSpazio().contains(v.id) || (v.consigliato && !lasciate.contains(v.id))) ancora.insert(v.id);
            n_.impostaAnalisi(std::move(nuova));
            n_.impostaScelteSpazio(std::move(ancora));
            n_.impostaRisultati(Sezione::spazio, righeRisultatoSpazio(*n_.analisi()));
            leggiDisco();
            n_.impostaRicontrollo(std::nullopt);
            n_.imposta(ricontrollatoAlle_, std::optional<Orologio::Istante>{orologio().adesso()});
            n_.suona(SuonoControllo::strumentoPulito);
        });
    };
    n_.servizi().analizzaSpazio(GradoControllo::intermedio, std::move(avanzamento), std::move(fine));
}

}  // namespace velto
