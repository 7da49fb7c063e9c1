/*
 * Runs the checks as a chain of callbacks: `giro` shows a section, `eseguiSezione` runs it and
 * stores its rows, and the chain comes back to `giro` for the next until `fineGiro` closes the
 * run. The links share one `CompitoControllo` and look at `annullato` when they resume, which is
 * how a stop reaches work already queued. A whole check also starts its antivirus scan before the
 * first section and keeps it in `scansioneAnticipata_`. Phase, rows and the busy state live in the
 * shared core `n_`; section states and the way back from the antivirus page live here.
 */
#include "motore/Controlli/GiroControllo.h"

#include <algorithm>
#include <cmath>

#include "motore/Controlli/RigheControllo.h"
#include "motore/Controlli/TestiGenerale.h"
#include "motore/Finestra/TitoliPagine.h"

namespace velto {

using namespace limiti_controllo;

// Cancelling in the destructor's body calls the pending wakes while the members that the
// continuations reach through `this` still exist.
GiroControllo::~GiroControllo() {
    if (compito_) compito_->annulla();
}

void GiroControllo::impostaStato(Sezione s, StatoControllo st) {
    // A section's entry changed in place always notifies, and while a whole
    // check runs every write moves its overall progress; its views rebuild
    // only on a new case: a new step or fraction is progress they follow in place.
    if (st.caso != statoSezione(s).caso) n_.avanzaSezione(s);
    // Stored only after the comparison above, which needs the old case.
    stati_[s] = std::move(st);
    n_.avvisa();
    if (n_.tutto()) segnalaAvanzamento();
}

void GiroControllo::impostaFase(Fase f) { n_.impostaFase(std::move(f)); }

// ---- queries ----

StatoControllo GiroControllo::statoSezione(Sezione s) const {
    const auto it = stati_.find(s);
    return it == stati_.end() ? StatoControllo::pronto() : it->second;
}

GradoControllo GiroControllo::gradoScelto() const {
    const auto& sv = n_.servizi();
    return gradoDaImpostazione(sv.gradoSalvato ? sv.gradoSalvato() : std::nullopt);
}

// ---- phases ----

void GiroControllo::apriAntivirus() {
    const Fase& fase = n_.fase();
    if (fase.caso == FaseControllo::antivirus || !antivirusApribile()) return;
    // Saved before the phase changes, because `fase` refers to the core's own value. Coming from
    // the space phase, the way back is the default phase instead.
    n_.imposta(ritornoAntivirus_, fase.caso == FaseControllo::spazio ? Fase{} : fase);
    impostaFase(Fase::di(FaseControllo::antivirus));
}

void GiroControllo::chiudiAntivirus() {
    if (n_.fase().caso != FaseControllo::antivirus) return;
    if (const auto& av = n_.servizi().antivirus) {
        const auto p = av->punto();
        // The page cannot be left while the antivirus scans or moves files; the phase stays as it
        // is.
        if (p.scansione || p.sposto) return;
    }
    impostaFase(ritornoAntivirus_);
}

void GiroControllo::tornaAlleSezioni() {
    if (n_.rifinitura() == Rifinitura::lavoro || n_.rifSpazio() == Rifinitura::lavoro) return;
    impostaFase(Fase{});
    n_.impostaRifinitura(Rifinitura::scelta);
    n_.impostaRifSpazio(Rifinitura::scelta);
}

void GiroControllo::tornaAllInizio(Sezione s) {
    if (n_.rifSpazio() == Rifinitura::lavoro || n_.rifinitura() == Rifinitura::lavoro) return;
    inizioArea_.insert(s);
    n_.avvisa();
    // The section is marked in any case; the follow-up runs only when the space phase is the one
    // shown.
    if (s != Sezione::spazio || n_.fase().caso != FaseControllo::spazio) return;
    if (seguiti_.spazioAllInizio) seguiti_.spazioAllInizio();
}

void GiroControllo::togliDallInizio(Sezione s) {
    inizioArea_.erase(s);
    n_.avvisa();
}

void GiroControllo::tieniSoloInizio(std::optional<Sezione> s) {
    // Only narrows the set: a section that was not already in it is not added.
    std::set<Sezione> resta;
    if (s && inizioArea_.contains(*s)) resta.insert(*s);
    n_.imposta(inizioArea_, std::move(resta));
}

// ---- starting and stopping ----

void GiroControllo::controllaTutto() {
    if (n_.occupato() || n_.fase().caso != FaseControllo::sezioni) return;
    const auto& sv = n_.servizi();
    const GradoControllo g = gradoScelto();
    n_.imposta(gradoInCorso_, g);
    n_.impostaTutto(true);
    finiteNelGiro_.clear();
    fermato_.reset();
    rigaScansione_.reset();
    if (sv.segnaAvanzamento) eseguiSulPrincipale([f = sv.segnaAvanzamento] { f(std::nullopt, 0.0); });
    n_.suona(SuonoControllo::inizioControllo);
    if (sv.anello) eseguiSulPrincipale([f = sv.anello] { f(true); });
    // The scan starts at once, alongside the space section; the security section takes it later.
    if (sv.antivirus) {
        // The scan's callback holds this object itself, not the member, so a late result reaches
        // the holder of its own run even after `ferma` cleared the member or a new check replaced
        // it. It exists before the scan starts, ready for a result at any moment.
        auto anticipata = std::make_shared<ScansioneAnticipata>();
        scansioneAnticipata_ = anticipata;
        anticipata->impostaFerma(sv.antivirus->scansiona(
            modoScansioneDelGrado(g), [this](const std::string& t) { avanzamentoScansione(t); },
            [anticipata](std::optional<EsitoScansioneControllo> e) { anticipata->concludi(std::move(e)); }));
    }
    compito_ = std::make_shared<CompitoControllo>();
    giro(compito_, g, 0);
}

void GiroControllo::giro(std::shared_ptr<CompitoControllo> c, GradoControllo g, std::size_t indice) {
    // With three sections, indices 0, 1 and 2 run and the call with 3 ends the check. A cancelled
    // run comes here too, and `fineGiro` then leaves everything untouched.
    if (c->annullato || indice >= tutteLeSezioni.size()) return fineGiro(c);
    const Sezione s = tutteLeSezioni[indice];
    impostaFase(Fase::giro(s));
    segnalaAvanzamento();
    n_.attendi(c, pausaPrimaSezione, [this, c, g, s, indice] {
        if (c->annullato) return fineGiro(c);
        eseguiSezione(c, s, g, minimoSezione, [this, c, g, s, indice] {
            if (!c->annullato) {
                finiteNelGiro_.push_back(s);
                n_.suona(SuonoControllo::sezioneFatta, static_cast<int>(indice));
            }
            n_.attendi(c, pausaTraSezioni, [this, c, g, indice] { giro(c, g, indice + 1); });
        });
    });
}

void GiroControllo::fineGiro(const std::shared_ptr<CompitoControllo>& c) {
    // `ferma` already put everything back, and a run replaced by a newer one must touch nothing.
    if (c->annullato) return;
    const auto& sv = n_.servizi();
    if (auto riga = std::move(rigaScansione_); riga && sv.antivirus) sv.antivirus->annota(*riga);
    // Moving from an optional leaves it engaged with a moved-from string, so it must be emptied
    // explicitly or a later stop could take it for a real line.
    rigaScansione_.reset();
    if (sv.segnaAvanzamento) eseguiSulPrincipale([f = sv.segnaAvanzamento] { f(std::nullopt, 1.0); });
    n_.impostaTutto(false);
    n_.impostaAttiva(std::nullopt);
    if (sv.anello) eseguiSulPrincipale([f = sv.anello] { f(false); });
    // The report is prepared before the phase that shows it is set.
    if (seguiti_.resoconto) seguiti_.resoconto();
    n_.impostaRifinitura(Rifinitura::scelta);
    impostaFase(Fase::di(FaseControllo::resoconto));
    const bool minaccia = sv.antivirus && sv.antivirus->haTrovato();
    n_.suona(minaccia ? SuonoControllo::minaccia : SuonoControllo::controlloFinito);
}

void GiroControllo::ferma() {
    // A whole check that is stopped says so, with what it had done, on the
    // page and as its one entry of the log, with its scan when that had ended.
    if (compito_ && n_.tutto()) {
        fermato_ = fraseControlloFermato(finiteNelGiro_);
        auto scansione = std::move(rigaScansione_);
        // When no line was kept, the early scan is asked for its own, which it has only if it
        // ended with a result. This must come before the holder is released below.
        if (!scansione && scansioneAnticipata_) scansione = scansioneAnticipata_->rigaRegistro();
        if (const auto& av = n_.servizi().antivirus)
            av->annota(*fermato_ + (scansione && !scansione->empty() ? " " + rigaScansioneGiaFinita(*scansione) : ""));
    }
    rigaScansione_.reset();
    // Moved to a local first, so whatever the cancellation wakes finds `compito_` already empty.
    if (auto c = std::move(compito_)) {
        compito_.reset();
        c->annulla();
    }
    if (auto a = std::move(scansioneAnticipata_)) {
        scansioneAnticipata_.reset();
        if (auto f = a->fermata()) f();
    }
    // Cleared before the states below are written, so that `impostaStato` no longer reports
    // overall progress for a stopped check.
    n_.impostaTutto(false);
    n_.impostaAttiva(std::nullopt);
    if (const auto& anello = n_.servizi().anello) eseguiSulPrincipale([f = anello] { f(false); });
    // An interrupted section becomes done only if rows are stored for it, otherwise ready.
    // `eseguiSezione` drops the old rows when it starts, so results of an earlier check do not
    // count here.
    for (Sezione s : tutteLeSezioni)
        if (statoSezione(s).caso == StatoControllo::Caso::inCorso)
            impostaStato(s, n_.risultati().contains(s) ? StatoControllo::fatto() : StatoControllo::pronto());
    impostaFase(Fase{});
}

void GiroControllo::controllaSezione(Sezione s) {
    if (n_.occupato()) return;
    fermato_.reset();
    n_.suona(SuonoControllo::strumentoLavora, indiceSezione(s));
    // A check of one section runs at its own grade and is not stopped by `ferma`.
    auto c = std::make_shared<CompitoControllo>();
    eseguiSezione(c, s, gradoSezioneSingola, std::chrono::milliseconds{0}, [this, c, s] {
        if (c->annullato || !n_.risultati().contains(s)) return;
        const auto& av = n_.servizi().antivirus;
        // A security check that found something ends without the ordinary done sound.
        if (s == Sezione::sicurezza && av && av->haTrovato()) return;
        n_.suona(SuonoControllo::strumentoFatto, indiceSezione(s));
    });
}

// Drops the section's old rows, runs its engine and stores the new rows no sooner than `minimo`
// after the start: with a minimum of 2000 ms and an engine that took 1400, they wait another 600.
// After a stop `poi` may not be called at all, since `eseguiPasso` lets a cancelled chain end
// silently; cleaning up is therefore left to `ferma`.
void GiroControllo::eseguiSezione(std::shared_ptr<CompitoControllo> c, Sezione s, GradoControllo g,
                                  std::chrono::milliseconds minimo, std::function<void()> poi) {
    n_.impostaAttiva(s);
    n_.impostaInizioAttiva(orologio().adesso());
    // Elapsed time is taken from the monotonic clock, which a change of the wall clock does not
    // move.
    const auto inizio = orologio().monotono();
    n_.togliRisultati(s);
    motoreSezione(c, s, g, [this, c, s, g, minimo, inizio, poi = std::move(poi)](
                               std::optional<std::vector<RigaRisultato>> righe) mutable {
        auto conserva = [this, c, s, g, righe = std::move(righe), poi = std::move(poi)]() mutable {
            if (c->annullato) return poi();   // the rows are dropped
            if (righe) {
                impostaRisultati(s, std::move(*righe));
                n_.imposta(ultimoControllo_[s], UltimoControllo{orologio().adesso(), g, n_.tutto()});
                inizioArea_.erase(s);
                n_.avvisa();
                impostaStato(s, StatoControllo::fatto());
            } else {
                // A section that does not exist in this version stores nothing.
                impostaStato(s, StatoControllo::pronto());
            }
            if (n_.attiva()) n_.impostaAttiva(std::nullopt);
            n_.attendi(c, pausaDopoSezione, std::move(poi));
        };
        // The cast cuts fractions of a millisecond, so a remainder below 1 ms counts as none and
        // the rows are stored at once.
        const auto resto =
            std::chrono::duration_cast<std::chrono::milliseconds>(minimo - (orologio().monotono() - inizio));
        if (resto.count() > 0) n_.attendi(c, resto, std::move(conserva));
        else conserva();
    });
}

void GiroControllo::motoreSezione(const std::shared_ptr<CompitoControllo>& c, Sezione s, GradoControllo g,
                                  FineRighe fine) {
    switch (s) {
        case Sezione::spazio: return sezioneSpazio(c, g, std::move(fine));
        case Sezione::sicurezza: return sezioneSicurezza(c, g, std::move(fine));
        case Sezione::prestazioni: break;
    }
    const auto& sv = n_.servizi();
    // A service that gives the whole section takes precedence over the single probes. With
    // neither, the empty answer makes `eseguiSezione` put the section back to ready without rows.
    if (sv.prestazioni)
        return sv.prestazioni(g, [fine = std::move(fine)](std::vector<RigaRisultato> r) { fine(std::move(r)); });
    if (!sv.sondePrestazioni) return fine(std::nullopt);
    sezionePrestazioni(c, g, std::move(fine));
}

void GiroControllo::segnalaAvanzamento() {
    if (n_.fase().caso != FaseControllo::giro) return;
    const auto& sv = n_.servizi();
    const Sezione s = n_.fase().sezione;
    const StatoControllo st = statoSezione(s);
    double p = st.caso == StatoControllo::Caso::inCorso ? st.avanzamento
               : st.caso == StatoControllo::Caso::fatto ? 1.0
                                                        : 0.0;
    // A NaN would pass through the clamp below unchanged, so it is turned into 0 here.
    if (!std::isfinite(p)) p = 0;
    // The security section shares its bar between protections and scan. While the protections run,
    // their progress is scaled to `quotaProtezioni`; once they are done, a running scan sets the
    // rest. In the `file` step, 200 done of 400 gives 0.45 + 0.55 * 0.5 = 0.725.
    if (s == Sezione::sicurezza) {
        if (p < 1) {
            p *= quotaProtezioni;
        } else if (sv.antivirus) {
            const auto a = sv.antivirus->punto();
            if (a.scansione) {
                // A total below 1 counts as no progress, and a count beyond the total stays at 1.
                const double f = a.totale < 1 || !std::isfinite(a.fatti / a.totale) ? 0 : std::min(a.fatti / a.totale, 1.0);
                if (a.passo == PassoScansione::inizioDeiFile) p = quotaProtezioni + 0.15 * f;
                else if (a.passo == PassoScansione::file) p = 0.45 + 0.55 * f;
                else if (a.passo == PassoScansione::regole || a.passo == PassoScansione::cerco) p = quotaProtezioni;
            }
        }
    }
    const double passo = std::clamp(p, 0.0, 1.0);
    // Each section weighs one third: the one at index 1, half done, gives (1 + 0.5) / 3 = 0.5.
    double totale = (indiceSezione(s) + passo) / 3.0;
    if (!std::isfinite(totale)) totale = 0;
    if (sv.segnaAvanzamento) eseguiSulPrincipale([f = sv.segnaAvanzamento, p, totale] { f(p, totale); });
}

void GiroControllo::ricostruisciRigheSicurezza() {
    const auto& sv = n_.servizi();
    std::vector<RigaRisultato> righe;
    // Relies on the protection rows being stored first. Only the first `quanteProtezioni` are
    // kept, or all when there are fewer, so the old antivirus rows are replaced and repeated calls
    // do not pile them up.
    if (const auto it = n_.risultati().find(Sezione::sicurezza); it != n_.risultati().end())
        righe.assign(it->second.begin(), it->second.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(it->second.size(), quanteProtezioni)));
    if (sv.antivirus) {
        const int daGuardare = sv.daGuardare ? sv.daGuardare() : 0;
        const auto esito = sv.antivirus->esito();
        auto av = righeAntivirus(esito, sv.antivirus->spostati(), daGuardare);
        // Runs before the antivirus rows are appended, so only the protection rows are adjusted to
        // the scan's result.
        for (RigaRisultato& r : righe) r = rigaRegoleDopoLaScansione(std::move(r), esito);
        righe.insert(righe.end(), av.begin(), av.end());
    }
    impostaRisultati(Sezione::sicurezza, std::move(righe));
}

}  // namespace velto
