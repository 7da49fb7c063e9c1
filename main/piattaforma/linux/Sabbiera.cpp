/*
 * Shuts the process off from the file system, new sockets and new programs, leaving it the
 * descriptors it already holds. Files to be read must go through apriPrimaDellaSabbiera() first,
 * because after entraNellaSabbiera() every open is refused. There is no way back out. A false from
 * entering may come after some of the restrictions already took hold, so the caller must not go on
 * as if it were enclosed, nor as if nothing had changed.
 */
#include "piattaforma/Sabbiera.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/landlock.h>
#include <sched.h>
#include <seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

#include "piattaforma/Argomenti.h"

namespace velto {
namespace {

// Only a child started with one of these arguments may be enclosed; any other process would lose
// for good the power to open files.
bool eFiglioCheLegge() {
    const auto& a = argomentiProcesso();
    return std::any_of(a.begin(), a.end(),
                       [](const std::string& x) {
                           return x == "--scansione-antivirus" || x == "--controlla-arrivi" || x == "--prepara-regole" ||
                                  x == "--cerca-regola-lenta";
                       });
}

// Every file-system right the running kernel knows, handled and granted to no
// path: no file can be opened, made, removed or renamed afterwards. A kernel
// without Landlock leaves the job to the system-call filter alone.
enum class EsitoLandlock { inVigore, assente, fallito };

EsitoLandlock chiudiFileSystem() {
    // With this flag the call creates nothing and returns the version of the Landlock interface.
    const long versione = syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    // ENOSYS means a kernel built without Landlock, EOPNOTSUPP one where it is switched off; both
    // are accepted as absent. Any other error counts as a failure.
    if (versione < 0) return (errno == ENOSYS || errno == EOPNOTSUPP) ? EsitoLandlock::assente : EsitoLandlock::fallito;
    landlock_ruleset_attr attributi{};
    attributi.handled_access_fs = LANDLOCK_ACCESS_FS_EXECUTE | LANDLOCK_ACCESS_FS_WRITE_FILE |
                                  LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_READ_DIR |
                                  LANDLOCK_ACCESS_FS_REMOVE_DIR | LANDLOCK_ACCESS_FS_REMOVE_FILE |
                                  LANDLOCK_ACCESS_FS_MAKE_CHAR | LANDLOCK_ACCESS_FS_MAKE_DIR |
                                  LANDLOCK_ACCESS_FS_MAKE_REG | LANDLOCK_ACCESS_FS_MAKE_SOCK |
                                  LANDLOCK_ACCESS_FS_MAKE_FIFO | LANDLOCK_ACCESS_FS_MAKE_BLOCK |
                                  LANDLOCK_ACCESS_FS_MAKE_SYM;
    // A right the kernel does not know makes the creation of the ruleset fail, so newer rights are
    // added by version: 1 handles the thirteen above, 2 adds REFER and 3 adds TRUNCATE.
    if (versione >= 2) attributi.handled_access_fs |= LANDLOCK_ACCESS_FS_REFER;
#ifdef LANDLOCK_ACCESS_FS_TRUNCATE
    if (versione >= 3) attributi.handled_access_fs |= LANDLOCK_ACCESS_FS_TRUNCATE;
#endif
    const long regole = syscall(SYS_landlock_create_ruleset, &attributi, sizeof attributi, 0);
    if (regole < 0) return EsitoLandlock::fallito;
    const long esito = syscall(SYS_landlock_restrict_self, static_cast<int>(regole), 0);
    // The restriction belongs to the thread by now and outlives the descriptor.
    close(static_cast<int>(regole));
    return esito == 0 ? EsitoLandlock::inVigore : EsitoLandlock::fallito;
}

// Calls that reach beyond what is already open: opening and making files,
// sockets, starting programs and processes. A new thread stays possible
// (clone with CLONE_THREAD); clone3 answers "not implemented" so that the C
// library falls back to clone, whose flags the filter can read.
bool filtraChiamate() {
    // Whatever is not listed stays allowed, so a call to be refused has to be added by name.
    scmp_filter_ctx ctx = seccomp_init(SCMP_ACT_ALLOW);
    if (!ctx) return false;
    const int negate[] = {
        SCMP_SYS(open),      SCMP_SYS(openat),     SCMP_SYS(openat2),    SCMP_SYS(creat),
        SCMP_SYS(open_by_handle_at), SCMP_SYS(socket), SCMP_SYS(socketpair), SCMP_SYS(connect),
        SCMP_SYS(bind),      SCMP_SYS(execve),     SCMP_SYS(execveat),   SCMP_SYS(fork),
        SCMP_SYS(vfork),     SCMP_SYS(ptrace),     SCMP_SYS(mknod),      SCMP_SYS(mknodat),
        SCMP_SYS(unlink),    SCMP_SYS(unlinkat),   SCMP_SYS(rename),     SCMP_SYS(renameat),
        SCMP_SYS(renameat2), SCMP_SYS(link),       SCMP_SYS(linkat),     SCMP_SYS(symlink),
        SCMP_SYS(symlinkat), SCMP_SYS(mkdir),      SCMP_SYS(mkdirat),    SCMP_SYS(rmdir),
        SCMP_SYS(truncate),  SCMP_SYS(chmod),      SCMP_SYS(fchmodat),   SCMP_SYS(chown),
        SCMP_SYS(lchown),    SCMP_SYS(fchownat),   SCMP_SYS(process_vm_writev), SCMP_SYS(kill),
        SCMP_SYS(tkill),     SCMP_SYS(mount),      SCMP_SYS(chroot),     SCMP_SYS(pivot_root),
    };
    bool ok = true;
    // After the first rule that cannot be added, `ok` stays false and skips all that follows,
    // seccomp_load() included: an incomplete filter is never put in force.
    for (const int chiamata : negate) ok = ok && seccomp_rule_add(ctx, SCMP_ACT_ERRNO(EPERM), chiamata, 0) == 0;
    // Matches when flags & CLONE_THREAD is 0, that is when a new process is asked for; with the
    // bit set the rule does not match and the thread starts.
    ok = ok && seccomp_rule_add(ctx, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(clone), 1,
                                SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_THREAD, 0)) == 0;
    ok = ok && seccomp_rule_add(ctx, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0) == 0;
    ok = ok && seccomp_load(ctx) == 0;
    // Frees only the library's copy; a filter already loaded stays in the kernel.
    seccomp_release(ctx);
    return ok;
}

}  // namespace

