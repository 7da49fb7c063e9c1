/*
 * Builds the list of installed applications from desktop entries, and finds which Flatpak apps are
 * running. Folders are visited in order of precedence, each entry file gets an id from its
 * relative path, and the first file to claim an id decides it for good. Its text is split into
 * keys, its escapes are undone, and its program is resolved to a real file, so that an app can be
 * matched with a running executable. The Flatpak part reuses the same key reader on the sandboxes'
 * instance records.
 */
#include "piattaforma/AppDesktop.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "piattaforma/LetturaFile.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/ParoleTraVirgolette.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

namespace fs = std::filesystem;

// A desktop entry is a few kilobytes; anything larger is not one.
constexpr std::size_t limiteVoceByte = 256 * 1024;
// The instance record of a Flatpak sandbox is a few lines.
constexpr std::size_t limiteIstanzaByte = 64 * 1024;
// Folders below an applications folder (vendor subfolders) read, at most.
constexpr int profonditaCartelle = 4;

std::string senzaSpaziAiLati(std::string_view t) {
    const auto inizio = t.find_first_not_of(" \t\r");
    if (inizio == std::string_view::npos) return {};
    const auto fine = t.find_last_not_of(" \t\r");
    return std::string(t.substr(inizio, fine - inizio + 1));
}

// A missing key, an empty value and invalid UTF-8 all come back as nothing, so the fallbacks
// chained on this treat them alike.
std::optional<std::string> valore(const std::map<std::string, std::string>& chiavi, const std::string& chiave) {
    const auto it = chiavi.find(chiave);
    if (it == chiavi.end() || it->second.empty() || !eUtf8Valido(it->second)) return std::nullopt;
    return it->second;
}

bool vero(const std::map<std::string, std::string>& chiavi, const std::string& chiave) {
    return valore(chiavi, chiave).value_or("") == "true";
}

// Follows links and accepts an execute bit of owner, group or others; it does not ask whether this
// user may run the file.
bool eseguibileRegolare(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0111);
}

// The file a process running the program shows as its executable: links resolved.
std::string risolto(const fs::path& p) {
    std::error_code e;
    const fs::path vero = fs::canonical(p, e);
    // When the links cannot be resolved, the path is kept as it was given.
    return (e ? p : vero).string();
}

// The program's file: an absolute path under the system root, else the first
// folder of PATH that holds it.
std::optional<std::string> trovaProgramma(const std::string& programma) {
    const auto& l = luoghi();
    if (programma.find('/') != std::string::npos) {
        // A name with a slash that is not absolute, such as "bin/app", has no known folder to
        // start from and is refused.
        if (programma[0] != '/') return std::nullopt;
        const fs::path p = l.diSistema(programma);
        return eseguibileRegolare(p) ? std::optional(risolto(p)) : std::nullopt;
    }
    for (const auto& cartella : cartelleAssolute("PATH", "/usr/local/bin:/usr/bin:/bin")) {
        const fs::path p = l.diSistema(cartella) / programma;
        if (eseguibileRegolare(p)) return risolto(p);
    }
    return std::nullopt;
}

// "LANG=C" is an assignment; "=C" has no name, and "--mode=x" fails because '-' is not allowed
// before the equals sign.
bool assegnazione(const std::string& parola) {
    const auto uguale = parola.find('=');
    if (uguale == std::string::npos || uguale == 0) return false;
    return std::all_of(parola.begin(), parola.begin() + static_cast<std::ptrdiff_t>(uguale),
                       [](char c) { return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                           (c >= '0' && c <= '9'); });
}

// Two characters starting with '%', such as "%U": a place for files or links, never the program.
bool codiceDiCampo(const std::string& parola) { return parola.size() == 2 && parola[0] == '%'; }

std::string idDaPercorso(const fs::path& relativo) {
    std::string id = relativo.generic_string();
    std::replace(id.begin(), id.end(), '/', '-');
    // Drops the 8 characters of ".desktop", which the caller has already checked for:
    // "kde/foo.desktop" becomes "kde-foo.desktop", then "kde-foo".
    return id.substr(0, id.size() - 8);   // ".desktop"
}

void aggiungiCartella(std::vector<std::string>& cartelle, const fs::path& p) {
    // Normalizing first lets two spellings of one folder count as the same. A repeated folder
    // keeps its earlier place, and with it its precedence.
    const std::string s = p.lexically_normal().string();
    if (std::find(cartelle.begin(), cartelle.end(), s) == cartelle.end()) cartelle.push_back(s);
}

