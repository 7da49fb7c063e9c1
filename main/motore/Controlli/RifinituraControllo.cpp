// The tidy-up of the report: the two confirmations, the way back, the work
// handed to the monitor's tidy-up, and what the controller keeps of it.
#include <algorithm>
#include <limits>

#include "motore/Controlli/MotoreControlli.h"

namespace velto {

bool MotoreControlli::prendiMonitor(LavoroMonitor lavoro) {
    if (lavoroMonitor_) return false;
    if (servizi_.monitor.prendiPosto && !servizi_.monitor.prendiPosto(lavoro)) return false;
    imposta(lavoroMonitor_, std::optional<LavoroMonitor>{lavoro});
    return true;
}

void MotoreControlli::lasciaMonitor() {
    if (!lavoroMonitor_) return;
    if (servizi_.monitor.lasciaPosto) servizi_.monitor.lasciaPosto();
    imposta(lavoroMonitor_, std::optional<LavoroMonitor>{});
}

ServiziRiordino MotoreControlli::serviziRiordino() {
    ServiziRiordino r = servizi_.monitor;
    if (!r.preparaPassi) r.preparaPassi = servizi_.preparaPassi;
    if (!r.nomiAppAperte) r.nomiAppAperte = servizi_.nomiAppAperte;
    if (!r.eseguiPulizia) r.eseguiPulizia = servizi_.eseguiPulizia;
    if (!r.sfondo) r.sfondo = servizi_.sfondo;
    if (!r.segnaPasso && servizi_.segnaAvanzamento)
        r.segnaPasso = [f = servizi_.segnaAvanzamento](double frazione) { f(frazione, 0.0); };
    // The run gives the slot back through the controller, which keeps its own view of it.
    r.lasciaPosto = [this] { lasciaMonitor(); };
    return r;
}

void MotoreControlli::tornaAllaScelta() {
    if (rifinitura_ != Rifinitura::conferma) return;
    imposta(rifinitura_, Rifinitura::scelta);
}

void MotoreControlli::confermaScelte() {
    if (rifinitura_ != Rifinitura::conferma || !daChiudere_.empty() || chiudendo_) return;
    // A monitor busy with a job of its own keeps the report at the confirmation:
    // the person confirms again once it is free.
    if (lavoroMonitor_ || (servizi_.monitor.occupato && servizi_.monitor.occupato())) return;
    const auto voci = vociScelteSpazio();
    const auto aperte = servizi_.appAncoraAperte && !voci.empty() ? servizi_.appAncoraAperte(voci) : std::vector<std::string>{};
    if (!aperte.empty()) {
        imposta(dopoChiusura_, DopoChiusura::rendiVelto);
        imposta(chiuse_, std::set<std::string>{});
        imposta(nonChiuse_, std::vector<std::string>{});
        imposta(daChiudere_, aperte);
        return;
    }
    rendiVelto();
}

void MotoreControlli::rendiVelto() {
    if (rifinitura_ != Rifinitura::conferma) return;
    if (!prendiMonitor(LavoroMonitor::rendoVelto)) return;   // busy: stays at the confirmation
    imposta(rifinitura_, Rifinitura::lavoro);
    suona(SuonoControllo::inizioPulizia);
    if (servizi_.anello) eseguiSulPrincipale([f = servizi_.anello] { f(true); });

    const auto scelte = proposteScelte();
    std::vector<std::string> riposo;
    std::vector<Proposta> chiudere;
    for (const Proposta& p : scelte) {
        if (p.tipo == Proposta::Tipo::riposo && p.percorso) riposo.push_back(*p.percorso);
        if (p.tipo == Proposta::Tipo::chiudi) chiudere.push_back(p);
    }
    imposta(percorsiRiposo_, std::move(riposo));
    imposta(misuraPrima_, std::optional<MisuraMac>{misuraMac()});
    imposta(misuraDopo_, std::optional<MisuraMac>{});
    imposta(memoriaLiberata_, std::uint64_t{0});
    imposta(chiuseDavvero_, std::vector<std::string>{});
    auto voci = vociScelteSpazio();

    std::weak_ptr<bool> vivo = vivo_;
    auto dopoQuarantena = [this, vivo, voci, scelte, chiudere](std::vector<std::string> quarantena) mutable {
        if (!vivo.lock()) return;
        if (!riordino_) riordino_ = std::make_unique<Riordino>(serviziRiordino(), *passiVelto_);
        else riordino_->impostaServizi(serviziRiordino());
        auto fine = [this, vivo, quarantena, chiudere, voci](EsitoRiordino esito) {
            if (vivo.lock()) concludiRifinitura(std::move(esito), quarantena, chiudere, voci);
        };
        // A run still going cannot take this one: it ends at once, so the
        // report never stays locked waiting for a completion that will not come.
        if (!riordino_->avvia(voci, scelte, fine)) {
            lasciaMonitor();
            concludiRifinitura({}, std::move(quarantena), {}, voci);
        }
    };
    if (servizi_.antivirus) servizi_.antivirus->spostaScelti(std::move(dopoQuarantena));
    else dopoQuarantena({});
}

void MotoreControlli::concludiRifinitura(EsitoRiordino esito, std::vector<std::string> quarantena,
                                         const std::vector<Proposta>& chiudere, const std::vector<VoceSpazio>& voci) {
    if (rifinitura_ != Rifinitura::lavoro) return;   // one end per run
    imposta(esitoFinale_, std::move(esito));
    if (!quarantena.empty()) {
        esitoFinale_[Sezione::sicurezza] = std::move(quarantena);
        avvisa();
        ricostruisciRigheSicurezza();
    }
    imposta(rifinitura_, Rifinitura::fatta);
    if (servizi_.anello) eseguiSulPrincipale([f = servizi_.anello] { f(false); });
    suona(SuonoControllo::puliziaFinita);

    // What really closed is read from the processes, not from the run.
    std::uint64_t memoria = 0;
    std::vector<std::string> nomi;
    for (const Proposta& p : chiudere) {
        if (!propostaChiusa(p, servizi_.monitor.avvio)) continue;
        memoria = p.memoria > std::numeric_limits<std::uint64_t>::max() - memoria ? std::numeric_limits<std::uint64_t>::max()
                                                                                : memoria + p.memoria;
        nomi.push_back(p.nome);
    }
    imposta(memoriaLiberata_, memoria);
    imposta(chiuseDavvero_, std::move(nomi));
    misuraFinale(nullptr);

    // Every item chosen when the work started leaves the analysis, also a
    // skipped one: its reason is in the outcome and in the cleaning log.
    std::set<std::string> ids;
    for (const VoceSpazio& v : voci) ids.insert(v.id);
    if (analisi_ && !ids.empty()) {
        std::erase_if(analisi_->voci, [&](const VoceSpazio& v) { return ids.contains(v.id); });
        avvisa();
    }
    auto scelte = scelteSpazio_;
    for (const auto& id : ids) scelte.erase(id);
    imposta(scelteSpazio_, std::move(scelte));
    if (analisi_) {
        risultati_[Sezione::spazio] = righeRisultatoSpazio(*analisi_);
        avvisa();
    }
}

void MotoreControlli::ricostruisciRigheSicurezza() {
    std::vector<RigaRisultato> righe;
    if (const auto it = risultati_.find(Sezione::sicurezza); it != risultati_.end())
        righe.assign(it->second.begin(), it->second.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(it->second.size(), 5)));
    if (servizi_.antivirus) {
        const int daGuardare = servizi_.daGuardare ? servizi_.daGuardare() : 0;
        auto av = righeAntivirus(servizi_.antivirus->esito(), servizi_.antivirus->spostati(), daGuardare);
        righe.insert(righe.end(), av.begin(), av.end());
    }
    risultati_[Sezione::sicurezza] = std::move(righe);
    avvisa();
}

}  // namespace velto
