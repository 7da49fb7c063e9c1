#pragma once
// The command line of a copy started by the quiet relaunch:
// "--dopo-riavvio <old pid> <event number>". Reading it is strict: a number
// written any other way means no hand-over at all.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

inline constexpr std::string_view opzioneDopoRiavvio = "--dopo-riavvio";

// A signed 32-bit decimal: an optional "+" or "-", then digits only. Empty
// text, any other character or an overflow gives nothing.
std::optional<std::int32_t> leggiNumeroProcesso(std::string_view testo);
// An unsigned 64-bit decimal under the same rules ("-0" reads as 0; any other
// negative number gives nothing).
std::optional<std::uint64_t> leggiNumeroEvento(std::string_view testo);

struct Consegna {
    std::int32_t vecchia = 0;     // the old copy's process number
    std::uint64_t evento = 0;     // the file-system event number it handed over
};

// The hand-over named by the first "--dopo-riavvio" of `argomenti` (program
// path first): absent when fewer than two arguments follow it or either fails.
std::optional<Consegna> leggiConsegna(const std::vector<std::string>& argomenti);

// The process to leave out of the single-instance rule: the number after the
// first "--dopo-riavvio" when it reads as one, even without an event number.
std::optional<std::int32_t> processoDaIgnorare(const std::vector<std::string>& argomenti);

}  // namespace velto
