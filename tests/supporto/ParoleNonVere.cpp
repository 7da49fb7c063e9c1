#include "supporto/ParoleNonVere.h"

#include <regex>

namespace velto::prova {
namespace {

struct ParolaNonVera {
    const char* parola;   // as the failure names it
    std::regex dove;
};

std::regex intera(const char* parola) { return std::regex(std::string("(^|[^A-Za-z])") + parola + "($|[^A-Za-z])"); }
std::regex dentro(const char* pezzo) {
    std::string s;
    for (const char* c = pezzo; *c; ++c) {
        if (std::string_view("\\^$.|?*+()[]{}").find(*c) != std::string_view::npos) s += '\\';
        s += *c;
    }
    return std::regex(s);
}

const std::vector<ParolaNonVera>& elenco() {
    static const std::vector<ParolaNonVera> parole = [] {
        std::vector<ParolaNonVera> p;
        for (const char* w : {"Apple", "Mac", "macOS", "Safari", "Finder", "Dock", "App Store", "Spotlight", "Time Machine",
                              "Gatekeeper", "XProtect", "iCloud", "Launchpad", "Mail", "Keychain", "Portachiavi"})
            p.push_back({w, intera(w)});
        for (const char* w : {".pkg", ".dmg", "\xE2\x8C\x98", "barra dei menu", "/Users", "/Applications", "/Library",
                              "Privacy e sicurezza", "Impostazioni di Sistema", "all'accensione del computer",
                              "riconosciuta dalla firma", "senza password"})
            p.push_back({w, dentro(w)});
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
