#pragma once
// The byte figures in a text that the one byte formatter (testoByte) never
// writes: a whole part of four digits or more below the largest unit ("63177
// MB", "52847759 KB"), a fraction where its unit has none ("1,5 KB") or more
// digits than its unit keeps ("74,836 GB"). A text a person reads, or a line
// of the log, holds none: every size goes through that formatter.
#include <string>
#include <string_view>
#include <vector>

namespace velto::prova {

// Each such figure of `testo` with its unit, in order.
std::vector<std::string> cifreFuoriFormato(std::string_view testo);

}  // namespace velto::prova
