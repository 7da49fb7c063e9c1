// The tidy-up of the report: the choice of proposals, the two confirmations,
// the way back, the work handed to the monitor's tidy-up, and what the
// controller keeps of it.
#include "motore/Controlli/RiordinoControllo.h"

#include <algorithm>
#include <limits>

#include "motore/Analisi/TitoloPulizia.h"
#include "motore/Controlli/MotoreControlli.h"

namespace velto {

RiordinoControllo::RiordinoControllo(MotoreControlli& m) : m_(m) {}

RiordinoControllo::~RiordinoControllo() { *vivo_ = false; }

// ---- queries ----

std::vector<Proposta> RiordinoControllo::proposteScelte() const {
    std::vector<Proposta> v;
    for (const Proposta& p : proposte_)
        if (scelteApp_.contains(p.id)) v.push_back(p);
    return v;
}

int RiordinoControllo::trovatiScelti() const {
    const auto& av = m_.servizi().antivirus;
    return av ? av->trovatiScelti() : 0;
}

bool RiordinoControllo::nienteScelto() const {
    return m_.spazio().vociScelteSpazio().empty() && proposteScelte().empty() && trovatiScelti() == 0;
}

bool RiordinoControllo::allaSceltaConScelte() const {
    return m_.giro().fase().caso == FaseControllo::resoconto && rifinitura_ == Rifinitura::scelta && !nienteScelto();
}

// ---- the choice ----

void RiordinoControllo::preparaResoconto() {
    std::set<std::string> scelte;
    if (const auto& analisi = m_.spazio().analisi())
        for (const VoceSpazio& v : analisi->voci)
            if (v.consigliato) scelte.insert(v.id);
    m_.spazio().impostaScelteSpazio(std::move(scelte));
    const auto& proponi = m_.servizi().proponiAzioni;
    m_.imposta(proposte_, proponi ? proponi() : std::vector<Proposta>{});
    std::set<std::string> app;
    for (const Proposta& p : proposte_) app.insert(p.id);
    m_.imposta(scelteApp_, std::move(app));
    m_.imposta(esitoFinale_, EsitoRiordino{});
}

void RiordinoControllo::sceltaApp(const std::string& id, bool scelta) {
    auto s = scelteApp_;
    if (scelta) s.insert(id);
    else s.erase(id);
    m_.imposta(scelteApp_, std::move(s));
}

void RiordinoControllo::impostaRifinitura(Rifinitura r) { m_.imposta(rifinitura_, r); }

void RiordinoControllo::rileggiChiusure() {
    const auto& proponi = m_.servizi().proponiAzioni;
    const bool chiude = std::any_of(proposte_.begin(), proposte_.end(),
                                    [](const Proposta& p) { return p.tipo == Proposta::Tipo::chiudi; });
    if (!proponi || !chiude) return;
    const std::vector<Proposta> adesso = proponi();
    const auto ancoraProposta = [&](const Proposta& p) {
        return std::any_of(adesso.begin(), adesso.end(), [&](const Proposta& n) {
            return n.tipo == Proposta::Tipo::chiudi && n.id == p.id && n.pids == p.pids && n.avvii == p.avvii;
        });
    };
    auto proposte = proposte_;
    auto scelte = scelteApp_;
    std::erase_if(proposte, [&](const Proposta& p) {
        if (p.tipo != Proposta::Tipo::chiudi || ancoraProposta(p)) return false;
        scelte.erase(p.id);
        return true;
    });
    if (proposte.size() == proposte_.size()) return;
    m_.imposta(proposte_, std::move(proposte));
    m_.imposta(scelteApp_, std::move(scelte));
}

void RiordinoControllo::chiediConferma() {
    rileggiChiusure();
    if (nienteScelto()) return;
    m_.imposta(rifinitura_, Rifinitura::conferma);
}

void RiordinoControllo::tornaAllaScelta() {
    if (rifinitura_ != Rifinitura::conferma) return;
    m_.imposta(rifinitura_, Rifinitura::scelta);
}

// ---- the run ----

ServiziRiordino RiordinoControllo::serviziRiordino() {
    const ServiziControlli& sv = m_.servizi();
    ServiziRiordino r = sv.monitor;
    if (!r.preparaPassi) r.preparaPassi = sv.preparaPassi;
    if (!r.nomiAppAperte) r.nomiAppAperte = sv.nomiAppAperte;
    if (!r.eseguiPulizia) r.eseguiPulizia = sv.eseguiPulizia;
    if (!r.sfondo) r.sfondo = sv.sfondo;
    if (!r.segnaPasso && sv.segnaAvanzamento)
        r.segnaPasso = [f = sv.segnaAvanzamento](double frazione) { f(frazione, 0.0); };
    // The run gives the slot back through the controller, which keeps its own view of it.
    r.lasciaPosto = [&m = m_] { m.lasciaMonitor(); };
    return r;
}

void RiordinoControllo::confermaScelte() {
    const PassoChiusura& chiusura = m_.chiusura();
    if (rifinitura_ != Rifinitura::conferma || !chiusura.daChiudere().empty() || chiusura.chiudendo()) return;
    // A monitor busy with a job of its own keeps the report at the confirmation:
    // the person confirms again once it is free.
    const auto& occupato = m_.servizi().monitor.occupato;
    if (m_.lavoroMonitor() || (occupato && occupato())) return;
    const auto voci = m_.spazio().vociScelteSpazio();
    const auto& ancoraAperte = m_.servizi().appAncoraAperte;
    const auto aperte = ancoraAperte && !voci.empty() ? ancoraAperte(voci) : std::vector<std::string>{};
    if (!aperte.empty()) return m_.chiusura().apri(DopoChiusura::rendiVelto, aperte);
    rendiVelto();
}

void RiordinoControllo::rendiVelto() {
    if (rifinitura_ != Rifinitura::conferma) return;
    if (!m_.prendiMonitor(Lavoro::rendoVelto)) return;   // busy: stays at the confirmation
    rileggiChiusure();
    m_.imposta(rifinitura_, Rifinitura::lavoro);
    m_.suona(SuonoControllo::inizioPulizia);
    if (const auto& anello = m_.servizi().anello) eseguiSulPrincipale([f = anello] { f(true); });

    const auto scelte = proposteScelte();
    std::vector<std::string> riposo;
    std::vector<Proposta> chiudere;
    for (const Proposta& p : scelte) {
        if (p.tipo == Proposta::Tipo::riposo && p.percorso) riposo.push_back(*p.percorso);
        if (p.tipo == Proposta::Tipo::chiudi) chiudere.push_back(p);
    }
    m_.misure().misuraIniziale(std::move(riposo));
    m_.imposta(memoriaLiberata_, std::uint64_t{0});
    m_.imposta(chiuseDavvero_, std::vector<std::string>{});
    auto voci = m_.spazio().vociScelteSpazio();

    std::weak_ptr<bool> vivo = vivo_;
    auto dopoQuarantena = [this, vivo, voci, scelte, chiudere](std::vector<RigaFinale> quarantena) mutable {
        if (!vivo.lock()) return;
        if (!riordino_) riordino_ = std::make_unique<Riordino>(serviziRiordino(), m_.passiVelto());
        else riordino_->impostaServizi(serviziRiordino());
        auto fine = [this, vivo, quarantena, chiudere, voci](EsitoRiordino esito) {
            if (vivo.lock()) concludiRifinitura(std::move(esito), quarantena, chiudere, voci);
        };
        // A run still going cannot take this one: it ends at once, so the
        // report never stays locked waiting for a completion that will not come.
        const auto& analisi = m_.spazio().analisi();
        const std::string origine(titoloPuliziaDelGrado(analisi ? std::string_view(analisi->grado) : ""));
        if (!riordino_->avvia(voci, scelte, fine, origine)) {
            m_.lasciaMonitor();
            concludiRifinitura({}, std::move(quarantena), {}, voci);
        }
    };
    if (const auto& av = m_.servizi().antivirus) av->spostaScelti(std::move(dopoQuarantena));
    else dopoQuarantena({});
}

void RiordinoControllo::concludiRifinitura(EsitoRiordino esito, std::vector<RigaFinale> quarantena,
                                           const std::vector<Proposta>& chiudere, const std::vector<VoceSpazio>& voci) {
    if (rifinitura_ != Rifinitura::lavoro) return;   // one end per run
    m_.imposta(esitoFinale_, std::move(esito));
    if (!quarantena.empty()) {
        esitoFinale_[Sezione::sicurezza] = std::move(quarantena);
        m_.avvisa();
        m_.giro().ricostruisciRigheSicurezza();
    }
    m_.imposta(rifinitura_, Rifinitura::fatta);
    if (const auto& anello = m_.servizi().anello) eseguiSulPrincipale([f = anello] { f(false); });
    m_.suona(SuonoControllo::puliziaFinita);

    // What really closed is read from the processes, not from the run.
    std::uint64_t memoria = 0;
    std::vector<std::string> nomi;
    for (const Proposta& p : chiudere) {
        if (!propostaChiusa(p, m_.servizi().monitor.avvio)) continue;
        memoria = p.memoria > std::numeric_limits<std::uint64_t>::max() - memoria ? std::numeric_limits<std::uint64_t>::max()
                                                                                : memoria + p.memoria;
        nomi.push_back(p.nome);
    }
    m_.imposta(memoriaLiberata_, memoria);
    m_.imposta(chiuseDavvero_, std::move(nomi));
    m_.misure().misuraFinale(nullptr);

    // Every item chosen when the work started leaves the analysis, also a
    // skipped one: its reason is in the outcome and in the cleaning log.
    std::set<std::string> ids;
    for (const VoceSpazio& v : voci) ids.insert(v.id);
    SpazioControllo& spazio = m_.spazio();
    spazio.togliDallAnalisi(ids);
    auto scelte = spazio.scelteSpazio();
    for (const auto& id : ids) scelte.erase(id);
    spazio.impostaScelteSpazio(std::move(scelte));
    if (spazio.analisi()) m_.giro().impostaRisultati(Sezione::spazio, righeRisultatoSpazio(*spazio.analisi()));
}

}  // namespace velto
