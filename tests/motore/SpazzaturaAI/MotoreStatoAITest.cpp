// The AI-junk state: searches, ticks, the confirmation, the cleaning and the
// result, with the slow work held in queues so each test decides when it ends.
#include "motore/SpazzaturaAI/MotoreStatoAI.h"

#include <gtest/gtest.h>

#include <deque>

namespace velto {
namespace {

using Passo = MotoreStatoAI::Passo;
using Campo = MotoreStatoAI::Campo;

// Drives MotoreStatoAI through a bench whose services do no real work: background jobs and the
// results handed back wait in two queues until a test drains them. That makes the moments in
// between visible, such as a search still running or a cleaning that has ended while the next
// search is queued. The tests go from search to ticks, confirmation, cleaning and result, checking
// passo, the ticks and the recorded calls. Items made here use their id as title, so a test can
// follow them by one short name.
VoceSpazio voce(std::string id, bool consigliato, bool esclusa = false) {
    VoceSpazio v;
    v.id = std::move(id);
    v.titolo = v.id;
    v.consigliato = consigliato;
    v.esclusa = esclusa;
    return v;
}

// Puts the items into one tool. An empty list therefore still gives an analysis with one tool in
// it, not an analysis without tools.
AnalisiAI analisiCon(std::vector<VoceSpazio> voci) {
    AnalisiAI a;
    StrumentoAI s;
    s.id = "claude-code";
    s.nome = "Claude Code";
    s.voci = std::move(voci);
    a.strumenti.push_back(std::move(s));
    return a;
}

// The services and the observer capture this, so a Banco must stay where it was built and must not
// be copied or moved.
struct Banco {
    std::deque<std::function<void()>> sfondo;
    std::deque<std::function<void()>> principale;
    // The default search result: a and c are recommended, b is not, so a fresh analysis ticks a
    // and c.
    AnalisiAI prossima = analisiCon({voce("a", true), voce("b", false), voce("c", true)});
    std::set<std::string> saltate;   // ids whose step carries a skip reason
    std::vector<std::vector<PassoPulizia>> eseguiti;
    int ricerche = 0, dischi = 0;
    std::vector<Campo> avvisi;
    // Declared last so that the queues and counters its services use are built before it and
    // destroyed after it.
    MotoreStatoAI stato{servizi()};

    Banco() {
        // Attached once stato exists, so avvisi holds what is notified from here on and nothing
        // from construction.
        stato.osserva([this](Campo c) { avvisi.push_back(c); });
    }

    ServiziStatoAI servizi() {
        ServiziStatoAI s;
        s.sfondo = [this](std::function<void()> f) { sfondo.push_back(std::move(f)); };
        s.principale = [this](std::function<void()> f) { principale.push_back(std::move(f)); };
        // Counts the searches that really ran, not those asked for, because the call happens when
        // the queue is drained. It returns a copy of prossima, which a test can replace
        // beforehand.
        s.costruisci = [this](const std::optional<AnalisiSpazio>&) { ++ricerche; return prossima; };
        s.appAperte = [] { return std::set<std::string>{}; };
        // A skipped step stays in the plan with its reason in salto instead of being dropped, so
        // the confirmation and the cleaning both receive it.
        s.preparaPassi = [this](const std::vector<VoceSpazio>& voci, const std::set<std::string>&) {
            std::vector<PassoPulizia> passi;
            for (const auto& v : voci) {
                PassoPulizia p{v, {}, std::nullopt};
                if (saltate.contains(v.id)) p.salto = "Claude Code aperta";
                passi.push_back(p);
            }
            return passi;
        };
        // Keeps the full list of steps of each cleaning, so the size of eseguiti is the number of
        // cleanings that ran.
        s.esegui = [this](const std::vector<PassoPulizia>& passi) {
            eseguiti.push_back(passi);
            EsitoSpazio e;
            e.fatte = {"fatto"};
            return e;
        };
        s.dopoPulizia = [this] { ++dischi; };
        return s;
    }

