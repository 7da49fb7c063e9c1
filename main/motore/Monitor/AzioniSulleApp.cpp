// The panel's actions on running apps: candidates, opening an action, closing
// the app the person chose; rest and free memory, each one press. Rest goes
// through the apps at rest (`RiposoApp`); free memory asks the windowless
// apps through the window manager, never by a signal, and only when the
// window list could be read.
#include <algorithm>
#include <limits>

#include "motore/AiutanteVelto/Pianificatore.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Monitor/Candidate.h"
#include "motore/Monitor/MotoreMonitor.h"
#include "motore/Monitor/ProcessiFiniti.h"
#include "motore/Monitor/TestiPannello.h"
#include "motore/Sistema/EsecutorePrincipale.h"
#include "motore/Disinstalla/MacDelProprietario.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

// Joins at most nomiNelRisultato names with commas; further names are left out without a mark.
std::string primiNomi(const std::vector<std::string>& nomi) {
    std::string r;
    for (std::size_t i = 0; i < nomi.size() && i < MotoreMonitor::nomiNelRisultato; ++i) r += (i ? ", " : "") + nomi[i];
    return r;
}

// Adds without wrapping: if b exceeds the room left above a, the result stays at the maximum.
// Comparing with max - a avoids doing the overflowing sum first.
std::uint64_t piuSaturo(std::uint64_t a, std::uint64_t b) {
    return b > std::numeric_limits<std::uint64_t>::max() - a ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

}  // namespace

std::vector<AppDaChiudere> MotoreMonitor::trovaCandidate(bool perProcessore) const {
    // Without the appBloccate service no app counts as blocked, so candidates are then ranked on
    // their readings alone.
    return velto::trovaCandidate(perProcessore, letture_.ultimeApp, appInEsecuzione(),
                                 servizi_.appBloccate ? servizi_.appBloccate() : std::set<int>());
}

void MotoreMonitor::apriAzione(Azione nuova) {
    // The previous choice and result are cleared before the new action is set, so an old message
    // does not stand under a different action.
    imposta(pannello_.scelta, std::optional<AppDaChiudere>(), CampoMonitor::scelta);
    imposta(pannello_.esito, std::optional<std::string>(), CampoMonitor::esito);
    imposta(pannello_.azione, std::optional(nuova), CampoMonitor::azione);
    switch (nuova) {
        case Azione::alleggerisci: imposta(pannello_.candidate, trovaCandidate(true), CampoMonitor::candidate); break;
        case Azione::libera: imposta(pannello_.candidate, trovaCandidate(false), CampoMonitor::candidate); break;
        // Cleaning has no app list: it starts its own search and leaves pannello_.candidate as it
        // was.
        case Azione::pulisci: pulizia_.avviaRicerca(); break;
    }
}

