// Reading the Claude desktop app: its chats from a process table laid out as
// the kernel's (a fixture folder), their sessions, and what the chats leave
// on disk in a fixture home.
#include "motore/AlleggerisciClaude/LetturaClaude.h"
#include "motore/AlleggerisciClaude/RigheClaude.h"
#include "motore/Formato/FormatoByte.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "../Analisi/Sorgenti/AiutiSorgenti.h"

namespace velto {
namespace {

using prova::MiB;
namespace fs = std::filesystem;
namespace AC = AlleggerisciClaude;

// A process table in the kernel's layout: one folder per process.
class TabellaFinta {
public:
    explicit TabellaFinta(fs::path radice) : radice_(std::move(radice)) {}
    void processo(int pid, int genitore, const std::string& nome, const std::vector<std::string>& argomenti,
                  const fs::path& cartella, long long pagine) {
        const fs::path p = radice_ / std::to_string(pid);
        prova::scriviFile(p / "stat", std::to_string(pid) + " (" + nome + ") S " + std::to_string(genitore) + " " +
                                          std::to_string(pid) + " 0 0 0 0 0 0 0 0 50 25 0 0 0 0 0 0 1234\n");
        prova::scriviFile(p / "comm", nome + "\n");
        std::string riga;
        for (const auto& a : argomenti) riga += a + '\0';
        prova::scriviFile(p / "cmdline", riga);
        prova::scriviFile(p / "statm", "1000 " + std::to_string(pagine) + " 0 0 0 0 0\n");
        fs::create_directories(cartella);
        fs::create_directory_symlink(cartella, p / "cwd");
    }
    TabellaProcessi tabella() const { return TabellaProcessi(radice_); }

private:
    fs::path radice_;
};

class LetturaClaude : public ::testing::Test {
protected:
    prova::LuoghiDiProva luoghi;
    prova::OrologioFermo fermo;
    fs::path casa = luoghi.casa();
    prova::CartellaTemporanea proc;
    TabellaFinta tabella{proc.percorso()};
    std::uint64_t pagina = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));

    void sessione(const std::string& file, const std::string& json) {
        prova::scriviFile(fs::path(AC::cartellaSessioni()) / file, json);
    }
    // A file or folder tree last changed `giorni` ago.
    fs::path vecchio(const fs::path& p, double giorni, long long byte = 2 * MiB) {
        prova::fileAllocato(p, byte);
        prova::impostaModifica(p, fermo.fa(prova::giorni(giorni)));
        return p;
    }
};

TEST_F(LetturaClaude, ChatSottoLAppConSessioniTitoliEMemoria) {
    const auto s1 = fermo.fa(prova::giorni(1));
    const auto msS1 = static_cast<long long>(secondiDal1970(s1) * 1000);
    sessione("a/local_uno.json", R"({"title": "Refactoring", "lastActivityAt": )" + std::to_string(msS1) +
                                     R"(, "interruptedAwaitingPerson": false, "cliSessionId": "S1"})");
    sessione("local_archiviata.json", R"({"title": "Vecchia", "isArchived": true, "cliSessionId": "S2"})");
    sessione("local_rotta.json", "{non json");
    sessione("local_lista.json", "[1, 2]");
    sessione("local_senza-titolo.json", R"({"lastAssistantCliSessionId": "S3"})");
    sessione("altro.json", R"({"title": "Non letta", "cliSessionId": "S4"})");

    tabella.processo(100, 1, "claude-desktop", {"/opt/Claude/claude-desktop"}, casa / "app", 100);
    tabella.processo(101, 100, "disclaimer", {"disclaimer"}, casa / "proj", 1);
    tabella.processo(102, 101, "claude", {"claude", "--resume", "S1"}, casa / "proj", 10);
    tabella.processo(103, 102, "node", {"node", "server.js"}, casa / "proj", 5);
    tabella.processo(104, 100, "disclaimer", {"disclaimer"}, casa / ".claude/spares/x", 1);
    tabella.processo(105, 104, "claude", {"claude"}, casa / ".claude/spares/x", 7);
    tabella.processo(106, 100, "claude", {"claude", "--session-id=S3"}, casa / "altrove", 3);
    tabella.processo(107, 101, "claude", {"claude", "--session-id", "S3"}, casa / "terza", 2);
    tabella.processo(108, 101, "claude", {"claude", "--resume=S2"}, casa / "quarta", 4);

    const StatoClaude s = AC::leggiStato(0, tabella.tabella());
    ASSERT_TRUE(s.aperto);
    ASSERT_EQ(s.chat.size(), 4u);
    const ChatAccesa& prima = s.chat[0];
    EXPECT_EQ(prima.pid, 102);
    EXPECT_EQ(prima.sessione, "S1");
    EXPECT_EQ(prima.titolo, "Refactoring");
    EXPECT_EQ(prima.cartella, (casa / "proj").string());
    EXPECT_EQ(prima.memoria, 15 * pagina) << "the chat with its descendants";
    EXPECT_TRUE(prima.aspettaTe) << "any value but null waits for the person";
    EXPECT_FALSE(prima.riserva);
    std::map<int, const ChatAccesa*> perPid;
    for (const auto& c : s.chat) perPid[c.pid] = &c;
    ASSERT_TRUE(perPid.contains(105) && perPid.contains(107) && perPid.contains(108));
    EXPECT_EQ(perPid[105]->titolo, "Pronta per una chat nuova");
    EXPECT_TRUE(perPid[105]->riserva);
    EXPECT_EQ(perPid[107]->titolo, "") << "a session without a title keeps the empty title";
    EXPECT_EQ(perPid[108]->titolo, "quarta") << "an archived session is not recorded";
    EXPECT_FALSE(perPid[105]->ultimaAttivita);
    EXPECT_EQ(s.memoriaApp, 103 * pagina) << "the app and the stray claude; the disclaimers count nowhere";
    EXPECT_TRUE(s.chatFerme().empty()) << "one day old but waiting; the others have no activity";
}

