// The dump tool on a whole fixture home with every kind of AI tool: the JSON
// it writes, tool by tool.
#include <gtest/gtest.h>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "AiutiAI.h"
#include "piattaforma/Processo.h"

namespace velto {
namespace {

using prova::MiB;
namespace fs = std::filesystem;

// The identity is given on the command line, so commits work without any git configuration of the
// person running the tests. A failed assertion leaves only this helper, and the caller goes on.
void git(const fs::path& cartella, std::vector<std::string> argomenti) {
    RichiestaProcesso r;
    r.eseguibile = "/usr/bin/git";
    r.argomenti = {"-C", cartella.string(), "-c", "user.name=prova", "-c", "user.email=prova@example.invalid",
                   "-c", "init.defaultBranch=main"};
    r.argomenti.insert(r.argomenti.end(), argomenti.begin(), argomenti.end());
    ASSERT_EQ(eseguiProcesso(r).stato, 0);
}

// A home with the places of every scanner, aged against the real clock (the tool runs with it).
void riempiCasa(const fs::path& casa, const fs::path& radice) {
    const auto fa = [](double giorni) { return std::chrono::system_clock::now() - prova::giorni(giorni); };
    const fs::path s = casa / "Library/Application Support/Claude";
    prova::fileAllocato(s / "Cache/a", 5 * MiB);
    prova::fileAllocato(s / "IndexedDB/chat", 2 * MiB);

    // Two versions are installed and the link points to 2.0.2, so only 2.0.1 may be offered. The
    // history file written below must never be.
    const fs::path v = casa / ".local/share/claude/versions";
    prova::fileAllocato(v / "2.0.1", 5 * MiB);
    prova::fileAllocato(v / "2.0.2", 5 * MiB);
    fs::create_directories(casa / ".local/bin");
    fs::create_symlink(v / "2.0.2", casa / ".local/bin/claude");
    prova::fileAllocato(casa / ".claude/projects/storia.jsonl", 4 * MiB);

    const fs::path t = radice / ("tmp/claude-" + std::to_string(::getuid()));
    prova::fileAllocato(t / "proj/chat-ferma/out.txt", 2 * MiB);
    fs::permissions(t, fs::perms::owner_all);
    // Five days without changes make this the "1 chat ferma" expected in the dump.
    prova::invecchiaAlbero(t / "proj/chat-ferma", fa(5));

    const fs::path p = casa / "proj";
    prova::scriviFile(p / "CLAUDE.md", "x\n");
    prova::scriviFile(p / ".gitignore", ".claude/\n");
    git(p, {"init", "-q"});
    // Committed with real content, so each worktree checks out its own 2 MiB copy. The commit has
    // to come before the worktrees, whose new branches start from it.
    prova::scriviFile(p / "grande.bin", std::string(2 * MiB, 'x'));
    git(p, {"add", "-A"});
    git(p, {"commit", "-qm", "primo"});
    for (const char* n : {"x", "y"}) git(p, {"worktree", "add", "-q", "-b", n, (p / ".claude/worktrees" / n).string()});
    // The untracked file makes x a worktree with unsaved work, listed as one that stays. y is left
    // clean and aged last, since any later write would make it recent again.
    prova::scriviFile(p / ".claude/worktrees/x/nuovo.txt", "non salvato\n");
    prova::invecchiaAlbero(p / ".claude/worktrees/y", fa(9));

    prova::fileAllocato(casa / ".codex/cache/c", 3 * MiB);
    prova::scriviFile(casa / ".codex/auth.json", "{}");
    // Cursor gets a cache in both its Linux and its macOS place; the two must end up under a
    // single tool.
    prova::fileAllocato(casa / ".config/Cursor/Cache/a", 2 * MiB);
    prova::fileAllocato(casa / "Library/Application Support/Cursor/GPUCache/a", 2 * MiB);

    const fs::path m = casa / ".ollama/models";
    // Three blobs of 6 MiB: both manifests name "a", while "b" belongs only to llama3 and "c" only
    // to qwen. Removing one model may therefore free its own blob but not the shared one.
    for (char c : {'a', 'b', 'c'}) prova::fileAllocato(m / "blobs" / ("sha256-" + std::string(64, c)), 6 * MiB);
    const auto manifesto = [](char proprio) {
        return R"({"layers":[{"digest":"sha256:)" + std::string(64, 'a') + R"("},{"digest":"sha256:)" +
               std::string(64, proprio) + R"("}]})";
    };
    prova::scriviFile(m / "manifests/registry.ollama.ai/library/llama3/8b", manifesto('b'));
    prova::scriviFile(m / "manifests/registry.ollama.ai/library/qwen/7b", manifesto('c'));

    prova::fileAllocato(casa / ".cache/huggingface/hub/models--org--nome/blobs/x", 10 * MiB);
    prova::fileAllocato(casa / ".npm/_npx/abc/node_modules/server/index.js", 2 * MiB);

    fs::create_directories(radice / "usr/bin");
    // System tools are looked up under the test root, so the real git has to be reachable from
    // there.
    fs::create_symlink("/usr/bin/git", radice / "usr/bin/git");
}

