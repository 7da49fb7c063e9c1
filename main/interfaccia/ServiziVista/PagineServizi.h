#pragma once
// Hands the main window the background-services page and closes its panel
// when another page is chosen.
namespace velto {

void registraPagineServizi();

}  // namespace velto
