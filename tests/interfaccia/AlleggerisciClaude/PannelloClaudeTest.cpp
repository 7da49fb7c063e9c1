// The Claude chats panel over a system the test drives: the readings it gets,
// the run it asks for and the restores.
#include "interfaccia/AlleggerisciClaude/PannelloClaude.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <mutex>

#include "interfaccia/AppDiProva.h"
#include "motore/Pulizia/Registro.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

using Passo = PannelloClaude::Passo;
using namespace std::chrono_literals;

// Builds a chat last active `fa` ago, holding 100 MiB. The defaults describe a quiet one, so with
// 2h it counts as idle; a busy CPU, a recent activity, the spare flag or the waiting flag each
// takes it out of the idle ones.
ChatAccesa chat(int pid, std::chrono::seconds fa, double cpu = 0, bool riserva = false, bool aspetta = false) {
    ChatAccesa c;
    c.pid = pid;
    c.titolo = "chat " + std::to_string(pid);
    c.cartella = "/home/p/progetto";
    c.memoria = 100u << 20;
    c.cpu = cpu;
    c.ultimaAttivita = orologio().adesso() - fa;
    c.riserva = riserva;
    c.aspettaTe = aspetta;
    return c;
}

// The system as the test wants it: what a reading finds, what the runs and restores got.
struct SistemaFinto {
    // Guards the state and the recorded runs, because the panel may call the services from another
    // thread while the test edits or reads them. The count of readings is atomic instead, so a
    // wait can poll it without the lock.
    std::mutex blocco;
    StatoClaude disco;
    std::atomic<int> letture{0};
    std::vector<std::vector<int>> chiuse;
    std::vector<std::vector<std::string>> storici, pacchi;
    bool ripristinoRiesce = true;

    SistemaFinto() {
        disco.aperto = true;
        // One chat for each case: 1 is idle, 2 is using the CPU, 3 was active five minutes ago, 4
        // is spare and 5 waits for an answer. Only 1 may be chosen.
        disco.chat = {chat(1, 2h), chat(2, 2h, 3.0), chat(3, 5min), chat(4, 3h, 0, true), chat(5, 3h, 0, false, true)};
        disco.storico = {"/h/.claude/file-history/vecchio"};
        disco.byteStorico = 4000;
        disco.daImpacchettare = {"/h/.claude/projects/p/S9.jsonl"};
        disco.byteDaImpacchettare = 9000;
    }
    // The services capture this object by pointer, so it must outlive the panel that holds them.
    // The closing 0.3 is the shortest time, in seconds, that the working step stays on screen.
    PannelloClaude::Servizi servizi() {
        return {[this] {
                    ++letture;
                    std::lock_guard g(blocco);
                    return disco;
                },
                [this](const std::vector<ChatAccesa>& c, const std::vector<std::string>& s,
                       const std::vector<std::string>& i) {
                    std::lock_guard g(blocco);
                    std::vector<int> pid;
                    for (const auto& x : c) pid.push_back(x.pid);
                    // Each run adds one entry to all three lists, so their sizes count the runs
                    // and the same index speaks of the same run.
                    chiuse.push_back(pid);
                    storici.push_back(s);
                    pacchi.push_back(i);
                    AlleggerisciClaude::Esito e;
                    e.chiuse = static_cast<int>(c.size());
                    return e;
                },
                [this](const std::string&) { return ripristinoRiesce; }, 0.3};
    }
};

class PannelloClaude_ : public ::testing::Test {
protected:
    void SetUp() override { prova::appDiProva(); }
    // A reading still running would reach into s_ after the test is gone, so each test ends by
    // waiting for it.
    void TearDown() override { ASSERT_TRUE(prova::aspettaFinche([&] { return !p_.leggendo(); })); }
    bool letto() { return prova::aspettaFinche([&] { return p_.stato() && !p_.leggendo(); }); }
    prova::LuoghiDiProva luoghi_;
    SistemaFinto s_;
    // Declared after s_, so it is built on a living system and destroyed before it.
    PannelloClaude p_{s_.servizi()};
};

TEST_F(PannelloClaude_, ApreLeggeEScegieSoloLeChatFerme) {
    p_.apri();
    EXPECT_TRUE(p_.aperto());
    EXPECT_TRUE(p_.leggendo());
    p_.apri();   // a second opening while reading starts no second reading
    ASSERT_TRUE(letto());
    EXPECT_EQ(s_.letture.load(), 1);
    EXPECT_EQ(p_.scelte(), std::set<int>{1}) << "working, recent, spare and waiting chats are never chosen";
    // Toggling a chat that is not idle is ignored: the choice stays at chat 1 alone.
    for (int pid : {2, 3, 4, 5}) p_.invertiScelta(pid);
    EXPECT_EQ(p_.scelte(), std::set<int>{1});

    // Nothing to do: the window cannot reach the confirmation.
    p_.invertiScelta(1);
    // The history and the packing start chosen, so one toggle each switches them off; with chat 1
    // unticked too, nothing is left. Switching the packing back on is enough to reach the
    // confirmation.
    p_.invertiStorico();
    p_.invertiImpacchetta();
    EXPECT_TRUE(p_.nienteDaFare());
    p_.chiediConferma();
    EXPECT_EQ(p_.passo(), Passo::scelta);
    p_.invertiImpacchetta();
    p_.chiediConferma();
    EXPECT_EQ(p_.passo(), Passo::conferma);

    // A reading the general check hands over meanwhile replaces the choice with its idle chats.
    StatoClaude nuovo = s_.disco;
    // Chats 7 and 8 are idle, while 1 was active a minute ago and is no longer eligible, so the
    // choice becomes 7 and 8, in the order of the list.
    nuovo.chat = {chat(7, 4h), chat(8, 5h), chat(1, 1min)};
    p_.caricaStato(nuovo);
    EXPECT_EQ(p_.scelte(), (std::set<int>{7, 8}));
    ASSERT_EQ(p_.chatDaChiudere().size(), 2u);
    EXPECT_EQ(p_.chatDaChiudere()[0].pid, 7);
    p_.indietro();
    EXPECT_EQ(p_.passo(), Passo::scelta);
    p_.chiudi();
    EXPECT_FALSE(p_.aperto());
}