nlohmann::json eseguiDump(const fs::path& casa, const fs::path& radice, const fs::path& uscita) {
    RichiestaProcesso r;
    r.eseguibile = VELTO_SPAZZATURA_AI_PROVA;
    r.argomenti = {uscita.string()};
    std::vector<std::string> ambiente;
    // Variables that could lead the tool to the real home or to other settings are dropped before
    // the test's own HOME and root are added. The rest of the environment passes through.
    for (std::string& voce : ambienteDelProcesso())
        if (!voce.starts_with("HOME=") && !voce.starts_with("XDG_") && !voce.starts_with("VELTO_"))
            ambiente.push_back(std::move(voce));
    ambiente.push_back("HOME=" + casa.string());
    ambiente.push_back("VELTO_PROVA_RADICE=" + radice.string());
    r.ambiente = ambiente;
    const EsitoProcesso e = eseguiProcesso(r);
    EXPECT_EQ(e.stato, 0) << e.uscita;
    return nlohmann::json::parse(prova::leggiFile(uscita));
}

TEST(DumpSpazzaturaAI, CasaConTuttiGliStrumenti) {
    prova::CartellaTemporanea cartella;
    const fs::path casa = cartella / "casa", radice = cartella / "radice";
    fs::create_directories(radice);
    riempiCasa(casa, radice);
    const nlohmann::json j = eseguiDump(casa, radice, cartella / "ai.json");

    EXPECT_EQ(j["progetti"], nlohmann::json::array({(casa / "proj").string()}));
    std::vector<std::string> nomi;
    for (const auto& s : j["strumenti"]) {
        nomi.push_back(s["nome"]);
        for (const auto& v : s["voci"]) {
            const std::string primo = v["primo"];
            // Checks every item of every tool: none may start inside the home's .claude folder,
            // where the chats are. The project's own .claude/worktrees is a different path and is
            // allowed.
            EXPECT_FALSE(primo.starts_with((casa / ".claude").string())) << primo;
        }
    }
    // The order is checked too and follows the fixture's sizes downwards: 12 MiB for Ollama, 10
    // for the other models, about 9 for Claude Code without worktree x, then 5, 4, 3 and 2.
    ASSERT_EQ(nomi, (std::vector<std::string>{"Ollama", "Altri modelli di AI", "Claude Code", "Claude", "Cursor",
                                              "Codex", "Strumenti degli agenti"}))
        << j.dump(2);
    // Returns a copy, or a null value when no tool has that name.
    const auto strumento = [&](const std::string& nome) {
        for (const auto& s : j["strumenti"])
            if (s["nome"] == nome) return s;
        return nlohmann::json();
    };
    std::vector<std::string> titoli;
    const nlohmann::json claudeCode = strumento("Claude Code");
    for (const auto& v : claudeCode["voci"]) titoli.push_back(v["titolo"]);
    // Has to stop the test on a wrong count, because the sort below starts two places in. Only the
    // two worktrees are sorted: they may come in either order, while the first two titles must
    // already be in place.
    ASSERT_EQ(titoli.size(), 4u) << j.dump(2);
    std::sort(titoli.begin() + 2, titoli.end());
    EXPECT_EQ(titoli, (std::vector<std::string>{"Claude Code 2.0.1", "File temporanei di 1 chat ferma",
                                                "Worktree «x» di proj — ha modifiche non salvate, resta",
                                                "Worktree «y» di proj"}));
    EXPECT_EQ(strumento("Claude Code")["intoccabili"][0]["nome"], "Chat, memorie e impostazioni (~/.claude)");
    const nlohmann::json ollama = strumento("Ollama");
    EXPECT_EQ(ollama["voci"].size(), 2u);
    // Two paths for each model fit its manifest and the blob it alone uses.
    for (const auto& v : ollama["voci"]) EXPECT_EQ(v["percorsi"], 2);
    // The two private blobs make 2 × 6 = 12 MiB; counting the shared one would reach 18.
    EXPECT_GE(ollama["liberabili"].get<std::int64_t>(), 12 * MiB);
    EXPECT_LT(ollama["liberabili"].get<std::int64_t>(), 18 * MiB) << "the shared blob is never counted";
    EXPECT_EQ(strumento("Claude")["intoccabili"][0]["nome"], "Chat, note e accesso");

    // Keys sorted, as the file is written.
    const std::string testo = prova::leggiFile(cartella / "ai.json");
    // The order is checked in the raw text, because the parsed object sorts its keys itself and
    // would hide a wrong order in the file.
    EXPECT_LT(testo.find("\"ai_s\""), testo.find("\"consigliato\""));
    EXPECT_LT(testo.find("\"progetti\""), testo.find("\"spazio_s\""));
    for (const char* chiave : {"liberabili", "spazio_s", "ai_s", "consigliato", "strumenti"}) EXPECT_TRUE(j.contains(chiave));
}

}  // namespace
}  // namespace velto
