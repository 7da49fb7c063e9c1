#pragma once
// The user's quarantine: one folder per entry under ~/.local/share/velto/Quarantena,
// each holding the item (unless the helper keeps it) and its card
// "scheda-velto.json", which says where the item came from and how it left.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "piattaforma/Orologio.h"

namespace velto {

inline constexpr const char* nomeSchedaQuarantena = "scheda-velto.json";

struct ElementoQuarantena {
    std::string id;          // the entry folder's name: "yyyyMMdd-HHmmss-<name>", "+" until free
    std::string originale;   // the absolute path the item had
    Orologio::Istante data;
    std::vector<std::string> regole;   // "name (description)"
    std::string sha256;                // of the content before the move; empty when unreadable
    std::int64_t byte = 0;
    std::uint16_t permessi = 0;        // mode & 07777 before the move
    bool conPassword = false;
    std::optional<std::uint32_t> proprietario;
    std::optional<std::uint32_t> gruppo;
    std::optional<std::string> aiutante;   // the helper's identifier when the helper keeps the item
    // Written before the move and cleared after it: a card still "in corso" at
    // the next start marks a move that a sudden end interrupted.
    bool inCorso = false;
    // Written before a put-back and gone with the card once it ends: only a
    // card that says so lets the next start clean up what a put-back cut
    // short left outside; any other file at the old place is the user's.
    bool rimettendo = false;
    // Written before the request goes to root, cleared once root's answer
    // names its identifier: an entry that still says so and whose item left
    // its place is root's to hold, found by root from the place and the user.
    bool allaRadice = false;
    // What root answered it holds, read back in its own quarantine: known only
    // to the run that moved the item (the card keeps Velto's own figures), so
    // that run's end says what root confirmed. Unset when root named no size.
    std::optional<std::int64_t> byteDallaRadice;

    static std::filesystem::path cartella();
    // The entries whose cards are sound and whose move is done, newest first.
    static std::vector<ElementoQuarantena> tutti();
    // The card of one entry folder; nothing when missing, broken, of another
    // id than its folder, or not `valido`.
    static std::optional<ElementoQuarantena> leggi(const std::string& nome);

    std::filesystem::path cartellaElemento() const { return cartella() / id; }
    // Where the item lies now: in the helper's quarantine, or in the entry
    // folder (also for an entry root holds without its identifier known).
    std::string percorsoInQuarantena() const;
    // Whether a card can be trusted with a path: an entry name of the shape
    // the move gives, an absolute original without "..", a usable last name.
    bool valido() const;

    bool operator==(const ElementoQuarantena&) const = default;
};

// A single path component usable as a name: not empty, ".", ".." and without "/".
bool nomeSicuro(std::string_view nome);

// The card as stored: pretty-printed JSON with sorted keys, ISO-8601 dates.
std::string testoScheda(const ElementoQuarantena& e);
std::optional<ElementoQuarantena> schedaDaTesto(std::string_view testo);

// Why an item was not moved into the quarantine or out of it, in the user's words.
struct MotivoQuarantena {
    std::string testo;
    // The file is not the one judged (it changed, or another took its place):
    // it is worth judging again.
    bool cambiato = false;
    bool operator==(const MotivoQuarantena&) const = default;
};

}  // namespace velto