// Closes one app in two stages: the request goes out now, and fineChiusura judges the outcome
// after attesaChiusura. A blocked app is killed, while one that still responds is asked through
// its windows.
void MotoreMonitor::chiudiApp(const AppDaChiudere& app) {
    // The app's live processes with their launch times: a number reused by a
    // new process meanwhile is never signalled.
    std::vector<std::pair<int, std::uint64_t>> processi;
    // The group comes from the last reading, but each process state is read now, so those that
    // have ended since are left out.
    if (const auto gruppo = letture_.gruppiPid.find(app.id); gruppo != letture_.gruppiPid.end()) {
        for (const int pid : gruppo->second) {
            const auto s = servizi_.processi.tabella.stato(pid);
            // A zombie has already ended and only awaits its parent, so counting it would make a
            // closed app look open.
            if (s && !s->zombie()) processi.emplace_back(pid, s->avvio);
        }
    }
    imposta(pannello_.scelta, std::optional<AppDaChiudere>(), CampoMonitor::scelta);
    // Nothing is left to close: the person is told so, the app leaves the list, and neither a
    // request nor a wait follows.
    if (processi.empty()) {
        imposta(pannello_.esito, std::optional(nomeSenzaEquivoci(app.nome) + " era già chiusa"), CampoMonitor::esito);
        auto resto = pannello_.candidate;
        std::erase_if(resto, [&](const AppDaChiudere& a) { return a.id == app.id; });
        imposta(pannello_.candidate, std::move(resto), CampoMonitor::candidate);
        return;
    }
    if (app.bloccata) {
        // A blocked app cannot answer a window request. The launch time goes along with the
        // number, so the receiver can tell a reused pid from the intended process.
        for (const auto& [pid, avvio] : processi) servizi_.segnala(pid, avvio, Segnale::uccidi);
    } else {
        std::vector<int> pid;
        for (const auto& p : processi) pid.push_back(p.first);
        // A missing service is treated like an unreadable window list, which ends in the message
        // below rather than in a signal.
        const auto finestre = servizi_.chiudiFinestre ? servizi_.chiudiFinestre(pid) : EsitoChiusuraFinestre::illeggibile;
        // Only a window can be asked politely; a signal would give the app no chance to save.
        if (finestre != EsitoChiusuraFinestre::chiesta) {
            imposta(pannello_.esito, std::optional(nomeSenzaEquivoci(app.nome) + nonSiEChiusa), CampoMonitor::esito);
            return;
        }
    }
    imposta(pannello_.esito, std::optional("Chiudo " + nomeSenzaEquivoci(app.nome) + "…"), CampoMonitor::esito);
    suonaCue(Suono::Tipo::strumentoPulisce);
    // Noted now because the person may open another action during the wait, and the final message
    // belongs to the one that was open at the press.
    const bool libera = pannello_.azione == Azione::libera;
    // A weak pointer lets the delayed call notice that the engine is gone before it uses this. The
    // app and its processes are copied into the call, since the parameter is a reference that may
    // not last until then.
    const std::weak_ptr<bool> vivo = vivo_;
    pianificatore().dopo(attesaChiusura, [this, vivo, app, processi, libera] {
        if (vivo.lock()) fineChiusura(app, processi, libera);
    });
}

void MotoreMonitor::fineChiusura(const AppDaChiudere& app, const std::vector<std::pair<int, std::uint64_t>>& processi,
                                 bool libera) {
    // Judged by the pairs gathered before the request, so a copy of the app started afresh
    // meanwhile does not count as the old one.
    if (ancoraViva(processi)) {
        imposta(pannello_.esito, std::optional(nomeSenzaEquivoci(app.nome) + ancoraApertaForseSalvare), CampoMonitor::esito);
        return;
    }
    suonaCue(Suono::Tipo::strumentoPulito);
    // Limited to the signed maximum before the cast; a larger value would turn negative. The
    // figure is the app's memory as read when it was offered, hence the "circa" in the text.
    const auto memoria = static_cast<std::int64_t>(
        std::min<std::uint64_t>(app.memoria, static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())));
    imposta(pannello_.esito,
            std::optional(libera ? nomeSenzaEquivoci(app.nome) + " chiusa: circa " + testoByte(memoria, StileByte::memoria) + " liberati"
                                 : nomeSenzaEquivoci(app.nome) + " chiusa"),
            CampoMonitor::esito);
    auto resto = pannello_.candidate;
    // The list is copied, trimmed and set as a whole through imposta, which is also given the
    // field that changes.
    std::erase_if(resto, [&](const AppDaChiudere& a) { return a.id == app.id; });
    imposta(pannello_.candidate, std::move(resto), CampoMonitor::candidate);
}

void MotoreMonitor::suonaCue(Suono::Tipo tipo) {
    if (servizi_.suona) servizi_.suona(Suono::di(tipo));
}

