/*
 * Supplies the fixed word lists of the cache sources. Each list is a static built on the first
 * call of its function, which C++ guarantees to happen once even with several threads, and callers
 * share it by constant reference without copying.
 */
#include "motore/Analisi/Sorgenti/TabelleCache.h"

#include "motore/Analisi/TestiSorgentiCache.h"

namespace velto {

const std::vector<std::string>& browserDiProva() {
    static const std::vector<std::string> nomi{"ms-playwright", "puppeteer", "cypress"};
    return nomi;
}

const std::vector<std::string>& datiPreziosi() {
    // These are fragments, not whole names, so a short one reaches far: "wire" is also found in
    // "wireless", and "obs" already covers "obsidian". A new entry must be lowercase, because a
    // capital letter would never match a lowercased name.
    static const std::vector<std::string> frammenti{
        "wallet",  "electrum",   "exodus",  "bitcoin",  "ethereum", "monero",    "ledger",
        "trezor",  "metamask",   "sparrow", "wasabi",   "1password", "bitwarden", "keepass",
        "enpass",  "dashlane",   "lastpass", "keychain", "gnupg",    "ssh",       "signal",
        "telegram", "whatsapp",  "threema", "element",  "wire",     "viber",     "skype",
        "minecraft", "steam",    "epic",    "battle.net", "blizzard", "gog",     "riot",
        "openemu", "dolphin",    "ryujinx", "ableton",  "native instruments", "kontakt", "spitfire",
        "arturia", "izotope",    "waves",   "logic",    "garageband", "blackmagic", "davinci",
        "resolve", "obs",        "obsidian", "notion",  "evernote", "bear",      "day one"};
    return frammenti;
}

const std::vector<std::string>& cartelleMediaAdobe() {
    static const std::vector<std::string> nomi{"Media Cache Files", "Media Cache", "Peak Files",
                                               "Analyzer Cache Files"};
    return nomi;
}

const std::vector<std::string>& programmiAdobe() {
    static const std::vector<std::string> nomi{"Premiere", "After Effects", "Media Encoder", "Audition"};
    return nomi;
}

const std::vector<std::string>& compilatori() {
    static const std::vector<std::string> nomi{"swift-frontend", "swiftc", "swift-driver", "swift-build",
                                               "clang",          "clang++", "xcodebuild"};
    return nomi;
}

const std::vector<std::string>& suffissiDiLavoro() {
    // SQLite keeps these beside the database, as "cache.db-wal" next to "cache.db"; a "-wal" file
    // can hold committed changes not yet written to the main file.
    static const std::vector<std::string> suffissi{"-shm", "-wal", "-journal", ".lock"};
    return suffissi;
}

}  // namespace velto