TEST_F(LetturaClaude, SenzaAppNessunaChatMaIlDiscoSiLegge) {
    tabella.processo(100, 1, "claude", {"claude"}, casa / "x", 1);
    vecchio(casa / ".claude/file-history/S9/f", 8);
    prova::impostaModifica(casa / ".claude/file-history/S9", fermo.fa(prova::giorni(8)));
    const StatoClaude s = AC::leggiStato(0, tabella.tabella());
    EXPECT_FALSE(s.aperto);
    EXPECT_TRUE(s.chat.empty());
    EXPECT_EQ(s.storico, std::vector<std::string>{(casa / ".claude/file-history/S9").string()});
    EXPECT_GE(s.byteStorico, 2 * MiB);
}

TEST_F(LetturaClaude, StoricoChatDaImpacchettareEArchivi) {
    const fs::path storia = casa / ".claude/file-history";
    for (const auto& [nome, giorni] : std::vector<std::pair<std::string, double>>{{"vecchia", 8}, {"in-uso", 30}, {"giusta", 7}}) {
        vecchio(storia / nome / "f", giorni);
        prova::impostaModifica(storia / nome, fermo.fa(prova::giorni(giorni)));
    }
    prova::scriviFile(storia / "file-sciolto", "x");
    const auto [cartelle, byte] = AC::storicoVecchio({"in-uso"});
    EXPECT_EQ(cartelle, std::vector<std::string>{(storia / "vecchia").string()}) << "exactly 7 days is not old";
    EXPECT_GE(byte, 2 * MiB);

    const fs::path p = casa / ".claude/projects/-home-ada-proj";
    vecchio(p / "ferma.jsonl", 15);
    vecchio(p / "ferma/sub/x", 20);
    prova::impostaModifica(p / "ferma/sub", fermo.fa(prova::giorni(20)));
    prova::impostaModifica(p / "ferma", fermo.fa(prova::giorni(20)));
    vecchio(p / "compagna-viva.jsonl", 15);
    vecchio(p / "compagna-viva/sub/x", 2);
    vecchio(p / "recente.jsonl", 13);
    vecchio(p / "S1.jsonl", 30);
    const auto [trascrizioni, pesate] = AC::chatDaImpacchettare({"S1"});
    EXPECT_EQ(trascrizioni, std::vector<std::string>{(p / "ferma.jsonl").string()});
    EXPECT_GE(pesate, 4 * MiB) << "the transcript and its companion folder";

    prova::scriviFile(fs::path(AC::cartellaImpacchettate()) / "a/b/c.tar.xz", "x");
    prova::scriviFile(fs::path(AC::cartellaImpacchettate()) / "a/nota.txt", "x");
    EXPECT_EQ(AC::archiviImpacchettati(AC::cartellaImpacchettate()),
              std::vector<std::string>{AC::cartellaImpacchettate() + "/a/b/c.tar.xz"});
}

