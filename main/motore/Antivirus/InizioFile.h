#pragma once
// How a file or a buffer begins decides what is worth scanning: programs
// (Mach-O, ELF and scripts) and archives.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace velto {

// Up to the first 4 bytes of a regular file, read without waiting on a FIFO
// or a device; none when it cannot be opened (a link is followed only when asked).
std::string primiByte(const std::string& percorso, bool seguiCollegamenti = true);
// From primiByte; false when it holds fewer than 2 bytes.
bool fileIniziaComeProgramma(const std::string& percorso, bool seguiCollegamenti = true);
bool iniziaComeProgramma(std::span<const std::uint8_t> byte);
bool iniziaComeArchivio(std::span<const std::uint8_t> byte);
// The lower-cased extension names a rule file ("yar", "yara", "yr", "yarc", "rules").
bool haEstensioneRegole(const std::string& percorso);
// The path's extension after its last dot, lower-cased; empty when none.
std::string estensioneMinuscola(const std::string& percorso);

}  // namespace velto