// id → entry file of one applications folder, vendor subfolders included.
std::vector<std::pair<std::string, std::string>> vociIn(const std::string& cartella) {
    std::vector<std::pair<std::string, std::string>> voci;
    std::error_code e;
    fs::recursive_directory_iterator it(cartella, fs::directory_options::skip_permission_denied, e);
    for (; !e && it != fs::recursive_directory_iterator(); it.increment(e)) {
        // Depth 0 is the folder's own content, so subfolders at depths 0 to 3 are opened and files
        // up to four subfolders down are listed.
        if (it.depth() >= profonditaCartelle) it.disable_recursion_pending();
        const fs::path& p = it->path();
        if (p.extension() != ".desktop") continue;
        voci.emplace_back(idDaPercorso(p.lexically_relative(cartella)), p.string());
    }
    return voci;
}

}  // namespace

// An unset or empty variable gives way to the default list. Empty and relative elements are
// dropped: "/a::b:/c" gives "/a" and "/c".
std::vector<std::string> cartelleAssolute(const char* variabile, const std::string& predefinite) {
    const char* valore = std::getenv(variabile);
    const std::string elenco = valore && *valore ? valore : predefinite;
    std::vector<std::string> cartelle;
    std::size_t i = 0;
    while (i <= elenco.size()) {
        // The last element has no colon after it, so the end is clamped to the length; i then
        // becomes length + 1 and the loop ends.
        const std::size_t fine = std::min(elenco.find(':', i), elenco.size());
        if (fine > i && elenco[i] == '/') cartelle.push_back(elenco.substr(i, fine - i));
        i = fine + 1;
    }
    return cartelle;
}

namespace {

// The escapes a key file's string values may hold: "\s", "\n", "\t", "\r" and
// "\\" stand for a space, a line feed, a tab, a carriage return and a backslash;
// any other backslash stays as written (an Exec line's quoting is read after this).
char sostituto(char dopo) {
    switch (dopo) {
        case 's': return ' ';
        case 'n': return '\n';
        case 't': return '\t';
        case 'r': return '\r';
        case '\\': return '\\';
        default: return '\0';
    }
}

// Reads left to right and consumes both characters of an escape, so an escaped backslash followed
// by 's' yields a backslash and an 's', not a space. A backslash at the very end stays.
std::string senzaEscape(std::string_view v) {
    std::string r;
    r.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        const char c = v[i] == '\\' && i + 1 < v.size() ? sostituto(v[i + 1]) : '\0';
        if (c) {
            r += c;
            ++i;
        } else {
            r += v[i];
        }
    }
    return r;
}

}  // namespace

// Values keep their escapes here. A line splits at its first '=', so "Exec=a=b" gives the value
// "a=b". When a key is repeated, the first one wins, because emplace does not overwrite, even if
// the group itself appears twice.
std::map<std::string, std::string> chiaviGrezzeDelGruppo(const std::string& testo, std::string_view gruppo) {
    std::map<std::string, std::string> chiavi;
    bool dentro = false;
    std::size_t i = 0;
    while (i < testo.size()) {
        const std::size_t fine = std::min(testo.find('\n', i), testo.size());
        const std::string riga = senzaSpaziAiLati(std::string_view(testo).substr(i, fine - i));
        i = fine + 1;
        if (riga.empty() || riga[0] == '#') continue;
        if (riga[0] == '[') {
            dentro = riga == "[" + std::string(gruppo) + "]";
            continue;
        }
        if (!dentro) continue;
        const auto uguale = riga.find('=');
        if (uguale == std::string::npos) continue;
        chiavi.emplace(senzaSpaziAiLati(std::string_view(riga).substr(0, uguale)),
                       senzaSpaziAiLati(std::string_view(riga).substr(uguale + 1)));
    }
    return chiavi;
}

std::map<std::string, std::string> chiaviDelGruppo(const std::string& testo, std::string_view gruppo) {
    auto chiavi = chiaviGrezzeDelGruppo(testo, gruppo);
    for (auto& [chiave, v] : chiavi) v = senzaEscape(v);
    return chiavi;
}

// The words of an Exec line, quotes and their escapes undone.
std::vector<std::string> paroleDiExec(const std::string& exec) {
    return paroleTraVirgolette(exec, StileParole::desktop);
}

// Skips leading assignments, then an env call with its options and assignments. In "env -u LANG
// A=1 /usr/bin/app %U", "-u" skips two words, "A=1" one, and "/usr/bin/app" is returned. Nothing
// comes back when only field codes or empty words remain.
std::optional<std::string> programmaDiExec(const std::string& exec) {
    auto parole = paroleDiExec(exec);
    std::size_t i = 0;
    while (i < parole.size() && assegnazione(parole[i])) ++i;
    if (i < parole.size() && (parole[i] == "env" || parole[i].ends_with("/env"))) {
        ++i;
        while (i < parole.size() && (assegnazione(parole[i]) || parole[i].starts_with("-")))
            i += (parole[i] == "-u" || parole[i] == "-C") ? 2 : 1;   // options that take a value
    }
    for (; i < parole.size(); ++i)
        if (!codiceDiCampo(parole[i]) && !parole[i].empty()) return parole[i];
    return std::nullopt;
}

