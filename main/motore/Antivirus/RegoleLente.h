#pragma once
// What Velto learned of a download that costs too much: the rules of its
// compiled set that alone run out of time on a file (found once, by a child
// of their own, and switched off from the start in every later child that
// reads that very set), and a text whose preparation did not end within its
// limits (given up until a new download). Kept in Velto's cache folder, each
// under the SHA-256 it is about.
//
// Any program of the user can rewrite the record, so it is only ever a hint
// of what to leave out of the download: a name it holds can switch off only
// a rule of the one set it names, never one Velto installed (their set is
// another); a record of another set, or of another text, is ignored.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velto::RegoleLente {

std::filesystem::path file();   // ~/.cache/velto/scaricate-lente.json

// The rule names recorded for the compiled set of this SHA-256; none for any other.
std::vector<std::string> di(const std::string& improntaInsieme);
// Adds `regola` to those of this set (the record of another set gives way,
// the given-up text stays); false when nothing was written.
bool ricorda(const std::string& improntaInsieme, const std::string& regola);

// The download's text of this SHA-256 was given up.
bool testoLasciato(const std::string& improntaTesto);
// Gives it up (the rules of the set stay); false when nothing was written.
bool lasciaTesto(const std::string& improntaTesto);

// A rule's name as the rule language writes one: a letter or "_", then
// letters, digits and "_", at most 128 in all.
bool nomeDiRegola(std::string_view nome);

}  // namespace velto::RegoleLente
