/*
 * Takes a snapshot of a file's identity with a single statx call, either by path, without
 * following a final symbolic link, or from an open descriptor. Two comparisons work on such
 * snapshots: a strict one that needs both change times, and a looser one that leaves the change
 * time out, since a rename may update it.
 */
#include "piattaforma/IdentitaFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace velto {

namespace {

std::int64_t nanosecondi(const struct statx_timestamp& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

std::optional<IdentitaFile> leggi(int cartella, const char* nome, int segni) {
    struct statx s {};
    if (::statx(cartella, nome, segni, STATX_BASIC_STATS, &s) != 0) return std::nullopt;
    return IdentitaFile{::makedev(s.stx_dev_major, s.stx_dev_minor), s.stx_ino, static_cast<std::int64_t>(s.stx_size),
                        nanosecondi(s.stx_mtime), nanosecondi(s.stx_ctime)};
}

}  // namespace

bool stessoFile(const std::optional<IdentitaFile>& a, const std::optional<IdentitaFile>& b) {
    // A missing identity or change time matches nothing, not even another missing one.
    return a && b && a->cambioNs && b->cambioNs && *a == *b;
}

bool stessoFileSpostato(const IdentitaFile& prima, const IdentitaFile& dopo) {
    return prima.dispositivo == dopo.dispositivo && prima.inode == dopo.inode && prima.byte == dopo.byte &&
           prima.modificaNs == dopo.modificaNs;
}

std::optional<IdentitaFile> identitaSenzaSeguire(const std::string& percorso) {
    return leggi(AT_FDCWD, percorso.c_str(), AT_SYMLINK_NOFOLLOW);
}

std::optional<IdentitaFile> identitaDelDescrittore(int descrittore) {
    // AT_FDCWD is itself negative and would otherwise describe the working directory.
    if (descrittore < 0) return std::nullopt;
    return leggi(descrittore, "", AT_EMPTY_PATH);
}

}  // namespace velto