    // Runs the queued background work, then what it handed back.
    void finisci() {
        // Needs the outer loop because a result can queue new background work, as the end of a
        // cleaning does with a new search. It stops when both queues are empty.
        while (!sfondo.empty() || !principale.empty()) {
            // The job is taken out and popped before it runs, since it may push more work while it
            // is running.
            while (!sfondo.empty()) { auto f = std::move(sfondo.front()); sfondo.pop_front(); f(); }
            while (!principale.empty()) { auto f = std::move(principale.front()); principale.pop_front(); f(); }
        }
    }
    // Leaves the results waiting in principale, so a test can look at the state after the work is
    // done but before it is applied.
    void soloSfondo() {
        while (!sfondo.empty()) { auto f = std::move(sfondo.front()); sfondo.pop_front(); f(); }
    }
    // Applies the waiting results without running any background work they queue.
    void soloPrincipale() {
        while (!principale.empty()) { auto f = std::move(principale.front()); principale.pop_front(); f(); }
    }
    // A confirmation of the recommended items, from a finished search.
    void finoAllaConferma() {
        stato.avviaRicerca();
        finisci();
        stato.preparaConferma();
    }
};

TEST(MotoreStatoAI, UnaRicercaApplicaLAnalisiESpuntaLeVociConsigliate) {
    Banco b;
    b.stato.avviaRicerca();
    EXPECT_TRUE(b.stato.cerca());
    b.stato.avviaRicerca();   // ignored while the first runs
    b.finisci();
    // One run in total: the second call queued nothing that finisci could run later.
    EXPECT_EQ(b.ricerche, 1);
    EXPECT_FALSE(b.stato.cerca());
    ASSERT_TRUE(b.stato.analisi());
    // b is missing because it is not recommended.
    EXPECT_EQ(b.stato.scelte(), (std::set<std::string>{"a", "c"}));
    EXPECT_EQ(b.stato.passo(), Passo::elenco);
}

TEST(MotoreStatoAI, AvvisaSoloQuandoIlValoreCambia) {
    Banco b;
    b.stato.impostaScelte({});          // unchanged: silent
    b.stato.tornaAllElenco();           // passo unchanged; provaFatta notifies on every write
    EXPECT_EQ(b.avvisi, (std::vector<Campo>{Campo::provaFatta}));
    b.avvisi.clear();
    b.stato.carica(analisiCon({voce("x", false)}));   // analisi always; empty ticks unchanged
    EXPECT_EQ(b.avvisi, (std::vector<Campo>{Campo::analisi}));
}

TEST(MotoreStatoAI, LaConfermaPrendeSoloLeVociSpuntateENonEscluse) {
    struct Caso {
        const char* nome;
        std::vector<VoceSpazio> voci;
        Passo atteso;
        std::vector<std::string> inConferma;
    };
    // In the last case a is the one item that passes: b is recommended but excluded, and c is free
    // but not recommended.
    const std::vector<Caso> casi{
        {"nessuno strumento", {}, Passo::elenco, {}},
        {"tutte escluse", {voce("a", true, true), voce("b", true, true)}, Passo::elenco, {}},
        {"una esclusa", {voce("a", true), voce("b", true, true), voce("c", false)}, Passo::conferma, {"a"}},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        Banco b;
        b.prossima = analisiCon(caso.voci);
        b.finoAllaConferma();
        EXPECT_EQ(b.stato.passo(), caso.atteso);
        std::vector<std::string> id;
        // The first two cases have no plan, so id stays empty and matches the empty list they
        // expect.
        if (b.stato.provaFatta())
            for (const auto& p : b.stato.provaFatta()->passi) id.push_back(p.voce.id);
        EXPECT_EQ(id, caso.inConferma);
    }
    // With no search behind it there is no analysis to plan from, and the step stays on the list.
    Banco senzaAnalisi;
    senzaAnalisi.stato.preparaConferma();
    EXPECT_EQ(senzaAnalisi.stato.passo(), Passo::elenco);
}

TEST(MotoreStatoAI, TogliConOgniPassoSaltatoRestaSullaConferma) {
    Banco b;
    // These are the two recommended items, so the plan has steps but none that can run. The
    // confirmation still opens, and togli queues nothing.
    b.saltate = {"a", "c"};
    b.finoAllaConferma();
    ASSERT_EQ(b.stato.passo(), Passo::conferma);
    b.stato.togli();
    EXPECT_EQ(b.stato.passo(), Passo::conferma);
    EXPECT_FALSE(b.stato.pulisce());
    EXPECT_TRUE(b.sfondo.empty());
}

TEST(MotoreStatoAI, LaPuliziaPortaAlRisultatoECercaDiNuovoTenendoLEsito) {
    Banco b;
    b.saltate = {"c"};
    b.finoAllaConferma();
    // The plan was prepared with a and c, and changing the ticks now does not shrink it: two steps
    // reach the cleaning below.
    b.stato.impostaScelte({"a"});   // a hand-made tick, lost with the next analysis
    b.stato.togli();
    b.stato.togli();                // a double press starts one cleaning
    EXPECT_EQ(b.stato.passo(), Passo::lavoro);
    EXPECT_TRUE(b.stato.pulisce());
    b.stato.avviaRicerca();         // a search arriving during the cleaning waits for none
    b.stato.carica(analisiCon({})); // and so does an analysis from elsewhere
    EXPECT_FALSE(b.stato.cerca());
    // Still the three items of the first search, so the empty analysis was refused during the
    // cleaning.
    EXPECT_EQ(b.stato.analisi()->strumenti.front().voci.size(), 3u);

    // The order matters: the cleaning runs in the background, then its result is applied and
    // queues the new search. Draining the two queues separately stops the test just before that
    // search runs.
    b.soloSfondo();
    b.soloPrincipale();             // the cleaning ends; the new search is queued
    ASSERT_EQ(b.eseguiti.size(), 1u);
    ASSERT_EQ(b.eseguiti[0].size(), 2u);   // the skipped step goes along, for the log
    EXPECT_TRUE(b.eseguiti[0][1].salto);
    EXPECT_EQ(b.stato.passo(), Passo::fatta);
    EXPECT_FALSE(b.stato.pulisce());
    ASSERT_TRUE(b.stato.esito());
    EXPECT_TRUE(b.stato.cerca());
    EXPECT_EQ(b.dischi, 1);

    b.finisci();
    EXPECT_FALSE(b.stato.cerca());
    EXPECT_TRUE(b.stato.esito());   // the result stays on screen
    // The new analysis ticks its recommended items again, which replaces the {"a"} set by hand.
    EXPECT_EQ(b.stato.scelte(), (std::set<std::string>{"a", "c"}));
    EXPECT_EQ(b.ricerche, 2);

    // Closing the result also clears the plan, so the next removal needs a new confirmation.
    b.stato.chiudiEsito();
    EXPECT_EQ(b.stato.passo(), Passo::elenco);
    EXPECT_FALSE(b.stato.esito());
    EXPECT_FALSE(b.stato.provaFatta());
}

TEST(MotoreStatoAI, UnaRicercaInCorsoSostituisceLAnalisiCaricata) {
    Banco b;
    b.stato.avviaRicerca();
    // Applied at once, ticking z, but the running search goes on and its own analysis wins when it
    // ends.
    b.stato.carica(analisiCon({voce("z", true)}));
    EXPECT_EQ(b.stato.scelte(), (std::set<std::string>{"z"}));
    EXPECT_TRUE(b.stato.cerca());
    b.finisci();
    EXPECT_EQ(b.stato.scelte(), (std::set<std::string>{"a", "c"}));
}

TEST(MotoreStatoAI, TornaAllElencoLasciaLaConferma) {
    Banco b;
    b.finoAllaConferma();
    b.stato.tornaAllElenco();
    EXPECT_EQ(b.stato.passo(), Passo::elenco);
    EXPECT_FALSE(b.stato.provaFatta());
    // finisci has already emptied the queue, so an entry in sfondo could come from this call
    // alone.
    b.stato.togli();   // no plan: nothing starts
    EXPECT_TRUE(b.sfondo.empty());
}

}  // namespace
}  // namespace velto
