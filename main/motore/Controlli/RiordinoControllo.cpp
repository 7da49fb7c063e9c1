// The tidy-up of the report: the choice of proposals, the two confirmations,
// the way back, the work handed to the monitor's tidy-up, and what the
// controller keeps of it.
#include "motore/Controlli/RiordinoControllo.h"

#include <algorithm>
#include <limits>

#include "motore/Analisi/TitoloPulizia.h"
#include "motore/Controlli/RigheControllo.h"
#include "motore/Sistema/EsecutorePrincipale.h"

namespace velto {

RiordinoControllo::RiordinoControllo(NucleoControllo& n) : n_(n) {}

// The quarantine and tidy-up callbacks hold a weak_ptr to `vivo_` and do nothing once it no longer
// locks.
RiordinoControllo::~RiordinoControllo() { *vivo_ = false; }

// ---- queries ----

std::vector<Proposta> RiordinoControllo::proposteScelte() const {
    // The result follows the order of `proposte_`, not the order of choosing, and the tidy-up
    // works the apps in this order.
    std::vector<Proposta> v;
    for (const Proposta& p : proposte_)
        if (scelteApp_.contains(p.id)) v.push_back(p);
    return v;
}

// Without an antivirus service there is nothing to choose, so the count is zero.
int RiordinoControllo::trovatiScelti() const {
    const auto& av = n_.servizi().antivirus;
    return av ? av->trovatiScelti() : 0;
}

bool RiordinoControllo::nienteScelto() const {
    return n_.vociScelteSpazio().empty() && proposteScelte().empty() && trovatiScelti() == 0;
}

bool RiordinoControllo::allaSceltaConScelte() const {
    return n_.fase().caso == FaseControllo::resoconto && n_.rifinitura() == Rifinitura::scelta && !nienteScelto();
}

// ---- the choice ----

void RiordinoControllo::preparaResoconto() {
    // The starting choice differs by kind: space items are ticked only when recommended, while app
    // proposals all start ticked.
    std::set<std::string> scelte;
    if (const auto& analisi = n_.analisi())
        for (const VoceSpazio& v : analisi->voci)
            if (v.consigliato) scelte.insert(v.id);
    n_.impostaScelteSpazio(std::move(scelte));
    const auto& proponi = n_.servizi().proponiAzioni;
    n_.imposta(proposte_, proponi ? proponi() : std::vector<Proposta>{});
    std::set<std::string> app;
    for (const Proposta& p : proposte_) app.insert(p.id);
    n_.imposta(scelteApp_, std::move(app));
    // Clears the outcome of an earlier tidy-up, so a new report does not open with old lines.
    n_.imposta(esitoFinale_, EsitoRiordino{});
}

// The set is changed on a copy and stored through `imposta`, like the other fields here. Choosing
// an id twice or removing an absent one leaves the same set.
void RiordinoControllo::sceltaApp(const std::string& id, bool scelta) {
    auto s = scelteApp_;
    if (scelta) s.insert(id);
    else s.erase(id);
    n_.imposta(scelteApp_, std::move(s));
}

// Drops close proposals that no longer hold. One survives only if a fresh list has a close
// proposal with the same id, pids and launch times, so an app restarted under a new pid is dropped
// even though its id is unchanged. Rest proposals stay as they are, and new proposals are not
// added.
void RiordinoControllo::rileggiChiusure() {
    const auto& proponi = n_.servizi().proponiAzioni;
    const bool chiude = std::any_of(proposte_.begin(), proposte_.end(),
                                    [](const Proposta& p) { return p.tipo == Proposta::Tipo::chiudi; });
    // Without a close proposal there is nothing to recheck, and the fresh list is not requested.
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
        // The choice is dropped together with the proposal, so no chosen id is left without one.
        scelte.erase(p.id);
        return true;
    });
    // Entries are only ever removed, so an equal size means nothing changed.
    if (proposte.size() == proposte_.size()) return;
    n_.imposta(proposte_, std::move(proposte));
    n_.imposta(scelteApp_, std::move(scelte));
}

void RiordinoControllo::chiediConferma() {
    // Rereading comes first because it can empty the choice; in that case the confirmation is not
    // opened.
    rileggiChiusure();
    if (nienteScelto()) return;
    n_.impostaRifinitura(Rifinitura::conferma);
}

