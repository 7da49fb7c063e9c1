#pragma once
// Two trials on throw-away data of features that would otherwise touch the
// user's real files: "--prova-mail" (the Mail database repair on a scratch
// copy and on a broken file) and "--prova-cestino" (whether an app found in
// the Trash earns the offer to remove its leftovers). Each writes one verdict
// line per check, removes what it made and ends the process.
#include <string>
#include <vector>

namespace velto::Prove {

class ArgomentiProve;

// The dispatcher's entries: true when the switch and its file were given.
bool avviaProveCestinoMail(const ArgomentiProve& argomenti);

std::vector<std::string> righeProvaMail();
std::vector<std::string> righeProvaCestino();

// A bundle "<cartella>/<nome>.app" with an empty "Contents/MacOS" and an
// Info.plist of its identifier and name; its path.
std::string creaAppDiProva(const std::string& nome, const std::string& bid, const std::string& cartella);

}  // namespace velto::Prove
