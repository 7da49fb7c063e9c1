/*
 * Holds the fixed names and patterns by which cache folders, updater leftovers and bundle
 * identifiers are recognised. The developer-tool rows are written once, and the map for lookups by
 * folder is derived from them, so a new row reaches both.
 */
#include "motore/Analisi/TabelleSorgenti.h"

namespace velto {

const std::set<std::string>& cacheStrumentiConsigliate() {
    static const std::set<std::string> nomi{
        "pip", "uv", "pre-commit", "go-build", "bazel", "fontconfig", "mesa_shader_cache", "node-gyp",
        "typescript", "pnpm", "yarn", "deno", "prisma", "turbo", "electron", "electron-builder", "jedi", "pylint",
        "mypy", "ruff", "black", "pypoetry", "sccache"};
    return nomi;
}

// Rows that leave out the last fields take the struct's defaults: "uv" is not offered by the quick
// clean, and "pip" is, under its full name. The array is static, so the returned span stays valid
// after the call.
std::span<const CacheStrumentoConosciuta> tabellaCacheStrumenti() {
    // The quick clean's line is shorter for Homebrew and Yarn: it names the tool alone.
    static constexpr CacheStrumentoConosciuta tabella[]{
        {"homebrew", "Homebrew (pacchetti già installati)", true, "Homebrew"},
        {"pip", "pip (Python)", true},
        {"pypoetry", "Poetry (Python)", true},
        {"uv", "uv (Python)"},
        {"pnpm", "pnpm (JavaScript)"},
        {"yarn", "Yarn (JavaScript)", true, "Yarn"},
        {"node-gyp", "node-gyp", true},
        {"typescript", "TypeScript", true},
        {"go-build", "Go", true},
        {"electron", "Electron", true},
        {"electron-builder", "electron-builder", true},
        {"cocoapods", "CocoaPods", true},
        {"deno", "Deno", true},
        {"org.swift.swiftpm", "Swift Package Manager", true},
        {"bun", "Bun", true},
        {"esbuild", "esbuild", true},
        {"vscode-cpptools", "VS Code C++"},
        {"jetbrains", "JetBrains"},
        {"rust-analyzer", "rust-analyzer"},
        {"clang", "clang (moduli già compilati)"},
        {"sccache", "sccache"},
        {"node", "Node"},
    };
    return tabella;
}

const std::map<std::string, std::string>& cacheStrumentiConosciuti() {
    static const std::map<std::string, std::string> tabella = [] {
        std::map<std::string, std::string> t;
        // emplace keeps the first row if a folder appears twice; a later duplicate would be
        // ignored in the map yet still present in the span.
        for (const auto& c : tabellaCacheStrumenti()) t.emplace(c.cartella, c.nome);
        return t;
    }();
    return tabella;
}

const std::regex& regexAggiornatori() {
    // The two alternatives ending in $ match only at the end of the name: "app-update" matches,
    // "app-update-old" does not. The others match anywhere, in either case.
    static const std::regex r(R"((shipit|squirreltemp|updater|autoupdate|sparkle|-update$|\.update$|installer))",
                              std::regex::icase);
    return r;
}

const std::regex& regexIdBundle() {
    // The anchors make the whole name count: "org.swift.swiftpm" matches, "swift.swiftpm" does
    // not. Underscores are accepted only from the third part on.
    static const std::regex r(R"(^[a-z0-9-]+\.[a-z0-9-]+(\.[a-z0-9_.-]+)+$)", std::regex::icase);
    return r;
}

}  // namespace velto
