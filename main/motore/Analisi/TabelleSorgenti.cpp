#include "motore/Analisi/TabelleSorgenti.h"

namespace velto {

const std::set<std::string>& nomiServiziApple() {
    static const std::set<std::string> nomi{
        "addressbook", "animoji", "appstore", "callhistorydb", "callhistorytransactions", "clouddocs",
        "controlcenter", "coreparsec", "crashreporter", "differentialprivacy", "diskimages", "dock", "facetime",
        "fileprovider", "homeenergyd", "icdd", "icloud", "identityservicesd", "knowledge", "locationaccessstored",
        "mobilesync", "networkserviceproxy", "privatecloudcomputed", "quick look", "syncservices", "transparencyd",
        "trustedpeershelper", "videosubscriptionsd", "accountsd", "wallpaper", "caches", "cloudkit", "familycircle",
        "homekit", "maps", "photos", "siri", "spotlight", "contacts", "calendar", "keychain", "gamecenter",
        "voicetrigger", "geoservices", "com.apple.sharedfilelist", "default.store", "default.store-shm",
        "default.store-wal", "ckassets", "assistant", "metadata", "audiocomponents", "ancs"};
    return nomi;
}

const std::set<std::string>& cacheStrumentiConsigliate() {
    static const std::set<std::string> nomi{
        "pip", "uv", "pre-commit", "go-build", "bazel", "fontconfig", "mesa_shader_cache", "node-gyp",
        "typescript", "pnpm", "yarn", "deno", "prisma", "turbo", "electron", "electron-builder", "jedi", "pylint",
        "mypy", "ruff", "black", "pypoetry", "sccache"};
    return nomi;
}

const std::map<std::string, CacheAppConosciuta>& cacheAppConosciute() {
    static const std::string arcContenuto = "pagine e immagini dei siti";
    static const std::string arcCosto =
        "i siti si caricano un po' più lenti la prima volta; nessun accesso o segnalibro si perde.";
    static const std::map<std::string, CacheAppConosciuta> tabella{
        {"net.whatsapp.whatsapp",
         {"WhatsApp", "anteprime e media già visti",
          "WhatsApp riscarica le anteprime quando riapri le chat; i messaggi restano."}},
        {"arc", {"Arc", arcContenuto, arcCosto}},
        {"company.thebrowser.browser", {"Arc", arcContenuto, arcCosto}},
        {"com.spotify.client", {"Spotify", "brani ascoltati di recente", "Spotify riscarica i brani mentre li ascolti."}},
        {"com.figma.desktop",
         {"Figma", "file e immagini aperti", "i file si riaprono dal cloud, un po' più lenti la prima volta."}},
        {"com.tinyspeck.slackmacgap", {"Slack", "immagini e file dei canali", "Slack li riscarica quando servono."}},
        {"com.hnc.discord", {"Discord", "immagini e media", "Discord li riscarica quando servono."}},
        {"com.google.chrome", {"Chrome", "pagine e immagini dei siti", "siti un po' più lenti la prima volta."}},
        {"com.microsoft.teams2", {"Teams", "media delle chat", "Teams li riscarica."}},
        {"com.bambulab.bambu-studio", {"Bambu Studio", "anteprime e modelli scaricati", "le anteprime si ricreano."}},
        {"telegram", {"Telegram", "foto e video delle chat", "Telegram li riscarica quando riapri una chat."}},
    };
    return tabella;
}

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
        for (const auto& c : tabellaCacheStrumenti()) t.emplace(c.cartella, c.nome);
        return t;
    }();
    return tabella;
}

const std::regex& regexAggiornatori() {
    static const std::regex r(R"((shipit|squirreltemp|updater|autoupdate|sparkle|-update$|\.update$|installer))",
                              std::regex::icase);
    return r;
}

const std::regex& regexIdBundle() {
    static const std::regex r(R"(^[a-z0-9-]+\.[a-z0-9-]+(\.[a-z0-9_.-]+)+$)", std::regex::icase);
    return r;
}

}  // namespace velto
