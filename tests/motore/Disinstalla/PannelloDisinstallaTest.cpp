/*
 * Drives the uninstaller's panel through its steps, from the app list to the leftovers, the
 * confirmation, the work and the result, without threads or a real clock. The fixture hands the
 * panel callbacks that queue background work, hand-backs and timers; a test runs them with lascia
 * and scattaTimer, so it can look at the panel while something is still pending. Searches, Trash
 * contents and removals are answered from members that a test fills in beforehand. The last test
 * replaces these with the real planner and executor on a fixture home.
 */
#include "motore/Disinstalla/PannelloDisinstalla.h"

#include <gtest/gtest.h>

#include <deque>

#include "FixtureDisinstalla.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using Passo = PannelloDisinstalla::Passo;
using Scheda = PannelloDisinstalla::Scheda;

// The name decides the path and the bid, so two calls with the same name describe the same app.
AppDaTogliere app(const std::string& nome, bool tua = false, bool diSistema = false) {
    AppDaTogliere a;
    a.percorso = "/Applications/" + nome + ".app";
    a.nome = nome;
    a.bid = "com.casa." + nome;
    a.byte = 1000;
    a.tua = tua;
    a.diSistema = diSistema;
    return a;
}

// Each of personale, soloNome and usatoDa is by itself enough to keep a leftover from being ticked
// at first; the defaults give an ordinary one, which is ticked.
Resto resto(const std::string& percorso, bool personale = false, bool soloNome = false,
            std::optional<std::string> usatoDa = std::nullopt, std::int64_t byte = 100) {
    Resto r;
    r.percorso = percorso;
    r.categoria = "Cache";
    r.byte = byte;
    r.personale = personale;
    r.soloNome = soloNome;
    r.usatoDa = std::move(usatoDa);
    return r;
}

// The general check as the panel sees it: it keeps the continuation and
// ignores a second request while one is pending; an empty list goes on at once.
struct ControlloFinto {
    std::vector<std::vector<std::string>> richieste;
    std::function<void()> poi;
    void chiedi(std::vector<std::string> nomi, std::function<void()> continua) {
        if (poi) return;
        // Noted even when the list is empty, so an empty richieste means that the panel did not
        // turn to the check at all.
        richieste.push_back(nomi);
        if (nomi.empty()) return continua();
        poi = std::move(continua);
    }
    void prosegui() {
        // The continuation is taken out before it runs, so it can make a new request itself
        // without being ignored as a second one.
        if (auto f = std::exchange(poi, nullptr)) f();
    }
};

// The interface's side of the panel, run by hand: the background work, the
// hand-backs, the timers and the clock wait until the test moves them.
class PannelloFinto : public ::testing::Test {
protected:
    std::deque<std::function<void()>> sfondo, principale;
    std::vector<std::pair<milliseconds, std::function<void()>>> timer;
    // Moves only when a test or the fake removal adds to it, so elapsed times are exact.
    ServiziPannelloDisinstalla::Orologio::time_point ora{};
    std::vector<milliseconds> attese;
    std::vector<Suono> suoni;
    std::vector<std::vector<std::string>> annunci;
    std::vector<std::pair<std::vector<std::string>, double>> icone;
    int svuotate = 0, letture = 0;
    std::vector<AppDaTogliere> installate{app("Alfa"), app("Beta"), app("Gamma")};
    std::map<std::string, std::vector<Resto>> restiDi;
    std::set<std::string> aperte;
    // Three states: granted, missing, or not known when empty.
    std::optional<bool> permesso;
    std::vector<std::string> cercate;
    std::vector<Disinstalla::Prova> eseguite;
    // How long the fake removal appears to take on the fake clock.
    milliseconds durataLavoro{200};
    std::map<std::string, std::optional<Disinstallazione>> nelCestino;
    ControlloFinto controllo;
    // Held by pointer so that a test can destroy the panel while a continuation is still waiting.
    std::unique_ptr<PannelloDisinstalla> p;
    int avvisi = 0;

