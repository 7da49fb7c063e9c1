/*
 * Turns the kernel's mount table into Montaggio records and tells network mounts from local ones.
 * montaggi() reads /proc/self/mountinfo whole and leaves the parsing to leggiMontaggi(), which
 * takes plain text and touches no system state. A source set through impostaFonteMontaggi()
 * replaces the kernel's table until an empty function is set. The mutex guards that source alone.
 */
#include "piattaforma/Montaggi.h"

#include <array>
#include <fstream>
#include <mutex>
#include <sstream>

namespace velto {
namespace {

std::mutex bloccoFonte;
std::function<std::vector<Montaggio>()> fonteDiProva;

// The kernel writes space, tab, newline and backslash in a field as "\" and three octal digits.
std::string decodifica(std::string_view campo) {
    std::string fuori;
    fuori.reserve(campo.size());
    for (std::size_t i = 0; i < campo.size(); ++i) {
        // An escape needs three more characters; a shorter or non-octal one is copied as it
        // stands. The first digit stops at 3 so the value fits a byte: "\040" gives 0*64 + 4*8 + 0
        // = 32, a space.
        if (campo[i] == '\\' && i + 3 < campo.size()) {
            const char a = campo[i + 1], b = campo[i + 2], c = campo[i + 3];
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
                fuori.push_back(static_cast<char>((a - '0') * 64 + (b - '0') * 8 + (c - '0')));
                i += 3;
                continue;
            }
        }
        fuori.push_back(campo[i]);
    }
    return fuori;
}

std::vector<std::string> campi(const std::string& riga) {
    std::vector<std::string> parti;
    std::istringstream in(riga);
    for (std::string p; in >> p;) parti.push_back(std::move(p));
    return parti;
}

}  // namespace

std::vector<Montaggio> leggiMontaggi(std::string_view testo) {
    std::vector<Montaggio> elenco;
    std::istringstream in{std::string(testo)};
    for (std::string riga; std::getline(in, riga);) {
        // id parent major:minor root mount-point options [optional…] - type source super-options
        const auto parti = campi(riga);
        // Six fixed fields, the "-" and the three after it make ten, the least a whole line can
        // have.
        if (parti.size() < 10) continue;
        // The optional fields start at index 6 and may be none or several, so type and source are
        // found by their distance from the "-".
        std::size_t trattino = 6;
        while (trattino < parti.size() && parti[trattino] != "-") ++trattino;
        if (trattino + 2 >= parti.size()) continue;
        if (parti[4].empty() || parti[4].front() != '/') continue;
        elenco.push_back({decodifica(parti[4]), decodifica(parti[trattino + 1]), decodifica(parti[trattino + 2])});
    }
    return elenco;
}

std::vector<Montaggio> montaggi() {
    {
        std::lock_guard b(bloccoFonte);
        // The source runs with the lock held and the mutex is not recursive, so it must not call
        // montaggi() or impostaFonteMontaggi().
        if (fonteDiProva) return fonteDiProva();
    }
    std::ifstream f("/proc/self/mountinfo");
    std::stringstream testo;
    testo << f.rdbuf();
    return leggiMontaggi(testo.str());
}

void impostaFonteMontaggi(std::function<std::vector<Montaggio>()> fonte) {
    std::lock_guard b(bloccoFonte);
    fonteDiProva = std::move(fonte);
}

bool montaggioLocale(const Montaggio& m) {
    static constexpr std::array<std::string_view, 16> reteTipi{
        "nfs",  "nfs4",      "cifs",       "smb3",      "smbfs",      "afs",         "ceph",        "glusterfs",
        "9p",   "davfs",     "ncpfs",      "coda",      "fuse.sshfs", "fuse.davfs2", "fuse.rclone", "fuse.s3fs"};
    for (auto t : reteTipi)
        if (m.tipo == t) return false;
    // Catches shares of a type not listed above by the form of their source, as in
    // "//server/share".
    return !m.sorgente.starts_with("//");
}

}  // namespace velto
