#pragma once
// The shared walk that measures many trees at once: workers per core (a cold
// disk answers best with several requests waiting), their ceiling, and the
// buffer each reads a folder's names into.
#include <cstddef>

namespace velto::limiti {

inline constexpr unsigned filiPerNucleoPesatura = 2;
inline constexpr unsigned filiMassimiPesatura = 32;
// With the reserves that join once the walk reads the disk (PilaCartelle.h).
inline constexpr unsigned filiPerNucleoDisco = 4;
inline constexpr unsigned filiMassimiDisco = 64;
inline constexpr std::size_t bufferElencoByte = 65536;
// A batch of a listing is stated on several threads once it holds at least
// twice this many entries, each thread taking runs of this many.
inline constexpr std::size_t vociPerFiloDelloStato = 256;
// The files of a tour folder handed over at once, at most.
inline constexpr std::size_t fileDelGiroPerVolta = 4096;

}  // namespace velto::limiti
