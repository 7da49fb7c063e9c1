// The layering check: code above the platform (engines, interface, app) never
// touches the operating system itself. What only Linux has lives behind the
// platform's interfaces (main/piattaforma, with the Linux code in its linux/
// folder), so a second system would be a second folder there and nothing
// above would change.
//
// The check is an allow-list of what each layer may include: the C++ standard
// library, the project's own headers of the layers below, a few portable
// libraries named below with their reason, and, in the interface and the app,
// Qt. Any other include is a finding. Headers cannot show a path or a call that
// only Linux has, so a short list of those is searched in the code as well.
//
// Inside the engines and inside the interface the area folders keep one
// order as well, read from a file of lines "<layer folder>: <area> <area> …",
// bottom first: an area includes only itself and the areas before it, so no
// two areas lean on each other and the kit at the bottom includes nothing
// above it. A layer without a line is not held to an order; an area folder
// missing from its layer's line is a finding.
//
// Usage: VerificaStrati <source root> [<exceptions file> [<area order file>]].
// Prints one line per finding, "<file>:<line>: <what> — <why>", and exits 1 when there is any.
// Comments are left out of the check; string literals are not.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The C++20 standard library, the C library's <c…> forms included.
const std::set<std::string> libreriaStandard{
    "algorithm", "any", "array", "atomic", "barrier", "bit", "bitset", "charconv", "chrono", "compare", "complex",
    "concepts", "condition_variable", "coroutine", "deque", "exception", "execution", "filesystem", "format",
    "forward_list", "fstream", "functional", "future", "initializer_list", "iomanip", "ios", "iosfwd", "iostream",
    "istream", "iterator", "latch", "limits", "list", "locale", "map", "memory", "memory_resource", "mutex", "new",
    "numbers", "numeric", "optional", "ostream", "queue", "random", "ranges", "ratio", "regex", "scoped_allocator",
    "semaphore", "set", "shared_mutex", "source_location", "span", "sstream", "stack", "stdexcept", "stop_token",
    "streambuf", "string", "string_view", "syncstream", "system_error", "thread", "tuple", "type_traits", "typeindex",
    "typeinfo", "unordered_map", "unordered_set", "utility", "valarray", "variant", "vector", "version",
    "cassert", "cctype", "cerrno", "cfenv", "cfloat", "cinttypes", "climits", "clocale", "cmath", "csetjmp",
    "csignal", "cstdarg", "cstddef", "cstdint", "cstdio", "cstdlib", "cstring", "ctime", "cuchar", "cwchar", "cwctype"};

// The POSIX file calls (open, fstat, opendir, fts, read and poll on a pipe) are
// the same on every Unix the program could move to: the walks of the disk use
// them directly, for speed, and they are not the operating system's own.
const std::set<std::string> fileDaPosix{"dirent.h", "fcntl.h", "fts.h", "poll.h", "sys/stat.h", "unistd.h"};

// Portable libraries the engines are built on; none of them reaches the system.
const std::vector<std::pair<std::regex, std::string>> librerieScelte{
    // JSON, header-only: the records the program keeps and the answers it reads.
    {std::regex(R"(nlohmann/json(_fwd)?\.hpp)"), "nlohmann/json"},
    // ICU: Italian collation, numbers, dates and Unicode case and normalisation,
    // which the standard library does not give.
    {std::regex(R"(unicode/\w+\.h)"), "ICU"},
    // XML of the update feed.
    {std::regex(R"(pugixml\.hpp)"), "pugixml"},
    // Digests (SHA-1, SHA-256) and the reading of certificates.
    {std::regex(R"(openssl/(evp|pem|x509|x509_vfy)\.h)"), "OpenSSL"},
};

// What a layer may include besides the standard library, the POSIX file calls
// and the libraries above.
struct Strato {
    std::string cartella;                    // relative to the source root
    std::vector<std::string> progetto;       // the folders of main/ its quoted includes may name
    bool qt = false;
};

const std::vector<Strato> strati{
    {"main/motore", {"motore/", "piattaforma/"}, false},
    {"main/interfaccia", {"interfaccia/", "motore/", "piattaforma/"}, true},
    {"main/app", {"app/", "interfaccia/", "motore/", "piattaforma/"}, true},
};