// Read at the moment of asking, so an app that ended or moved to another
// session since the last reading is not offered nor closed.
std::vector<AppInEsecuzione> MotoreMonitor::appInEsecuzione() const {
    auto app = appInEsecuzioneDa(letture_.ultimeApp, letture_.gruppiPid, servizi_.processi.tabella);
    // Without a session service the apps found in the process table are returned unfiltered.
    if (!servizi_.sessione) return app;
    const auto sessione = servizi_.sessione(servizi_.pidDelDesktop ? servizi_.pidDelDesktop() : std::set<int>());
    return sessione.soloDellUtente(std::move(app), letture_.gruppiPid);
}

// Finds which app a process belongs to by searching the groups of the last reading. The active pid
// may be a secondary process, so the whole group is searched. A pid unknown to that reading gives
// nullopt, and then no app counts as being in front.
std::optional<std::string> MotoreMonitor::percorsoDelPid(int pid) const {
    for (const VoceApp& v : letture_.ultimeApp) {
        if (!v.percorso) continue;
        const auto g = letture_.gruppiPid.find(v.id);
        if (g != letture_.gruppiPid.end() && std::find(g->second.begin(), g->second.end(), pid) != g->second.end())
            return v.percorso;
    }
    return std::nullopt;
}

bool MotoreMonitor::ancoraViva(const std::vector<std::pair<int, std::uint64_t>>& processi) const {
    return ancoraVivo(processi, servizi_.processi.tabella);
}

// Lets one job run at a time: while pannello_.lavoro is set it returns false and changes nothing.
// On success the closing step must reset lavoro, as alleggerisci and fineLiberaMemoria do, or
// later presses would be refused. The esitoDelLavoro reference and nomeEsito must name the same
// panel field.
bool MotoreMonitor::iniziaLavoro(Lavoro nuovo, std::optional<std::string>& esitoDelLavoro, CampoMonitor nomeEsito) {
    if (pannello_.lavoro) return false;
    imposta(esitoDelLavoro, std::optional<std::string>(), nomeEsito);
    imposta(pannello_.lavoro, std::optional(nuovo), CampoMonitor::lavoro);
    imposta(pannello_.inizioLavoro, orologio().adesso(), CampoMonitor::inizioLavoro);
    suonaCue(Suono::Tipo::strumentoPulisce);
    return true;
}

// Picks the busy apps to rest, highest processor use first, by matching the last reading's rows
// with the running apps through their path. A row without a running app is skipped, which drops
// what ended or was filtered out.
std::vector<MotoreMonitor::DaRiposare> MotoreMonitor::daRiposare(std::vector<AppInEsecuzione> inEsecuzione,
                                                                  const std::optional<std::string>& davanti) const {
    std::map<std::string, AppInEsecuzione> perPercorso;
    // Dereferenced unchecked: each app passed in must have a path, which appInEsecuzioneDa ensures
    // by skipping rows without one.
    for (auto& a : inEsecuzione) perPercorso.insert_or_assign(*a.percorso, std::move(a));
    // Sorted as a copy, so the last reading keeps its own order; the stable sort keeps that order
    // between equal values.
    auto righe = letture_.ultimeApp;
    std::stable_sort(righe.begin(), righe.end(), [](const VoceApp& a, const VoceApp& b) { return a.cpu > b.cpu; });
    std::vector<DaRiposare> daFare;
    for (const VoceApp& r : righe) {
        // The path is known to be set when it is compared, so an absent davanti matches no row.
        if (r.cpu < cpuMinimaRiposoPercento || !r.percorso || r.percorso == davanti) continue;
        const auto app = perPercorso.find(*r.percorso);
        if (app == perPercorso.end()) continue;
        // The service, when present, replaces the default rule rather than adding to it. A
        // returned reason means the app is left alone.
        const auto motivo = servizi_.daNonToccare ? servizi_.daNonToccare(app->second) : motivoDaNonToccare(app->second);
        if (motivo) continue;
        const auto g = letture_.gruppiPid.find(r.id);
        // Without a recorded group, the app's one known process stands for it.
        daFare.push_back({*r.percorso, r.nome, g != letture_.gruppiPid.end() ? g->second : std::vector<int>{app->second.pid}});
    }
    return daFare;
}