TEST(SessioneDaArgomenti, LaPrimaOpzioneVince) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> casi{
        {"claude --resume S1", "S1"},         {"claude --resume=S1", "S1"},
        {"claude  --session-id   S2 ", "S2"}, {"claude --session-id=S2 --resume S1", "S2"},
        {"claude --resume", std::nullopt},    {"claude --resumeS1", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [testo, atteso] : casi) EXPECT_EQ(AlleggerisciClaude::sessioneDaArgomenti(testo), atteso) << testo;
}

TEST(ChatFerme, SoglieDiProcessoreEDiTempo) {
    prova::OrologioFermo fermo;
    const auto chat = [&](int pid, double cpu, std::optional<double> secondi, bool riserva = false, bool aspetta = false) {
        ChatAccesa c;
        c.pid = pid;
        c.cpu = cpu;
        if (secondi) c.ultimaAttivita = fermo.fa(std::chrono::seconds(static_cast<long long>(*secondi)));
        c.riserva = riserva;
        c.aspettaTe = aspetta;
        return c;
    };
    StatoClaude s;
    s.chat = {chat(1, 0.4, 1801), chat(2, 0.5, 4000), chat(3, 0, 1800), chat(4, 0, std::nullopt),
              chat(5, 0, 9000, true), chat(6, 0, 9000, false, true), chat(7, 0.49, 9000)};
    std::vector<int> ferme;
    for (const auto& c : s.chatFerme()) ferme.push_back(c.pid);
    EXPECT_EQ(ferme, (std::vector<int>{1, 7}));
}

}  // namespace
}  // namespace velto

namespace velto {
namespace {

// The general check's rows: spare chats count in the memory, not in the
// chats; the idle row turns to a warning at 500 MiB exactly.
TEST(RigheChatClaude, MemoriaTotaleEChatFermePesanti) {
    using prova::MiB;
    prova::OrologioFermo fermo;
    const auto chat = [&](int pid, std::uint64_t memoria, bool riserva, double fermaSecondi) {
        ChatAccesa c;
        c.pid = pid;
        c.memoria = memoria;
        c.riserva = riserva;
        c.ultimaAttivita = fermo.fa(std::chrono::seconds(static_cast<long long>(fermaSecondi)));
        return c;
    };
    StatoClaude s;
    s.memoriaApp = 100 * MiB;
    s.chat = {chat(1, 200u * MiB, false, 60), chat(2, 50u * MiB, true, 9000)};
    auto righe = righeChatClaude(s);
    ASSERT_EQ(righe.size(), 1u) << "a spare chat is never idle";
    EXPECT_EQ(righe[0].testo, "Claude e le sue chat");
    EXPECT_EQ(righe[0].valore, testoByte(350 * MiB, StileByte::memoria) + " · 1 chat");
    EXPECT_EQ(righe[0].livello, LivelloRiga::info);

    for (const auto& [memoria, livello] : {std::pair{524288000ull, LivelloRiga::attenzione},
                                           std::pair{524287999ull, LivelloRiga::info}}) {
        s.chat = {chat(1, memoria - 1000, false, 4000), chat(3, 1000, false, 4000),
                  chat(4, std::numeric_limits<std::uint64_t>::max() / 2, false, 60)};
        righe = righeChatClaude(s);
        ASSERT_EQ(righe.size(), 2u);
        EXPECT_EQ(righe[1].testo, "Chat di Claude ferme");
        EXPECT_EQ(righe[1].valore, "2 · " + testoByte(static_cast<std::int64_t>(memoria), StileByte::memoria));
        EXPECT_EQ(righe[1].livello, livello) << memoria;
        EXPECT_EQ(righe[0].valore, testoByte(std::numeric_limits<std::int64_t>::max(), StileByte::memoria) + " · 3 chat")
            << "a sum past the largest count is written as that count";
        EXPECT_NE(righe[0].id, righe[1].id);
    }
}

}  // namespace
}  // namespace velto
