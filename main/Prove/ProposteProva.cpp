/*
 * Collects what the monitor and the check's services know into one data value, then turns it into
 * tab-separated lines and ends the process. The formatting takes only that value and its
 * callables, so it can be fed with made-up data and needs no running monitor. On a live run the
 * monitor must have finished its passes first, since proposals and open apps are drawn from its
 * readings.
 */
#include "Prove/ProposteProva.h"

#include <QTimer>

#include "Prove/AiutiProve.h"
#include "Prove/ArgomentiProve.h"
#include "Prove/MonitorPerFoto.h"
#include "interfaccia/Monitor/Monitor.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "motore/Controlli/ProposteRiordino.h"
#include "motore/Monitor/Candidate.h"
#include "motore/Disinstalla/MacDelProprietario.h"
#include "motore/Sistema/Utilita.h"

namespace velto::Prove {
namespace {

std::string nomeOppure(const AppInEsecuzione& app) { return app.nome.value_or("?"); }

// The open apps of the monitor's last reading: the desktop's apps with a live process.
std::vector<AppInEsecuzione> appAperteOra() {
    const MotoreMonitor& m = Monitor::condiviso().m();
    // Joins the monitor's last reading with a process table built at this very call, so two calls
    // can give different lists.
    return appInEsecuzioneDa(m.letture().ultimeApp, m.letture().gruppiPid, TabellaProcessi("/proc"));
}

}  // namespace

std::string rigaPercheNo(const AppInEsecuzione& app,
                         const std::function<std::optional<std::string>(const AppInEsecuzione&)>& motivo) {
    // The reason comes first, then name and path; a missing name shows as "?" and a missing path
    // leaves the column empty.
    return motivo(app).value_or("SI PUÒ") + "\t" + nomeOppure(app) + "\t" + app.percorso.value_or("");
}

std::vector<std::string> righeProposteProva(const DatiProposteProva& d) {
    std::vector<std::string> r;
    for (const auto& p : d.proposte)
        r.push_back(std::string("proposta ") + (p.tipo == Proposta::Tipo::riposo ? "riposo" : "chiudi") + "\t" + p.nome +
                    "\t" + p.dettaglio);
    if (d.proposte.empty()) r.push_back("nessuna proposta");
    r.push_back("--- app con almeno lo 0,8% di processore");
    for (const auto& a : d.ultimeApp)
        if (a.cpu >= limiti_proposte::cpuRiposoPercento)
            r.push_back(a.nome + "\t" + testoPercentuale(a.cpu) + "\t" + a.percorso.value_or(""));
    r.push_back("--- app aperte riconosciute come di zelk (mai a riposo né chiuse da sole)");
    for (const auto& a : d.appAperte())
        r.push_back(std::string(d.eAppTua(a) ? "DI ZELK" : "-") + "\t" + nomeOppure(a) + "\t" + a.id.value_or(""));
    r.push_back("--- Alleggerisci: perché no (vuoto = si può mettere a riposo)");
    for (const auto& a : d.appAperte()) r.push_back(rigaPercheNo(a, d.motivoDaNonToccare));
    return r;
}

void provaProposte(std::string rapporto) {
    Monitor::condiviso().aggiungiCliente("prova");
    // The proposals and the busy apps are judged on processor shares: two passes of readings.
    aspettaLetture("proposte-prova", 2);
    const auto& proponi = Controlli::condiviso().motore().servizi().proponiAzioni;
    DatiProposteProva d;
    // If no proposal service is set, the list stays empty and the report says "nessuna proposta".
    if (proponi) d.proposte = proponi();
    d.ultimeApp = Monitor::condiviso().m().letture().ultimeApp;
    d.appAperte = appAperteOra;
    // The owner is looked up once and kept in the callable, so every app is judged against the
    // same one.
    d.eAppTua = [proprietario = macDelProprietario()](const AppInEsecuzione& a) { return eAppTua(a, proprietario); };
    d.motivoDaNonToccare = [](const AppInEsecuzione& a) { return motivoDaNonToccare(a); };
    scriviEsitoEdEsci(righeProposteProva(d), rapporto);
}

bool avviaProposteProva(const ArgomentiProve& a) {
    const auto rapporto = a.dopo("--proposte-prova");
    if (!rapporto) return false;
    // The path is copied into the callback, which runs from the event loop after this function has
    // returned.
    QTimer::singleShot(0, [r = *rapporto] { provaProposte(r); });
    return true;
}

}  // namespace velto::Prove
