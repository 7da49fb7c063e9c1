#include "motore/Monitor/RiposoApp.h"

#include <algorithm>

#include "motore/Sistema/EsecutorePrincipale.h"

namespace velto {
namespace {

std::optional<std::string> scopeDi(const ServiziMonitor& s, int pid) {
    return s.scopeDi ? s.scopeDi(pid) : scopeDelProcesso(s.processi.tabella, pid);
}

void inSfondo(const ServiziMonitor& s, std::function<void()> lavoro) {
    if (s.sfondo) s.sfondo(std::move(lavoro));
    else lavoro();
}

}  // namespace

std::optional<ScopeARiposo> riposaIn(const ServiziMonitor& s, const std::vector<int>& processi) {
    if (!s.leggiPesi || !s.impostaPesi) return std::nullopt;
    // Every live process of the app in one app scope…
    std::optional<std::string> scope;
    for (const int pid : processi) {
        const auto st = s.processi.tabella.stato(pid);
        if (!st || st->zombie()) continue;
        const auto suo = scopeDi(s, pid);
        if (!suo || (scope && *scope != *suo)) return std::nullopt;
        scope = suo;
    }
    if (!scope) return std::nullopt;
    // …that holds nothing else: lowering it must not slow another program.
    if (const auto tutti = s.processi.tabella.elenco()) {
        for (const int pid : *tutti)
            if (std::find(processi.begin(), processi.end(), pid) == processi.end() && scopeDi(s, pid) == scope)
                return std::nullopt;
    } else {
        return std::nullopt;
    }
    const auto prima = s.leggiPesi(*scope);
    if (!prima) return std::nullopt;
    const PesiScope basso{pesoARiposo, pesoARiposo};
    // Weights already at rest (rested before, never woken) are not the ones to give back.
    const PesiScope daRendere = *prima == basso ? PesiScope{} : *prima;
    if (!s.impostaPesi(*scope, basso) || s.leggiPesi(*scope) != std::optional(basso)) {
        s.impostaPesi(*scope, daRendere);
        return std::nullopt;
    }
    return ScopeARiposo{*scope, daRendere};
}

RiposoApp::RiposoApp(const ServiziMonitor& servizi) : servizi_(servizi) {}

RiposoApp::~RiposoApp() {
    vivo_.reset();
    osservaRisveglio_.reset();
}

std::optional<ScopeARiposo> RiposoApp::metti(const std::vector<int>& processi) const {
    return riposaIn(servizi_, processi);
}

void RiposoApp::ricorda(const std::string& percorso, std::vector<int> processi, ScopeARiposo riposo) {
    // Rested again: the weights to give back stay those from before the first rest.
    if (const auto gia = aRiposo_.find(percorso); gia != aRiposo_.end() && gia->second.riposo.scope == riposo.scope)
        riposo.prima = gia->second.riposo.prima;
    aRiposo_.insert_or_assign(percorso, AppARiposo{std::move(processi), std::move(riposo)});
    ascoltaRisvegli();
}

void RiposoApp::ascoltaRisvegli() {
    if (osservaRisveglio_ || !servizi_.osservaAttiva) return;
    const std::weak_ptr<bool> vivo = vivo_;
    osservaRisveglio_ = servizi_.osservaAttiva([this, vivo](int pid) {
        eseguiSulPrincipale([this, vivo, pid] {
            if (vivo.lock()) risveglia(pid);
        });
    });
}

void RiposoApp::risveglia(int pid) {
    if (aRiposo_.empty()) return;
    // The window may belong to a process the app started after it was put to rest: its scope tells.
    const auto scope = scopeDi(servizi_, pid);
    const auto voce = std::find_if(aRiposo_.begin(), aRiposo_.end(), [&](const auto& e) {
        const auto& p = e.second.processi;
        return (scope && e.second.riposo.scope == *scope) || std::find(p.begin(), p.end(), pid) != p.end();
    });
    if (voce == aRiposo_.end()) return;
    const ScopeARiposo riposo = voce->second.riposo;
    aRiposo_.erase(voce);
    if (aRiposo_.empty()) osservaRisveglio_.reset();
    if (servizi_.impostaPesi)
        inSfondo(servizi_, [pesi = servizi_.impostaPesi, riposo] { pesi(riposo.scope, riposo.prima); });
}

void RiposoApp::svegliaTutte() {
    osservaRisveglio_.reset();
    if (servizi_.impostaPesi)
        for (const auto& [percorso, app] : aRiposo_) servizi_.impostaPesi(app.riposo.scope, app.riposo.prima);
    aRiposo_.clear();
}

}  // namespace velto