    void SetUp() override {
        ServiziPannelloDisinstalla s;
        s.sfondo = [this](std::function<void()> f) { sfondo.push_back(std::move(f)); };
        s.principale = [this](std::function<void()> f) { principale.push_back(std::move(f)); };
        s.dopo = [this](milliseconds ms, std::function<void()> f) { timer.emplace_back(ms, std::move(f)); };
        s.adesso = [this] { return ora; };
        // Only notes the wait asked for: the test does not sleep, and the clock stays where it is.
        s.attendi = [this](milliseconds ms) { attese.push_back(ms); };
        s.leggiApp = [this] {
            ++letture;
            return installate;
        };
        s.disegnaIcone = [this](const std::vector<AppDaTogliere>& a, double lato) {
            std::vector<std::string> n;
            for (const auto& x : a) n.push_back(x.nome);
            icone.emplace_back(n, lato);
        };
        s.svuotaIcone = [this] { ++svuotate; };
        s.installate = [] { return std::vector<Disinstalla::Pretendente>{}; };
        s.cercaResti = [this](const AppDaTogliere& a, const std::vector<Disinstalla::Pretendente>&) {
            cercate.push_back(a.nome);
            // An app without an entry in restiDi gets an empty list, so it is found but has left
            // nothing.
            return Disinstallazione{a, restiDi[a.nome]};
        };
        // A path the test has not registered gives an empty optional, the answer for something in
        // the Trash that is no app to care about.
        s.leggiAppCestinata = [this](const std::string& percorso) { return nelCestino[percorso]; };
        s.appAperta = [this](const std::string& n) { return aperte.contains(n); };
        s.chiediChiusura = [this](std::vector<std::string> n, std::function<void()> poi) {
            controllo.chiedi(std::move(n), std::move(poi));
        };
        s.permesso = [this] { return permesso; };
        s.preparaProva = provaComeScelta;   // these paths exist nowhere
        s.esegui = [this](const std::vector<Disinstalla::ElementoProva>& e, const std::vector<AppDaTogliere>& a) {
            eseguite.push_back({e, a, {}, {}});
            // Moves the clock during the call, so the panel, which reads the time before and
            // after, sees a removal of this length.
            ora += durataLavoro;
            Disinstalla::Esito esito;
            esito.fatte.push_back("fatto");
            return esito;
        };
        s.annuncia = [this](const std::string& t, const std::string& x, const std::string& k) { annunci.push_back({t, x, k}); };
        s.suona = [this](const Suono& x) { suoni.push_back(x); };
        p = std::make_unique<PannelloDisinstalla>(std::move(s));
        p->osserva([this] { ++avvisi; });
    }

    // Runs the background work, then hands its results back, until nothing is left.
    void lascia() {
        // The outer loop is needed because a result handed back may start new background work, as
        // the reading that follows a removal does.
        while (!sfondo.empty() || !principale.empty()) {
            while (!sfondo.empty()) {
                // Moved out and popped before the call, since the function may add to the same
                // queue while it runs.
                auto f = std::move(sfondo.front());
                sfondo.pop_front();
                f();
            }
            while (!principale.empty()) {
                auto f = std::move(principale.front());
                principale.pop_front();
                f();
            }
        }
    }
    void scattaTimer() {
        // Emptied first: a timer set by one of these functions waits for the next call, and the
        // vector being walked does not change. The delays are not looked at; all pending timers
        // fire.
        auto t = std::move(timer);
        timer.clear();
        for (auto& [ms, f] : t) f();
    }
    bool suonato(Suono::Tipo t) const {
        return std::any_of(suoni.begin(), suoni.end(), [&](const Suono& s) { return s.tipo == t; });
    }
    // Brings the panel to a finished reading before ticking, because a reading drops the ticks of
    // apps it does not find.
    void apriEScegli(std::set<std::string> scelte) {
        p->apri();
        lascia();
        p->elenco().impostaSceltaApp(std::move(scelte));
    }
};

