#pragma once
// A trial on throw-away data of a feature that would otherwise touch the
// user's real files: "--prova-cestino" (whether an app found in the Trash
// earns the offer to remove its leftovers). It writes one verdict line per
// check, removes what it made and ends the process.
#include <string>
#include <vector>

namespace velto::Prove {

class ArgomentiProve;

// The dispatcher's entries: true when the switch and its file were given.
bool avviaProveCestino(const ArgomentiProve& argomenti);

std::vector<std::string> righeProvaCestino();

// A bundle "<cartella>/<nome>.app" with an empty "Contents/MacOS" and an
// Info.plist of its identifier and name; its path.
std::string creaAppDiProva(const std::string& nome, const std::string& bid, const std::string& cartella);

}  // namespace velto::Prove
