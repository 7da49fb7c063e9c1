#pragma once
// One downloaded model as an item, and the two date texts of the model items.
#include <optional>
#include <string>

#include "motore/Analisi/Momento.h"
#include "motore/Analisi/VoceSpazio.h"

namespace velto {

std::optional<VoceSpazio> voceModello(const std::string& strumento, const std::string& nome,
                                      const std::string& percorso, const std::optional<Momento>& data);

// "Usato l'ultima volta il 16 dicembre 2026."
std::string testoUltimoUsoModello(const Momento& data);
// " (usato l'ultima volta il 16 dicembre)"
std::string testoUsatoIl(const Momento& data);

}  // namespace velto
