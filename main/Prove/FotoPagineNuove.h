#pragma once
// "--foto-pagine-nuove": the remedies page, the background-services page on
// its two tabs, the uninstaller page and the privacy page, photographed in the
// probe window with its shadow canvas, light then dark. No sample data: each
// page shows what its feature holds. Ten pictures, then the process ends.
#include <string>

namespace velto::Prove {

class ArgomentiProve;

// The dispatcher's entry: true when the switch and its folder were given.
bool avviaFotoPagineNuove(const ArgomentiProve& argomenti);

void fotografaPagineNuove(const std::string& cartella);

}  // namespace velto::Prove
