// The shared rules of the AI-junk analysis: ordering of versions, the chat
// folder of a path, outermost project folders, the item rules and the order
// and totals of the tools.
#include <gtest/gtest.h>

#include "motore/SpazzaturaAI/AiutantiScanner.h"
#include "motore/SpazzaturaAI/CartelleDiChat.h"
#include "motore/SpazzaturaAI/CostruisciAnalisiAI.h"
#include "motore/SpazzaturaAI/ProgettiAgente.h"
#include "motore/SpazzaturaAI/RegoleVoci.h"
#include "AiutiAI.h"

namespace velto {
namespace {

using prova::MiB;

// Covers the rules the scanners share, from comparing version names to the order and totals of the
// finished tools. The first checks work on plain strings and hand-made tools; the later ones need
// real files, because they depend on the home folder, on links or on file sizes. Several inputs
// are chosen so that a simpler method, such as comparing plain text or a bare prefix, would give a
// wrong answer.
TEST(RegoleAI, ConfrontoNumericoOrdinaLeCifrePerValore) {
    struct Caso {
        const char* a;
        const char* b;
        int atteso;
    };
    // Runs of digits compare as numbers: in 2.1.9 and 2.1.10 the last parts are 9 and 10, so the
    // first is lower, where plain text would put it higher. Leading zeros do not count, so 1.02
    // equals 1.2, and a string that ends first is the lower one.
    for (const Caso& c : std::vector<Caso>{{"2.1.9", "2.1.10", -1},
                                           {"2.0.14", "2.0.5", 1},
                                           {"acme.tool-1.2.10", "acme.tool-1.2.9", 1},
                                           {"1.02", "1.2", 0},
                                           {"1.2", "1.2.1", -1},
                                           {"b", "a10", 1}})
        EXPECT_EQ(confrontaNumerico(c.a, c.b), c.atteso) << c.a << " ~ " << c.b;
}

TEST(RegoleAI, CartellaDiChatDiUnPercorso) {
    const std::string t = "/tmp/claude-0";
    // Below the root a path is cut to two levels and a double slash is closed up. Shorter paths
    // keep even their final slash, and paths outside the root pass unchanged. There is one result
    // for each input in the same order, so equal results are repeated.
    EXPECT_EQ(cartelleDiChat({t + "/proj/chat/file.txt", t + "/proj//chat", t + "/proj", t + "/proj/", "/altrove/a/b"}, t),
              (std::vector<std::string>{t + "/proj/chat", t + "/proj/chat", t + "/proj", t + "/proj/", "/altrove/a/b"}));
}

TEST(RegoleAI, SoloLeCartelleEsterneMaNonIFratelliConLoStessoInizio) {
    // /h/a-b begins with the same text as /h/a but is a sibling, so the test for being inside must
    // include the slash. As text it even sorts between /h/a and /h/a/b.
    EXPECT_EQ(soloCartelleEsterne({"/h/a", "/h/a/b", "/h/a-b", "/h/a/b/c", "/h/ab"}),
              (std::vector<std::string>{"/h/a", "/h/a-b", "/h/ab"}));
}

// Makes one item for each size, with ids numbered by position, so strumento("due", ...) holds due0
// and due1.
StrumentoAI strumento(const std::string& id, std::vector<std::int64_t> byte, bool esclusa = false) {
    StrumentoAI s{.id = id};
    for (std::int64_t b : byte) {
        VoceSpazio v;
        v.id = id + std::to_string(s.voci.size());
        v.byte = v.contato = b;
        v.esclusa = esclusa;
        s.voci.push_back(v);
    }
    return s;
}

TEST(RegoleAI, StrumentiPerByteVociEPosto) {
    StrumentoAI soloIntoccabili{.id = "intoccabili"};
    soloIntoccabili.intoccabili.push_back({"Chat", 5 * MiB, "restano"});
    // Installed, but with neither items nor untouchable entries, so it is dropped from the list
    // just like the nullopt.
    StrumentoAI vuoto{.id = "vuoto", .installato = true};
    // due, uno and tre tie at 4 MiB: due leads with two items, and uno precedes tre by slot.
    // esclusi and intoccabili tie at 0 bytes, and esclusi goes first with one item against none,
    // although its slot is later.
    const auto ordinati = strumentiDaMostrare({strumento("uno", {4 * MiB}), std::nullopt,
                                               strumento("due", {2 * MiB, 2 * MiB}), vuoto, soloIntoccabili,
                                               strumento("tre", {4 * MiB}), strumento("esclusi", {9 * MiB}, true),
                                               strumento("grande", {9 * MiB})});
    std::vector<std::string> ids;
    for (const auto& s : ordinati) ids.push_back(s.id);
    // At equal bytes more items first, then the lower slot; excluded items weigh nothing.
    EXPECT_EQ(ids, (std::vector<std::string>{"grande", "due", "uno", "tre", "esclusi", "intoccabili"}));
}

TEST(RegoleAI, UnCloneTraDueStrumentiContaUnaVoltaNelTotale) {
    auto conClone = [](const std::string& id) {
        StrumentoAI s{.id = id};
        VoceSpazio v;
        v.id = id;
        v.byte = v.contato = 2 * MiB;
        // Each tool holds one of the two copies sharing 3 MiB under key 7. That space comes free
        // when both copies go, so neither tool can claim it alone.
        v.gemelle[7] = Gemella{.dentro = 1, .totale = 2, .condiviso = 3 * MiB};
        s.voci.push_back(v);
        return s;
    };
    AnalisiAI a;
    a.strumenti = {conClone("a"), conClone("b")};
    EXPECT_EQ(a.strumenti[0].byte(), 2 * MiB);
    // The 2 MiB of each tool plus the shared 3 MiB once, 7 MiB in all, because together the tools
    // hold both copies.
    EXPECT_EQ(a.byteLiberabili(), 2 * MiB + 2 * MiB + 3 * MiB);
    EXPECT_EQ(a.tutteLeVoci().size(), 2u);
}

TEST(RegoleAI, LeVociLascianoLaCartellaClaudeEIPiccoli) {
    prova::LuoghiDiProva luoghi;
    const std::string casa = luoghi.casa().string();
    const SchemaVoceAI schema{.strumento = "x", .gruppo = "Cache", .titolo = "T"};
    // Both paths are refused, and an item left without paths is not made, whatever its size.
    EXPECT_FALSE(voceAI(schema, {casa + "/.claude", casa + "/.claude/projects"}, 5 * MiB));
    // One byte under the minimum; the item further down shows that exactly 1 MiB is accepted.
    EXPECT_FALSE(voceAI(schema, {casa + "/dati"}, MiB - 1));
    EXPECT_FALSE(voceAI(schema, {casa + "/nome-\xff"}, 5 * MiB)) << "a name that is not UTF-8";
    // The path inside .claude is dropped and the other two stay. The id is built from the first
    // path that remains, which is dati, not from the first one given.
    const auto v = voceAI(schema, {casa + "/.claude/x", casa + "/dati", casa + "/altro"}, MiB);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->id, "ai|x|Cache|T|" + casa + "/dati");
    EXPECT_EQ(v->percorsi.size(), 2u);
    EXPECT_EQ(v->contato, MiB);
}

TEST(RegoleAI, ComandoInstallatoAncheConUnCollegamentoRotto) {
    prova::LuoghiDiProva luoghi;
    EXPECT_FALSE(comandoInstallato("claude"));
    std::filesystem::create_directories(luoghi.radice() / "usr/local/bin");
    // The target does not exist, so a check that follows the link would say the command is
    // missing.
    std::filesystem::create_symlink("/non/esiste", luoghi.radice() / "usr/local/bin/claude");
    EXPECT_TRUE(comandoInstallato("claude"));
    // Seen from usr/local/bin this path leads to the link just made, so it is refused for not
    // being a plain name.
    EXPECT_FALSE(comandoInstallato("../bin/claude"));
}

TEST(RegoleAI, FileLimitatoRifiutaIGrandiEICollegamenti) {
    prova::CartellaTemporanea t;
    prova::scriviFile(t / "piccolo", "abc");
    prova::scriviFile(t / "grande", std::string(100, 'x'));
    std::filesystem::create_symlink(t / "piccolo", t / "collegamento");
    // Three bytes fit in the limit of 10. The link below points to this same file and is still
    // refused, so the link is the reason and not the size.
    EXPECT_EQ(leggiFileLimitato((t / "piccolo").string(), 10), "abc");
    EXPECT_FALSE(leggiFileLimitato((t / "grande").string(), 10));
    EXPECT_FALSE(leggiFileLimitato((t / "collegamento").string(), 10));
    // A folder is not a regular file and gives no content.
    EXPECT_FALSE(leggiFileLimitato(t.percorso().string(), 10));
}

}  // namespace
}  // namespace velto
