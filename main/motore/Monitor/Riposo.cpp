// The panel's rest and free-memory actions. Rest lowers the weights of the
// app's own scope of the user's service manager; an app that shares its
// scope with other programs (started from a terminal, or by another app)
// cannot rest without them and is named as such. Free memory asks the
// windowless apps through the window manager, never by a signal, and only
// when the window list could be read.
#include <algorithm>
#include <limits>

#include "motore/Formato/FormatoByte.h"
#include "motore/Monitor/Candidate.h"
#include "motore/Monitor/MotoreMonitor.h"
#include "motore/Sistema/EsecutorePrincipale.h"
#include "motore/Sistema/MacDelProprietario.h"

namespace velto {
namespace {

// Names beyond the limit are dropped without a sign, and an empty list gives an empty string.
std::string primiNomi(const std::vector<std::string>& nomi) {
    std::string r;
    for (std::size_t i = 0; i < nomi.size() && i < MotoreMonitor::nomiNelRisultato; ++i) r += (i ? ", " : "") + nomi[i];
    return r;
}

// Adds without wrapping round. The room left is compared first: if `a` is 3 below the maximum and
// `b` is 5, then 5 exceeds 3 and the maximum is returned.
std::uint64_t piuSaturo(std::uint64_t a, std::uint64_t b) {
    return b > std::numeric_limits<std::uint64_t>::max() - a ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

// A lookup supplied by the services takes the place of the one that reads the process table.
std::optional<std::string> scopeDi(const ServiziMonitor& s, int pid) {
    return s.scopeDi ? s.scopeDi(pid) : scopeDelProcesso(s.processi.tabella, pid);
}

// Lowers the weights of the one scope that holds all of the app's live processes and returns what
// is needed to undo it. Nothing is returned when the app cannot rest by itself. It works on its
// arguments alone, so it can run in the background on a copy of the services.
std::optional<MotoreMonitor::Riposo> riposaIn(const ServiziMonitor& s, const std::vector<int>& processi) {
    if (!s.leggiPesi || !s.impostaPesi) return std::nullopt;
    // Every live process of the app in one app scope…
    std::optional<std::string> scope;
    for (const int pid : processi) {
        const auto st = s.processi.tabella.stato(pid);
        // Gone or zombie processes have no say: a leftover one must not make the app look split
        // between scopes.
        if (!st || st->zombie()) continue;
        const auto suo = scopeDi(s, pid);
        // One live process with no scope, or with a scope other than the first one found, rules
        // the whole app out.
        if (!suo || (scope && *scope != *suo)) return std::nullopt;
        scope = suo;
    }
    // Reached with no scope when the list was empty or none of its processes was still alive.
    if (!scope) return std::nullopt;
    // …that holds nothing else: lowering it must not slow another program.
    if (const auto tutti = s.processi.tabella.elenco()) {
        for (const int pid : *tutti)
            if (std::find(processi.begin(), processi.end(), pid) == processi.end() && scopeDi(s, pid) == scope)
                return std::nullopt;
    } else {
        // Without the full process list nothing shows that the scope is the app's alone, so the
        // app is left as it is.
        return std::nullopt;
    }
    const auto prima = s.leggiPesi(*scope);
    if (!prima) return std::nullopt;
    const PesiScope basso{pesoARiposo, pesoARiposo};
    // Weights already at rest (rested before, never woken) are not the ones to give back.
    const PesiScope daRendere = *prima == basso ? PesiScope{} : *prima;
    // The write is checked by reading the weights back. If either step fails or the values differ,
    // the weights to give back are written again, so a half-applied rest does not stay.
    if (!s.impostaPesi(*scope, basso) || s.leggiPesi(*scope) != std::optional(basso)) {
        s.impostaPesi(*scope, daRendere);
        return std::nullopt;
    }
    return MotoreMonitor::Riposo{*scope, daRendere};
}

}  // namespace

std::optional<MotoreMonitor::Riposo> MotoreMonitor::mettiARiposo(const std::vector<int>& processi) const {
    return riposaIn(servizi_, processi);
}

void MotoreMonitor::suonaCue(Suono::Tipo tipo) {
    if (servizi_.suona) servizi_.suona(Suono::di(tipo));
}

std::vector<AppInEsecuzione> MotoreMonitor::appInEsecuzione() const {
    return appInEsecuzioneDa(ultimeApp, gruppiPid, servizi_.processi.tabella);
}

// Searches the groups of the last reading, so a process started since then is not found and gives
// nothing.
std::optional<std::string> MotoreMonitor::percorsoDelPid(int pid) const {
    for (const VoceApp& v : ultimeApp) {
        if (!v.percorso) continue;
        const auto g = gruppiPid.find(v.id);
        if (g != gruppiPid.end() && std::find(g->second.begin(), g->second.end(), pid) != g->second.end())
            return v.percorso;
    }
    return std::nullopt;
}

// The start time is compared as well as the number, so a new process that took over an old number
// does not keep an app alive here.
bool MotoreMonitor::ancoraViva(const std::vector<std::pair<int, std::uint64_t>>& processi) const {
    return std::any_of(processi.begin(), processi.end(), [&](const auto& p) {
        const auto s = servizi_.processi.tabella.stato(p.first);
        return s && !s->zombie() && s->avvio == p.second;
    });
}

// The entry shared by both actions. It returns false and changes nothing while another job runs;
// otherwise it clears the old result line, takes the job slot and notes the start time.
bool MotoreMonitor::iniziaLavoro(Lavoro nuovo, std::optional<std::string>& esitoDelLavoro, std::string_view nomeEsito) {
    if (lavoro) return false;
    imposta(esitoDelLavoro, std::optional<std::string>(), nomeEsito);
    imposta(lavoro, std::optional(nuovo), "lavoro");
    imposta(inizioLavoro, orologio().adesso(), "inizioLavoro");
    suonaCue(Suono::Tipo::strumentoPulisce);
    return true;
}

// Chooses the apps on the main thread, lowers their weights in the background, then returns to the
// main thread to record them and show the result.
void MotoreMonitor::alleggerisci() {
    if (!iniziaLavoro(Lavoro::alleggerisco, esitoCPU, "esitoCPU")) return;

    const auto attivo = servizi_.pidAttivo ? servizi_.pidAttivo() : std::nullopt;
    const auto davanti = attivo ? percorsoDelPid(*attivo) : std::nullopt;
    std::map<std::string, AppInEsecuzione> perPercorso;
    // Keyed by path so that the rows below can find their running app; an entry without a path
    // must not reach this line, since the path is dereferenced.
    for (auto& a : appInEsecuzione()) perPercorso.insert_or_assign(*a.percorso, std::move(a));
    auto righe = ultimeApp;
    // The heaviest apps come first, and this order carries through to the result, where the first
    // few names are shown. Equal shares keep their earlier order.
    std::stable_sort(righe.begin(), righe.end(), [](const VoceApp& a, const VoceApp& b) { return a.cpu > b.cpu; });
    struct DaRiposare {
        std::string percorso, nome;
        std::vector<int> processi;
    };
    std::vector<DaRiposare> daFare;
    for (const VoceApp& r : righe) {
        // When the front app is unknown, `davanti` is empty and this comparison excludes no row.
        if (r.cpu < cpuMinimaRiposoPercento || !r.percorso || r.percorso == davanti) continue;
        const auto app = perPercorso.find(*r.percorso);
        if (app == perPercorso.end()) continue;
        const auto motivo = servizi_.daNonToccare ? servizi_.daNonToccare(app->second) : motivoDaNonToccare(app->second);
        if (motivo) continue;
        const auto g = gruppiPid.find(r.id);
        // An app with no group in the last reading falls back to its one known process.
        daFare.push_back({*r.percorso, r.nome, g != gruppiPid.end() ? g->second : std::vector<int>{app->second.pid}});
    }
    const std::weak_ptr<bool> vivo = vivo_;
    inSfondo([this, vivo, servizi = servizi_, daFare = std::move(daFare)] {
        std::vector<std::optional<Riposo>> esiti;
        // One outcome per app, in the same order: the main-thread step pairs the two lists by
        // index.
        for (const auto& d : daFare) esiti.push_back(riposaIn(servizi, d.processi));
        eseguiSulPrincipale([this, vivo, daFare, esiti = std::move(esiti)]() mutable {
            if (!vivo.lock()) return;
            std::vector<std::string> riposate, no;
            for (std::size_t i = 0; i < daFare.size(); ++i) {
                if (!esiti[i]) {
                    no.push_back(daFare[i].nome);
                    continue;
                }
                // Recorded as soon as the weights are down, before the minimum wait, so an app
                // activated during the wait can already be woken.
                ricordaARiposo(daFare[i].percorso, daFare[i].processi, std::move(*esiti[i]));
                riposate.push_back(daFare[i].nome);
            }
            dopoIlMinimo(durataMinimaAzione, [this, riposate, no] {
                imposta(lavoro, std::optional<Lavoro>(), "lavoro");
                suonaCue(Suono::Tipo::strumentoPulito);
                std::string testo;
                // The result may hold two sentences: with A rested and B refused, A's comes first,
                // then ". " and B's. The "nothing to do" text appears when both lists are empty.
                if (!riposate.empty()) testo = "A riposo: " + primiNomi(riposate) + ". Si risvegliano quando le riapri";
                else if (no.empty()) testo = "Niente da alleggerire: nessuna app in secondo piano sta sforzando il processore";
                if (!no.empty())
                    testo += (testo.empty() ? "" : ". ") + std::string("Non riesco a mettere a riposo ") + primiNomi(no) +
                             ": non girano in uno spazio tutto loro";
                imposta(esitoCPU, std::optional(testo), "esitoCPU");
            });
        });
    });
}

// Keeps what waking needs. On a second rest in the same scope, the weights just read may be the
// lowered ones, so the earlier record wins; a new scope brings its own weights.
void MotoreMonitor::ricordaARiposo(const std::string& percorso, std::vector<int> processi, Riposo riposo) {
    // Rested again: the weights to give back stay those from before the first rest.
    if (const auto gia = aRiposo.find(percorso); gia != aRiposo.end() && gia->second.riposo.scope == riposo.scope)
        riposo.prima = gia->second.riposo.prima;
    aRiposo.insert_or_assign(percorso, AppARiposo{std::move(processi), std::move(riposo)});
    ascoltaRisvegli();
}

// One watcher serves all the resting apps, so a second call does nothing while it exists. Its
// callback passes the process number to the main thread, where the map is changed.
void MotoreMonitor::ascoltaRisvegli() {
    if (osservaRisveglio_ || !servizi_.osservaAttiva) return;
    const std::weak_ptr<bool> vivo = vivo_;
    osservaRisveglio_ = servizi_.osservaAttiva([this, vivo](int pid) {
        eseguiSulPrincipale([this, vivo, pid] {
            if (vivo.lock()) risveglia(pid);
        });
    });
}

// Gives one app its weights back when one of its processes becomes active; processes that belong
// to no resting app are ignored.
void MotoreMonitor::risveglia(int pid) {
    if (aRiposo.empty()) return;
    // The window may belong to a process the app started after it was put to rest: its scope tells.
    const auto scope = scopeDi(servizi_, pid);
    const auto voce = std::find_if(aRiposo.begin(), aRiposo.end(), [&](const auto& e) {
        const auto& p = e.second.processi;
        return (scope && e.second.riposo.scope == *scope) || std::find(p.begin(), p.end(), pid) != p.end();
    });
    if (voce == aRiposo.end()) return;
    // Copied before the entry is erased, because the reference would not survive it.
    const Riposo riposo = voce->second.riposo;
    aRiposo.erase(voce);
    // With nobody left at rest the watcher is dropped; the next rest creates it again.
    if (aRiposo.empty()) osservaRisveglio_.reset();
    if (servizi_.impostaPesi)
        inSfondo([pesi = servizi_.impostaPesi, riposo] { pesi(riposo.scope, riposo.prima); });
}

// Writes the weights in the calling thread, unlike the waking of a single app, so the calls have
// been made by the time it returns. The watcher goes first, so no new activations are followed.
void MotoreMonitor::svegliaTutte() {
    osservaRisveglio_.reset();
    if (servizi_.impostaPesi)
        for (const auto& [percorso, app] : aRiposo) servizi_.impostaPesi(app.riposo.scope, app.riposo.prima);
    aRiposo.clear();
}

// Asks the windowless apps to close, then waits the minimum time before checking which ones went.
// The front app, the protected ones and the user's own are left out.
void MotoreMonitor::liberaMemoria() {
    if (!iniziaLavoro(Lavoro::libero, esitoMemoria, "esitoMemoria")) return;

    std::vector<std::pair<AppInEsecuzione, std::vector<std::pair<int, std::uint64_t>>>> chieste;
    // An unreadable window list would make every app look windowless: then nobody is asked.
    const auto finestre = servizi_.pidConFinestre ? servizi_.pidConFinestre() : std::nullopt;
    if (finestre && servizi_.chiudiFinestre) {
        const auto attivo = servizi_.pidAttivo ? servizi_.pidAttivo() : std::nullopt;
        const auto davanti = attivo ? percorsoDelPid(*attivo) : std::nullopt;
        const bool proprietario = macDelProprietario();
        for (const AppInEsecuzione& app : appInEsecuzione()) {
            if (app.percorso == davanti || contieneUnFrammento(app.id, DaNonToccare::maiDaChiudere()) ||
                eAppTua(app, proprietario))
                continue;
            std::vector<std::pair<int, std::uint64_t>> processi;
            std::vector<int> pid;
            // Each live process is kept with its start time, for the check after the wait; the
            // plain numbers serve the window test and the request.
            for (const int p : gruppiPid[*app.percorso]) {
                const auto s = servizi_.processi.tabella.stato(p);
                if (!s || s->zombie()) continue;
                processi.emplace_back(p, s->avvio);
                pid.push_back(p);
            }
            // A window on any one process spares the whole app, and an app with no live process
            // has nothing to ask.
            if (pid.empty() || std::any_of(pid.begin(), pid.end(), [&](int p) { return finestre->contains(p); }))
                continue;
            // Apps that could not be asked are left out, so the result does not credit this action
            // with their ending.
            if (servizi_.chiudiFinestre(pid) != EsitoChiusuraFinestre::chiesta) continue;
            chieste.emplace_back(app, std::move(processi));
        }
    }
    // Memory is taken now, from the reading made before the apps close: a later reading would no
    // longer list those that went. Rows that share a path are added together.
    std::map<std::string, std::uint64_t> memorie;
    for (const VoceApp& v : ultimeApp) {
        if (!v.percorso) continue;
        auto& m = memorie[*v.percorso];
        m = piuSaturo(m, v.memoria);
    }
    dopoIlMinimo(durataMinimaAzione, [this, chieste, memorie] { fineLiberaMemoria(chieste, memorie); });
}

void MotoreMonitor::fineLiberaMemoria(
    const std::vector<std::pair<AppInEsecuzione, std::vector<std::pair<int, std::uint64_t>>>>& chieste,
    const std::map<std::string, std::uint64_t>& memorie) {
    imposta(lavoro, std::optional<Lavoro>(), "lavoro");
    suonaCue(Suono::Tipo::strumentoPulito);
    std::vector<std::string> nomi;
    std::uint64_t somma = 0;
    bool chiusa = false;
    for (const auto& [app, processi] : chieste) {
        // An app counts as closed when none of the processes noted at the request still runs; one
        // live process is enough to leave it out.
        if (ancoraViva(processi)) continue;
        // Kept apart from the names, because a closed app without a name must still count as
        // closed.
        chiusa = true;
        if (app.nome) nomi.push_back(*app.nome);
        if (const auto m = memorie.find(app.percorso.value_or("")); m != memorie.end()) somma = piuSaturo(somma, m->second);
    }
    std::string testo;
    if (chiusa) {
        // The sum is unsigned and may exceed what the formatter's signed type holds, so it is
        // capped before the conversion.
        const auto byte = static_cast<std::int64_t>(
            std::min<std::uint64_t>(somma, static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())));
        testo = "Chiuse perché senza finestre: " + primiNomi(nomi) + " · circa " + testoByte(byte, StileByte::memoria);
    } else if (chieste.empty()) {
        testo = "Nessuna app ferma da chiudere: con «Scegli» decidi tu";
    } else {
        testo = "Le app ferme ti chiedono qualcosa prima di chiudersi";
    }
    imposta(esitoMemoria, std::optional(testo), "esitoMemoria");
}

}  // namespace velto