void RiordinoControllo::tornaAllaScelta() {
    if (n_.rifinitura() != Rifinitura::conferma) return;
    n_.impostaRifinitura(Rifinitura::scelta);
}

// ---- the run ----

ServiziRiordino RiordinoControllo::serviziRiordino() {
    const ServiziControlli& sv = n_.servizi();
    // The monitor's own services take precedence; the controller's fill the gaps, except
    // `lasciaPosto`, which is always replaced.
    ServiziRiordino r = sv.monitor;
    if (!r.preparaPassi) r.preparaPassi = sv.preparaPassi;
    if (!r.nomiAppAperte) r.nomiAppAperte = sv.nomiAppAperte;
    if (!r.eseguiPulizia) r.eseguiPulizia = sv.eseguiPulizia;
    if (!r.sfondo) r.sfondo = sv.sfondo;
    // Adapts a progress call with two arguments to the tidy-up's single one; the second is fixed
    // at zero.
    if (!r.segnaPasso && sv.segnaAvanzamento)
        r.segnaPasso = [f = sv.segnaAvanzamento](double frazione) { f(frazione, 0.0); };
    // The run gives the slot back through the controller, which keeps its own view of it.
    r.lasciaPosto = [&n = n_] { n.lasciaMonitor(); };
    return r;
}

void RiordinoControllo::confermaScelte() {
    // Does nothing while apps are still waiting to be closed or are being closed, so a second
    // press cannot start the work early.
    if (n_.rifinitura() != Rifinitura::conferma || !n_.daChiudere().empty() || n_.chiudendo()) return;
    // A monitor busy with a job of its own keeps the report at the confirmation:
    // the person confirms again once it is free.
    const auto& occupato = n_.servizi().monitor.occupato;
    if (n_.lavoroMonitor() || (occupato && occupato())) return;
    const auto voci = n_.vociScelteSpazio();
    const auto& ancoraAperte = n_.servizi().appAncoraAperte;
    // Open apps matter here only for the space items; with none chosen, the check is skipped.
    const auto aperte = ancoraAperte && !voci.empty() ? ancoraAperte(voci) : std::vector<std::string>{};
    if (!aperte.empty()) {
        // The names are handed over and the report stays at the confirmation; the work does not
        // start from this call.
        if (seguiti_.chiudiPrima) seguiti_.chiudiPrima(aperte);
        return;
    }
    rendiVelto();
}

void RiordinoControllo::rendiVelto() {
    if (n_.rifinitura() != Rifinitura::conferma) return;
    if (!n_.prendiMonitor(Lavoro::rendoVelto)) return;   // busy: stays at the confirmation
    // Time may have passed since the confirmation opened, so closures are checked again. This must
    // come before the chosen proposals are copied below, or a stale one would still be worked.
    rileggiChiusure();
    n_.impostaRifinitura(Rifinitura::lavoro);
    n_.suona(SuonoControllo::inizioPulizia);
    if (const auto& anello = n_.servizi().anello) eseguiSulPrincipale([f = anello] { f(true); });

    const auto scelte = proposteScelte();
    std::vector<std::string> riposo;
    std::vector<Proposta> chiudere;
    for (const Proposta& p : scelte) {
        if (p.tipo == Proposta::Tipo::riposo && p.percorso) riposo.push_back(*p.percorso);
        if (p.tipo == Proposta::Tipo::chiudi) chiudere.push_back(p);
    }
    // The first measurement is requested before the quarantine, the closures or the cleaning
    // begin, so it reflects the state before the work.
    if (seguiti_.misuraPrima) seguiti_.misuraPrima(std::move(riposo));
    n_.imposta(memoriaLiberata_, std::uint64_t{0});
    n_.imposta(chiuseDavvero_, std::vector<std::string>{});
    // One copy serves both the run and the later removal from the analysis, so a change of choice
    // meanwhile cannot make them differ.
    auto voci = n_.vociScelteSpazio();

    std::weak_ptr<bool> vivo = vivo_;
    // Runs after the quarantine has moved its items, so the tidy-up never overlaps it. It carries
    // the quarantine's lines along to join the final outcome.
    auto dopoQuarantena = [this, vivo, voci, scelte, chiudere](std::vector<RigaFinale> quarantena) mutable {
        if (!vivo.lock()) return;
        // The same Riordino is kept between runs, and its services are refreshed each time.
        if (!riordino_) riordino_ = std::make_unique<Riordino>(serviziRiordino(), n_.passiVelto());
        else riordino_->impostaServizi(serviziRiordino());
        // Captures its own copy of the quarantine lines, so the originals are still whole for the
        // refused start below.
        auto fine = [this, vivo, quarantena, chiudere, voci](EsitoRiordino esito) {
            if (vivo.lock()) concludiRifinitura(std::move(esito), quarantena, chiudere, voci);
        };
        // A run still going cannot take this one: it ends at once, so the
        // report never stays locked waiting for a completion that will not come.
        const auto& analisi = n_.analisi();
        const std::string origine(titoloPuliziaDelGrado(analisi ? std::string_view(analisi->grado) : ""));
        if (!riordino_->avvia(voci, scelte, fine, origine)) {
            // A refused run never gives the slot back, so it is released here. The empty list of
            // closures below keeps this end from claiming any app as closed.
            n_.lasciaMonitor();
            concludiRifinitura({}, std::move(quarantena), {}, voci);
        }
    };
    // Without an antivirus service the tidy-up starts at once, with no quarantine lines.
    if (const auto& av = n_.servizi().antivirus) av->spostaScelti(std::move(dopoQuarantena));
    else dopoQuarantena({});
}

