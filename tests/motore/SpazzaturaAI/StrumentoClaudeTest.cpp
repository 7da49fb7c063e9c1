// The Claude desktop app's scanner on a fixture home.
#include <gtest/gtest.h>

#include "AiutiAI.h"
#include "motore/SpazzaturaAI/Scanner.h"

namespace velto {
namespace {

using prova::MiB;
namespace fs = std::filesystem;

class StrumentoClaudeTest : public ::testing::Test {
protected:
    prova::LuoghiDiProva luoghi;
    prova::OrologioFermo orologio;
    // Built from luoghi, so it has to be declared after it.
    fs::path s = luoghi.casa() / "Library/Application Support/Claude";

    // Writes first and ages afterwards, since the write would reset the dates. Zero days means the
    // stopped clock's present, a negative number its future.
    void cartella(const fs::path& p, std::int64_t byte, double giorni) {
        prova::fileAllocato(p / "dati.bin", byte);
        prova::invecchiaAlbero(p, orologio.fa(prova::giorni(giorni)));
    }
};

TEST_F(StrumentoClaudeTest, SenzaAppNeCartellaNessunoStrumento) { EXPECT_FALSE(strumentoClaude("")); }

TEST_F(StrumentoClaudeTest, OffreCacheVersioniVecchieEChatFerme) {
    cartella(s / "Cache", MiB, 0);
    cartella(s / "GPUCache", MiB, 0);
    // It bears the name of a cache but is a file, so it must not appear among the paths of the
    // cache item.
    prova::scriviFile(s / "Code Cache", "un file, non una cartella");
    cartella(s / "claude-code/2.0.5", 2 * MiB, 10);
    // The highest version only when the parts are compared as numbers: as text, 2.0.9 would come
    // after 2.0.14. The highest one counts as in use and is not offered, even though 2.0.5 and
    // 2.0.9 are older by date too.
    cartella(s / "claude-code/2.0.14", 2 * MiB, 1);
    cartella(s / "claude-code/2.0.9", 2 * MiB, 10);
    // Not a version number, so it is left alone despite its age.
    cartella(s / "claude-code/beta", 2 * MiB, 10);
    // Exactly 7 days is enough, while the 6-day folder and the one dated in the future stay. The
    // title shows only the first ten characters after "scratch-", so 0123456789abcdef becomes
    // 0123456789.
    cartella(s / "scratch-workspaces/scratch-0123456789abcdef", 2 * MiB, 7);
    cartella(s / "scratch-workspaces/scratch-ieri", 2 * MiB, 6);
    cartella(s / "scratch-workspaces/scratch-a", 2 * MiB, 8);
    cartella(s / "scratch-workspaces/scratch-futuro", 2 * MiB, -3);

    // The running copy lives in 2.0.9: it is never offered, whatever the letter case.
    const std::string processi = "/usr/bin/zsh\n" + (s / "claude-code/2.0.9/CLAUDE").string() + "\n";
    std::string minuscoli = processi;
    std::transform(minuscoli.begin(), minuscoli.end(), minuscoli.begin(), ::tolower);
    const auto t = strumentoClaude(minuscoli);
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->installato);
    std::vector<std::string> attesi{"Cache dell'app Claude", "Claude Code 2.0.5, dentro l'app",
                                    "Cartella di una vecchia chat di Claude (0123456789)",
                                    "Cartella di una vecchia chat di Claude (a)"};
    std::vector<std::string> trovati = prova::titoli(t->voci);
    // The cache and the old version have fixed places at the front. Only the chats after them may
    // come in any order, so only they are sorted.
    std::sort(trovati.begin() + 2, trovati.end());
    EXPECT_EQ(trovati, attesi);

