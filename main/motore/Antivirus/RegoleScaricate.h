#pragma once
// The downloaded Elastic rules: the user's own file, so only ever an
// addition to the rules Velto installed. They are compiled alone, into a set
// of their own in a namespace of their own, and scanned beside the installed
// set, never in it: nothing the download's text says (a rule of the same
// name, a global rule, a private one) can reach an installed rule.
//
// A set of them reaches a process in one of two ways only: compiled from
// the text by that process, or compiled by this run's preparation child into
// a sealed set in memory (InsiemeInMemoria) that the parent hands on as
// descriptor 3. Never read from a file: the rule library warns that a
// compiled set from an untrusted source can run code in its reader.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "piattaforma/RegoleYara.h"

namespace velto {

// The namespace the download's rules are compiled in.
inline constexpr const char* spazioScaricate = "scaricate";

// The downloaded file, only while its SHA-256 is the one the updater recorded.
std::optional<std::filesystem::path> percorsoRegoleScaricate();
// Its text read once, when the SHA-256 of the bytes read is the recorded
// one and they are UTF-8 text; nothing otherwise (no download, one changed
// or cut short since the updater wrote it, one given up).
std::optional<std::string> testoScaricato();
// The recorded download was given up: its preparation did not end within
// its limits (RegoleLente), and it stays out until a new download.
bool scaricateLasciate();
// The text compiled alone in its own namespace; nothing when it does not
// compile or the rule library cannot be had.
std::unique_ptr<RegoleYara> compilaScaricate(const std::string& testo);

// The download's public rules against the installed ones' names: those in
// use, and those that bear an installed rule's name and are left out.
struct ContoScaricate {
    std::int64_t usate = 0;
    std::set<std::string> lasciate;
};
ContoScaricate contaScaricate(const RegoleYara& scaricate, const std::set<std::string>& installate);

// The parent handed this process a sealed set as its descriptor 3.
bool scaricateDalGenitoreDate();
// The SHA-256 the parent named for that set: 64 hexadecimal digits, written
// and sealed by the parent itself in its descriptor 4 (the one it checked on
// the sealed bytes); nothing when there is no such descriptor. Never read
// from the environment, which any caller of the child sets as it likes.
std::optional<std::string> improntaDalGenitore();
// That set, read back; nothing when there is none, when its bytes are not
// the ones the parent named (no SHA-256, or another: compiled bytes from
// elsewhere are never given to the rule library's loader, and the antivirus
// log says so), or it is not a whole set of the rule library's format. The
// rules `lente` names (the record of that set's slow rules when absent,
// read now) are switched off from the start. The descriptors stay (closed on
// exec) for an engine built later in the same process.
std::unique_ptr<RegoleYara> scaricateDalGenitore(const std::optional<std::vector<std::string>>& lente = std::nullopt);

// Writes the set whole into a descriptor to fill, from its start; the
// SHA-256 of the bytes written and their count, nothing on any failure.
struct InsiemeScritto {
    std::string impronta;
    std::uint64_t byte = 0;
};
std::optional<InsiemeScritto> scriviInsieme(int descrittore, const RegoleYara& regole);
// The SHA-256 of a sealed set's bytes, read from its start.
std::optional<std::string> improntaInsieme(int descrittore);

}  // namespace velto
