#pragma once
// A text held to a number of bytes by taking out its middle: its start and
// its end (a name's extension, a sentence's advice) stay, "…" stands for the
// rest, and no UTF-8 character is cut in two.
#include <cstddef>
#include <string>
#include <string_view>

namespace velto {

// `testo` as it is when it fits in `massimoByte`; otherwise at most that many
// bytes, two thirds from its start and the rest from its end around "…".
std::string accorciaNelMezzo(std::string_view testo, std::size_t massimoByte);

}  // namespace velto
