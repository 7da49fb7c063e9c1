#pragma once
// The words the start-up says of a cleaning cut short, kept here so that a
// wording change is made once.
#include <string>
#include <string_view>
#include <vector>

#include "motore/Pulizia/Registro.h"

namespace velto {

inline constexpr const char* titoloPuliziaInterrotta = "L'ultima pulizia si è interrotta a metà";
inline constexpr const char* tastoApriRegistro = "Apri il registro";

// Which run stopped and on which step, that what it did is in the log, and
// where the log is (`registro` as the person sees the path).
std::string testoPuliziaInterrotta(const std::vector<PuliziaInterrotta>& interrotte, std::string_view registro);

}  // namespace velto