TEST_F(PannelloFinto, NuovoEApertoLeggeLeAppUnaVoltaESuonaFattoSoloSeLenta) {
    EXPECT_EQ(p->scheda(), PannelloDisinstalla::Scheda::togli);
    EXPECT_EQ(p->passi().passo(), Passo::app);
    EXPECT_EQ(p->elenco().ordine(), Disinstalla::Ordine::alfabetico);
    EXPECT_EQ(p->passi().gestioneApp(), std::nullopt);
    EXPECT_FALSE(p->elenco().tueAperte());

    p->elenco().impostaCerca("vecchia ricerca");
    p->apri();
    EXPECT_TRUE(p->aperto());
    EXPECT_TRUE(p->leggendo());
    // Opening clears the search left from before, at once and not when the reading ends.
    EXPECT_EQ(p->elenco().cerca(), "");
    EXPECT_EQ(suoni, std::vector<Suono>{Suono::strumentoLavora(Strumento::disinstalla)});
    p->apri();   // opening again while the reading runs starts no second one
    // Makes the reading last 1.2 seconds on the fake clock, slow enough for the sound that says it
    // is done.
    ora += milliseconds(1200);
    lascia();
    EXPECT_EQ(letture, 1);
    EXPECT_FALSE(p->leggendo());
    EXPECT_EQ(p->elenco().app(), installate);
    EXPECT_TRUE(suonato(Suono::Tipo::strumentoFatto));
    ASSERT_FALSE(icone.empty());
    EXPECT_EQ(icone.front().second, 40);

    // A quick refresh stays silent; ticks of apps gone from the list drop out.
    suoni.clear();
    p->elenco().impostaSceltaApp({installate[0].percorso, installate[2].percorso});
    installate.pop_back();
    // The clock does not move during this second reading, so it counts as quick. Gamma has just
    // left the list, and its tick must go with it.
    p->leggi(true);
    lascia();
    EXPECT_FALSE(suonato(Suono::Tipo::strumentoFatto));
    EXPECT_EQ(p->elenco().sceltaApp(), std::set<std::string>{installate[0].percorso});
}

TEST_F(PannelloFinto, SetterUgualeNonAvvisaEChiudiRifiutatoDuranteIlLavoro) {
    p->elenco().impostaCerca("x");
    avvisi = 0;
    // Versions are compared with these earlier values, never with fixed numbers, since the setup
    // may already have moved them on.
    const auto scelta = p->elenco().versioneScelta().attuale();
    const auto elenco = p->elenco().versioneElenco().attuale();
    p->elenco().impostaCerca("x");
    p->elenco().impostaSceltaApp({});
    // Setting a value it already has must neither notify nor raise the version; otherwise the
    // interface would redraw for nothing.
    EXPECT_EQ(avvisi, 0);
    EXPECT_EQ(p->elenco().versioneScelta().attuale(), scelta);
    // A write tells once and moves on the version of its own part alone.
    p->elenco().impostaCerca("y");
    EXPECT_EQ(avvisi, 1);
    // The search text belongs to the version of the choice, not to that of the list of apps.
    EXPECT_EQ(p->elenco().versioneScelta().attuale(), scelta + 1);
    EXPECT_EQ(p->elenco().versioneElenco().attuale(), elenco);
    p->elenco().impostaCerca("x");

    p->apri();
    lascia();
    mettiAiResti(*p, installate, {{installate[0], {}}});
    p->vaiAllaConferma();
    p->disinstalla();
    // The removal is still in the queue, as lascia has not run since. Closing now must leave the
    // panel open and its icons in place.
    p->chiudi();
    EXPECT_TRUE(p->aperto());
    EXPECT_EQ(svuotate, 0);
    lascia();
    EXPECT_EQ(p->passi().passo(), Passo::fatta);
    p->chiudi();
    EXPECT_FALSE(p->aperto());
    // Icons are dropped at the close that takes effect, not at the refused one.
    EXPECT_EQ(svuotate, 1);
}

