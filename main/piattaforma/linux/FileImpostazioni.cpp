#include "piattaforma/linux/FileImpostazioni.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "piattaforma/Descrittore.h"

namespace velto {
namespace fs = std::filesystem;

BloccoFileImpostazioni::BloccoFileImpostazioni(const fs::path& file) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // The folder is opened as itself, never through a link put in its place,
    // and the lock inside it must be a file of ours: a link, or a lock left by
    // another user (a run under sudo), is no lock, and the write waits for none.
    Descrittore cartella(open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!cartella.valido()) return;
    const std::string nome = file.filename().string() + ".lock";
    Descrittore blocco(openat(cartella.get(), nome.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600));
    struct stat st {};
    if (!blocco.valido() || fstat(blocco.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) return;
    int r = 0;
    while ((r = flock(blocco.get(), LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (r == 0) fd_ = blocco.rilascia();
}

BloccoFileImpostazioni::~BloccoFileImpostazioni() {
    if (fd_ >= 0) close(fd_);   // closing the last descriptor releases the lock
}

LetturaImpostazioni leggiFileImpostazioni(const fs::path& file) {
    using Stato = LetturaImpostazioni::Stato;
    struct stat st {};
    if (lstat(file.c_str(), &st) != 0)
        return {errno == ENOENT || errno == ENOTDIR ? Stato::assente : Stato::illeggibile, {}};
    const bool protetto = S_ISLNK(st.st_mode) || (S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0);
    auto letto = S_ISREG(st.st_mode) ? leggiPlist(file) : std::nullopt;
    if (letto && std::holds_alternative<MappaImpostazioni>(letto->valore))
        return {protetto ? Stato::protetto : Stato::letto, std::get<MappaImpostazioni>(std::move(letto->valore))};
    return {protetto ? Stato::protetto : Stato::illeggibile, {}};
}

std::optional<fs::path> mettiDaParte(const fs::path& file) {
    const auto secondi = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch()).count();
    const std::string base = file.string() + ".illeggibile-" + std::to_string(secondi);
    for (int n = 0; n < 100; ++n) {
        const std::string nuovo = n == 0 ? base : base + "-" + std::to_string(n);
        if (renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, nuovo.c_str(), RENAME_NOREPLACE) == 0) return fs::path(nuovo);
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace velto
