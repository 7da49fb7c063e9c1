#pragma once
// Which file an entry is, as the kernel tells it apart: its device and inode,
// its size, and when its bytes and its inode last changed. A file put in its
// place has another inode; one rewritten in place with its size and
// modification time set back still has another change time, which no program
// of the user can set back.
#include <cstdint>
#include <optional>
#include <string>

namespace velto {

struct IdentitaFile {
    std::uint64_t dispositivo = 0;
    std::uint64_t inode = 0;
    std::int64_t byte = 0;
    std::int64_t modificaNs = 0;   // last change of the bytes, nanoseconds since 1970
    // Last change of the inode, nanoseconds since 1970; absent in an identity
    // written before it was kept, which then matches no file.
    std::optional<std::int64_t> cambioNs = std::nullopt;
    bool operator==(const IdentitaFile&) const = default;
};

// The same file, unchanged: every figure equal, and the change time known on both sides.
bool stessoFile(const std::optional<IdentitaFile>& a, const std::optional<IdentitaFile>& b);
// The same inode with the same bytes' size and time: what a move leaves of an
// identity (a rename changes the change time, and only that).
bool stessoFileSpostato(const IdentitaFile& prima, const IdentitaFile& dopo);

// The entry at the absolute `percorso`, a link not followed; nothing when it cannot be looked at.
std::optional<IdentitaFile> identitaSenzaSeguire(const std::string& percorso);
// The file an open descriptor holds (also one opened with O_PATH).
std::optional<IdentitaFile> identitaDelDescrittore(int descrittore);

}  // namespace velto