// Asked at each reading: the session's own filter, which reads the desktop's
// start-up entries, waits for the press; the owner's check does not.
bool MotoreMonitor::haAppDaAlleggerire() const {
    // No front app is passed, so an answer of true may rest on the app in front alone, which
    // alleggerisci then leaves out.
    return !daRiposare(appInEsecuzioneDa(letture_.ultimeApp, letture_.gruppiPid, servizi_.processi.tabella), std::nullopt)
                .empty();
}

// The apps are chosen here, put to rest in the background, and recorded back on the main thread.
// The result text waits until the job has lasted at least durataMinimaAzione, so a quick run is
// still visible.
void MotoreMonitor::alleggerisci() {
    if (!iniziaLavoro(Lavoro::alleggerisco, pannello_.esitoCPU, CampoMonitor::esitoCPU)) return;

    const auto attivo = servizi_.pidAttivo ? servizi_.pidAttivo() : std::nullopt;
    const auto davanti = attivo ? percorsoDelPid(*attivo) : std::nullopt;
    std::vector<DaRiposare> daFare = daRiposare(appInEsecuzione(), davanti);
    const std::weak_ptr<bool> vivo = vivo_;
    // The background part works on its own copies of the services and the list and reads no engine
    // member; this is only carried along for the main thread step.
    inSfondo([this, vivo, servizi = servizi_, daFare = std::move(daFare)] {
        std::vector<std::optional<ScopeARiposo>> esiti;
        // One result is stored per app in the same order, which the loop below relies on when it
        // pairs esiti[i] with daFare[i].
        for (const auto& d : daFare) esiti.push_back(riposaIn(servizi, d.processi));
        eseguiSulPrincipale([this, vivo, daFare, esiti = std::move(esiti)]() mutable {
            if (!vivo.lock()) return;
            std::vector<std::string> riposate, no;
            for (std::size_t i = 0; i < daFare.size(); ++i) {
                // An empty result means the app could not be put to rest: its name goes into the
                // second half of the message and nothing is recorded for it.
                if (!esiti[i]) {
                    no.push_back(daFare[i].nome);
                    continue;
                }
                riposo_.ricorda(daFare[i].percorso, daFare[i].processi, std::move(*esiti[i]));
                riposate.push_back(daFare[i].nome);
            }
            dopoIlMinimo(durataMinimaAzione, [this, riposate, no] {
                imposta(pannello_.lavoro, std::optional<Lavoro>(), CampoMonitor::lavoro);
                suonaCue(Suono::Tipo::strumentoPulito);
                std::string testo;
                if (!riposate.empty()) testo = "A riposo: " + primiNomi(riposate) + siRisveglianoQuandoLeRiapri;
                else if (no.empty()) testo = nienteDaAlleggerireProcessore;
                if (!no.empty())
                    testo += (testo.empty() ? "" : ". ") + std::string(nonRiescoARiposo) + primiNomi(no) +
                             nonGiranoInUnoSpazioLoro;
                imposta(pannello_.esitoCPU, std::optional(testo), CampoMonitor::esitoCPU);
            });
        });
    });
}

