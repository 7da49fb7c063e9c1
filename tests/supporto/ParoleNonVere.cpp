#include "supporto/ParoleNonVere.h"

#include <regex>

namespace velto::prova {
namespace {

struct ParolaNonVera {
    const char* parola;   // as the failure names it
    std::regex dove;
};

// Every word counts however it is written ("FINDER", "safari", "MacOS"): a
// name of the other system is no truer in capitals, and Velto's own texts
// say "email", never "mail".
constexpr auto senzaMaiuscole = std::regex::ECMAScript | std::regex::icase;

std::regex intera(const char* parola) {
    return std::regex(std::string("(^|[^A-Za-z])") + parola + "($|[^A-Za-z])", senzaMaiuscole);
}
std::regex dentro(const char* pezzo) {
    std::string s;
    for (const char* c = pezzo; *c; ++c) {
        if (std::string_view("\\^$.|?*+()[]{}").find(*c) != std::string_view::npos) s += '\\';
        s += *c;
    }
    return std::regex(s, senzaMaiuscole);
}

const std::vector<ParolaNonVera>& elenco() {
    static const std::vector<ParolaNonVera> parole = [] {
        std::vector<ParolaNonVera> p;
        for (const char* w : {"Apple", "Mac", "Safari", "Finder", "Dock", "Mail", "Keychain", "Portachiavi", "macOS",
                              "App Store", "Spotlight", "Time Machine", "Gatekeeper", "XProtect", "iCloud", "Launchpad",
                              "FileVault", "LaunchAgents", "LaunchDaemons", "launchd", "Rosetta", "Cmd"})
            p.push_back({w, intera(w)});
        for (const char* w : {".pkg", ".dmg", ".plist", "com.apple", "\xE2\x8C\x98", "\xE2\x8C\xA5", "barra dei menu",
                              "/Users", "/Applications", "/Library", "Privacy e sicurezza", "Impostazioni di Sistema",
                              "Preferenze di Sistema", "riconosciuta dalla firma",
                              "senza password"})
            p.push_back({w, dentro(w)});
        // A login item starts when the person logs in, not when the computer is switched on, and is
        // no "login item" of the other system's settings; Linux programs carry no developer's
        // signature, nor a notarization.
        for (const char* w : {"all'accensione del computer", "accendi il computer", "accensione del computer",
                              "elementi di login", "elemento di login", "elementi login", "elemento login",
                              "sviluppatori registrati", "sviluppatore registrato", "sviluppatore identificato",
                              "sviluppatori identificati", "firma di uno sviluppatore", "firma dello sviluppatore",
                              "notarizzat"})
            p.push_back({w, dentro(w)});
        // The other system's developer tools and their devices, its document apps and its photo
        // library: none of them is on this machine.
        for (const char* w : {"Xcode", "DerivedData", "iPhone", "iPad", "iOS", "Pages", "Keynote", "TextEdit", "Numbers",
                              "pkgutil", "xcrun", "simctl", "CoreSimulator", "MobileSync", "iTunes", "iMovie",
                              "GarageBand", "FaceTime", "iMessage", "AirDrop", "Siri", "QuickTime"})
            p.push_back({w, intera(w)});
        p.push_back({"simulatori", std::regex("(^|[^A-Za-z])simulator[ei]($|[^A-Za-z])", senzaMaiuscole)});
        p.push_back({"Libreria Foto", dentro("Libreria Foto")});
        // The other system's Library folder by its translated name; a software library stays a library.
        for (const char* w : {"Libreria utente", "Libreria di sistema", "Libreria dell'utente", "cartella Libreria"})
            p.push_back({w, dentro(w)});
        // An app bundle's ending, not the start of a longer one (".AppImage" is this system's).
        p.push_back({".app", std::regex("\\.app($|[^A-Za-z0-9])", senzaMaiuscole)});
        // A signature Velto says it looked at or read of a file: no file that arrives or sits in a
        // home here carries one. (A package's signature, which rpm and apt do check, is another.)
        // One clause only: it ends at a full stop, a "·" or a "—".
        p.push_back({"firma", std::regex("(guardat|controllat|lett)[oaie]\\b(?:(?!\xC2\xB7|\xE2\x80\x94)[^.])*\\b"
                                         "(la|una|sua|le|loro) firm[ae]($|[^A-Za-z])",
                                         senzaMaiuscole)});
        // Case-blind matching goes byte by byte: an accented capital is spelt out.
        p.push_back({"Monitoraggio Attivit\xC3\xA0",
                     std::regex("monitoraggio attivit(\xC3\xA0|\xC3\x80|a')", senzaMaiuscole)});
        // The month of a story; a date ("3 luglio") is true whatever the system.
        p.push_back({"luglio", std::regex("(^|[^0-9] )luglio|(^|[^ ])luglio", senzaMaiuscole)});
        // A memory Velto does not have: a day written into a text ("il 5/11") is
        // the day someone else saw it, and something "già vista" then or lately
        // was seen by no run of Velto's (what the person's browser has already
        // shown is theirs, and no time goes with it).
        p.push_back({"il 5/11", std::regex("(^|[^A-Za-z0-9])(il|dal|del|al|nel) [0-9]{1,2}/[0-9]{1,2}($|[^0-9/])",
                                            senzaMaiuscole)});
        p.push_back({"gi\xC3\xA0 vista", std::regex("gi(\xC3\xA0|\xC3\x80|a') vist[oaie]\\b(?:(?!\xC2\xB7)[^.,;])*?\\b"
                                                    "(il|dal|nel|ieri|oggi|l'ultima volta|l'altra volta)\\b",
                                                    senzaMaiuscole)});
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
