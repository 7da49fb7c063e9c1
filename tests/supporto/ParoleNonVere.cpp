#include "supporto/ParoleNonVere.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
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

namespace {

// A text's words, lower-cased (an accented letter is kept as its bytes), each
// with whether it opens a clause (the text's start, or after . : ; ! ? · —).
struct Parola {
    std::string testo;
    bool inizio = false;
};

std::vector<Parola> paroleDi(std::string_view t) {
    std::vector<Parola> parole;
    std::string w;
    bool inizio = true;
    const auto chiudi = [&] {
        if (w.empty()) return;
        parole.push_back({w, inizio});
        inizio = false;
        w.clear();
    };
    for (std::size_t i = 0; i < t.size();) {
        const auto c = static_cast<unsigned char>(t[i]);
        // A letter: ASCII, or a Latin one of two bytes ("è", "À"); anything
        // else of several bytes (quotes, the middle dot, the dash) is not.
        std::size_t lunghezza = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        if (i + lunghezza > t.size()) lunghezza = t.size() - i;
        unsigned punto = c;
        if (lunghezza == 2) punto = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(t[i + 1]) & 0x3Fu);
        const bool lettera = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                             (lunghezza == 2 && punto >= 0xC0 && punto <= 0x24F && punto != 0xD7 && punto != 0xF7);
        // A dot between letters is a name's ("libvelto-rete.so"), not a full stop.
        const bool puntoNelNome = c == '.' && !w.empty() && i + 1 < t.size() && std::isalpha(static_cast<unsigned char>(t[i + 1]));
        if (lettera || puntoNelNome) {
            for (std::size_t k = 0; k < lunghezza; ++k)
                w.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : t[i + k]));
        } else {
            chiudi();
            const std::string_view segno = t.substr(i, lunghezza);
            if (c == '.' || c == ':' || c == ';' || c == '!' || c == '?' || segno == "\xC2\xB7" || segno == "\xE2\x80\x94")
                inizio = true;
        }
        i += lunghezza;
    }
    chiudi();
    return parole;
}

// Words that are only ever a verb in the first person (or "io").
const std::vector<std::string>& verbiInPrimaPersona() {
    static const std::vector<std::string> v{
        "ho",      "posso",  "riesco",  "so",     "voglio",     "devo",   "vedo",    "io",     "elimino",
        "metto",   "tolgo",  "sposto",  "chiudo", "pulisco",    "cerco",  "guardo",  "leggo",  "misuro",
        "cancello", "tengo", "propongo", "trovo", "seguo",      "lascio", "chiedo",  "dico",   "scrivo",
        "rimetto", "svuoto", "raggruppo", "apro", "ricontrollo", "salto"};
    return v;
}

// Words that are a noun as often as a verb: a verb only when they open a
// clause and an article or the like follows ("Conto lo spazio", not "Controllo generale").
bool verboAllInizio(const std::vector<Parola>& p, std::size_t i) {
    static const std::vector<std::string> ambigui{"ascolto", "conto", "aspetto", "controllo", "fermo", "peso"};
    static const std::vector<std::string> dopo{"il", "lo", "la", "i", "gli", "le", "l", "un", "una", "uno", "che", "tutto"};
    const auto in = [](const std::vector<std::string>& v, const std::string& w) {
        return std::find(v.begin(), v.end(), w) != v.end();
    };
    return p[i].inizio && in(ambigui, p[i].testo) && i + 1 < p.size() && in(dopo, p[i + 1].testo);
}

bool finisceCon(const std::string& w, std::string_view fine) { return w.size() > fine.size() && w.ends_with(fine); }

}  // namespace

std::vector<std::string> primaPersona(std::string_view testo) {
    std::vector<std::string> trovate;
    const auto p = paroleDi(testo);
    for (std::size_t i = 0; i < p.size(); ++i) {
        const std::string& w = p[i].testo;
        const auto& v = verbiInPrimaPersona();
        if (std::find(v.begin(), v.end(), w) != v.end()) trovate.push_back(w);
        // "sono" with a participle in the feminine singular: Velto herself ("sono ripartita").
        if (w == "sono" && i + 1 < p.size() &&
            (finisceCon(p[i + 1].testo, "ata") || finisceCon(p[i + 1].testo, "uta") || finisceCon(p[i + 1].testo, "ita")))
            trovate.push_back("sono " + p[i + 1].testo);
        if (verboAllInizio(p, i)) trovate.push_back(w + " " + p[i + 1].testo);
    }
    return trovate;
}

std::optional<std::string> contoOltreLeRighe(std::string_view intestazione, const std::vector<std::string>& righe) {
    // The headline's own count: its first figure, thousands written with ".".
    std::size_t i = 0;
    while (i < intestazione.size() && !std::isdigit(static_cast<unsigned char>(intestazione[i]))) ++i;
    std::uint64_t conto = 0;
    bool cifre = false;
    for (; i < intestazione.size(); ++i) {
        const char c = intestazione[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            conto = conto * 10 + static_cast<std::uint64_t>(c - '0');
            cifre = true;
        } else if (!(c == '.' && i + 1 < intestazione.size() && std::isdigit(static_cast<unsigned char>(intestazione[i + 1])))) {
            break;
        }
    }
    if (!cifre) return std::nullopt;
    static const std::regex altri("(^|[^A-Za-z])e altr[ie] ([0-9]+)");
    std::smatch m;
    std::uint64_t detti = 0;
    std::size_t mostrate = righe.size();
    const std::string testa(intestazione);
    if (!righe.empty() && std::regex_search(righe.back(), m, altri)) {
        detti = std::stoull(m[2].str());
        --mostrate;
    } else if (std::regex_search(testa, m, altri)) {
        detti = std::stoull(m[2].str());
    }
    if (conto <= mostrate || mostrate + detti >= conto) return std::nullopt;
    return "«" + testa + "» over " + std::to_string(mostrate) + " rows leaves " + std::to_string(conto - mostrate - detti) +
           " unsaid (no «e altri " + std::to_string(conto - mostrate) + "»)";
}

std::vector<std::string> paroleNonVere(std::string_view testo) {
    std::vector<std::string> trovate;
    const std::string t(testo);
    for (const ParolaNonVera& p : elenco())
        if (std::regex_search(t, p.dove)) trovate.emplace_back(p.parola);
    return trovate;
}

}  // namespace velto::prova
