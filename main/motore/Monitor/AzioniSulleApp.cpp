// The panel's actions on running apps: candidates, opening an action, closing
// the app the person chose.
#include <algorithm>
#include <limits>

#include "motore/AiutanteVelto/Pianificatore.h"
#include "motore/Controlli/Salute.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Monitor/Candidate.h"
#include "motore/Monitor/MotoreMonitor.h"

namespace velto {

std::vector<AppDaChiudere> MotoreMonitor::trovaCandidate(bool perProcessore) const {
    return velto::trovaCandidate(perProcessore, ultimeApp,
                                 appInEsecuzioneDa(ultimeApp, gruppiPid, servizi_.processi.tabella),
                                 trovaAppBloccate());
}

void MotoreMonitor::apriAzione(Azione nuova) {
    imposta(scelta, std::optional<AppDaChiudere>(), "scelta");
    imposta(esito, std::optional<std::string>(), "esito");
    imposta(azione, std::optional(nuova), "azione");
    switch (nuova) {
        case Azione::alleggerisci: imposta(candidate, trovaCandidate(true), "candidate"); break;
        case Azione::libera: imposta(candidate, trovaCandidate(false), "candidate"); break;
        case Azione::pulisci: avviaRicercaSpazzatura(); break;
    }
}

void MotoreMonitor::chiudiApp(const AppDaChiudere& app) {
    // The app's live processes with their launch times: a number reused by a
    // new process meanwhile is never signalled.
    std::vector<std::pair<int, std::uint64_t>> processi;
    if (const auto gruppo = gruppiPid.find(app.id); gruppo != gruppiPid.end()) {
        for (const int pid : gruppo->second) {
            const auto s = servizi_.processi.tabella.stato(pid);
            if (s && !s->zombie()) processi.emplace_back(pid, s->avvio);
        }
    }
    imposta(scelta, std::optional<AppDaChiudere>(), "scelta");
    if (processi.empty()) {
        imposta(esito, std::optional(app.nome + " era già chiusa"), "esito");
        auto resto = candidate;
        std::erase_if(resto, [&](const AppDaChiudere& a) { return a.id == app.id; });
        imposta(candidate, std::move(resto), "candidate");
        return;
    }
    if (app.bloccata) {
        for (const auto& [pid, avvio] : processi) servizi_.segnala(pid, avvio, Segnale::uccidi);
    } else {
        std::vector<int> pid;
        for (const auto& p : processi) pid.push_back(p.first);
        const auto finestre = servizi_.chiudiFinestre ? servizi_.chiudiFinestre(pid) : EsitoChiusuraFinestre::illeggibile;
        // Only a window can be asked politely; a signal would give the app no chance to save.
        if (finestre != EsitoChiusuraFinestre::chiesta) {
            imposta(esito, std::optional(app.nome + " non si è chiusa"), "esito");
            return;
        }
    }
    imposta(esito, std::optional("Chiudo " + app.nome + "…"), "esito");
    suonaCue(Suono::Tipo::strumentoPulisce);
    const bool libera = azione == Azione::libera;
    const std::weak_ptr<bool> vivo = vivo_;
    pianificatore().dopo(attesaChiusura, [this, vivo, app, processi, libera] {
        if (vivo.lock()) fineChiusura(app, processi, libera);
    });
}

void MotoreMonitor::fineChiusura(const AppDaChiudere& app, const std::vector<std::pair<int, std::uint64_t>>& processi,
                                 bool libera) {
    if (ancoraViva(processi)) {
        imposta(esito, std::optional(app.nome + " è ancora aperta: forse ti chiede di salvare qualcosa"), "esito");
        return;
    }
    suonaCue(Suono::Tipo::strumentoPulito);
    const auto memoria = static_cast<std::int64_t>(
        std::min<std::uint64_t>(app.memoria, static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())));
    imposta(esito,
            std::optional(libera ? app.nome + " chiusa: circa " + testoByte(memoria, StileByte::memoria) + " liberati"
                                 : app.nome + " chiusa"),
            "esito");
    auto resto = candidate;
    std::erase_if(resto, [&](const AppDaChiudere& a) { return a.id == app.id; });
    imposta(candidate, std::move(resto), "candidate");
}

}  // namespace velto
