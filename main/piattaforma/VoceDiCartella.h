#pragma once
// Two questions the cleaning's own walks ask of an entry of an open folder:
// what it is (never following a link, never triggering an automount, with the
// mount it belongs to), and moving it under a new name without replacing
// anything already there.
#include <cstdint>
#include <optional>
#include <string>

namespace velto {

struct StatoVoce {
    bool cartella = false;
    std::uint64_t dispositivo = 0;
    std::uint64_t inode = 0;
    std::optional<std::uint64_t> montaggio;   // the mount's number, when the kernel tells it
    std::int64_t liberabile = 0;   // the blocks that removing this name frees: 0 while other names keep the file
    std::uint32_t proprietario = 0;           // its owner's user number
};

// The entry `nome` of the open folder (with an empty name, the folder itself);
// nothing with errno set when it cannot be examined.
std::optional<StatoVoce> esaminaVoce(int cartella, const std::string& nome);

// Renames `nome` of folder `da` to `nuovo` of folder `a`, failing with EEXIST
// when that name is taken; 0, or the errno of the failure.
int rinominaSenzaSostituire(int da, const std::string& nome, int a, const std::string& nuovo);

}  // namespace velto
