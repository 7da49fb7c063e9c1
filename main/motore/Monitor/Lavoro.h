#pragma once
// The monitor's one job slot: what the panel, or a run of the general check
// that holds the slot, is doing now. The monitor owns it; the window's rules
// and the check read it.

namespace velto {

enum class Lavoro { alleggerisco, libero, cercoSpazzatura, confermaPulizia, pulisco, rendoVelto };

}  // namespace velto
