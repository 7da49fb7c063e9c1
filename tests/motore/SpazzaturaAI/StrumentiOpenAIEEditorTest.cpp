// The Codex, ChatGPT and editor scanners on a fixture home.
#include <gtest/gtest.h>

#include "AiutiAI.h"
#include "motore/SpazzaturaAI/Scanner.h"

namespace velto {
namespace {

using prova::MiB;
namespace fs = std::filesystem;

// Builds the leftovers of Codex, ChatGPT and the code editors under the fixture home and checks
// which paths each scanner gathers into items and which it reports as untouchable. Whether a
// program counts as installed depends on files under the fixture root, and this changes both the
// titles and the paths offered. casa is initialised from luoghi, so their order of declaration
// matters. Sizes are chosen around 1 MiB, so that some items exist just because several small
// places are added together.
class StrumentiOpenAIEEditorTest : public ::testing::Test {
protected:
    prova::LuoghiDiProva luoghi;
    fs::path casa = luoghi.casa();
};

TEST_F(StrumentiOpenAIEEditorTest, CodexTolto_RestiConIPlugin_Installato_SoloCacheELog) {
    const fs::path d = casa / ".codex";
    EXPECT_FALSE(strumentoCodex());
    // The cache, .tmp and the log add up to 1 MiB; the plugins bring another 1 MiB.
    prova::fileAllocato(d / "cache/a.bin", MiB / 2);
    prova::fileAllocato(d / ".tmp", MiB / 4);   // a cache name that is a plain file still counts
    prova::fileAllocato(d / "logs_2.sqlite", MiB / 4);
    prova::fileAllocato(d / "logs/vecchio.log", 4 * MiB);   // no underscore: not a log of Codex
    prova::fileAllocato(d / "plugins/p.bin", MiB);
    // The login file is never among the paths to remove; it leads to the untouchable entry checked
    // below.
    prova::scriviFile(d / "auth.json", "{}");

    auto t = strumentoCodex();
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->installato);
    EXPECT_FALSE(t->bundle);
    ASSERT_EQ(t->voci.size(), 1u);
    EXPECT_EQ(t->voci[0].titolo, "Resti di Codex, che non c'è più");
    // cache, .tmp, logs_2.sqlite and plugins. The logs folder, though the largest of them, is not
    // included.
    EXPECT_EQ(t->voci[0].percorsi.size(), 4u);
    EXPECT_EQ(t->voci[0].percorsi.back(), (d / "plugins").string());
    EXPECT_TRUE(t->voci[0].spiegazione.starts_with(
        "Codex non è più installato: restano i suoi plugin, la cache e i log (usato l'ultima volta il "));
    EXPECT_EQ(t->voci[0].azione, VoceSpazio::Azione::cestino());
    ASSERT_EQ(t->intoccabili.size(), 1u);
    EXPECT_EQ(t->intoccabili[0].nome, "Chat, memorie e accesso di Codex");

    // The global package folder under /usr/local/lib counts as an installation.
    fs::create_directories(luoghi.radice() / "usr/local/lib/node_modules/@openai/codex");
    // Brings the cache and logs to 2 MiB, because the plugins no longer count towards the item
    // once Codex is installed.
    prova::fileAllocato(d / "cache/b.bin", MiB);
    t = strumentoCodex();
    EXPECT_TRUE(t->installato);
    ASSERT_EQ(t->voci.size(), 1u);
    EXPECT_EQ(t->voci[0].titolo, "Cache e log di Codex");
    // The same paths as before without plugins, which an installed Codex still needs.
    EXPECT_EQ(t->voci[0].percorsi.size(), 3u);
    EXPECT_EQ(t->voci[0].inUsoDa, std::vector<std::string>{"codex"});
}

TEST_F(StrumentiOpenAIEEditorTest, CodexConSoloLAccessoHaSoloLIntoccabile) {
    // A login and nothing to clean still gives a tool, so that the page can say what is left
    // alone.
    prova::scriviFile(casa / ".codex/auth.json", "{}");
    const auto t = strumentoCodex();
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->voci.empty());
    EXPECT_EQ(t->intoccabili.size(), 1u);
}

TEST_F(StrumentiOpenAIEEditorTest, ChatGPTNonInstallatoConLeCacheRimaste) {
    EXPECT_FALSE(strumentoChatGPT());
    const fs::path s = casa / "Library/Application Support/com.openai.chat";
    prova::fileAllocato(s / "Cache/a", MiB);
    prova::fileAllocato(casa / "Library/Caches/com.openai.chat/b", MiB);
    // A plain file with the name of a cache folder: here it is not counted, unlike .tmp for Codex,
    // and the item keeps two paths.
    prova::scriviFile(s / "GPUCache", "un file");
    const auto t = strumentoChatGPT();
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->installato);
    ASSERT_EQ(t->voci.size(), 1u);
    EXPECT_EQ(t->voci[0].percorsi.size(), 2u);
    EXPECT_EQ(t->voci[0].app, "ChatGPT");
    // The item names its app and asks for it to be closed before the cache goes.
    EXPECT_TRUE(t->voci[0].appChiusa);
}