// Files that are missing, not regular, too large or unreadable are left out without a word, so the
// result may be shorter than `percorsi`; each entry keeps its path for that reason. The caller
// owns the descriptors and closes them with chiudiDescrittore().
std::vector<FileAperto> apriPrimaDellaSabbiera(const std::vector<std::string>& percorsi) {
    std::vector<FileAperto> aperti;
    for (const std::string& p : percorsi) {
        struct stat st {};
        // lstat() does not follow links, so a link is skipped even when it points to a regular
        // file. A size exactly at the maximum is accepted.
        if (lstat(p.c_str(), &st) != 0 || (st.st_mode & S_IFMT) != S_IFREG || st.st_size > massimoByteFileSabbiera)
            continue;
        // O_NOFOLLOW makes the open fail if a link has replaced the file since lstat().
        const int fd = open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        aperti.push_back({p, fd});
    }
    return aperti;
}

void chiudiDescrittore(int descrittore) {
    if (descrittore >= 0) close(descrittore);
}

// These restrictions bind the calling thread and those it starts later, so enter before other
// threads exist.
bool entraNellaSabbiera() {
    if (!eFiglioCheLegge()) return false;
    // Must come first: without it the kernel refuses Landlock to an unprivileged process.
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
    // Only a failure stops here; with Landlock absent the call filter goes on alone.
    if (chiudiFileSystem() == EsitoLandlock::fallito) return false;
    return filtraChiamate();
}

}  // namespace velto
