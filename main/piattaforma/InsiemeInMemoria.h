#pragma once
// A compiled rule set that lives only in the memory of this run of Velto: an
// anonymous file (no name in any folder) that Velto makes, hands to its own
// child to fill, and seals before any other process reads it. Sealed, no one
// can write, shrink or grow it any more, and no one can lift the seals: a
// child handed it reads exactly the bytes the filling child wrote. Nothing
// of it is ever in a folder the user's programs can write.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "piattaforma/Descrittore.h"

namespace velto {

// The number a child finds the set at: what the parent hands it as its descriptor 3.
inline constexpr int descrittoreInsiemeDelGenitore = 3;
// The number a child finds the set's SHA-256 at, written and sealed by the
// parent itself: its descriptor 4.
inline constexpr int descrittoreImprontaDelGenitore = 4;

// An empty anonymous file that can be sealed (close-on-exec); invalid when
// the kernel gives none.
Descrittore creaInsiemeDaRiempire();
// Seals it against any further write, shrink or grow, and against new seals
// being lifted or added; false when it cannot be (a writable mapping of it
// still stands, or it is no such file).
bool sigillaInsieme(int descrittore);
// The descriptor is an anonymous file sealed as above: its bytes can no
// longer change.
bool insiemeSigillato(int descrittore);
// The same file not sealed yet and open for writing: one to fill.
bool insiemeDaRiempire(int descrittore);
// Its length; nothing when it cannot be read.
std::optional<std::uint64_t> byteDellInsieme(int descrittore);
// A new anonymous file holding exactly `byte`, sealed by this process before
// any other holds it; invalid when it cannot be made.
Descrittore insiemeSigillatoCon(std::string_view byte);
// The whole content of a sealed one, when it is at most `massimoByte` long.
std::optional<std::string> contenutoSigillato(int descrittore, std::size_t massimoByte);

}  // namespace velto