// Asks windowless apps to close, keeps those whose request went out, and leaves it to
// fineLiberaMemoria to see which really ended.
void MotoreMonitor::liberaMemoria() {
    if (!iniziaLavoro(Lavoro::libero, pannello_.esitoMemoria, CampoMonitor::esitoMemoria)) return;

    std::vector<std::pair<AppInEsecuzione, std::vector<std::pair<int, std::uint64_t>>>> chieste;
    // An unreadable window list would make every app look windowless: then nobody is asked.
    const auto finestre = servizi_.pidConFinestre ? servizi_.pidConFinestre() : std::nullopt;
    // If either service gives nothing, chieste stays empty and the job still runs to its end, so
    // lavoro is released and a result appears.
    if (finestre && servizi_.chiudiFinestre) {
        const auto attivo = servizi_.pidAttivo ? servizi_.pidAttivo() : std::nullopt;
        const auto davanti = attivo ? percorsoDelPid(*attivo) : std::nullopt;
        const bool proprietario = macDelProprietario();
        for (const AppInEsecuzione& app : appInEsecuzione()) {
            // Passed over are the app in front, those whose id contains a fragment from
            // maiDaChiudere, and those eAppTua recognises.
            if (app.percorso == davanti || contieneUnFrammento(app.id, DaNonToccare::maiDaChiudere()) ||
                eAppTua(app, proprietario))
                continue;
            std::vector<std::pair<int, std::uint64_t>> processi;
            std::vector<int> pid;
            for (const int p : letture_.gruppiPid[*app.percorso]) {
                const auto s = servizi_.processi.tabella.stato(p);
                if (!s || s->zombie()) continue;
                // The launch time is kept for the later check, so a new process that takes over
                // the number is not mistaken for the app.
                processi.emplace_back(p, s->avvio);
                pid.push_back(p);
            }
            // One process with a window spares the whole app, because the others in its group may
            // merely serve that window.
            if (pid.empty() || std::any_of(pid.begin(), pid.end(), [&](int p) { return finestre->contains(p); }))
                continue;
            if (servizi_.chiudiFinestre(pid) != EsitoChiusuraFinestre::chiesta) continue;
            chieste.emplace_back(app, std::move(processi));
        }
    }
    // Taken before the wait, since a newer reading would no longer list the apps that closed. Rows
    // sharing a path are added together, so 200 and 300 give 500 for that app.
    std::map<std::string, std::uint64_t> memorie;
    for (const VoceApp& v : letture_.ultimeApp) {
        if (!v.percorso) continue;
        auto& m = memorie[*v.percorso];
        m = piuSaturo(m, v.memoria);
    }
    dopoIlMinimo(durataMinimaAzione, [this, chieste, memorie] { fineLiberaMemoria(chieste, memorie); });
}

void MotoreMonitor::fineLiberaMemoria(
    const std::vector<std::pair<AppInEsecuzione, std::vector<std::pair<int, std::uint64_t>>>>& chieste,
    const std::map<std::string, std::uint64_t>& memorie) {
    // Released before the outcome is worked out, so each of the three results below leaves the
    // panel ready for another job.
    imposta(pannello_.lavoro, std::optional<Lavoro>(), CampoMonitor::lavoro);
    suonaCue(Suono::Tipo::strumentoPulito);
    std::vector<std::string> nomi;
    std::uint64_t somma = 0;
    // Kept apart from nomi because an app without a name can close too, and the list of names
    // would then be empty.
    bool chiusa = false;
    for (const auto& [app, processi] : chieste) {
        if (ancoraViva(processi)) continue;
        chiusa = true;
        if (app.nome) nomi.push_back(*app.nome);
        if (const auto m = memorie.find(app.percorso.value_or("")); m != memorie.end()) somma = piuSaturo(somma, m->second);
    }
    std::string testo;
    // Three outcomes: something closed, nobody was asked, or apps were asked but are all still
    // running, perhaps waiting on a question to the person.
    if (chiusa) {
        const auto byte = static_cast<std::int64_t>(
            std::min<std::uint64_t>(somma, static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())));
        testo = "Chiuse perché senza finestre: " + primiNomi(nomi) + " · circa " + testoByte(byte, StileByte::memoria);
    } else if (chieste.empty()) {
        testo = nessunaAppFermaDaChiudere;
    } else {
        testo = appFermeChiedonoQualcosa;
    }
    imposta(pannello_.esitoMemoria, std::optional(testo), CampoMonitor::esitoMemoria);
}

}  // namespace velto
