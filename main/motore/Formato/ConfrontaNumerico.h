#pragma once
// Version-like names in their natural order.
#include <string_view>

namespace velto {

// Negative, zero or positive as `a` sorts before, with or after `b` when runs of
// digits compare by their value ("2.1.9" < "2.1.10").
int confrontaNumerico(std::string_view a, std::string_view b);

}  // namespace velto
