#include "motore/Analisi/Sorgenti/Contenitori.h"

#include "motore/Analisi/Sorgenti/ProvaSorgenti.h"

namespace velto::prova {
namespace {

TEST(NomeDelGruppo, Tabella) {
    const std::vector<std::pair<std::string, std::string>> casi{
        {"group.com.esempio.app", "com.esempio.app"},
        {"ABCDE12345.com.esempio.app", "com.esempio.app"},
        {"ABCDe12345.com.esempio.app", "ABCDe12345.com.esempio.app"},   // a lowercase letter: no team
        {"ABCDE1234.com.esempio", "ABCDE1234.com.esempio"},             // 9 characters
        {"ABCDE123456.com.esempio", "ABCDE123456.com.esempio"},         // 11 characters
        {"group.com.apple.notes", "group.com.apple.notes"},
        {"senzapunti", "senzapunti"},
        {"ABCDE12345.", ""},
        {"", ""},
    };
    for (const auto& [nome, atteso] : casi) EXPECT_EQ(nomeDelGruppo(nome), atteso) << nome;
}

TEST_F(ProvaSorgenti, ContenitoriNelleTabelle) {
    const std::string editor = installa("Applications/Editor.app", "com.esempio.editor");
    installa("System/Applications/Note.app", "com.apple.notes");
    const fs::path contenitori = casa() / "Library/Containers";
    const fs::path gruppi = casa() / "Library/Group Containers";
    fileAllocato(contenitori / "com.esempio.editor/Data/Library/Caches/x", 2'000'000);
    fileAllocato(contenitori / ".nascosto/Data/Library/Caches/x", 2'000'000);
    fileAllocato(contenitori / "com.anthropic.claude/Data/Library/Caches/x", 2'000'000);
    fileAllocato(gruppi / "group.com.esempio.editor/Library/Caches/x", 30'000'000);
    fileAllocato(gruppi / "group.com.apple.notes/Library/Caches/x", 2'000'000);
    fileAllocato(gruppi / "group.com.apple.iconservices/Library/Caches/x", 2'000'000);
    fileAllocato(casa() / "altrove/Data/Library/Caches/x", 2'000'000);
    fs::create_symlink(casa() / "altrove", contenitori / "com.esempio.legame");

    sorgentiAnalisi().guardaContenitori(*a);

    ASSERT_EQ(a->cacheViste.sparse.size(), 1u);
    EXPECT_EQ(a->cacheViste.sparse[0].percorso, (contenitori / "com.esempio.editor/Data/Library/Caches").string());
    ASSERT_EQ(a->cacheViste.altrove.count("Editor"), 1u);
    EXPECT_EQ(a->cacheViste.altrove.at("Editor").percorsi,
              std::vector<std::string>{(gruppi / "group.com.esempio.editor/Library/Caches").string()});
    ASSERT_EQ(a->cacheViste.servizi.size(), 1u);
    EXPECT_EQ(a->cacheViste.servizi[0].percorso, (gruppi / "group.com.apple.notes/Library/Caches").string());
    EXPECT_TRUE(a->cacheViste.aperte.empty());
    EXPECT_TRUE(a->voci.elenco().empty());
    (void)editor;
}

}  // namespace
}  // namespace velto::prova