// The person's choice lasts while the chats are the same: an idle chat
// unticked stays unticked when the page is left and opened again, one that
// turns idle meanwhile comes chosen, one gone drops out.
TEST_F(PannelloClaude_, LaSceltaRestaFincheLeChatSonoLeStesse) {
    {
        // The lock lives only in these braces: a reading takes the same mutex, and would be stuck
        // if the test still held it while waiting.
        std::lock_guard g(s_.blocco);
        s_.disco.chat.push_back(chat(6, 4h));
    }
    p_.apri();
    ASSERT_TRUE(letto());
    ASSERT_EQ(p_.scelte(), (std::set<int>{1, 6}));
    p_.invertiScelta(6);
    p_.chiudi();
    {
        std::lock_guard g(s_.blocco);
        // Chat 1 is gone, 6 is still idle but was unticked, and 7 is new: only 7 ends up chosen.
        s_.disco.chat = {chat(6, 4h), chat(7, 3h)};
    }
    p_.apri();
    // The count of 2 proves that a second reading ran, which letto() alone would not tell.
    ASSERT_TRUE(prova::aspettaFinche([&] { return s_.letture.load() == 2 && !p_.leggendo(); }));
    EXPECT_EQ(p_.scelte(), std::set<int>{7});
    p_.chiudi();
}

TEST_F(PannelloClaude_, IlLavoroSiVedeNonSiChiudeERilegge) {
    p_.apri();
    ASSERT_TRUE(letto());
    p_.invertiStorico();   // the history is left alone this time
    p_.chiediConferma();
    QElapsedTimer t;
    // Started before the run, so the measure covers the whole working step. The check below asks
    // for 290 ms of the 300, leaving a little room for timer rounding.
    t.start();
    p_.alleggerisci();
    EXPECT_EQ(p_.passo(), Passo::lavoro);
    p_.alleggerisci();   // a second press does nothing
    p_.chiudi();
    EXPECT_TRUE(p_.aperto()) << "no closing while it works";
    ASSERT_TRUE(prova::aspettaFinche([&] { return p_.passo() == Passo::fatta; }));
    EXPECT_GE(t.elapsed(), 290) << "the working step stays on screen";
    ASSERT_EQ(s_.chiuse.size(), 1u);
    EXPECT_EQ(s_.chiuse[0], std::vector<int>{1});
    // The history toggled off reaches the run as an empty list, while the packing, left on, passes
    // its paths unchanged.
    EXPECT_TRUE(s_.storici[0].empty());
    EXPECT_EQ(s_.pacchi[0], s_.disco.daImpacchettare);
    EXPECT_EQ(p_.esito()->chiuse, 1);
    ASSERT_TRUE(letto());
    EXPECT_EQ(s_.letture.load(), 2) << "the state is read again after the run";
    p_.chiudi();
    EXPECT_FALSE(p_.aperto());
}

TEST_F(PannelloClaude_, ApriDuranteIlLavoroTornaAllaSceltaPoiFatta) {
    p_.apri();
    ASSERT_TRUE(letto());
    p_.chiediConferma();
    p_.alleggerisci();
    // Opening again moves the page back to the choice but does not stop the run: when it ends, it
    // still brings the page to the final step with its outcome.
    p_.apri();
    EXPECT_EQ(p_.passo(), Passo::scelta);
    EXPECT_FALSE(p_.esito().has_value());
    ASSERT_TRUE(prova::aspettaFinche([&] { return p_.passo() == Passo::fatta; }));
    EXPECT_TRUE(p_.esito().has_value());
}

TEST_F(PannelloClaude_, IlRipristinoRiuscitoSiRegistraConLEstensione) {
    const std::string registro = luoghi_.luoghi().registroPulizie().string();
    // The failure goes first: it must leave no log, and the file written by the success would hide
    // that if the order were reversed.
    for (const bool riesce : {false, true}) {
        s_.ripristinoRiesce = riesce;
        std::optional<bool> fatto;
        p_.ripristina("/h/Chat impacchettate/p/S9.tar.xz", [&](bool f) { fatto = f; });
        // The callback writes to a local of this iteration, so it must have fired before the loop
        // moves on.
        ASSERT_TRUE(prova::aspettaFinche([&] { return fatto.has_value(); }));
        EXPECT_EQ(*fatto, riesce);
        ASSERT_TRUE(prova::aspettaFinche([&] { return !p_.leggendo(); }));
        EXPECT_EQ(std::filesystem::exists(registro), riesce);
    }
    EXPECT_NE(prova::leggiFile(registro).find(" · Alleggerisci Claude\n\n- Ripristinata la chat S9.tar.xz\n"),
              std::string::npos)
        << prova::leggiFile(registro);
    EXPECT_EQ(p_.passo(), Passo::scelta) << "a restore moves no step";
}

}  // namespace
}  // namespace velto