TEST_F(PannelloFinto, AppNelCestinoUnAnnuncioPerRaffica) {
    auto cestinata = [&](const std::string& nome, std::vector<Resto> resti) {
        auto a = app(nome);
        a.percorso = "/home/u/.local/share/Trash/files/" + nome + ".app";
        nelCestino[a.percorso] = Disinstallazione{a, std::move(resti)};
        p->aggiungiDalCestino(a.percorso);
        lascia();
    };
    cestinata("Alfa", {resto("/c/a", false, false, {}, 612)});
    cestinata("Alfa", {resto("/c/a", false, false, {}, 612)});   // the same app dropped twice
    // Not registered in nelCestino: it must neither join the list nor set a timer, hence one app
    // and two timers below.
    p->aggiungiDalCestino("/non/qualifica.app");
    lascia();
    ASSERT_EQ(p->cestino().dalCestino().size(), 1u);
    // One timer for each time Alfa was dropped, even though the list keeps it once.
    ASSERT_EQ(timer.size(), 2u);
    EXPECT_EQ(timer.back().first, milliseconds(2000));
    scattaTimer();
    ASSERT_EQ(annunci.size(), 1u);   // the older of the two timers was replaced
    EXPECT_EQ(annunci[0], (std::vector<std::string>{"Alfa è nel Cestino", "Ha lasciato 1 resto, 612 byte: /c/a. Togli anche quello?",
                                                    "com.casa.Alfa"}));

    cestinata("Beta", {resto("/c/b1"), resto("/c/b2")});
    cestinata("Gamma", {});
    scattaTimer();
    ASSERT_EQ(annunci.size(), 2u);
    // Alfa is still counted, since nobody has opened the panel to take it. The leftovers add up to
    // 1 + 2 + 0 = 3.
    EXPECT_EQ(annunci[1][0], "3 app nel Cestino");
    EXPECT_TRUE(annunci[1][1].starts_with("Hanno lasciato 3 resti, ")) << annunci[1][1];
    EXPECT_TRUE(annunci[1][1].ends_with(": /c/a e altri 2. Li togli anche loro?")) << "the first place and how many more";
    // The alert carries the bids of all the apps it speaks of, joined by commas.
    EXPECT_EQ(annunci[1][2], "com.casa.Alfa,com.casa.Beta,com.casa.Gamma");
}

// The uninstaller's own move lands its apps in the Trash too: what they left
// is what the person kept (personal data), and no alert asks about it, whether
// the watch tells of it during the run or after. An app trashed by hand still is.
TEST_F(PannelloFinto, LeAppCheToglieNonAnnuncianoIRestiTenuti) {
    p->apri();
    lascia();
    const Resto tenuto = resto("/c/alfa-dati", true, false, {}, 1600);
    mettiAiResti(*p, installate, {{installate[0], {tenuto}}});
    p->vaiAllaConferma();
    p->disinstalla();
    // Unlike the helper of the test above it does not run the queues, so the caller decides
    // whether the panel hears of the app during the removal or after it.
    const auto cestinata = [&](const std::string& nome) {
        auto a = app(nome);
        a.percorso = "/home/u/.local/share/Trash/files/" + nome + ".app";
        nelCestino[a.percorso] = Disinstallazione{a, {tenuto}};
        p->aggiungiDalCestino(a.percorso);
    };
    // The removal is queued but has not run, so this notice arrives while the panel is at work.
    cestinata("Alfa");   // seen while the removal runs
    lascia();
    ASSERT_EQ(p->passi().passo(), Passo::fatta);
    cestinata("Alfa");   // and once it is done
    lascia();
    scattaTimer();
    EXPECT_TRUE(p->cestino().dalCestino().empty());
    EXPECT_TRUE(annunci.empty());
    // Beta was not part of the removal, so its leftovers are announced as usual: the silence
    // covers only the apps that the panel removed itself.
    cestinata("Beta");
    lascia();
    scattaTimer();
    ASSERT_EQ(annunci.size(), 1u);
    EXPECT_EQ(annunci[0][0], "Beta è nel Cestino");
}

TEST_F(PannelloFinto, AprireConUnAppNelCestinoVaAiRestiConLaSceltaPredefinita) {
    LuoghiDiProva l;
    auto a = app("Alfa");
    a.percorso = (l.casa() / ".local/share/Trash/files/Alfa.app").string();
    // Only the first leftover has nothing against it. The others are personal, matched by name
    // alone, or used by Beta, one reason each, so the default choice must leave each of them out.
    nelCestino[a.percorso] = Disinstallazione{
        a, {resto("/c/ordinario"), resto("/c/personale", true), resto("/c/nome", false, true), resto("/c/altra", false, false, "Beta")}};
    p->elenco().impostaSceltaApp({installate[1].percorso});   // an earlier tick on an app still installed
    p->aggiungiDalCestino(a.percorso);
    lascia();
    p->apri();
    EXPECT_EQ(p->passi().passo(), Passo::resti);
    EXPECT_TRUE(p->cestino().dalCestino().empty());
    // The app is already in the Trash, so there is no app left to remove, only what it left
    // behind.
    EXPECT_TRUE(p->scelta().togliApp().empty());
    EXPECT_EQ(p->scelta().resti(), std::set<std::string>{"/c/ordinario"});
    EXPECT_EQ(p->scelta().tendine(), std::set<std::string>{a.percorso});
    EXPECT_TRUE(suoni.empty());
    lascia();
    // The reading has now finished. The tick on Beta survives both it and the detour through the
    // Trash.
    EXPECT_EQ(p->elenco().sceltaApp(), std::set<std::string>{installate[1].percorso});
    scattaTimer();
    EXPECT_TRUE(annunci.empty());   // the pending announcement finds nothing to say
}

