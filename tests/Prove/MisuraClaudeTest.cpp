// The Claude chats report: the state and idle-time columns at their thresholds,
// the folder column, the memory sums, and the harness run without the app.
#include <gtest/gtest.h>

#include <limits>
#include <regex>

#include "GiroProve.h"
#include "Prove/MisuraClaude.h"
#include "motore/Sistema/Utilita.h"
#include "piattaforma/Orologio.h"

namespace velto::prova {
namespace {
using namespace std::chrono_literals;

// Holds the process-wide clock still so that idle minutes come out exact, and puts a system clock
// back when it goes out of scope. The hand-built chats are dated backwards from that frozen
// instant and then passed to the report, whose lines are compared one by one. The harness run has
// no such control over time or running processes, so there only the shape of the text is matched,
// apart from the figures that depend on the fixture home.
struct OrologioFermo {
    std::shared_ptr<OrologioFinto> finto = std::make_shared<OrologioFinto>(Orologio::Istante{} + 1000000h);
    OrologioFermo() { impostaOrologio(finto); }
    ~OrologioFermo() { impostaOrologio(std::make_shared<OrologioDiSistema>()); }
};

TEST(MisuraClaude, StatoInattivitaECartellaDiOgniChat) {
    OrologioFermo o;
    const auto fa = [&](std::chrono::seconds s) { return std::optional(o.finto->adesso() - s); };
    const std::string p0 = testoPercentuale(0), p5 = testoPercentuale(0.5), p1 = testoPercentuale(0.1);
    struct Caso {
        ChatAccesa chat;
        std::string riga;
    };
    // Fields not passed here keep their defaults; the few rows that need a reserve flag, memory or
    // a waiting flag get them after the table is built.
    const auto chat = [](std::string cartella, double cpu, std::optional<Orologio::Istante> attivita) {
        ChatAccesa c;
        c.cartella = std::move(cartella);
        c.cpu = cpu;
        c.ultimaAttivita = attivita;
        return c;
    };
    // The rows stand on both sides of each limit. At 0.1 of processor, 1800 s of idleness is still
    // active and 1801 s is stopped, though both read as 30 minutes; at 0.5, ten idle hours do not
    // count. Reserve chats, chats waiting for the user and chats with no known activity are not
    // called stopped either. A folder path that ends in a slash leaves the last column empty.
    std::vector<Caso> casi{
        {chat("/casa/progetto", 0, fa(10h)), "  riserva\t1 MB\t" + p0 + "\t600 min fa\tt\tprogetto"},
        {chat("solo", 0.5, fa(10h)), "  attiva\tZero KB\t" + p5 + "\t600 min fa\tt\tsolo"},
        {chat("fine/", 0.1, fa(1800s)), "  attiva\tZero KB\t" + p1 + "\t30 min fa\tt\t"},
        {chat("/a/b", 0.1, fa(1801s)), "  FERMA\t2 KB\t" + p1 + "\t30 min fa\tt\tb"},
        {chat("", 0.1, fa(5h)), "  attiva\tZero KB\t" + p1 + "\t300 min fa\tt\t"},
        {chat("", 0, std::nullopt), "  attiva\tZero KB\t" + p0 + "\t?\tt\t"},
    };
    // These indexes refer to positions in the table above, so reordering its rows means changing
    // them too: 1 << 20 bytes must meet the row that expects 1 MB, and 2048 the one that expects 2
    // KB.
    casi[0].chat.riserva = true;
    casi[0].chat.memoria = 1 << 20;
    casi[3].chat.memoria = 2048;
    casi[4].chat.aspettaTe = true;
    StatoClaude stato;
    stato.aperto = true;
    // With the app already at the largest 64-bit value, adding any chat memory goes past what the
    // type can hold. The memory line is checked only by its opening words, so no particular total
    // is asked for.
    stato.memoriaApp = std::numeric_limits<std::uint64_t>::max();
    for (auto& c : casi) {
        c.chat.titolo = "t";
        stato.chat.push_back(c.chat);
    }
    const auto righe = Prove::righeClaude(stato, 1.54);
    // Three summary lines, one line per chat and three closing lines. The count is asserted first
    // because the checks below index into the list.
    ASSERT_EQ(righe.size(), 3 + casi.size() + 3);
    EXPECT_EQ(righe[0], "aperto: true · tempo 1.5 s");
    EXPECT_TRUE(righe[1].starts_with("memoria: app ")) << righe[1];
    // Only the fourth chat is stopped, so the amount in brackets is its 2048 bytes alone and
    // leaves out the reserve chat's 1 MB.
    EXPECT_EQ(righe[2], "chat accese: 6, ferme: 1 (2 KB)");
    for (std::size_t i = 0; i < casi.size(); ++i) EXPECT_EQ(righe[3 + i], casi[i].riga) << i;
}

TEST(MisuraClaude, SenzaLAppScriveIlResocontoVuoto) {
    GiroProve g;
    const auto file = g.uscite / "claude.txt";
    ASSERT_EQ(g.esegui({"--claude", file.string()}).stato, 0);
    const std::string testo = leggiFile(file);
    // The running processes are the machine's: another test's stand-in chats
    // may run meanwhile (each with its line), so only the home's own lines
    // must be empty.
    EXPECT_TRUE(std::regex_match(testo, std::regex("aperto: (false|true) · tempo \\d+\\.\\d s\n"
                                                   "memoria: app .+ \\+ chat .+ = .+\n"
                                                   "chat accese: \\d+, ferme: \\d+ \\(.+\\)\n"
                                                   "(  .*\n)*"
                                                   "storico oltre 7 giorni: 0 cartelle, Zero KB\n"
                                                   "chat da impacchettare: 0, Zero KB\n"
                                                   "già impacchettate: 0, Zero KB")))
        << testo;
}

}  // namespace
}  // namespace velto::prova
