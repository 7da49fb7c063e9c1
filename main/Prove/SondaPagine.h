#pragma once
// "--sonda-pagine" folder: the late frames of the probe window while each of
// eight pages comes up and while it then stands 12 s, and of the menu-bar
// panel standing in a window of its own; "pagine.md" in the folder is
// rewritten after every row. Ends the process.
#include <string>
#include <vector>

namespace velto::Prove {

class ArgomentiProve;
struct Ritardi;

std::vector<std::string> intestazionePagine();
std::string rigaPagina(const std::string& etichetta, const Ritardi& passaggio, const Ritardi& ferma);
std::string rigaPannello(const Ritardi& ferma);
// What "late" meant for the screen the probe window stood on.
std::string rigaSchermoPagine(double intervalloMs);

void sondaPagine(const std::string& cartella);
bool avviaSondaPagine(const ArgomentiProve& a);

}  // namespace velto::Prove
