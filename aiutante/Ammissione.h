#pragma once
// Who may call the helper: a member of the administrators' group running the
// installed, root-owned Velto executable. Anyone else is closed out before a
// byte of the request is read.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>

namespace velto {

struct Pari {
    pid_t pid = -1;
    uid_t utente = static_cast<uid_t>(-1);
    gid_t gruppo = static_cast<gid_t>(-1);
};

// The kernel's word on the process at the other end of a Unix socket.
std::optional<Pari> credenzialiPari(int presa);

using Ammissione = std::function<bool(const Pari&)>;

// The product's rule, against the installed executable under the system root.
bool ammessoDiSistema(const Pari& pari);

// The parts of the rule, for tests.
bool inGruppoAmministratori(uid_t utente);
// The real executable of a process, without the " (deleted)" of a replaced one.
std::filesystem::path eseguibileDelProcesso(pid_t pid);
// True when the file is owned by root and nobody else may write it.
bool eseguibileDiRoot(const std::filesystem::path& eseguibile);

}  // namespace velto
