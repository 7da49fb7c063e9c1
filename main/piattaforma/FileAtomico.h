#pragma once
// Writing a state file whole: a temporary file beside it, written to the
// last byte and flushed, then renamed over the old one. A reader sees the old
// file or the new one, never half of either.
#include <filesystem>
#include <initializer_list>
#include <string_view>

namespace velto {

// False when any step failed (the old file, if any, is then left as it was),
// errno then telling why (0 for a write that took no byte without an error).
bool scriviFileAtomico(const std::filesystem::path& file, std::string_view contenuto);
// The same, the new file taking `modo` rather than the private 0600 of a
// temporary file: a rewritten file the desktop reads keeps its mode.
bool scriviFileAtomico(const std::filesystem::path& file, std::string_view contenuto, std::filesystem::perms modo);
// The same, the content given as pieces written one after the other (a large
// body and its small header need not be joined in memory first).
bool scriviFileAtomico(const std::filesystem::path& file, std::initializer_list<std::string_view> pezzi);
// The same for a file of Velto's own folders, whose parents any program of
// the user could swap for a link: the folders are made (0700) and walked
// from "/" without following a link, and the file is written in the folder
// so opened, never where a link would lead. False, errno ELOOP or ENOTDIR,
// when a folder on the way is a link or no folder.
bool scriviFileAtomicoSenzaCollegamenti(const std::filesystem::path& file, std::string_view contenuto);

}  // namespace velto