// The Trash alert's button leads to the leftovers of the app just trashed, on
// the apps tab, whether the page was closed or open on the updates tab.
TEST_F(PannelloFinto, TogliIRestiApreIRestiSullaSchedaDelleApp) {
    LuoghiDiProva l;
    auto a = app("Alfa");
    a.percorso = (l.casa() / ".local/share/Trash/files/Alfa.app").string();
    nelCestino[a.percorso] = Disinstallazione{a, {resto("/c/ordinario")}};
    // In the first round the panel has never been opened, in the second it is open with its
    // reading done; both must end in the same place.
    for (const bool giaAperto : {false, true}) {
        if (giaAperto) {
            p->apri();
            lascia();
        }
        p->impostaScheda(Scheda::aggiornamenti);
        p->aggiungiDalCestino(a.percorso);
        lascia();
        p->apriDalCestino();
        EXPECT_TRUE(p->aperto()) << giaAperto;
        EXPECT_EQ(p->scheda(), Scheda::togli) << giaAperto;
        EXPECT_EQ(p->passi().passo(), Passo::resti) << giaAperto;
        EXPECT_EQ(p->scelta().tendine(), std::set<std::string>{a.percorso}) << giaAperto;
        EXPECT_TRUE(p->cestino().dalCestino().empty()) << giaAperto;
        // Runs the queued work before closing, so the next round does not start with a reading
        // still pending.
        lascia();
        p->chiudi();
    }
    // The apps already taken: a second press only shows the apps tab again.
    p->apri();
    lascia();
    p->impostaScheda(Scheda::aggiornamenti);
    p->apriDalCestino();
    EXPECT_EQ(p->scheda(), Scheda::togli);
    EXPECT_EQ(p->passi().passo(), Passo::app);
}

TEST_F(PannelloFinto, TrovaRestiSoloConAppScelteEUnaRicercaAllaVolta) {
    p->trovaResti();
    // With nothing ticked no search is even queued.
    EXPECT_TRUE(sfondo.empty());
    restiDi["Beta"] = {resto("/c/b"), resto("/c/b-dati", true)};
    apriEScegli({installate[1].percorso});
    p->elenco().impostaCerca("alfa");   // the ticked app is hidden by the search: it is searched all the same
    p->trovaResti();
    // The first search is still in the queue, so this call must be dropped; cercate below would
    // otherwise hold Beta twice.
    p->trovaResti();
    lascia();
    EXPECT_EQ(cercate, std::vector<std::string>{"Beta"});
    EXPECT_EQ(p->passi().passo(), Passo::resti);
    EXPECT_EQ(p->scelta().togliApp(), std::set<std::string>{installate[1].percorso});
    // The personal leftover is found but not ticked, just as when the panel starts from the Trash.
    EXPECT_EQ(p->scelta().resti(), std::set<std::string>{"/c/b"});
    EXPECT_EQ(p->scelta().tendine(), std::set<std::string>{installate[1].percorso});
    // The leftovers step asks for its icons again at size 30, and only for the apps searched; the
    // list uses 40.
    EXPECT_EQ(icone.back(), (std::pair<std::vector<std::string>, double>{{"Beta"}, 30}));

    p->passi().indietro();
    EXPECT_EQ(p->passi().passo(), Passo::app);
    p->elenco().impostaSceltaApp({installate[0].percorso, installate[1].percorso});
    p->trovaResti();
    lascia();
    EXPECT_TRUE(p->scelta().tendine().empty());   // two apps: nothing unfolded
}

