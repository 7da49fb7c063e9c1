// Closing the chosen idle chats against a fresh reading, removing old file
// history, and the outcome lines.
#include "motore/AlleggerisciClaude/Alleggerisci.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "../Analisi/Sorgenti/AiutiSorgenti.h"
#include "motore/AlleggerisciClaude/LetturaClaude.h"
#include "motore/Formato/FormatoByte.h"
#include "supporto/ProcDiProva.h"

namespace velto {
namespace {

using prova::MiB;
namespace fs = std::filesystem;
namespace AC = AlleggerisciClaude;

// Builds one chat row, used both for what the person chose and for the fresh reading. The last
// activity is counted back from orologio(), with any fraction of a second dropped, so a test that
// needs equal ages fixes the clock before its first call. The title "chat <pid>" is what the
// problem lines are checked against.
ChatAccesa chat(int pid, std::string sessione, std::uint64_t avvio, double cpu, double fermaSecondi,
                std::uint64_t memoria = MiB) {
    ChatAccesa c;
    c.pid = pid;
    c.sessione = std::move(sessione);
    c.avvio = avvio;
    c.titolo = "chat " + std::to_string(pid);
    c.cpu = cpu;
    c.memoria = memoria;
    c.ultimaAttivita = orologio().adesso() - std::chrono::seconds(static_cast<long long>(fermaSecondi));
    return c;
}

TEST(ChiudiChatFerme, SoloLaStessaChatAncoraFerma) {
    prova::OrologioFermo fermo;
    const prova::CartellaTemporanea proc;   // every chat signalled is gone at once
    StatoClaude fresco;
    // Against the choice below, each row differs in one thing: 10 matches, 11 now uses CPU (0.5),
    // 12 holds S9 where S1 was chosen, 13 started at 999 rather than 100, and 14 matches but its
    // signal will fail. 15 is chosen and has no row here. Chat 10 has 3 MiB here and the default 1
    // MiB in the choice, so the freed total shows which of the two was counted.
    fresco.chat = {chat(10, "S1", 100, 0, 4000, 3 * MiB), chat(11, "S2", 100, 0.5, 4000), chat(12, "S9", 100, 0, 4000),
                   chat(13, "S3", 999, 0, 4000), chat(14, "S4", 100, 0, 4000)};
    int letture = 0;
    std::vector<int> segnalati;
    AC::ServiziChiusura servizi{[&] {
                                    ++letture;
                                    return fresco;
                                },
                                [&](int pid, std::uint64_t avvio) {
                                    EXPECT_EQ(avvio, pid == 13 ? 999u : 100u);
                                    segnalati.push_back(pid);
                                    return pid != 14;
                                },
                                TabellaProcessi(proc.percorso())};
    EXPECT_EQ(AC::chiudiChatFerme({}, servizi), AC::Esito{}) << "an empty choice still reads, closes nothing";
    // Checked before the second call, which takes a reading of its own and would raise the count.
    EXPECT_EQ(letture, 1);

    const auto esito = AC::chiudiChatFerme({chat(10, "S1", 100, 0, 4000), chat(11, "S2", 100, 0, 4000),
                                            chat(12, "S1", 100, 0, 4000), chat(13, "S3", 100, 0, 4000),
                                            chat(14, "S4", 100, 0, 4000), chat(15, "S5", 100, 0, 4000)},
                                           servizi);
    // Signals follow the order of the choice, and only chats that still match get one. 14 was
    // signalled but its signal answered false, so it counts as not closed even though the process
    // table has no entry for it.
    EXPECT_EQ(segnalati, (std::vector<int>{10, 14}));
    EXPECT_EQ(esito.chiuse, 1);
    EXPECT_EQ(esito.memoriaLiberata, 3 * MiB) << "the memory of the fresh reading";
    EXPECT_EQ(esito.problemi, (std::vector<std::string>{
                                  "chat 11: ha ripreso a lavorare, l'ho lasciata accesa",   // busy again
                                  "chat 12: ha ripreso a lavorare, l'ho lasciata accesa",   // another session
                                  "chat 13: ha ripreso a lavorare, l'ho lasciata accesa",   // another process, same number
                                  "chat 14: non si è chiusa",
                                  "chat 15: ha ripreso a lavorare, l'ho lasciata accesa",   // gone
                              }));
}

// The stop signal delivered is no proof: a chat counts as closed, its memory
// as freed, once the table shows it ended, and one that ignores the signal is
// told as not closed when the wait is over.
TEST(ChiudiChatFerme, ChiusaSoloQuandoEFinita) {
    prova::OrologioFermo fermo;
    const prova::CartellaTemporanea proc;
    enum class Risposta { esce, esceDopo, ignora, numeroRipreso, zombie };
    const struct {
        int pid;
        // The numbers run on from 20 in table order, because the signal finds its row with pid -
        // 20 and the memory is shifted by the same amount. The zombie row must stay last: its
        // signal is the one that releases the late chat.
        Risposta risposta;
    } casi[] = {{20, Risposta::esce}, {21, Risposta::esceDopo}, {22, Risposta::ignora}, {23, Risposta::numeroRipreso},
                {24, Risposta::zombie}};
    StatoClaude fresco;
    std::vector<ChatAccesa> scelte;
    for (const auto& k : casi) {
        prova::scriviProcesso(proc.percorso(), {.pid = k.pid, .nome = "claude", .avvio = 1000});
        // Powers of two, 1, 2, 4, 8 and 16 MiB, give every set of closed chats a different sum, so
        // the total alone tells which ones were counted.
        const auto memoria = static_cast<std::uint64_t>(MiB) << (k.pid - 20);
        fresco.chat.push_back(chat(k.pid, "S" + std::to_string(k.pid), 1000, 0, 4000, memoria));
        scelte.push_back(chat(k.pid, "S" + std::to_string(k.pid), 1000, 0, 4000));
    }
    // The late chat ends once every chosen chat has had its signal: still alive
    // right after its own, gone only for a closing that waits for the ends.
    std::promise<void> tuttiSegnalati;
    // Shared because the thread's lambda takes its own copy, which a plain std::future does not
    // allow.
    std::shared_future<void> segnalati = tuttiSegnalati.get_future().share();
    std::vector<std::thread> tardi;
    AC::ServiziChiusura servizi{[&] { return fresco; },
                                [&](int pid, std::uint64_t) {
                                    const fs::path cartella = proc / std::to_string(pid);
                                    switch (casi[static_cast<std::size_t>(pid - 20)].risposta) {
                                        case Risposta::esce: fs::remove_all(cartella); break;
                                        case Risposta::esceDopo:
                                            // Captured by value: the thread goes on after this
                                            // signal call has returned, when the local path no
                                            // longer exists.
                                            tardi.emplace_back([cartella, segnalati] {
                                                // The limit lets the join below finish even if the
                                                // last signal never comes; the folder then stays and
                                                // chat 21 shows up as not closed.
                                                if (segnalati.wait_for(std::chrono::seconds(30)) == std::future_status::ready)
                                                    fs::remove_all(cartella);
                                            });
                                            break;
                                        case Risposta::ignora: break;
                                        case Risposta::numeroRipreso:
                                            // Same number, but started at 5000 instead of 1000:
                                            // the chosen process has ended and another has taken
                                            // its pid, so this counts as closed.
                                            prova::scriviProcesso(proc.percorso(), {.pid = pid, .nome = "claude", .avvio = 5000});
                                            break;
                                        case Risposta::zombie: {
                                            // A zombie keeps its entry in the table until its
                                            // parent collects it, so only the state letter tells
                                            // that it ended. The search includes the parenthesis
                                            // that closes the process name, so as to hit the state
                                            // field.
                                            std::string stat = prova::leggiFile(cartella / "stat");
                                            stat.replace(stat.find(") S "), 4, ") Z ");
                                            prova::scriviFile(cartella / "stat", stat);
                                            tuttiSegnalati.set_value();   // the last chat of the table
                                            break;
                                        }
                                    }
                                    // Every signal is reported as delivered, even the one chat 22
                                    // ignores, so only the table can tell the outcomes apart.
                                    return true;
                                },
                                TabellaProcessi(proc.percorso()), 3};
    const auto esito = AC::chiudiChatFerme(scelte, servizi);
    // Joined before the vector goes out of scope: destroying a thread that is still joinable ends
    // the whole program.
    for (auto& t : tardi) t.join();
    EXPECT_EQ(esito.chiuse, 4);
    // 27 MiB: all but the 4 MiB of chat 22.
    EXPECT_EQ(esito.memoriaLiberata, static_cast<std::uint64_t>((1 + 2 + 8 + 16) * MiB)) << "the memory of the chats that ended, and only theirs";
    EXPECT_EQ(esito.problemi, std::vector<std::string>{"chat 22: non si è chiusa"});
    EXPECT_EQ(AC::verdettoDi(esito), Verdetto::inParte);
}

TEST(TogliStorico, SoloLeCartelleDirettamenteDentro) {
    prova::LuoghiDiProva luoghi;
    const fs::path base = fs::path(AC::cartellaClaude()) / "file-history";
    prova::fileAllocato(base / "S1/a", 2 * MiB);
    prova::fileAllocato(base / "S2/dentro/b", MiB);
    prova::fileAllocato(luoghi.casa() / "altro/S3/c", MiB);
    fs::create_directories(luoghi.casa() / "fuori");
    fs::create_directory_symlink(luoghi.casa() / "fuori", base / "legame");
    AC::Esito esito;
    // Only S1 and the link are direct entries that can go. The base with a trailing slash and
    // "base/.." both have the base as their parent_path(), so comparing parents alone would let
    // them through; S2/dentro lies too deep and altro/S3 lies elsewhere.
    AC::togliStorico({(base / "S1").string(), base.string() + "/", (base / "S2/dentro").string(),
                      (luoghi.casa() / "altro/S3").string(), (base / "..").string(), (base / "legame").string(),
                      (base / "sparita").string()},
                     esito);
    EXPECT_FALSE(fs::exists(base / "S1"));
    EXPECT_TRUE(fs::exists(base / "S2/dentro/b"));
    EXPECT_TRUE(fs::exists(luoghi.casa() / "altro/S3/c"));
    EXPECT_TRUE(fs::exists(luoghi.casa() / "fuori")) << "a link goes as a link";
    // symlink_status looks at the link itself; a plain exists would follow it to its target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(base / "legame")));
    EXPECT_GE(esito.storicoTolto, 2 * MiB);
    // The refused paths leave no line; only the missing direct entry is told.
    EXPECT_EQ(esito.problemi, std::vector<std::string>{"Storico sparita: non tolto del tutto"});
}

TEST(RigheEsito, InOrdineConIProblemiInFondo) {
    AC::Esito e;
    EXPECT_TRUE(AC::righeEsito(e).empty());
    e.chiuse = 2;
    e.memoriaLiberata = 300 * MiB;
    e.impacchettate = 1;
    // One, against two closed chats above, so that both the singular and the plural wording are
    // checked.
    e.byteRisparmiati = 40'000'000;
    e.problemi = {"chat: non si è chiusa"};
    EXPECT_EQ(AC::righeEsito(e),
              (std::vector<std::string>{"Chiuse 2 chat ferme · liberati " + testoByte(300 * MiB, StileByte::memoria) +
                                            " di memoria (ripartono quando ci scrivi)",
                                        "Impacchettata 1 chat ferma da oltre 14 giorni · risparmiati " + testoByte(40'000'000),
                                        "SALTATA: chat: non si è chiusa"}));
    // 2^64 - 1 does not fit a signed 64-bit count: the row must show the largest one, 2^63 - 1,
    // rather than wrap round to -1.
    e.memoriaLiberata = ~0ULL;
    EXPECT_NE(AC::righeEsito(e)[0].find(testoByte(std::numeric_limits<std::int64_t>::max(), StileByte::memoria)),
              std::string::npos);
}

}  // namespace
}  // namespace velto
