#pragma once
// Packing the Claude chats idle for more than 14 days: each into one tar
// archive compressed with xz under Velto's folder of packed chats, made in
// this process (a chat's name never reaches a command line), checked by
// unpacking it into a private scratch folder and comparing every file's
// digest before the chat's files go; and restoring one chat from its archive.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "motore/AlleggerisciClaude/Alleggerisci.h"

namespace velto::AlleggerisciClaude {

// Packs each transcript lying directly in a project folder of ~/.claude/projects
// (with its companion folder); any other path is skipped. The archive is
// written and checked under a scratch name and renamed into place; a chat
// that already has an archive is left as it is.
void impacchetta(const std::vector<std::string>& trascrizioni, Esito& esito);

// Puts the chat back where it was and removes its archive. The archive is
// listed first: only the chat's own entries ("<id>.jsonl" and "<id>/…",
// relative, no "..", no link leading out, at most `massimoByte` in all) are
// accepted, and nothing is ever written over. The chat is unpacked beside its
// place and renamed there only once whole. False, with nothing touched and
// the archive kept, when the chat is already back, anything is refused or
// any step fails.
bool ripristina(const std::string& archivio);
bool ripristina(const std::string& archivio, std::int64_t massimoByte);

// For tests: called before each step of a restore ("cartella", "voce",
// "scrivi", "sposta"); answering true makes that step fail as a full disk
// would. Empty (no step fails) unless a test sets it.
void impostaGuastoRipristino(std::function<bool(std::string_view passo)> guasto);

// Relative path → SHA-256 of every file of the items under `base` (files that
// cannot be read are missing).
// Removes the scratch folders of the pack check that a crashed run left behind (called at start).
void spazzaProvePrivate();

std::map<std::string, std::string> impronteCartella(const std::string& base, const std::vector<std::string>& voci);

}  // namespace velto::AlleggerisciClaude
