/*
 * Builds the performance proposals from one reading of the monitor. proposteDelMonitor gathers
 * rows, process groups, running apps and windows into a DatiProposte, and proponiAzioni turns that
 * into the list, rest proposals before close ones. What must be left alone is decided by functions
 * carried in the same struct, so the choice can be run on made-up data. In a proposal `pids` and
 * `avvii` run in parallel: the same index means the same process.
 */
#include "motore/Controlli/ProposteRiordino.h"

#include <algorithm>

#include "motore/Controlli/TestiControllo.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Monitor/Candidate.h"
#include "motore/Monitor/MotoreMonitor.h"
#include "motore/Monitor/SessioneDellUtente.h"
#include "motore/Disinstalla/MacDelProprietario.h"
#include "motore/Sistema/Utilita.h"
#include "piattaforma/Processi.h"

namespace velto {

namespace {

std::vector<Proposta> propostePerRiposo(const DatiProposte& d, const std::optional<std::string>& percorsoDavanti) {
    std::map<std::string, const AppInEsecuzione*> perPercorso;
    for (const auto& a : d.inEsecuzione)
        if (a.percorso) perPercorso[*a.percorso] = &a;   // the later one wins
    auto righe = d.ultimeApp;
    std::stable_sort(righe.begin(), righe.end(), [](const VoceApp& a, const VoceApp& b) { return a.cpu > b.cpu; });
    std::vector<Proposta> fuori;
    for (const VoceApp& r : righe) {
        // Written as a negated `>=` so that a NaN share is dropped as well. With no frontmost path
        // known, the last test excludes nothing, because the row's path is present by then.
        if (!(r.cpu >= limiti_proposte::cpuRiposoPercento) || !r.percorso || r.percorso == percorsoDavanti) continue;
        const auto app = perPercorso.find(*r.percorso);
        if (app == perPercorso.end() || (d.motivoDaNonToccare && d.motivoDaNonToccare(*app->second))) continue;
        Proposta p{"riposo:" + *r.percorso, Proposta::Tipo::riposo, r.nome, testoPercentuale(r.cpu) + diProcessore,
                   r.percorso, {}, r.memoria, {}};
        const auto gruppo = d.gruppiPid.find(r.id);
        // A row without a recorded group falls back to the app's own process alone.
        const std::vector<int> pids = gruppo != d.gruppiPid.end() ? gruppo->second : std::vector<int>{app->second->pid};
        for (const int pid : pids) {
            // A process whose launch time cannot be read is left out rather than acted on blind.
            const auto avvio = pid == app->second->pid ? std::optional<std::uint64_t>{app->second->avvio}
                                                       : (d.avvio ? d.avvio(pid) : std::nullopt);
            if (!avvio) continue;
            p.pids.push_back(pid);
            p.avvii.push_back(*avvio);
        }
        // An app is left out when no launch time could be read for its processes, since there
        // would be nothing to act on.
        if (!p.pids.empty()) fuori.push_back(std::move(p));
    }
    return fuori;
}

std::vector<Proposta> proposteDaChiudere(const DatiProposte& d) {
    // Without a window list every app would look windowless, so none is offered.
    if (!d.pidConFinestre) return {};
    // Several rows can share a path; their memory is added up, and an app without a row shows
    // zero.
    std::map<std::string, std::uint64_t> memoria;
    for (const VoceApp& r : d.ultimeApp)
        if (r.percorso) memoria[*r.percorso] += r.memoria;
    std::vector<Proposta> fuori;
    for (const AppInEsecuzione& a : d.inEsecuzione) {
        if (d.pidDavanti == a.pid || d.pidConFinestre->contains(a.pid)) continue;
        if (contieneUnFrammento(a.id, DaNonToccare::maiDaChiudere()) || (d.eAppTua && d.eAppTua(a))) continue;
        const std::uint64_t mem = a.percorso && memoria.contains(*a.percorso) ? memoria.at(*a.percorso) : 0;
        // The size text takes a signed number, so the figure is capped before the cast; the
        // proposal itself keeps the uncapped `mem`.
        const auto mostrata = static_cast<std::int64_t>(std::min<std::uint64_t>(mem, INT64_MAX));
        fuori.push_back({"chiudi:" + std::to_string(a.pid), Proposta::Tipo::chiudi, a.nome.value_or("App"),
                         testoByte(mostrata, StileByte::memoria) + ", senza finestre", a.percorso, {a.pid}, mem, {a.avvio}});
    }
    return fuori;
}

}  // namespace

std::vector<Proposta> proponiAzioni(const DatiProposte& d) {
    // The frontmost app is known by process but the monitor's rows are compared by path, hence
    // this translation first.
    std::optional<std::string> percorsoDavanti;
    for (const auto& a : d.inEsecuzione)
        if (d.pidDavanti == a.pid) percorsoDavanti = a.percorso;
    auto fuori = propostePerRiposo(d, percorsoDavanti);
    auto chiudere = proposteDaChiudere(d);
    fuori.insert(fuori.end(), chiudere.begin(), chiudere.end());
    return fuori;
}

std::optional<std::uint64_t> avvioProcesso(int pid) {
    const auto s = TabellaProcessi().stato(pid);
    // A zombie still has an entry in the process table although it has ended, so it counts as
    // gone.
    if (!s || s->zombie()) return std::nullopt;
    return s->avvio;
}

std::vector<Proposta> proposteDelMonitor(const std::optional<FinestreAperte>& finestre) {
    const MotoreMonitor& mm = MotoreMonitor::condiviso();
    const TabellaProcessi tabella;
    DatiProposte d;
    d.ultimeApp = mm.letture().ultimeApp;
    d.gruppiPid = mm.letture().gruppiPid;
    // The groups must already be in `d`, as they are passed on here to narrow the apps to the
    // user's own. Unreadable windows mean an empty set of desktop processes.
    d.inEsecuzione = SessioneDellUtente::diQuestoProcesso(finestre ? finestre->pidDelDesktop : std::set<int>(), tabella)
                         .soloDellUtente(appInEsecuzioneDa(mm.letture().ultimeApp, mm.letture().gruppiPid, tabella),
                                         d.gruppiPid);
    // When the windows are unreadable both fields stay absent: nothing is offered to close, and no
    // app is spared a rest for being in front.
    if (finestre) {
        d.pidConFinestre = finestre->pidConFinestre;
        d.pidDavanti = finestre->pidDavanti;
    }
    d.motivoDaNonToccare = [](const AppInEsecuzione& a) { return motivoDaNonToccare(a); };
    d.eAppTua = [](const AppInEsecuzione& a) { return eAppTua(a, macDelProprietario()); };
    d.avvio = avvioProcesso;
    return proponiAzioni(d);
}

}  // namespace velto