// Returns nothing for an entry that is not an application, is marked Hidden, or names a TryExec
// program that is not installed. A NoDisplay entry is kept and only flagged.
std::optional<AppDesktop> leggiVoceDesktop(const std::string& testo, const std::string& id, const std::string& file) {
    const auto chiavi = chiaviDelGruppo(testo, "Desktop Entry");
    if (valore(chiavi, "Type") != "Application" || vero(chiavi, "Hidden")) return std::nullopt;
    AppDesktop app;
    app.id = id;
    app.file = file;
    // The Italian names come first, then the plain name, then the id, so the name is empty only if
    // the id is.
    app.nome = valore(chiavi, "Name[it_IT]").value_or(valore(chiavi, "Name[it]").value_or(
        valore(chiavi, "Name").value_or(id)));
    app.icona = valore(chiavi, "Icon").value_or("");
    app.nascosta = vero(chiavi, "NoDisplay");
    app.flatpak = valore(chiavi, "X-Flatpak");
    app.classeFinestra = valore(chiavi, "StartupWMClass");
    if (app.flatpak) return app;   // Flatpak's launcher starts it inside its sandbox
    // TryExec, when present, also settles the executable and Exec is not read. A program that Exec
    // names but cannot be found leaves the app listed without an executable, unlike a failed
    // TryExec.
    if (const auto prova = valore(chiavi, "TryExec")) {
        app.eseguibile = trovaProgramma(*prova);
        if (!app.eseguibile) return std::nullopt;
    } else if (const auto exec = valore(chiavi, "Exec")) {
        if (const auto programma = programmaDiExec(*exec)) app.eseguibile = trovaProgramma(*programma);
    }
    return app;
}

// The order is the precedence: the user's own folders come before the system's, so a user's entry
// replaces a system one with the same id.
std::vector<std::string> cartelleApplicazioni() {
    const auto& l = luoghi();
    std::vector<std::string> cartelle;
    aggiungiCartella(cartelle, l.cartellaDati() / "applications");
    aggiungiCartella(cartelle, l.cartellaDati() / "flatpak/exports/share/applications");
    for (const auto& c : cartelleAssolute("XDG_DATA_DIRS", "/usr/local/share:/usr/share"))
        aggiungiCartella(cartelle, l.diSistema(c) / "applications");
    aggiungiCartella(cartelle, l.diSistema("/var/lib/flatpak/exports/share/applications"));
    return cartelle;
}

std::vector<AppDesktop> leggiAppDesktop() {
    // An id holds nothing when its first entry gives no app. A Hidden entry in the user's folder
    // thus masks the system's entry instead of letting it through.
    std::map<std::string, std::optional<AppDesktop>> perId;
    for (const auto& cartella : cartelleApplicazioni()) {
        auto voci = vociIn(cartella);
        // "a-b.desktop" and "a/b.desktop" share the id "a-b"; sorting makes the winner the same on
        // each run, whatever order the directory gives.
        std::sort(voci.begin(), voci.end());
        for (const auto& [id, file] : voci) {
            if (perId.contains(id)) continue;
            // An entry that cannot be read still claims its id, as a broken one would.
            const auto testo = leggiFileRegolare(file, limiteVoceByte, Collegamenti::segui);
            perId.emplace(id, testo ? leggiVoceDesktop(*testo, id, file) : std::nullopt);
        }
    }
    std::vector<AppDesktop> app;
    for (auto& [id, voce] : perId)
        if (voce) app.push_back(std::move(*voce));
    return app;
}

std::set<std::string> appFlatpakAttive() {
    std::set<std::string> attive;
    const auto& runtime = luoghi().runtimeUtente;
    if (runtime.empty()) return attive;
    std::error_code e;
    for (fs::directory_iterator it(runtime / ".flatpak", e); !e && it != fs::directory_iterator(); it.increment(e)) {
        const auto info = leggiFileRegolare((it->path() / "info").string(), limiteIstanzaByte);
        const auto bwrap = leggiFileRegolare((it->path() / "bwrapinfo.json").string(), limiteIstanzaByte);
        // Both records are needed: one names the app, the other holds the pid of the sandbox's
        // child.
        if (!info || !bwrap) continue;
        const auto nome = valore(chiaviDelGruppo(*info, "Application"), "name");
        const auto chiave = bwrap->find("\"child-pid\"");
        if (!nome || chiave == std::string::npos) continue;
        // The key's own text has no digits, so the first digit found from there on begins its
        // value, as in "child-pid": 1234.
        const auto cifre = bwrap->find_first_of("0123456789", chiave);
        if (cifre == std::string::npos) continue;
        const long pid = std::strtol(bwrap->c_str() + cifre, nullptr, 10);
        struct stat st {};
        // A record can outlive its sandbox, so the app counts as running only while /proc still
        // has that pid.
        if (pid > 0 && ::stat(("/proc/" + std::to_string(pid)).c_str(), &st) == 0) attive.insert(*nome);
    }
    return attive;
}

}  // namespace velto
