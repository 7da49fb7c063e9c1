#pragma once
// The file systems mounted in this process's view, as the kernel lists them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

struct Montaggio {
    std::string punto;      // where it is mounted, escapes decoded
    std::string tipo;       // "ext4", "nfs4", "fuse.sshfs"
    std::string sorgente;   // the device or the remote share
    bool operator==(const Montaggio&) const = default;
};

// The lines of a mountinfo text; a line that does not have the kernel's shape is passed over.
std::vector<Montaggio> leggiMontaggi(std::string_view testo);
// The mounts of this process (/proc/self/mountinfo), or those of the source set for tests.
std::vector<Montaggio> montaggi();
void impostaFonteMontaggi(std::function<std::vector<Montaggio>()> fonte);   // empty: the kernel's again

// True when the file system lives on this machine (not a network share).
bool montaggioLocale(const Montaggio& m);

}  // namespace velto