TEST_F(StrumentiOpenAIEEditorTest, EditorCacheAiDuePostiEEstensioniVecchie) {
    // Half a MiB here and half in the Library folder: neither would be enough alone, but the two
    // places are summed into one item.
    prova::fileAllocato(casa / ".config/Code/Cache/a", MiB / 2);
    prova::fileAllocato(casa / "Library/Application Support/Code/GPUCache/b", MiB / 2);
    prova::fileAllocato(casa / ".config/Code/User/settings.json", 4096);
    const fs::path e = casa / ".vscode/extensions";
    // Two extensions have an older version beside a newer one. 1.2.9 is older than 1.2.10 by
    // number though not as text, and the platform suffix must not hide the version. solo.nome has
    // no version, and sola.versione has no newer copy that could replace it.
    for (const char* n : {"acme.tool-1.2.9", "acme.tool-1.2.10", "acme.linter-2024.1.1-linux-x64",
                          "acme.linter-2023.12.0-linux-x64", "solo.nome", "sola.versione-1.0.0"})
        prova::fileAllocato(e / n / "x.bin", MiB);
    prova::fileAllocato(e / "file.vsix-1.0", 4 * MiB);   // a plain file is never an extension

    const auto t = strumentoEditor("vscode", "Visual Studio Code e Copilot", "com.microsoft.VSCode", "Code", ".vscode");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->nome, "Visual Studio Code e Copilot");
    EXPECT_FALSE(t->installato);
    // The tool keeps its full name, while the titles and the app name use it without the Copilot
    // part.
    ASSERT_EQ(prova::titoli(t->voci), (std::vector<std::string>{"Cache di Visual Studio Code",
                                                                  "Versioni vecchie di 2 estensioni di Visual Studio Code"}));
    EXPECT_EQ(t->voci[0].percorsi.size(), 2u);
    EXPECT_EQ(t->voci[0].app, "Visual Studio Code");
    // The order of the old versions is not fixed, so a copy is sorted before comparing.
    std::vector<std::string> vecchie = t->voci[1].percorsi;
    std::sort(vecchie.begin(), vecchie.end());
    EXPECT_EQ(vecchie, (std::vector<std::string>{(e / "acme.linter-2023.12.0-linux-x64").string(),
                                                 (e / "acme.tool-1.2.9").string()}));
    ASSERT_EQ(t->intoccabili.size(), 1u);
    EXPECT_EQ(t->intoccabili[0].nome, "Impostazioni e progetti aperti di Visual Studio Code");
    // The settings file gives the untouchable entry its size.
    EXPECT_GT(t->intoccabili[0].byte, 0);
}

TEST_F(StrumentiOpenAIEEditorTest, UnaSolaEstensioneVecchiaSiDiceAlSingolare) {
    const fs::path e = casa / ".cursor/extensions";
    // One old version and no cache, so this single item also checks the singular form of the
    // title.
    for (const char* n : {"acme.tool-1.2.9", "acme.tool-1.2.10"}) prova::fileAllocato(e / n / "x.bin", MiB);
    prova::fileAllocato(casa / ".config/Cursor/User/settings.json", 4096);
    const auto t = strumentoEditor("cursor", "Cursor", "com.todesktop.cursor", "Cursor", ".cursor");
    ASSERT_TRUE(t);
    EXPECT_EQ(prova::titoli(t->voci), (std::vector<std::string>{"Versioni vecchie di 1 estensione di Cursor"}));
}

TEST_F(StrumentiOpenAIEEditorTest, EditorInstallatoSenzaCartellaHaSoloLIntoccabile) {
    // nullopt stands for an editor without an extensions folder. With no files and no installation
    // there is no tool.
    EXPECT_FALSE(strumentoEditor("zed", "Zed", "dev.zed.Zed", "Zed", std::nullopt));
    // A desktop entry named after the bundle id is enough to count as installed.
    prova::scriviFile(luoghi.radice() / "usr/share/applications/dev.zed.Zed.desktop", "[Desktop Entry]\n");
    const auto t = strumentoEditor("zed", "Zed", "dev.zed.Zed", "Zed", std::nullopt);
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->installato);
    EXPECT_TRUE(t->voci.empty());
    ASSERT_EQ(t->intoccabili.size(), 1u);
    // The untouchable entry is there even though no settings exist yet, with a size of 0.
    EXPECT_EQ(t->intoccabili[0].byte, 0);
}

}  // namespace
}  // namespace velto
