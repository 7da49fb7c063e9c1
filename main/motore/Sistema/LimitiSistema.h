#pragma once
// The numbers of the system's shared tools, in one place.
#include <cstddef>

namespace velto::limiti {

// Velto's own files that the analysis reads back (remembered sizes, the
// cleaning log): larger than this, they are not Velto's and are not read.
inline constexpr std::size_t limiteFileProprioByte = 67108864;

}  // namespace velto::limiti