bool diQt(const std::string& h) {
    static const std::regex qt(R"(Q\w+|Qt\w+/\w+(\.h)?)");
    return std::regex_match(h, qt);
}

// Why `include` (without its brackets) may not be in `strato`; empty when it may.
std::string vietata(const Strato& strato, const std::string& include, bool virgolette) {
    if (virgolette) {
        for (const std::string& p : strato.progetto)
            if (include.starts_with(p)) return {};
        return "a project header from a layer that is not below";
    }
    if (libreriaStandard.contains(include) || fileDaPosix.contains(include)) return {};
    for (const auto& [modello, nome] : librerieScelte)
        if (std::regex_match(include, modello)) return {};
    if (strato.qt && diQt(include)) return {};
    return "a header of the system or of a library not on the list (only the platform may use it; call its "
           "interface instead)";
}

// The areas of each layer folder, bottom first.
using OrdineAree = std::map<std::string, std::vector<std::string>>;

OrdineAree leggiOrdine(const fs::path& file) {
    OrdineAree ordine;
    std::ifstream in(file);
    for (std::string l; std::getline(in, l);) {
        const auto duePunti = l.find(':');
        if (l.empty() || l[0] == '#' || duePunti == std::string::npos) continue;
        std::istringstream aree(l.substr(duePunti + 1));
        auto& elenco = ordine[l.substr(0, duePunti)];
        for (std::string a; aree >> a;) elenco.push_back(a);
    }
    return ordine;
}

// The area folder of `relativo` inside `strato` ("main/motore/Analisi/X.cpp" →
// "Analisi"); empty for a file directly in the layer's folder.
std::string areaDi(const Strato& strato, const std::string& relativo) {
    const std::string resto = relativo.substr(strato.cartella.size() + 1);
    const auto barra = resto.find('/');
    return barra == std::string::npos ? std::string{} : resto.substr(0, barra);
}

// Why a quoted include of the file's own layer goes against the order of its
// areas; empty when it does not. `include` names its layer as the project's
// includes do ("motore/Analisi/X.h").
std::string controOrdine(const Strato& strato, const std::vector<std::string>& ordine, const std::string& area,
                         const std::string& include) {
    const std::string strato_ = strato.cartella.substr(strato.cartella.find('/') + 1) + "/";
    if (area.empty() || !include.starts_with(strato_)) return {};
    const std::string resto = include.substr(strato_.size());
    const std::string incluso = resto.substr(0, resto.find('/'));
    if (incluso == area || resto.find('/') == std::string::npos) return {};
    const auto posizione = [&](const std::string& a) { return std::find(ordine.begin(), ordine.end(), a); };
    if (posizione(incluso) < posizione(area)) return {};
    return "an area that is not below " + area + " in the order of " + strato.cartella;
}

struct Regola {
    std::regex modello;
    std::string cosa;
};

// What the allowed headers still let through: the kernel's tables named by
// path, the system's own tools, the calls only Linux has that glibc also
// declares in the C and POSIX headers.
std::vector<Regola> regole() {
    const auto r = [](const char* modello, const char* cosa) { return Regola{std::regex(modello), cosa}; };
    return {
        // A path inside the tables, or the table itself handed to a call; the bare
        // name in a list of places never to touch reads nothing.
        r(R"("/proc/|\(\s*"/proc"\s*[,)])", "a read of the kernel's process table (/proc)"),
        r(R"("/sys/|\(\s*"/sys"\s*[,)])", "a read of the kernel's device table (/sys)"),
        r(R"(\b(renameat2|statx|syscall|pidfd_open|memfd_create)\b)", "a Linux-only system call"),
        r(R"(\bpkexec\b)", "pkexec, the administrator's password dialog"),
        r(R"(\bsystemctl\b)", "systemctl, the service manager"),
    };
}

