#include "aiutante/Ammissione.h"

#include <dirent.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/unix_diag.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "aiutante/NomiAiutante.h"
#include "piattaforma/LetturaFile.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Utenti.h"

namespace velto {

std::optional<Pari> credenzialiPari(int presa) {
    ucred c{};
    socklen_t lunghezza = sizeof c;
    if (getsockopt(presa, SOL_SOCKET, SO_PEERCRED, &c, &lunghezza) != 0 || lunghezza != sizeof c || c.pid <= 0)
        return std::nullopt;
    return Pari{c.pid, c.uid, c.gid};
}

bool inGruppoAmministratori(uid_t utente) {
    return nelGruppo(utente, std::string(NomiAiutante::gruppoAmministratori));
}

std::filesystem::path eseguibileDelProcesso(pid_t pid) {
    std::error_code ec;
    std::string p = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec).string();
    if (ec) return {};
    constexpr std::string_view cancellato = " (deleted)";
    if (p.ends_with(cancellato)) return {};   // a replaced program is no longer the installed one
    return p;
}

bool eseguibileDiRoot(const std::filesystem::path& eseguibile) {
    struct stat st {};
    if (stat(eseguibile.c_str(), &st) != 0) return false;
    return S_ISREG(st.st_mode) && st.st_uid == 0 && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

namespace {

std::optional<std::filesystem::path> installatoDiRoot() {
    std::error_code ec;
    auto installato = std::filesystem::canonical(luoghi().eseguibileInstallato(), ec);
    if (ec || !eseguibileDiRoot(installato)) return std::nullopt;
    return installato;
}

std::optional<RifiutoAiutante> esameDelProcesso(pid_t pid, uid_t utente, const std::filesystem::path& installato) {
    if (!inGruppoAmministratori(utente)) return RifiutoAiutante::nonAmministratore;
    if (!nelloStessoSpazioDiMontaggi(pid)) return RifiutoAiutante::altroSpazio;
    const auto eseguibile = eseguibileDelProcesso(pid);
    if (eseguibile.empty() || eseguibile != installato || !eseguibileE(pid, installato))
        return RifiutoAiutante::nonInstallata;
    // The right program can still run someone else's code: a tracer's, or a
    // library or plugin the environment named.
    if (!senzaTracciante(pid)) return RifiutoAiutante::tracciata;
    if (!soloCodiceDiRoot(pid)) return RifiutoAiutante::codiceAltrui;
    return std::nullopt;
}

std::string cartellaDelProcesso(pid_t pid) { return "/proc/" + std::to_string(pid); }

// A status or maps file is a few KiB; Velto's maps, with every library of the
// interface, stays far below this.
constexpr std::size_t massimoByteProc = 16 * 1024 * 1024;

bool soloDiRoot(const struct stat& st) { return st.st_uid == 0 && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0; }

// Every folder from the file's up to "/": root's, and writable by nobody else
// (a sticky shared folder is writable by everyone). Answers are kept in
// `viste` for the other files of the same check.
bool cartelleDiRoot(std::filesystem::path cartella, std::map<std::string, bool>& viste) {
    for (;;) {
        const std::string nome = cartella.string();
        auto [voce, nuova] = viste.try_emplace(nome, false);
        if (!nuova) return voce->second;
        struct stat st {};
        voce->second = lstat(nome.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && soloDiRoot(st);
        if (!voce->second) return false;
        if (!cartella.has_relative_path()) return true;
        cartella = cartella.parent_path();
    }
}

bool fileDiCodiceDiRootCon(const std::filesystem::path& file, std::map<std::string, bool>& viste) {
    struct stat st {};
    if (!file.is_absolute() || lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !soloDiRoot(st)) return false;
    return cartelleDiRoot(file.parent_path(), viste);
}

// The next field of a maps line, the blanks before it skipped.
std::string_view campo(std::string_view& riga) {
    const auto inizio = riga.find_first_not_of(' ');
    if (inizio == std::string_view::npos) {
        riga = {};
        return {};
    }
    riga.remove_prefix(inizio);
    const auto fine = std::min(riga.find(' '), riga.size());
    const std::string_view c = riga.substr(0, fine);
    riga.remove_prefix(fine);
    return c;
}

// The kernel writes a line feed in a name as "\012".
std::string senzaEscape(std::string_view nome) {
    std::string r;
    for (std::size_t i = 0; i < nome.size(); ++i) {
        if (nome.substr(i, 4) == "\\012") {
            r.push_back('\n');
            i += 3;
        } else {
            r.push_back(nome[i]);
        }
    }
    return r;
}

// The real user and group of a process, from its status.
std::optional<Pari> pariDelProcesso(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string riga;
    std::optional<uid_t> utente;
    std::optional<gid_t> gruppo;
    while (std::getline(f, riga)) {
        if (riga.starts_with("Uid:")) utente = static_cast<uid_t>(std::strtoul(riga.c_str() + 4, nullptr, 10));
        if (riga.starts_with("Gid:")) gruppo = static_cast<gid_t>(std::strtoul(riga.c_str() + 4, nullptr, 10));
    }
    if (!utente || !gruppo) return std::nullopt;
    return Pari{pid, *utente, *gruppo};
}

// The inode of the socket at the other end, as the kernel's socket diagnostics tell it.
std::optional<ino_t> inodeDelPari(int presa) {
    struct stat st {};
    if (fstat(presa, &st) != 0) return std::nullopt;
    const int nl = socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (nl < 0) return std::nullopt;
    struct {
        nlmsghdr intestazione;
        unix_diag_req corpo;
    } domanda{};
    domanda.intestazione.nlmsg_len = sizeof domanda;
    domanda.intestazione.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    domanda.intestazione.nlmsg_flags = NLM_F_REQUEST;
    domanda.corpo.sdiag_family = AF_UNIX;
    domanda.corpo.udiag_states = ~0U;
    domanda.corpo.udiag_ino = static_cast<std::uint32_t>(st.st_ino);
    domanda.corpo.udiag_show = UDIAG_SHOW_PEER;
    domanda.corpo.udiag_cookie[0] = domanda.corpo.udiag_cookie[1] = ~0U;
    std::optional<ino_t> pari;
    alignas(nlmsghdr) char risposta[8192];
    if (send(nl, &domanda, sizeof domanda, 0) == static_cast<ssize_t>(sizeof domanda)) {
        const ssize_t n = recv(nl, risposta, sizeof risposta, 0);
        const auto* h = reinterpret_cast<const nlmsghdr*>(risposta);
        if (n > 0 && NLMSG_OK(h, static_cast<unsigned>(n)) && h->nlmsg_type == SOCK_DIAG_BY_FAMILY) {
            const auto* m = static_cast<const unix_diag_msg*>(NLMSG_DATA(h));
            int resto = static_cast<int>(h->nlmsg_len - NLMSG_LENGTH(sizeof *m));
            for (auto* a = reinterpret_cast<const rtattr*>(m + 1); RTA_OK(a, resto); a = RTA_NEXT(a, resto)) {
                if (a->rta_type == UNIX_DIAG_PEER && RTA_PAYLOAD(a) >= sizeof(std::uint32_t)) {
                    std::uint32_t valore = 0;
                    std::memcpy(&valore, RTA_DATA(a), sizeof valore);
                    pari = valore;
                }
            }
        }
    }
    close(nl);
    return pari;
}

}  // namespace

bool eseguibileE(pid_t pid, const std::filesystem::path& eseguibile) {
    // The magic link leads to the file the process runs, in whatever namespace.
    struct stat corre {}, atteso {};
    return stat(("/proc/" + std::to_string(pid) + "/exe").c_str(), &corre) == 0 &&
           stat(eseguibile.c_str(), &atteso) == 0 && corre.st_dev == atteso.st_dev && corre.st_ino == atteso.st_ino;
}

bool fileDiCodiceDiRoot(const std::filesystem::path& file) {
    std::map<std::string, bool> viste;
    return fileDiCodiceDiRootCon(file, viste);
}

std::optional<std::vector<MappaDiCodice>> mappeDiCodice(std::string_view mappe) {
    // A live process always maps something, and a whole file ends its last line.
    if (mappe.empty() || mappe.back() != '\n') return std::nullopt;
    std::vector<MappaDiCodice> codice;
    while (!mappe.empty()) {
        const auto aCapo = mappe.find('\n');
        std::string_view riga = mappe.substr(0, aCapo);
        mappe.remove_prefix(aCapo + 1);
        campo(riga);   // the addresses
        const std::string_view permessi = campo(riga);
        campo(riga);   // the offset
        campo(riga);   // the device: a file system's own (btrfs) is not the one stat shows
        const std::string_view testoInode = campo(riga);
        std::uint64_t inode = 0;
        const auto [fine, errore] = std::from_chars(testoInode.data(), testoInode.data() + testoInode.size(), inode);
        if (permessi.size() != 4 || errore != std::errc{} || fine != testoInode.data() + testoInode.size())
            return std::nullopt;
        // Anonymous memory, the stack, the kernel's vDSO: no file behind them.
        if (permessi[2] != 'x' || inode == 0) continue;
        const auto inizio = riga.find_first_not_of(' ');
        if (inizio == std::string_view::npos) return std::nullopt;
        MappaDiCodice m{senzaEscape(riga.substr(inizio)), static_cast<ino_t>(inode)};
        if (std::find(codice.begin(), codice.end(), m) == codice.end()) codice.push_back(std::move(m));
    }
    return codice;
}

bool senzaTracciante(pid_t pid) {
    const auto stato = leggiFileRegolare(cartellaDelProcesso(pid) + "/status", massimoByteProc);
    if (!stato) return false;
    constexpr std::string_view chiave = "\nTracerPid:";
    const auto dove = stato->find(chiave);
    if (dove == std::string::npos) return false;
    std::string_view resto = std::string_view(*stato).substr(dove + chiave.size());
    resto = resto.substr(0, resto.find('\n'));
    const auto cifre = resto.find_first_not_of(" \t");
    if (cifre == std::string_view::npos) return false;
    long tracciante = -1;
    const auto [fine, errore] = std::from_chars(resto.data() + cifre, resto.data() + resto.size(), tracciante);
    return errore == std::errc{} && fine == resto.data() + resto.size() && tracciante == 0;
}

bool soloCodiceDiRoot(pid_t pid) {
    const auto testo = leggiFileRegolare(cartellaDelProcesso(pid) + "/maps", massimoByteProc);
    if (!testo) return false;
    const auto mappe = mappeDiCodice(*testo);
    if (!mappe) return false;
    std::map<std::string, bool> viste;
    for (const auto& m : *mappe) {
        // The name the kernel gives is where the mapped file is now, unless it
        // went (" (deleted)") or was replaced: then the inodes differ.
        struct stat st {};
        if (lstat(m.percorso.c_str(), &st) != 0 || st.st_ino != m.inode) return false;
        if (!fileDiCodiceDiRootCon(m.percorso, viste)) return false;
    }
    return true;
}

bool nelloStessoSpazioDiMontaggi(pid_t pid) {
    // The unit's sandbox gives the helper a mount namespace of its own, carved
    // from the system's: the system's (the service manager's) is the one a
    // caller must share. Where that cannot be read, the helper's own stands
    // in, and a sandboxed helper then admits nobody.
    struct stat suo {}, sistema {};
    if (stat("/proc/1/ns/mnt", &sistema) != 0 && stat("/proc/self/ns/mnt", &sistema) != 0) return false;
    return stat(("/proc/" + std::to_string(pid) + "/ns/mnt").c_str(), &suo) == 0 && suo.st_dev == sistema.st_dev &&
           suo.st_ino == sistema.st_ino;
}

std::optional<std::set<pid_t>> detentoriDelPari(int presa) {
    const auto pari = inodeDelPari(presa);
    if (!pari) return std::nullopt;
    const std::string cercato = "socket:[" + std::to_string(*pari) + "]";
    std::set<pid_t> detentori;
    DIR* proc = opendir("/proc");
    if (!proc) return std::nullopt;
    while (const dirent* p = readdir(proc)) {
        char* fine = nullptr;
        const long pid = std::strtol(p->d_name, &fine, 10);
        if (pid <= 0 || *fine != '\0') continue;
        const std::string cartella = std::string("/proc/") + p->d_name + "/fd";
        DIR* fd = opendir(cartella.c_str());
        if (!fd) continue;
        while (const dirent* d = readdir(fd)) {
            char collegamento[64];
            const ssize_t n =
                readlinkat(dirfd(fd), d->d_name, collegamento, sizeof collegamento - 1);
            if (n > 0 && std::string_view(collegamento, static_cast<std::size_t>(n)) == cercato) {
                detentori.insert(static_cast<pid_t>(pid));
                break;
            }
        }
        closedir(fd);
    }
    closedir(proc);
    return detentori;
}

std::optional<RifiutoAiutante> esameDiSistema(const Pari& pari) {
    const auto installato = installatoDiRoot();
    if (!installato) return RifiutoAiutante::nonInstallata;
    return esameDelProcesso(pari.pid, pari.utente, *installato);
}

std::optional<std::vector<Pari>> pariDetentori(int presa) {
    const auto detentori = detentoriDelPari(presa);
    if (!detentori) return std::nullopt;
    std::vector<Pari> pari;
    for (const pid_t pid : *detentori) {
        const auto p = pariDelProcesso(pid);
        if (!p) return std::nullopt;   // gone or unreadable: it cannot be told, so nobody is admitted
        pari.push_back(*p);
    }
    return pari;
}

}  // namespace velto
