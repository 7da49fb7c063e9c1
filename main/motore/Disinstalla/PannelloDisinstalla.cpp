/*
 * Drives the uninstaller from the app list to the leftovers, the confirmation, the removal and the
 * outcome. Slow work follows one pattern: values are copied into a job, inSfondo runs it, and the
 * function made by ritorno brings the result back to the interface's thread, where the fields are
 * written. `leggendo_` keeps a reading and a leftover search from overlapping, while the step in
 * `passi_` decides which actions are accepted. Apps dropped in the Trash enter by a side path that
 * queues them in `cestino_`, and apri then starts directly at their leftovers.
 */
#include "motore/Disinstalla/PannelloDisinstalla.h"

#include <algorithm>
#include <thread>

#include "motore/Disinstalla/AppAperte.h"
#include "motore/Disinstalla/AppDelDesktop.h"
#include "motore/Disinstalla/Identita.h"
#include "motore/Disinstalla/LimitiDisinstalla.h"
#include "motore/Disinstalla/RicercaResti.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Disinstalla/AppInstallate.h"
#include "piattaforma/Minuscolo.h"

namespace velto {

using namespace std::chrono;
using Passo = PassiDisinstalla::Passo;

// Services left unset here are tested before each use. With no `sfondo` and no `principale`, jobs
// and hand-backs run inside the call that started them.
ServiziPannelloDisinstalla ServiziPannelloDisinstalla::predefiniti() {
    ServiziPannelloDisinstalla s;
    s.adesso = [] { return Orologio::now(); };
    s.attendi = [](milliseconds ms) { std::this_thread::sleep_for(ms); };
    // The bundles, then the apps of the desktop entries (Flatpak, Debian, AppImage, programs in the home).
    s.leggiApp = [] {
        auto app = leggiAppInstallate();
        for (auto& a : Disinstalla::leggiAppDelDesktop()) app.push_back(std::move(a));
        return app;
    };
    s.installate = [] { return Disinstalla::idDelleAppInstallate(); };
    s.cercaResti = [](const AppDaTogliere& a, const std::vector<Disinstalla::Pretendente>& installate) {
        return Disinstalla::cercaResti(a, installate);
    };
    s.leggiAppCestinata = [](const std::string& p) { return Disinstalla::leggiAppCestinata(p); };
    s.appAperta = [](const std::string& nome) { return !trovaAppAperte(nome).empty(); };
    s.permesso = [] { return permessoGestioneApp(); };
    s.preparaProva = [](const std::vector<Disinstallazione>& t, const std::set<std::string>& a,
                        const std::set<std::string>& r) { return Disinstalla::preparaProva(t, a, r); };
    s.esegui = [](const std::vector<Disinstalla::ElementoProva>& e, const std::vector<AppDaTogliere>& a) {
        return Disinstalla::esegui(e, a);
    };
    return s;
}

// Members are built in the order of their declaration: `servizi_` and `avvisa_` must stay declared
// before the parts that receive them here.
PannelloDisinstalla::PannelloDisinstalla(ServiziPannelloDisinstalla servizi)
    : servizi_(std::move(servizi)),
      vivo_(std::make_shared<PannelloDisinstalla*>(this)),
      elenco_(avvisa_),
      scelta_(avvisa_),
      passi_(avvisa_),
      cestino_(servizi_.dopo, servizi_.annuncia, avvisa_) {}

PannelloDisinstalla::~PannelloDisinstalla() = default;

void PannelloDisinstalla::avvisa() const { osservatori_.avvisa(); }

// The returned function holds no plain pointer to the panel, so a job may outlive it. The weak
// pointer is locked at delivery, on the interface's thread; locking keeps only the small pointer
// cell alive, not the panel, so the panel must be destroyed on that same thread.
PannelloDisinstalla::Ritorno PannelloDisinstalla::ritorno() const {
    std::weak_ptr<PannelloDisinstalla*> vivo = vivo_;
    return [vivo, principale = servizi_.principale](std::function<void(PannelloDisinstalla&)> f) {
        auto consegna = [vivo, f = std::move(f)] {
            if (const auto p = vivo.lock()) f(**p);
        };
        if (principale) principale(std::move(consegna));
        else consegna();
    };
}

void PannelloDisinstalla::inSfondo(std::function<void()> lavoro) const {
    if (servizi_.sfondo) servizi_.sfondo(std::move(lavoro));
    else lavoro();
}

// Without a clock the wait counts as 0 seconds, which also keeps suonaFattoSeLento silent.
double PannelloDisinstalla::secondiDa(ServiziPannelloDisinstalla::Orologio::time_point inizio) const {
    if (!servizi_.adesso) return 0;
    return duration<double>(servizi_.adesso() - inizio).count();
}

// A wait long enough to notice ends with a sound; a quick one stays silent.
void PannelloDisinstalla::suonaFattoSeLento(ServiziPannelloDisinstalla::Orologio::time_point inizio) const {
    if (secondiDa(inizio) > limitiDisinstalla::suonoFattoDopoSecondi && servizi_.suona)
        servizi_.suona(Suono::di(Suono::Tipo::strumentoFatto));
}

void PannelloDisinstalla::impostaScheda(Scheda s) { impostaCampo(scheda_, s, versione_, avvisa_); }

// --- Opening, reading, closing -------------------------------------------------------------

void PannelloDisinstalla::apri() {
    // Waiting apps win over a fresh list. prendi hands them over before the page shows, and the
    // list is still read quietly behind the leftovers, so that going back finds it filled.
    if (!cestino_.dalCestino().empty()) {
        auto presi = cestino_.prendi();
        // The leftovers are the apps tab's step: the updates tab would hide them.
        impostaScheda(Scheda::togli);
        impostaCampo(aperto_, true, versioneAperto_, avvisa_);
        scelta_.accogli(std::move(presi), {});   // the bundles are in the Trash already
        passi_.vai(Passo::resti);
        leggi(false);
        return;
    }
    impostaCampo(aperto_, true, versioneAperto_, avvisa_);
    passi_.vai(Passo::app);
    elenco_.riparti();
    scelta_.svuota();
    passi_.azzera();
    if (servizi_.suona) servizi_.suona(Suono::strumentoLavora(Strumento::disinstalla));
    leggi(true);
}

// On a page already open with nothing waiting, this only switches the tab, so a choice in progress
// is not reset by apri.
void PannelloDisinstalla::apriDalCestino() {
    if (passi_.passo() == Passo::lavoro) return;
    impostaScheda(Scheda::togli);
    if (!aperto_ || !cestino_.dalCestino().empty()) apri();
}

void PannelloDisinstalla::leggi(bool conSuono) {
    // The flag is shared with trovaResti: a request made while either runs is dropped, not queued.
    // It is raised before the job starts, because a job run in place lowers it again before
    // inSfondo returns.
    if (leggendo_) return;
    impostaCampo(leggendo_, true, versione_, avvisa_);
    const auto inizio = servizi_.adesso ? servizi_.adesso() : ServiziPannelloDisinstalla::Orologio::time_point{};
    // The job gets copies of the two services and not `this`, so it never reads the panel off the
    // interface's thread.
    auto lavoro = [torna = ritorno(), conSuono, inizio, leggiApp = servizi_.leggiApp, icone = servizi_.disegnaIcone] {
        auto elenco = leggiApp ? leggiApp() : std::vector<AppDaTogliere>{};
        if (icone) icone(elenco, limitiDisinstalla::latoIconaElencoPunti);
        torna([conSuono, inizio, elenco = std::move(elenco)](PannelloDisinstalla& p) mutable {
            p.elenco_.accogli(std::move(elenco));
            impostaCampo(p.leggendo_, false, p.versione_, p.avvisa_);
            if (conSuono) p.suonaFattoSeLento(inizio);
        });
    };
    inSfondo(std::move(lavoro));
}

void PannelloDisinstalla::chiudi() {
    if (passi_.passo() == Passo::lavoro) return;   // a removal cannot be left half-way
    impostaCampo(aperto_, false, versioneAperto_, avvisa_);
    if (servizi_.svuotaIcone) servizi_.svuotaIcone();
}

// The test against `spostateDaNoi_` waits for the hand-back, since that set belongs to the
// interface's thread. An app with an empty identifier skips the test and is queued.
void PannelloDisinstalla::aggiungiDalCestino(const std::string& percorso) {
    auto lavoro = [torna = ritorno(), percorso, leggiCestinata = servizi_.leggiAppCestinata] {
        auto d = leggiCestinata ? leggiCestinata(percorso) : std::nullopt;
        if (!d) return;
        torna([d = std::move(*d)](PannelloDisinstalla& p) mutable {
            // Put there by the uninstaller itself: what it left is what the person chose to keep.
            if (!d.app.bid.empty() && p.spostateDaNoi_.contains(d.app.bid)) return;
            p.cestino_.accogli(std::move(d));
        });
    };
    inSfondo(std::move(lavoro));
}

// --- The steps -----------------------------------------------------------------------------

void PannelloDisinstalla::trovaResti() {
    // The ticked apps are copied now, so ticks changed during the search don't alter what is
    // searched.
    auto scelte = elenco_.scelte();
    if (scelte.empty() || leggendo_) return;
    impostaCampo(leggendo_, true, versione_, avvisa_);
    const auto inizio = servizi_.adesso ? servizi_.adesso() : ServiziPannelloDisinstalla::Orologio::time_point{};
    auto lavoro = [torna = ritorno(), inizio, scelte = std::move(scelte), s = servizi_] {
        // The installed apps are read once and serve every ticked app's search.
        const auto installate = s.installate ? s.installate() : std::vector<Disinstalla::Pretendente>{};
        if (s.disegnaIcone) s.disegnaIcone(scelte, limitiDisinstalla::latoIconaRestiPunti);
        std::vector<Disinstallazione> trovate;
        for (const auto& a : scelte) trovate.push_back(s.cercaResti ? s.cercaResti(a, installate) : Disinstallazione{a, {}});
        torna([inizio, trovate = std::move(trovate)](PannelloDisinstalla& p) mutable {
            std::set<std::string> app;
            // Every app searched starts out marked for removal along with its leftovers, unlike
            // the Trash path in apri, which passes an empty set.
            for (const auto& d : trovate) app.insert(d.app.percorso);
            p.scelta_.accogli(std::move(trovate), std::move(app));
            impostaCampo(p.leggendo_, false, p.versione_, p.avvisa_);
            p.passi_.vai(Passo::resti);
            p.suonaFattoSeLento(inizio);
        });
    };
    inSfondo(std::move(lavoro));
}

// Leads to the confirmation through the close request, which is called even with an empty list.
// Without that service the step moves on only when no app needs closing.
void PannelloDisinstalla::prosegui() {
    if (passi_.passo() != Passo::resti || scelta_.nienteScelto()) return;
    std::vector<std::string> daChiudere;
    for (const auto& d : scelta_.trovate()) {
        // Claude, the assistant Velto is made with, is never asked to close.
        if (minuscolo(d.app.nome).find("claude") != std::string::npos) continue;
        if (servizi_.appAperta && servizi_.appAperta(d.app.nome)) daChiudere.push_back(d.app.nome);
    }
    // The user may answer long after this call returns, so the continuation must cope with a panel
    // already gone.
    std::weak_ptr<PannelloDisinstalla*> vivo = vivo_;
    auto poi = [vivo] {
        if (const auto p = vivo.lock()) (*p)->vaiAllaConferma();
    };
    if (servizi_.chiediChiusura) servizi_.chiediChiusura(std::move(daChiudere), std::move(poi));
    else if (daChiudere.empty()) poi();
}

// The plan is built from the choices as they stand now, after the close request, not as they were
// when prosegui ran.
void PannelloDisinstalla::vaiAllaConferma() {
    auto prova = servizi_.preparaProva ? servizi_.preparaProva(scelta_.trovate(), scelta_.togliApp(), scelta_.resti())
                                       : Disinstalla::Prova{};
    passi_.conferma(std::move(prova), servizi_.permesso ? servizi_.permesso() : std::nullopt);
}

void PannelloDisinstalla::disinstalla() {
    // Moving to `lavoro` right after this check makes a second press do nothing, so one plan is
    // not run twice.
    if (passi_.passo() != Passo::conferma || !passi_.prova()) return;
    passi_.vai(Passo::lavoro);
    // Known before the move, which the Trash's watch may tell before the run's end comes back.
    for (const auto& a : passi_.prova()->app)
        if (!a.bid.empty()) spostateDaNoi_.insert(a.bid);
    if (servizi_.suona) servizi_.suona(Suono::di(Suono::Tipo::strumentoPulisce));
    // The plan is copied into the job, which keeps it independent of later writes to `passi_`.
    auto lavoro = [torna = ritorno(), piano = *passi_.prova(), s = servizi_] {
        const auto inizio = s.adesso ? s.adesso() : ServiziPannelloDisinstalla::Orologio::time_point{};
        auto esito = s.esegui ? s.esegui(piano.elementi, piano.app) : Disinstalla::Esito{};
        // Keeps the working step on screen for the minimum time: a run of 400 ms waits 1100 more,
        // and one of 1500 ms or longer doesn't wait.
        if (s.adesso && s.attendi) {
            const auto passati = duration_cast<milliseconds>(s.adesso() - inizio);
            const milliseconds minimo(limitiDisinstalla::minimoLavoroMs);
            if (passati < minimo) s.attendi(minimo - passati);
        }
        torna([esito = std::move(esito)](PannelloDisinstalla& p) mutable {
            p.passi_.concludi(std::move(esito));
            if (p.servizi_.suona) p.servizi_.suona(Suono::di(Suono::Tipo::strumentoPulito));
            // The ticks refer to apps that may now be gone, so they are cleared before the list is
            // read again. That reading is silent, as the done sound has just played.
            p.elenco_.impostaSceltaApp({});
            p.leggi(false);
        });
    };
    inSfondo(std::move(lavoro));
}

}  // namespace velto