TEST_F(PannelloFinto, ProseguiChiedeDiChiudereLeAppAperteTranneClaude) {
    installate.push_back(app("CLAUDE Helper"));
    aperte = {"Alfa", "CLAUDE Helper"};
    restiDi["Alfa"] = {resto("/c/a")};
    apriEScegli({installate[0].percorso, installate[1].percorso, installate[3].percorso});
    p->trovaResti();
    lascia();
    p->scelta().impostaTogliApp({});
    p->scelta().impostaResti({});
    p->prosegui();   // nothing to remove
    // The panel stops before the check: a request with no names would have been recorded too.
    EXPECT_TRUE(controllo.richieste.empty());
    // Only a leftover is ticked and no app, yet Alfa still has to be closed, because its files are
    // about to go.
    p->scelta().impostaResti({"/c/a"});
    p->prosegui();
    // The fourth app is open and was searched too, but it is left out whatever the case of its
    // name.
    EXPECT_EQ(controllo.richieste, std::vector<std::vector<std::string>>{{"Alfa"}});
    EXPECT_EQ(p->passi().passo(), Passo::resti);
    p->prosegui();   // ignored by the check while its step is pending
    EXPECT_EQ(controllo.richieste.size(), 1u);
    // The step moves on only when the check calls back, not when the question is put.
    controllo.prosegui();
    EXPECT_EQ(p->passi().passo(), Passo::conferma);
    ASSERT_TRUE(p->passi().prova());
    EXPECT_EQ(p->passi().prova()->elementi.size(), 1u);

    // Back keeps the ticks; forward again rebuilds the plan from them.
    p->passi().indietro();
    EXPECT_EQ(p->passi().passo(), Passo::resti);
    // With no app open the check gets an empty list and goes on at once, so the next call reaches
    // the confirmation by itself.
    aperte.clear();
    p->scelta().impostaTogliApp({installate[1].percorso});
    p->prosegui();
    EXPECT_EQ(p->passi().passo(), Passo::conferma);
    // The plan follows the new tick, so the earlier one was not reused.
    EXPECT_EQ(p->passi().prova()->app, std::vector<AppDaTogliere>{installate[1]});
}

TEST_F(PannelloFinto, ContinuazioneDopoCheIlPannelloSeNèAndatoNonFaNulla) {
    aperte = {"Alfa"};
    apriEScegli({installate[0].percorso});
    p->trovaResti();
    lascia();
    // Alfa is open, so the check keeps a continuation that belongs to the panel destroyed on the
    // next line.
    p->prosegui();
    p.reset();
    controllo.prosegui();   // must not touch the gone panel
    SUCCEED();
}

TEST_F(PannelloFinto, DisinstallaMostraIlLavoroAlmenoUnSecondoEMezzoPoiRilegge) {
    p->disinstalla();   // outside the confirmation
    // At the first step there is no confirmed plan, so the call must queue nothing.
    EXPECT_TRUE(sfondo.empty());
    apriEScegli({installate[0].percorso});
    p->trovaResti();
    lascia();
    p->prosegui();
    // A copy, because the plan is compared again once the removal is over.
    const auto piano = *p->passi().prova();
    const int primaLetture = letture;
    suoni.clear();
    p->disinstalla();
    EXPECT_EQ(p->passi().passo(), Passo::lavoro);
    EXPECT_EQ(suoni, std::vector<Suono>{Suono::di(Suono::Tipo::strumentoPulisce)});
    p->disinstalla();   // a double press runs one removal
    lascia();
    ASSERT_EQ(eseguite.size(), 1u);
    EXPECT_EQ(eseguite[0].app, piano.app);
    // The fake removal takes 200 ms and the work step is to stay in view for 1500, so the panel
    // asks to wait for the remaining 1300.
    EXPECT_EQ(attese, std::vector<milliseconds>{milliseconds(1300)});
    EXPECT_EQ(p->passi().passo(), Passo::fatta);
    EXPECT_EQ(p->passi().esito()->fatte, std::vector<std::string>{"fatto"});
    EXPECT_TRUE(p->elenco().sceltaApp().empty());
    // The list is read once more after the removal, so that it shows what is really left.
    EXPECT_EQ(letture, primaLetture + 1);
    // That reading must not add its own done sound to the one for the finished cleaning.
    EXPECT_FALSE(suonato(Suono::Tipo::strumentoFatto));
    EXPECT_TRUE(suonato(Suono::Tipo::strumentoPulito));
    EXPECT_EQ(p->passi().prova(), piano);   // left as it was

    durataLavoro = milliseconds(2000);
    attese.clear();
    mettiAiResti(*p, installate, {{installate[0], {}}});
    p->vaiAllaConferma();
    p->disinstalla();
    lascia();
    // At 2000 ms the removal already exceeds the 1500, so there is no wait, not even one of zero
    // length.
    EXPECT_TRUE(attese.empty());
}

