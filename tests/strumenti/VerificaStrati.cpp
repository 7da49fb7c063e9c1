// The layering check: code above the platform (engines, interface, app) never
// touches the operating system itself. What only Linux has — its own headers
// and calls, the kernel's /proc and /sys tables, statvfs, inotify, sockets,
// pkexec and systemctl — lives behind the platform's interfaces
// (main/piattaforma, with the Linux code in its linux/ folder), so a second
// system would be a second folder there and nothing above would change.
// Portable POSIX file calls (open, fstat, fts, opendir) are not the
// operating system's in this sense and stay allowed.
//
// Usage: VerificaStrati <source root> [<exceptions file>]. Prints one line per
// finding, "<file>:<line>: <what> — <why>", and exits 1 when there is any.
// Comments are left out of the check; string literals are not.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Regola {
    std::regex modello;
    std::string cosa;
};

// The folders above the platform, relative to the source root.
const std::vector<std::string> cartelleControllate{"main/motore", "main/interfaccia", "main/app"};

std::vector<Regola> regole() {
    const auto r = [](const char* modello, const char* cosa) { return Regola{std::regex(modello), cosa}; };
    return {
        r(R"(#\s*include\s*<linux/)", "a header of the Linux kernel"),
        r(R"(#\s*include\s*<sys/(statvfs|statfs|vfs|inotify|fanotify|socket|un|sysmacros|syscall|prctl|epoll|eventfd|signalfd|timerfd|mount|sendfile|sysinfo|xattr|capability|fsuid|personality)\.h>)",
          "a system-call header that only the platform may include"),
        r(R"(#\s*include\s*<(mntent\.h|netinet/|arpa/|seccomp\.h))", "a system header that only the platform may include"),
        // A path inside the tables, or the table itself handed to a call; the bare
        // name in a list of places never to touch reads nothing.
        r(R"("/proc/|\(\s*"/proc"\s*[,)])", "a read of the kernel's process table (/proc)"),
        r(R"("/sys/|\(\s*"/sys"\s*[,)])", "a read of the kernel's device table (/sys)"),
        r(R"(\bstatv?fs\b)", "statvfs, the volume's figures"),
        r(R"(\binotify_\w+)", "inotify, file-system events"),
        r(R"(\b(renameat2|statx|syscall|makedev|pidfd_open)\b)", "a Linux-only system call"),
        r(R"(\b(SO_PEERCRED|AF_UNIX|AF_LOCAL|SOCK_STREAM|SOCK_DGRAM)\b)", "a socket"),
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

// "<file> <the text found>" per line: code whose move behind the platform is
// under way elsewhere. A line that no longer matches is reported, not failed.
std::set<std::string> leggiEccezioni(const fs::path& file) {
    std::set<std::string> e;
    std::ifstream in(file);
    for (std::string l; std::getline(in, l);)
        if (!l.empty() && l[0] != '#') e.insert(l);
    return e;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "uso: VerificaStrati <radice dei sorgenti> [<eccezioni>]\n";
        return 2;
    }
    const fs::path radice = argv[1];
    const std::set<std::string> eccezioni = argc > 2 ? leggiEccezioni(argv[2]) : std::set<std::string>{};
    const auto tutte = regole();
    int trovate = 0;
    std::set<std::string> eccezioniUsate;
    for (const std::string& cartella : cartelleControllate) {
        std::vector<fs::path> file;
        for (const auto& voce : fs::recursive_directory_iterator(radice / cartella))
            if (voce.is_regular_file() && (voce.path().extension() == ".cpp" || voce.path().extension() == ".h"))
                file.push_back(voce.path());
        std::sort(file.begin(), file.end());
        for (const fs::path& p : file) {
            const std::string relativo = fs::relative(p, radice).string();
            std::ifstream in(p);
            std::stringstream tutto;
            tutto << in.rdbuf();
            std::istringstream righe(senzaCommenti(tutto.str()));
            int n = 0;
            for (std::string riga; std::getline(righe, riga);) {
                ++n;
                for (const Regola& regola : tutte) {
                    std::smatch m;
                    if (!std::regex_search(riga, m, regola.modello)) continue;
                    if (const std::string chiave = relativo + " " + m.str(); eccezioni.contains(chiave)) {
                        eccezioniUsate.insert(chiave);
                        continue;
                    }
                    ++trovate;
                    std::cout << relativo << ":" << n << ": " << m.str() << " — " << regola.cosa
                              << ": only the platform (main/piattaforma) may use it; call its interface instead\n";
                }
            }
        }
    }
    for (const std::string& e : eccezioni)
        if (!eccezioniUsate.contains(e)) std::cout << "nota: " << e << " no longer needs its exception\n";
    return trovate == 0 ? 0 : 1;
}
