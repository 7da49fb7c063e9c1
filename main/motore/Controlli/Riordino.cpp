/*
 * Runs the tidy-up as two strands that share one Corsa record: the cleaning, a single blocking job
 * handed to `sfondo`, and the proposals, worked one after another with timed waits between them.
 * `avvia` sets up the record and the step list and starts both. The cleaning's events and result
 * are posted back through `eseguiSulPrincipale`, so the record changes in one place. Each strand
 * has its own finished flag, and `forseFinito` lets the run end once both are set. `finisci` then
 * frees the slot and hands the caller the summary built by the plain functions at the top.
 */
#include "motore/Controlli/Riordino.h"

#include <algorithm>
#include <limits>

#include "motore/AiutanteVelto/Pianificatore.h"
#include "motore/Controlli/LimitiControllo.h"
#include "motore/Controlli/TestiFine.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Puntini/TestiKit.h"
#include "motore/Sistema/EsecutorePrincipale.h"
#include "motore/Sistema/Utilita.h"
#include "piattaforma/Orologio.h"

namespace velto {

using namespace limiti_riordino;

namespace {

// An empty list gives an empty text; {"A", "B"} gives "A, B".
std::string unite(const std::vector<std::string>& nomi) {
    std::string t;
    for (const auto& n : nomi) t += (t.empty() ? "" : ", ") + n;
    return t;
}

std::vector<std::string> nomiDi(const std::vector<Proposta>& proposte) {
    std::vector<std::string> n;
    for (const Proposta& p : proposte) n.push_back(p.nome);
    return n;
}

// The sum saturates at the largest signed 64-bit value. The room left is compared before adding,
// so the unsigned sum cannot wrap: with 5 bytes of room, a proposal of 10 yields the maximum.
std::int64_t memoriaDi(const std::vector<Proposta>& proposte) {
    constexpr auto massimo = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    std::uint64_t somma = 0;
    for (const Proposta& p : proposte) somma = p.memoria > massimo - somma ? massimo : somma + p.memoria;
    return static_cast<std::int64_t>(somma);
}

}  // namespace

EsitoRiordino riassuntoRiordino(const CorsaRiordino& corsa) {
    using T = RigaFinale::Tipo;
    EsitoRiordino esito;
    if (corsa.spazio) {
        const EsitoSpazio& e = *corsa.spazio;
        // Indexing creates the section at once, even if no line follows; the erase at the end of
        // this block restores the rule that a key exists only with lines.
        auto& righe = esito[Sezione::spazio];
        // What was deleted and what went to the Trash, each on its own line: the
        // Trash frees its bytes only when emptied. A run that deleted nothing
        // has a "Liberati" line only when some item was done whole without
        // moving anything, so nothing failed or moved reads as freed.
        if (const std::int64_t liberati = byteLiberati(e); liberati > 0 || (e.nelCestino < 1 && !e.fatte.empty()))
            righe.push_back({conMaiuscola(fraseLiberati(liberati)) + (liberati > 0 ? fineDiDisco : "") + fineScrittoNelRegistro,
                             T::fatto});
        if (e.nelCestino >= 1) righe.push_back({fraseNelCestino(e.nelCestino), T::fatto});
        // A single item is named in the line; from two on the line gives just the count, so three
        // partial items start with "3". Skipped items below follow the same pattern.
        if (e.inParte.size() == 1) righe.push_back({fineUnaVoceInParte + e.inParte.front() + ".", T::inParte});
        else if (e.inParte.size() > 1)
            righe.push_back({std::to_string(e.inParte.size()) + fineVociInParte, T::inParte});
        if (e.saltate.size() == 1) righe.push_back({fineUnaVoceSaltata + e.saltate.front() + ".", T::nonFatto});
        else if (e.saltate.size() > 1)
            righe.push_back({std::to_string(e.saltate.size()) + fineVociSaltate, T::nonFatto});
        if (righe.empty()) esito.erase(Sezione::spazio);
    }
    std::vector<RigaFinale> prestazioni;
    if (!corsa.chiuse.empty())
        prestazioni.push_back({fineChiuse + unite(nomiDi(corsa.chiuse)) + fineCirca +
                                   testoByte(memoriaDi(corsa.chiuse), StileByte::memoria) + fineDiMemoria,
                               T::fatto});
    // A refused close is a line of type nonFatto, so it weighs on the verdict of the whole tidy-up
    // just as a skipped space item does.
    if (!corsa.nonChiuse.empty())
        prestazioni.push_back({unite(nomiDi(corsa.nonChiuse)) + fineTiChiedeQualcosa, T::nonFatto});
    if (!corsa.aRiposo.empty())
        prestazioni.push_back({fineARiposo + unite(corsa.aRiposo) + fineSiRisvegliano, T::fatto});
    if (!prestazioni.empty()) esito[Sezione::prestazioni] = std::move(prestazioni);
    return esito;
}

// Derived from `verdettoDi` rather than counted again, so the two answers cannot drift apart.
bool qualcosaNonFatto(const EsitoRiordino& esito) {
    const Verdetto v = verdettoDi(esito);
    return v == Verdetto::inParte || v == Verdetto::nonFatto;
}

// Counts lines, not sections: two done lines under space and one under performance make three.
Verdetto verdettoDi(const EsitoRiordino& esito) {
    std::size_t fatte = 0, inParte = 0, nonFatte = 0;
    for (const auto& [sezione, righe] : esito) {
        fatte += static_cast<std::size_t>(contaRighe(righe, RigaFinale::Tipo::fatto));
        inParte += static_cast<std::size_t>(contaRighe(righe, RigaFinale::Tipo::inParte));
        nonFatte += static_cast<std::size_t>(contaRighe(righe, RigaFinale::Tipo::nonFatto));
    }
    return verdetto(fatte, inParte, nonFatte);
}

bool stessoProcesso(const Proposta& p, std::size_t indice,
                    const std::function<std::optional<std::uint64_t>(int)>& avvio) {
    // Without the launch time seen when the proposal was made the pid cannot
    // be told apart from a newer process: it is not acted on.
    if (indice >= p.pids.size() || indice >= p.avvii.size() || !avvio) return false;
    // An absent launch time means the process is gone, which also answers false.
    const auto ora = avvio(p.pids[indice]);
    return ora && *ora == p.avvii[indice];
}

// One process still matching is enough to answer false. A proposal without pids counts as closed.
bool propostaChiusa(const Proposta& p, const std::function<std::optional<std::uint64_t>(int)>& avvio) {
    for (std::size_t i = 0; i < p.pids.size(); ++i)
        if (stessoProcesso(p, i, avvio)) return false;
    return true;
}

// State of one run, kept alive by the callbacks that capture it. The background job reads `passi`
// and `origine`, so these must not change once it has started; the other fields belong to the main
// thread.
struct Riordino::Corsa {
    std::vector<PassoPulizia> passi;
    std::string origine;
    std::vector<Proposta> proposte;
    // Index of the proposal being worked, advanced by `concludiProposta`.
    std::size_t prossima = 0;
    Orologio::Monotono inizio;
    Fine fine;
    CorsaRiordino esito;
    bool puliziaFinita = false;
    bool proposteFinite = false;
    bool finita = false;
    // Set once an app put to rest has been remembered by path; without one there is no waking to
    // listen for.
    bool riposati = false;
};

Riordino::Riordino(ServiziRiordino servizi, PassiVelto& passi) : servizi_(std::move(servizi)), passi_(passi) {}

// Pending callbacks test whether their weak_ptr to `vivo_` still locks, so what stops them is the
// release of that member right after this body. A cleaning already in progress goes on with its
// own copies, and its result is dropped.
Riordino::~Riordino() { *vivo_ = false; }

bool Riordino::avvia(std::vector<VoceSpazio> voci, std::vector<Proposta> proposte, Fine fine, std::string origine) {
    // Refused before anything is touched, so the run in progress keeps its step list and its
    // record.
    if (corsa_) return false;
    ultimaPulizia_.reset();
    auto c = std::make_shared<Corsa>();
    // Set before any service is called, so a nested call to `avvia` is already refused.
    corsa_ = c;
    c->origine = std::move(origine);
    c->fine = std::move(fine);
    c->proposte = std::move(proposte);
    if (servizi_.liberatoAdesso) servizi_.liberatoAdesso(std::nullopt);
    if (!voci.empty() && servizi_.preparaPassi) {
        const auto aperte = servizi_.nomiAppAperte ? servizi_.nomiAppAperte() : std::set<std::string>{};
        c->passi = servizi_.preparaPassi(voci, aperte);
    }
    // Proposals come first in the step list, then the cleaning steps, although the two advance
    // side by side.
    auto righe = passiVeltoDaProposte(c->proposte);
    auto pulizia = passiVeltoDaPulizia(c->passi);
    righe.insert(righe.end(), pulizia.begin(), pulizia.end());
    passi_.nuovaCorsa(std::move(righe));
    if (servizi_.segnaPasso) eseguiSulPrincipale([f = servizi_.segnaPasso] { f(0.0); });
    const double ritmo = c->passi.empty() ? ritmoPuliziaSecondi(0) : ritmoPuliziaSecondi(scartaPassiSaltati(c->passi).size());
    c->inizio = orologio().monotono();

    // With nothing to clean, `spazio` stays absent, which the summary and the disk figure tell
    // apart from a cleaning that freed zero bytes.
    if (c->passi.empty() || !servizi_.eseguiPulizia) {
        c->puliziaFinita = true;
    } else {
        std::weak_ptr<bool> vivo = vivo_;
        // The job takes its own copy of `eseguiPulizia`, so it never reads `servizi_` from another
        // thread and a later `impostaServizi` does not affect it.
        auto lavoro = [this, vivo, c, ritmo, esegui = servizi_.eseguiPulizia] {
            EventoPulizia evento = [this, vivo](const EsecuzioneSpazio::Evento& e) {
                eseguiSulPrincipale([this, vivo, e] {
                    if (vivo.lock()) passi_.applicaEvento(e);
                });
            };
            EsitoSpazio esito = esegui(c->passi, c->origine, evento, ritmo);
            eseguiSulPrincipale([this, vivo, c, esito = std::move(esito)]() mutable {
                if (!vivo.lock()) return;
                c->esito.spazio = std::move(esito);
                c->puliziaFinita = true;
                forseFinito(c);
            });
        };
        // Without `sfondo` the cleaning blocks here, and the first proposal starts after it.
        if (servizi_.sfondo) servizi_.sfondo(std::move(lavoro));
        else lavoro();
    }
    prossimaProposta(c);
    return true;
}

void Riordino::prossimaProposta(const std::shared_ptr<Corsa>& c) {
    if (c->prossima >= c->proposte.size()) {
        c->proposteFinite = true;
        // Listening starts after the last proposal, when the list of remembered apps is complete.
        if (c->riposati && servizi_.ascoltaRisvegli) servizi_.ascoltaRisvegli();
        return forseFinito(c);
    }
    // Copied, because the delayed callback needs its own proposal.
    const Proposta p = c->proposte[c->prossima];
    passi_.aggiorna(p.id, PassoVelto::Stato::inCorso);
    std::weak_ptr<bool> vivo = vivo_;
    pianificatore().dopo(attesaProposta, [this, vivo, c, p] {
        if (!vivo.lock()) return;
        if (p.tipo == Proposta::Tipo::chiudi) chiudi(c, p);
        else riposa(c, p);
    });
}

void Riordino::chiudi(const std::shared_ptr<Corsa>& c, const Proposta& p) {
    // An app already gone (or whose pid now belongs to another process) counts as closed.
    if (!stessoProcesso(p, 0, servizi_.avvio)) {
        c->esito.chiuse.push_back(p);
        passi_.aggiorna(p.id, PassoVelto::Stato::fatto);
        return concludiProposta(c);
    }
    if (!servizi_.chiediChiusura || !servizi_.chiediChiusura(p.pids.front())) {
        // Nothing could ask it (no window of its own, no window list): it stays open.
        c->esito.nonChiuse.push_back(p);
        const std::string nota = notaNonChiusa;
        passi_.aggiorna(p.id, PassoVelto::Stato::saltato, &nota);
        return concludiProposta(c);
    }
    // The request has just been sent; the first look happens at once, with no time passed.
    guardaChiusura(c, p, std::chrono::milliseconds{0});
}

// Polls until the process is gone or the time is up. Being gone is tested first, so an app that
// quits just before the last look counts as closed. `passato` adds up nominal intervals, not clock
// time: with 300 ms steps and an 8 s limit, 7800 ms still waits once more and 8100 ms gives up.
void Riordino::guardaChiusura(const std::shared_ptr<Corsa>& c, const Proposta& p, std::chrono::milliseconds passato) {
    if (!stessoProcesso(p, 0, servizi_.avvio)) {
        c->esito.chiuse.push_back(p);
        passi_.aggiorna(p.id, PassoVelto::Stato::fatto);
        return concludiProposta(c);
    }
    if (passato >= massimoChiusura) {
        c->esito.nonChiuse.push_back(p);
        const std::string nota = notaNonChiusa;
        passi_.aggiorna(p.id, PassoVelto::Stato::saltato, &nota);
        return concludiProposta(c);
    }
    std::weak_ptr<bool> vivo = vivo_;
    pianificatore().dopo(intervalloChiusura, [this, vivo, c, p, passato] {
        if (vivo.lock()) guardaChiusura(c, p, passato + intervalloChiusura);
    });
}

void Riordino::riposa(const std::shared_ptr<Corsa>& c, const Proposta& p) {
    std::vector<int> vivi;
    // Processes that ended or were replaced are left out, so a reused pid is never lowered.
    for (std::size_t i = 0; i < p.pids.size(); ++i)
        if (stessoProcesso(p, i, servizi_.avvio)) vivi.push_back(p.pids[i]);
    if (vivi.empty() || !servizi_.mettiARiposo || !servizi_.mettiARiposo(vivi)) {
        // Gone, or no way to lower it here: it is not told as resting.
        const std::string nota = notaSenzaRiposo;
        passi_.aggiorna(p.id, PassoVelto::Stato::saltato, &nota);
        return concludiProposta(c);
    }
    // An app without a path is still put to rest and listed, but cannot be remembered for waking.
    if (p.percorso && servizi_.ricordaRiposo) {
        servizi_.ricordaRiposo(*p.percorso, vivi);
        c->riposati = true;
    }
    c->esito.aRiposo.push_back(p.nome);
    passi_.aggiorna(p.id, PassoVelto::Stato::fatto);
    concludiProposta(c);
}

void Riordino::concludiProposta(const std::shared_ptr<Corsa>& c) {
    ++c->prossima;
    prossimaProposta(c);
}

// Both strands call this, in either order; the call that finds both flags set goes on, and
// `finita` keeps a later one from ending the run twice.
void Riordino::forseFinito(const std::shared_ptr<Corsa>& c) {
    if (!c->puliziaFinita || !c->proposteFinite || c->finita) return;
    c->finita = true;
    if (servizi_.liberatoAdesso)
        servizi_.liberatoAdesso(c->esito.spazio ? std::optional<std::int64_t>{byteLiberati(*c->esito.spazio)}
                                                : std::nullopt);
    // Waits out the rest of the minimum time: a run done after 2000 ms stays another 1600 ms, one
    // done after 4000 ms ends at once.
    const auto resto = std::chrono::duration_cast<std::chrono::milliseconds>(durataMinima - (orologio().monotono() - c->inizio));
    if (resto.count() <= 0) return finisci(c);
    std::weak_ptr<bool> vivo = vivo_;
    pianificatore().dopo(resto, [this, vivo, c] {
        if (vivo.lock()) finisci(c);
    });
}

void Riordino::finisci(const std::shared_ptr<Corsa>& c) {
    // Cleared before `fine` is called, so the callback sees no run in progress and may start a new
    // one.
    if (corsa_ == c) corsa_.reset();
    if (servizi_.lasciaPosto) servizi_.lasciaPosto();
    // Must be in place before `fine`: the controller's completion reads `ultimaPulizia` for the
    // free space before and after.
    ultimaPulizia_ = c->esito.spazio;
    auto esito = riassuntoRiordino(c->esito);
    // Moved out of the record first, so the callback and what it captured are released after the
    // call even if something still holds the record.
    if (auto f = std::move(c->fine)) f(std::move(esito));
}

}  // namespace velto
