#pragma once
// The helper's first look at who calls: a member of the administrators' group
// running the installed, root-owned Velto executable (the same file, by device
// and inode), in the system's own mount namespace, with no tracer and no code
// in it that anyone but root could have written (a preloaded library, a plugin
// found through the environment would run with Velto's name); and, once the
// request is read, every process that holds the caller's end of the connection
// must pass the same test, so a connection handed to another program is refused.
// This is a filter and never the reason root acts: a program of the same user
// can start that very executable under ptrace and write its own code before
// Velto's `main`, and nothing here can tell. Root acts only on polkit's yes for
// the request (AutoritaPolkit.h).
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "piattaforma/ProtocolloAiutante.h"

namespace velto {

struct Pari {
    pid_t pid = -1;
    uid_t utente = static_cast<uid_t>(-1);
    gid_t gruppo = static_cast<gid_t>(-1);
};

// The kernel's word on the process at the other end of a Unix socket.
std::optional<Pari> credenzialiPari(int presa);

// Nothing when the caller passes, else which test it failed.
using Ammissione = std::function<std::optional<RifiutoAiutante>(const Pari&)>;

// The product's rule, against the installed executable under the system root.
std::optional<RifiutoAiutante> esameDiSistema(const Pari& pari);

// Every process holding the other end of the connection, with its real user
// and group; nothing when they cannot be told.
std::optional<std::vector<Pari>> pariDetentori(int presa);

// The parts of the rule, for tests.
bool inGruppoAmministratori(uid_t utente);
// The real executable of a process, without the " (deleted)" of a replaced one.
std::filesystem::path eseguibileDelProcesso(pid_t pid);
// True when the file is owned by root and nobody else may write it.
bool eseguibileDiRoot(const std::filesystem::path& eseguibile);
// True when the process runs that very file (device and inode, not the path
// it shows, which a bind mount in another namespace can fake).
bool eseguibileE(pid_t pid, const std::filesystem::path& eseguibile);
// True when nobody traces the process (its status says TracerPid 0); false
// when the status cannot be read.
bool senzaTracciante(pid_t pid);
// True when every file the process maps to run is a code file of root's
// (`fileDiCodiceDiRoot`), named where the kernel says it is and with the inode
// it says; false when the maps cannot be read in full.
bool soloCodiceDiRoot(pid_t pid);
// A regular file owned by root that nobody else may write, every folder above
// it owned by root and writable by nobody else: nobody but root can have put
// these bytes under this name.
bool fileDiCodiceDiRoot(const std::filesystem::path& file);
// The files a process maps to run (executable mappings of a file), each with
// the inode the kernel names; nothing when the text is not a whole maps file.
struct MappaDiCodice {
    std::string percorso;
    ino_t inode = 0;
    bool operator==(const MappaDiCodice&) const = default;
};
std::optional<std::vector<MappaDiCodice>> mappeDiCodice(std::string_view mappe);
// True when the process shares the system's mount namespace (the one the
// helper's sandbox was made from).
bool nelloStessoSpazioDiMontaggi(pid_t pid);
// The processes that hold the other end of a connected Unix socket; nothing
// when the kernel does not say which socket that is.
std::optional<std::set<pid_t>> detentoriDelPari(int presa);

}  // namespace velto
