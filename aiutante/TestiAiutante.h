#pragma once
// The helper's answers that reach the person (shown and written in the log),
// kept together so that a wording change is made here once.

namespace velto {

// A job that touches the running system, asked of a helper that works on a fixture root.
inline constexpr const char* soloSulSistemaVero = "solo sul sistema vero";

}  // namespace velto