TEST_F(PannelloFinto, PermessoMancanteSoloPerAppDiAltriSviluppatori) {
    const auto tua = app("Mia", true), sistema = app("Sis", false, true), altra = app("Altra");
    struct Caso {
        std::optional<bool> permesso;
        std::vector<AppDaTogliere> app;
        bool manca;
    };
    // The permission matters only for apps that are neither one's own nor the system's. A single
    // such app is enough to report it missing, while an unknown state is not reported.
    for (const auto& c : std::vector<Caso>{{false, {tua, sistema}, false}, {false, {tua, altra}, true},
                                           {std::nullopt, {altra}, false}, {true, {altra}, false}}) {
        permesso = c.permesso;
        std::vector<Disinstallazione> t;
        for (const auto& a : c.app) t.push_back({a, {}});
        mettiAiResti(*p, c.app, t);
        p->vaiAllaConferma();
        EXPECT_EQ(p->passi().mancaGestione(), c.manca) << c.app.back().nome;
    }
}

TEST_F(PannelloFinto, DallAperturaAlFattoConIlVeroEsecutore) {
    LuoghiDiProva l;
    const fs::path dati = l.casa() / ".config/Alfa", cache = l.casa() / ".cache/alfa";
    scriviFile(dati / "a.ini", "x");
    scriviFile(cache / "c", "y");
    // Puts a folder with the same name in the Trash, so the real move has to find a free name for
    // the settings.
    fs::create_directories(l.luoghi().cestino() / "files/Alfa");
    restiDi["Alfa"] = {resto(cache.string()), resto(dati.string(), true)};
    // Only the services this run needs are set. With no queues given, the panel carries out each
    // step within the call, so no lascia is needed.
    ServiziPannelloDisinstalla s;
    s.leggiApp = [this] { return installate; };
    s.cercaResti = [this](const AppDaTogliere& a, const std::vector<Disinstalla::Pretendente>&) {
        return Disinstallazione{a, restiDi[a.nome]};
    };
    s.preparaProva = [](const std::vector<Disinstallazione>& t, const std::set<std::string>& a, const std::set<std::string>& r) {
        return Disinstalla::preparaProva(t, a, r, [](auto&) { return false; });
    };
    s.esegui = [](const std::vector<Disinstalla::ElementoProva>& e, const std::vector<AppDaTogliere>& a) {
        Disinstalla::ContestoDisinstalla c;
        c.spazioLibero = [] { return std::int64_t{1000}; };
        c.daInstallazione = [] { return false; };
        return Disinstalla::esegui(e, a, c);
    };
    PannelloDisinstalla vero(std::move(s));   // everything inline: no thread hand-offs
    vero.apri();
    vero.elenco().impostaSceltaApp({installate[0].percorso});
    vero.trovaResti();
    // The app's own path does not exist on disk, so only the leftovers stay in the plan. The
    // personal one has to be ticked by hand on the next line.
    vero.scelta().impostaTogliApp({});
    vero.scelta().impostaResti({cache.string(), dati.string()});
    vero.prosegui();
    ASSERT_EQ(vero.passi().passo(), Passo::conferma);
    vero.disinstalla();
    EXPECT_EQ(vero.passi().passo(), Passo::fatta);
    EXPECT_FALSE(fs::exists(cache));
    EXPECT_FALSE(fs::exists(dati));
    EXPECT_TRUE(vero.passi().esito()->saltate.empty());
    // Only the settings can account for this, since the cache is deleted for good.
    EXPECT_GT(vero.passi().esito()->nelCestino, 0);
    // The log names Alfa even though only its leftovers were removed.
    EXPECT_NE(leggiFile(l.luoghi().registroPulizie()).find("Disinstallate: Alfa"), std::string::npos);
}

}  // namespace
}  // namespace velto::prova
