#include "supporto/ParoleNonVere.h"

#include <regex>

namespace velto::prova {
namespace {

struct ParolaNonVera {
    const char* parola;   // as the failure names it
    std::regex dove;
};

constexpr auto comeScritta = std::regex::ECMAScript;
constexpr auto senzaMaiuscole = std::regex::ECMAScript | std::regex::icase;

std::regex intera(const char* parola, std::regex::flag_type f = comeScritta) {
    return std::regex(std::string("(^|[^A-Za-z])") + parola + "($|[^A-Za-z])", f);
}
std::regex dentro(const char* pezzo, std::regex::flag_type f = comeScritta) {
    std::string s;
    for (const char* c = pezzo; *c; ++c) {
        if (std::string_view("\\^$.|?*+()[]{}").find(*c) != std::string_view::npos) s += '\\';
        s += *c;
    }
    return std::regex(s, f);
}

const std::vector<ParolaNonVera>& elenco() {
    static const std::vector<ParolaNonVera> parole = [] {
        std::vector<ParolaNonVera> p;
        // Words that are also common words or other things here ("una mail",
        // "il dock" of a laptop, "portachiavi") count as written.
        for (const char* w : {"Apple", "Mac", "Safari", "Finder", "Dock", "Mail", "Keychain", "Portachiavi"})
            p.push_back({w, intera(w)});
        // Names that are only names count however they are written ("MacOS", "MACOS", "Icloud").
        for (const char* w : {"macOS", "App Store", "Spotlight", "Time Machine", "Gatekeeper", "XProtect", "iCloud", "Launchpad"})
            p.push_back({w, intera(w, senzaMaiuscole)});
        for (const char* w : {".pkg", ".dmg", "\xE2\x8C\x98", "barra dei menu", "/Users", "/Applications", "/Library",
                              "Privacy e sicurezza", "Impostazioni di Sistema", "riconosciuta dalla firma", "senza password"})
            p.push_back({w, dentro(w)});
        // A login item starts when the person logs in, not when the computer is switched on; Linux
        // programs carry no developer's signature, nor a notarization.
        for (const char* w : {"all'accensione del computer", "accendi il computer", "accensione del computer",
                              "elementi di login", "elemento di login", "sviluppatori registrati", "sviluppatore registrato",
                              "firma di uno sviluppatore", "firma dello sviluppatore", "notarizzat"})
            p.push_back({w, dentro(w, senzaMaiuscole)});
        // The month of a story; a date ("3 luglio") is true whatever the system.
        p.push_back({"luglio", std::regex("(^|[^0-9] )luglio|(^|[^ ])luglio")});
        return p;
    }();
    return parole;
}

}  // namespace

std::vector<std::string> paroleNonVere(std::string_view testo) {
    std::vector<std::string> trovate;
    const std::string t(testo);
    for (const ParolaNonVera& p : elenco())
        if (std::regex_search(t, p.dove)) trovate.emplace_back(p.parola);
    return trovate;
}

}  // namespace velto::prova
