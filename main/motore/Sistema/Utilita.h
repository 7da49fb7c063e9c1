#pragma once
// Small helpers that many features share, so that they all compare names,
// read the free disk space, write a percentage and read an on/off setting the
// same way. Free functions without state, callable from any thread.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

// The text with everything but the ASCII letters and digits removed, order and
// case kept: "Café Pro 2.0-beta" → "CafPro20beta". Callers lowercase first.
std::string soloLettereECifre(std::string_view testo);

// The pieces of the text between separators, empty ones dropped: the lines of
// a tool's output, the components of an identifier or a path.
std::vector<std::string> partiNonVuote(std::string_view testo, char separatore);

// The text with its first byte upper-cased when it is an ASCII letter.
std::string conMaiuscola(std::string testo);

struct SpazioDisco {
    std::int64_t libero = 0;   // what an ordinary user can still write
    std::int64_t totale = 0;
    bool operator==(const SpazioDisco&) const = default;
};
// Free and total bytes of the volume that holds the home (the platform's
// reading of the volume); absent when unreadable.
std::optional<SpazioDisco> spazioDiscoAvvio();

// A whole regular file's bytes, within a size limit and without following a
// link; nothing when it cannot be opened or the read fails.
std::optional<std::string> leggiTutto(const std::filesystem::path& file);

// A percentage already scaled to 0–100: whole from 9.95 up ("10%", "1234%"),
// one fraction digit in the user's locale below it ("9,9%", "0,0%").
std::string testoPercentuale(double percento);

// Sums that stop at the type's limits instead of wrapping round.
std::int64_t sommaSatura(std::int64_t a, std::int64_t b);
std::uint64_t sommaSatura(std::uint64_t a, std::uint64_t b);

// The Boolean stored under `chiave` in the user's settings; true when the key is
// missing or holds anything but a Boolean.
bool impostazioneAttiva(const std::string& chiave);

}  // namespace velto
