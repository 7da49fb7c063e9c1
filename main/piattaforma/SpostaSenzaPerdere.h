#pragma once
// Moving one file or folder by absolute paths so that it can never be lost:
// the folders on the way are opened without following links, the last step
// never replaces what is already at the destination, and across file systems
// a regular file is copied beside the destination, flushed to disk, checked
// against the source and only then renamed into place and removed at the source.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velto {

// What an entry is, read without following a link.
struct StatoElemento {
    std::uint32_t modo = 0;   // the permission bits (mode & 07777)
    std::uint32_t proprietario = 0;
    std::uint32_t gruppo = 0;
    bool collegamento = false;
    bool fileNormale = false;
};
std::optional<StatoElemento> statoSenzaSeguire(const std::string& assoluto);

// Hears each step of a copy across file systems as it is passed: "copiata"
// (whole and flushed under its temporary name), "rinominata" (in place, the
// source not yet gone). For tests that cut a move short at a given point.
using PassoSpostamento = std::function<void(std::string_view passo)>;

// 0 when moved, else the errno of the failure: EEXIST when the destination is
// taken, EXDEV for a folder or a link across file systems (only regular files
// are copied), EIO when the copy did not come out identical (the source stays).
// Across file systems the copy keeps mode 0600 until it stands in its place.
int spostaSenzaPerdere(const std::string& da, const std::string& a, const PassoSpostamento& passo = {});

// Removes the temporary copies that moves to `assoluto` cut short (a process
// that ended mid-copy) left beside it: regular files only, in its folder
// opened without links. How many went.
int togliCopieInterrotte(const std::string& assoluto);

// Sets the permission bits of a regular file or folder without following a
// link; false for a link or on failure.
bool impostaPermessiSenzaSeguire(const std::string& assoluto, std::uint32_t modo);

}  // namespace velto
