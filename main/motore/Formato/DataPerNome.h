#pragma once
// Local time with fixed digits, for names that sort by date ("20261216-041703"),
// in the zone of the user's locale; made with the same library as FormatoData.
#include <string>

#include "piattaforma/Orologio.h"

namespace velto {

std::string dataPerNome(Orologio::Istante t);

}  // namespace velto
