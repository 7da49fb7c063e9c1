#pragma once
// Packing the Claude chats idle for more than 14 days: each into one tar
// archive compressed with xz under Velto's folder of packed chats, made in
// this process (a chat's name never reaches a command line), checked by
// unpacking it into a private scratch folder and comparing every file's
// digest before the chat's files go; and restoring one chat from its archive.
#include <map>
#include <string>
#include <vector>

#include "motore/AlleggerisciClaude/Alleggerisci.h"

namespace velto::AlleggerisciClaude {

// Packs each transcript lying directly in a project folder of ~/.claude/projects
// (with its companion folder); any other path is skipped.
void impacchetta(const std::vector<std::string>& trascrizioni, Esito& esito);

// Puts the chat back where it was and removes its archive. The archive is
// listed first: only the chat's own entries ("<id>.jsonl" and "<id>/…",
// relative, no "..", no link leading out) are accepted, and nothing is ever
// written over. False, with nothing touched, when the chat is already back
// or anything is refused.
bool ripristina(const std::string& archivio);

// Relative path → SHA-256 of every file of the items under `base` (files that
// cannot be read are missing).
// Removes the scratch folders of the pack check that a crashed run left behind (called at start).
void spazzaProvePrivate();

std::map<std::string, std::string> impronteCartella(const std::string& base, const std::vector<std::string>& voci);

}  // namespace velto::AlleggerisciClaude
