/*
 * Answers from dpkg's own files which packages own a path, which MD5 digests they record for it,
 * and which configuration files they declare. A look-up turns the path into the spellings the
 * database may use, finds one in an index built from the *.list files, then reads the digests from
 * the owners' *.md5sums. The index is shared by all threads under one lock and kept between
 * look-ups until the database changes or lasciaIndicePacchetti() drops it. The configuration files
 * are read from the status file at each call, without the index.
 */
#include "piattaforma/PacchettiDebian.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "piattaforma/LetturaFile.h"
#include "piattaforma/Luoghi.h"

namespace velto {
namespace fs = std::filesystem;
namespace {

// A package's file list or digest list: a few MiB at the very most.
constexpr std::size_t massimoByteElenco = 64u << 20;

struct Indice {
    fs::path info;                                                  // <root>/var/lib/dpkg/info
    // A path can have several owners: a folder such as "/usr" is listed by many packages.
    std::unordered_map<std::string, std::vector<std::string>> proprietari;   // path → packages
};

// Compared as a whole: a different folder or a different modification time, down to the
// nanosecond, makes the index stale. The -1 values stand for a folder that could not be read.
struct Firma {   // what tells a database apart from its next change
    std::string radice;
    std::int64_t secondi = -1;
    std::int64_t nano = -1;
    bool operator==(const Firma&) const = default;
};

// The lines are views into the text, so the text must outlive them. Empty lines are left out, and
// a last line without a line feed still counts.
std::vector<std::string_view> righe(std::string_view testo) {
    std::vector<std::string_view> r;
    while (!testo.empty()) {
        const auto fine = testo.find('\n');
        const auto riga = testo.substr(0, fine);
        if (!riga.empty()) r.push_back(riga);
        if (fine == std::string_view::npos) break;
        testo.remove_prefix(fine + 1);
    }
    return r;
}

std::shared_ptr<const Indice> costruisci(const fs::path& info) {
    auto indice = std::make_shared<Indice>();
    indice->info = info;
    std::error_code e;
    // A missing folder or an error midway ends the loop without an exception; the index then holds
    // what was read so far, perhaps nothing.
    for (fs::directory_iterator it(info, e), fine; !e && it != fine; it.increment(e)) {
        const std::string nome = it->path().filename().string();
        if (!nome.ends_with(".list")) continue;
        // Takes off the five characters of ".list": "libc6:amd64.list" gives "libc6:amd64", the
        // same stem its .md5sums file has.
        const std::string pacchetto = nome.substr(0, nome.size() - 5);
        const auto testo = leggiFileRegolare(it->path().string(), massimoByteElenco);
        if (!testo) continue;
        for (const auto riga : righe(*testo))
            if (riga.starts_with('/')) indice->proprietari[std::string(riga)].push_back(pacchetto);
    }
    return indice;
}

struct IndiceTenuto {
    std::mutex lucchetto;
    std::shared_ptr<const Indice> indice;
    Firma firma;
};

IndiceTenuto& tenuto() {
    // Never destroyed, so a look-up that runs while the process is exiting still finds the lock
    // and the index.
    static auto* t = new IndiceTenuto;
    return *t;
}

// The index of the database as it is now: rebuilt when the info folder changed
// (a package was installed or removed), the system root moved or it was let go.
std::shared_ptr<const Indice> indiceAttuale() {
    auto& [lucchetto, indice, firmaIndice] = tenuto();
    const fs::path info = luoghi().diSistema("/var/lib/dpkg/info");
    struct stat st {};
    Firma firma{info.string()};
    // The time is taken before the lists are read. If a package changes during the build, the
    // index is stored under the older time and the next look-up builds it again.
    if (::stat(info.c_str(), &st) == 0) firma = {info.string(), st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
    std::lock_guard g(lucchetto);
    if (!indice || !(firma == firmaIndice)) {
        // Built with the lock held: threads that arrive together wait for one build instead of
        // each making its own.
        indice = costruisci(info);
        firmaIndice = firma;
    }
    // The caller gets a share of the index, so it can go on reading after another thread has
    // replaced or dropped it.
    return indice;
}

// The same file under the other half of the merged /usr ("/bin/sh" and "/usr/bin/sh").
std::vector<std::string> conAlias(const std::string& p) {
    static constexpr std::array<std::string_view, 4> unite = {"/bin/", "/sbin/", "/lib/", "/lib64/"};
    std::vector<std::string> r{p};
    for (const auto u : unite) {
        // "/bin/sh" adds "/usr/bin/sh", and "/usr/lib64/x" adds "/lib64/x". The closing slash in
        // each prefix keeps "/lib/" from matching "/lib64/".
        if (p.starts_with(u)) r.push_back("/usr" + p);
        else if (p.starts_with("/usr") && std::string_view(p).substr(4).starts_with(u)) r.push_back(p.substr(4));
    }
    return r;
}

// The path as the database would write it: under the system root, with the root taken off.
std::optional<std::string> dentroLaRadice(const std::string& percorso) {
    const std::string radice = luoghi().radice.lexically_normal().string();
    if (radice == "/" || radice.empty()) return percorso.starts_with('/') ? std::optional(percorso) : std::nullopt;
    const std::string base = radice.ends_with('/') ? radice.substr(0, radice.size() - 1) : radice;
    // The added slash keeps a sibling folder out: with the root "/mnt/a", "/mnt/a/etc/fstab"
    // becomes "/etc/fstab" while "/mnt/ab/etc/fstab" is refused. What is returned starts with a
    // slash.
    if (!percorso.starts_with(base + "/")) return std::nullopt;
    return percorso.substr(base.size());
}

std::vector<std::string> digestiDi(const fs::path& info, const std::vector<std::string>& pacchetti,
                                   const std::string& registrato) {
    std::vector<std::string> md5;
    // `registrato` must not be empty, which holds because the candidates of pacchettoDelFile()
    // start with a slash.
    const std::string_view senzaBarra = std::string_view(registrato).substr(1);
    for (const auto& p : pacchetti) {
        const auto testo = leggiFileRegolare((info / (p + ".md5sums")).string(), massimoByteElenco);
        if (!testo) continue;
        for (const auto riga : righe(*testo)) {
            // "<32 hex digits>  <path without the leading slash>"
            if (riga.size() > 34 && riga.substr(34) == senzaBarra) md5.emplace_back(riga.substr(0, 32));
        }
    }
    return md5;
}

}  // namespace

void lasciaIndicePacchetti() {
    auto& t = tenuto();
    std::shared_ptr<const Indice> lasciato;
    {
        std::lock_guard g(t.lucchetto);
        // After the move the held pointer is null, which makes the next indiceAttuale() build the
        // index again.
        lasciato = std::move(t.indice);
    }
    // Freed here, outside the lock, so a look-up never waits for it.
}

std::optional<FileDiPacchetto> pacchettoDelFile(const std::string& percorso) {
    std::vector<std::string> candidati;
    // The path as given comes first, with only "." and ".." resolved by text, because a package
    // may own the symbolic link itself rather than its target.
    if (const auto p = dentroLaRadice(fs::path(percorso).lexically_normal().string())) candidati = conAlias(*p);
    std::error_code e;
    const fs::path vero = fs::canonical(percorso, e);
    // canonical() fails when the file does not exist; the spellings above are still tried, so a
    // deleted file can be found too.
    if (!e)
        if (const auto p = dentroLaRadice(vero.string()))
            for (auto& a : conAlias(*p)) candidati.push_back(std::move(a));
    if (candidati.empty()) return std::nullopt;
    const auto indice = indiceAttuale();
    for (const auto& c : candidati) {
        const auto it = indice->proprietari.find(c);
        if (it == indice->proprietari.end()) continue;
        // The first spelling found wins, and the digests are looked up under that same spelling.
        return FileDiPacchetto{it->second, c, digestiDi(indice->info, it->second, c)};
    }
    return std::nullopt;
}

std::optional<ConffileDeiPacchetti> conffileDeiPacchetti() {
    const auto stato = leggiFileRegolare(luoghi().diSistema("/var/lib/dpkg/status").string(), massimoByteElenco);
    // An unreadable status file gives nothing, which differs from an empty map: no configuration
    // file declared.
    if (!stato) return std::nullopt;
    ConffileDeiPacchetti conffile;
    bool nelCampo = false;
    for (const auto riga : righe(*stato)) {
        // The field's lines go on indented: " /etc/crontab <md5>[ obsolete]".
        if (!riga.starts_with(' ')) {
            // Each line that is not indented opens another field and so closes this one. The blank
            // line between packages is already gone, but the next package's first field ends the
            // list just as well.
            nelCampo = riga.starts_with("Conffiles:");
            continue;
        }
        if (!nelCampo) continue;
        const auto voce = riga.substr(1);
        const auto spazio = voce.find(' ');
        if (spazio == std::string_view::npos) continue;
        const auto resto = voce.substr(spazio + 1);
        // Keeps the digest and cuts a mark such as " obsolete" after it. A path declared by
        // several packages collects one digest from each.
        conffile[std::string(voce.substr(0, spazio))].emplace_back(resto.substr(0, resto.find(' ')));
    }
    return conffile;
}

// Accepts a package name with an optional architecture: "libc6" and "libc6:amd64" pass, while "a"
// (too short), "-rf" (wrong first character) and "libc6:" (empty architecture) do not. A second
// colon fails too, since the architecture takes only lowercase letters and digits.
bool nomePacchettoDebian(const std::string& nome) {
    const auto dueP = nome.find(':');
    const std::string base = nome.substr(0, dueP);
    if (base.size() < 2 || !(std::islower(static_cast<unsigned char>(base[0])) || std::isdigit(static_cast<unsigned char>(base[0]))))
        return false;
    const auto buono = [](char c) {
        return std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '+' ||
               c == '-' || c == '.';
    };
    if (!std::all_of(base.begin(), base.end(), buono)) return false;
    if (dueP == std::string::npos) return true;
    const std::string arch = nome.substr(dueP + 1);
    return !arch.empty() && std::all_of(arch.begin(), arch.end(), [](char c) {
        return std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c));
    });
}

}  // namespace velto