void RiordinoControllo::concludiRifinitura(EsitoRiordino esito, std::vector<RigaFinale> quarantena,
                                           const std::vector<Proposta>& chiudere, const std::vector<VoceSpazio>& voci) {
    if (n_.rifinitura() != Rifinitura::lavoro) return;   // one end per run
    std::optional<std::pair<std::int64_t, std::int64_t>> liberi;
    // Free space before and after the cleaning, in that order; absent when the last run cleaned
    // nothing.
    if (riordino_ && riordino_->ultimaPulizia()) liberi = {{riordino_->ultimaPulizia()->prima, riordino_->ultimaPulizia()->dopo}};
    n_.imposta(liberiPulizia_, liberi);
    n_.imposta(esitoFinale_, std::move(esito));
    if (!quarantena.empty()) {
        // Written straight into the stored map after `imposta`, so the change has to be announced
        // separately with `avvisa`.
        esitoFinale_[Sezione::sicurezza] = std::move(quarantena);
        n_.avvisa();
        if (seguiti_.righeSicurezza) seguiti_.righeSicurezza();
    }
    // Set once the outcome is in place, so whoever reacts to the final state finds its lines.
    n_.impostaRifinitura(Rifinitura::fatta);
    if (const auto& anello = n_.servizi().anello) eseguiSulPrincipale([f = anello] { f(false); });
    n_.suona(SuonoControllo::puliziaFinita);

    // What really closed is read from the processes, not from the run.
    std::uint64_t memoria = 0;
    std::vector<std::string> nomi;
    for (const Proposta& p : chiudere) {
        // An app that quit after the run stopped waiting counts here, even though the summary
        // lists it as not closed.
        if (!propostaChiusa(p, n_.servizi().monitor.avvio)) continue;
        // Compares with the room left before adding, so the total stops at the maximum instead of
        // wrapping round to a small number.
        memoria = p.memoria > std::numeric_limits<std::uint64_t>::max() - memoria ? std::numeric_limits<std::uint64_t>::max()
                                                                                : memoria + p.memoria;
        nomi.push_back(p.nome);
    }
    n_.imposta(memoriaLiberata_, memoria);
    n_.imposta(chiuseDavvero_, std::move(nomi));
    // Asked for after the closed apps and their memory are stored.
    if (seguiti_.misuraDopo) seguiti_.misuraDopo();

    // Every item chosen when the work started leaves the analysis, also a
    // skipped one: its reason is in the outcome and in the cleaning log.
    std::set<std::string> ids;
    for (const VoceSpazio& v : voci) ids.insert(v.id);
    n_.togliDallAnalisi(ids);
    // The removed items also leave the choice, otherwise it would keep ids the analysis no longer
    // has.
    auto scelte = n_.scelteSpazio();
    for (const auto& id : ids) scelte.erase(id);
    n_.impostaScelteSpazio(std::move(scelte));
    // The rows are rebuilt from the shortened analysis, so this must follow the removal.
    if (n_.analisi()) n_.impostaRisultati(Sezione::spazio, righeRisultatoSpazio(*n_.analisi()));
}

}  // namespace velto