    const VoceSpazio& cache = t->voci[0];
    // Folders weigh their own few blocks too.
    EXPECT_GE(cache.byte, 2 * MiB);
    EXPECT_LT(cache.byte, 2 * MiB + 65536);
    // The bundle's cache in the Library is offered even when missing; the plain file is not a cache.
    EXPECT_EQ(cache.percorsi, (std::vector<std::string>{(s / "Cache").string(), (s / "GPUCache").string(),
                                                         (luoghi.casa() / "Library/Caches/com.anthropic.claudefordesktop").string()}));
    // The id is joined from fixed parts, the title and the first path, so a change to any of these
    // changes the id.
    EXPECT_EQ(cache.id, "ai|claude|Cache|Cache dell'app Claude|" + (s / "Cache").string());
    EXPECT_EQ(cache.app, "Claude");
    EXPECT_TRUE(cache.appChiusa);
    EXPECT_EQ(t->voci[1].spiegazione, "Una versione vecchia di Claude Code scaricata dall'app; ora usa la 2.0.14.");
    const auto* chat = prova::voceConTitolo(t->voci, "Cartella di una vecchia chat di Claude (0123456789)");
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->spiegazione, "Cartella di lavoro di una chat senza progetto, ferma da 7 giorni.");
    EXPECT_EQ(chat->azione, VoceSpazio::Azione::cestino());
}

TEST_F(StrumentoClaudeTest, MacchinaVirtualeTraIntoccabileEVoce) {
    struct Caso {
        double giorni;
        std::int64_t byte;
        std::optional<std::string> voce;
        std::optional<std::string> perche;
    };
    const std::string resta = "Claude la usa per lavorare in un computer separato (l'ultima volta ";
    // Days are rounded down: 1.5 reads as "ieri", 29.5 as 29 and is kept, 30.1 as 30 and is
    // offered. The last case is 31 days old but only half a MiB, too small to offer, so it stays
    // untouchable.
    for (const Caso& c : std::vector<Caso>{{0.2, 2 * MiB, {}, resta + "oggi): resta."},
                                           {1.5, 2 * MiB, {}, resta + "ieri): resta."},
                                           {29.5, 2 * MiB, {}, resta + "29 giorni fa): resta."},
                                           {30.1, 2 * MiB, "Macchina virtuale di Claude, non usata da 30 giorni", {}},
                                           {31, MiB / 2, {}, resta + "31 giorni fa): resta."}}) {
        // Each case starts from an empty folder, otherwise the previous machine's files would
        // still be there.
        fs::remove_all(s);
        cartella(s / "vm_bundles", c.byte, c.giorni);
        const auto t = strumentoClaude("");
        ASSERT_TRUE(t);
        // In each case exactly one of the two lists is filled. An empty text stands for "no
        // entry", so both checks run every time.
        EXPECT_EQ(t->voci.empty() ? std::string() : t->voci[0].titolo, c.voce.value_or("")) << c.giorni;
        const auto& i = t->intoccabili;
        EXPECT_EQ(i.empty() ? std::string() : i[0].perche, c.perche.value_or("")) << c.giorni;
    }
}

TEST_F(StrumentoClaudeTest, AggiornamentoEDatiSoloSopraUnMega) {
    cartella(luoghi.casa() / "Library/Caches/com.anthropic.claudefordesktop.ShipIt", 2 * MiB, 0);
    // Neither folder reaches 1 MiB alone. Together they do, which shows that the limit applies to
    // their sum.
    cartella(s / "IndexedDB", MiB / 2, 0);
    cartella(s / "Local Storage", MiB / 2, 0);
    auto t = strumentoClaude("");
    ASSERT_TRUE(t);
    ASSERT_EQ(t->intoccabili.size(), 2u);
    EXPECT_EQ(t->intoccabili[0].nome, "Aggiornamento di Claude pronto");
    EXPECT_EQ(t->intoccabili[1].nome, "Chat, note e accesso");
    EXPECT_GE(t->intoccabili[1].byte, MiB);

    // With half a MiB left the chat entry disappears, and only the pending update remains.
    fs::remove_all(s / "Local Storage");
    t = strumentoClaude("");
    EXPECT_EQ(t->intoccabili.size(), 1u);
}

}  // namespace
}  // namespace velto