// The text with comments blanked out (line breaks kept, so line numbers stay),
// string and character literals kept as they are.
std::string senzaCommenti(const std::string& t) {
    std::string r = t;
    enum { codice, riga, blocco, stringa, carattere } stato = codice;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        const char dopo = i + 1 < t.size() ? t[i + 1] : '\0';
        switch (stato) {
            case codice:
                if (c == '/' && dopo == '/') stato = riga, r[i] = ' ';
                else if (c == '/' && dopo == '*') stato = blocco, r[i] = ' ';
                else if (c == '"') stato = stringa;
                else if (c == '\'') stato = carattere;
                break;
            case riga:
                if (c == '\n') stato = codice;
                else r[i] = ' ';
                break;
            case blocco:
                if (c == '*' && dopo == '/') r[i] = r[i + 1] = ' ', ++i, stato = codice;
                else if (c != '\n') r[i] = ' ';
                break;
            case stringa:
                if (c == '\\') ++i;
                else if (c == '"' || c == '\n') stato = codice;
                break;
            case carattere:
                if (c == '\\') ++i;
                else if (c == '\'' || c == '\n') stato = codice;
                break;
        }
    }
    return r;
}

// "<file> <the text found>" per line (for an include, the header as written
// between its brackets): a named exception, its reason in a comment above it.
std::set<std::string> leggiEccezioni(const fs::path& file) {
    std::set<std::string> e;
    std::ifstream in(file);
    for (std::string l; std::getline(in, l);)
        if (!l.empty() && l[0] != '#') e.insert(l);
    return e;
}

struct Controllo {
    std::set<std::string> eccezioni;
    std::set<std::string> eccezioniUsate;
    int trovate = 0;

    void trovata(const std::string& file, int n, const std::string& testo, const std::string& perche) {
        if (const std::string chiave = file + " " + testo; eccezioni.contains(chiave)) {
            eccezioniUsate.insert(chiave);
            return;
        }
        ++trovate;
        std::cout << file << ":" << n << ": " << testo << " — " << perche << "\n";
    }
};

void controllaFile(const Strato& strato, const std::vector<std::string>* ordine, const fs::path& p,
                   const std::string& relativo, Controllo& c) {
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    static const auto tutte = regole();
    std::ifstream in(p);
    std::stringstream tutto;
    tutto << in.rdbuf();
    std::istringstream righe(senzaCommenti(tutto.str()));
    const std::string area = areaDi(strato, relativo);
    int n = 0;
    for (std::string riga; std::getline(righe, riga);) {
        ++n;
        if (std::smatch m; std::regex_search(riga, m, include)) {
            const std::string perche = vietata(strato, m[2].str(), m[1].str() == "\"");
            if (!perche.empty()) c.trovata(relativo, n, m[2].str(), perche + ", not allowed in " + strato.cartella);
            else if (ordine && m[1].str() == "\"")
                if (const std::string contro = controOrdine(strato, *ordine, area, m[2].str()); !contro.empty())
                    c.trovata(relativo, n, m[2].str(), contro);
            continue;
        }
        for (const Regola& regola : tutte)
            if (std::smatch m; std::regex_search(riga, m, regola.modello))
                c.trovata(relativo, n, m.str(),
                          regola.cosa + ": only the platform (main/piattaforma) may use it; call its interface instead");
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "uso: VerificaStrati <radice dei sorgenti> [<eccezioni>]\n";
        return 2;
    }
    const fs::path radice = argv[1];
    Controllo c;
    if (argc > 2) c.eccezioni = leggiEccezioni(argv[2]);
    const OrdineAree ordine = argc > 3 ? leggiOrdine(argv[3]) : OrdineAree{};
    for (const Strato& strato : strati) {
        const auto righe = ordine.find(strato.cartella);
        const std::vector<std::string>* aree = righe == ordine.end() ? nullptr : &righe->second;
        std::vector<fs::path> file;
        for (const auto& voce : fs::recursive_directory_iterator(radice / strato.cartella))
            if (voce.is_regular_file() && (voce.path().extension() == ".cpp" || voce.path().extension() == ".h"))
                file.push_back(voce.path());
        std::sort(file.begin(), file.end());
        std::set<std::string> fuoriOrdine;
        for (const fs::path& p : file) {
            const std::string relativo = fs::relative(p, radice).string();
            const std::string area = areaDi(strato, relativo);
            if (aree && !area.empty() && std::find(aree->begin(), aree->end(), area) == aree->end() &&
                fuoriOrdine.insert(area).second)
                c.trovata(relativo, 1, area, "an area folder missing from the order of " + strato.cartella);
            controllaFile(strato, aree, p, relativo, c);
        }
    }
    for (const std::string& e : c.eccezioni)
        if (!c.eccezioniUsate.contains(e)) std::cout << "nota: " << e << " no longer needs its exception\n";
    return c.trovate == 0 ? 0 : 1;
}
