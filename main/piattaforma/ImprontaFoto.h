#pragma once
// What a photo looks like, reduced to a few bits: the stand-in for the image
// feature prints of the similar-photos search. The photo is decoded by a
// well-kept image library, shrunk to a small grey square, and the signs of its
// lowest spatial frequencies become the bits. Resized, recompressed or
// slightly cropped copies of one picture land a few bits apart; unrelated
// pictures differ in about half of them.
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>

namespace velto {

struct ImprontaFoto {
    std::array<std::uint64_t, 1> bit{};
    bool operator==(const ImprontaFoto&) const = default;
};

// Limits of what is decoded at all: a picture larger than these is passed
// over rather than risk the memory of the analysis.
inline constexpr std::int64_t latoMassimoFotoPixel = 30000;
inline constexpr std::int64_t areaMassimaFotoPixel = 200000000;

// The fingerprint of the photo at `percorso`; nothing when it is no image the
// library reads (JPEG, PNG, TIFF, WebP, HEIF where the library has it), when it
// is larger than the limits, or when decoding fails.
std::optional<ImprontaFoto> improntaFoto(const std::string& percorso);

// The share of differing bits, from 0 (the same look) to 1.
inline double distanzaImpronte(const ImprontaFoto& a, const ImprontaFoto& b) {
    int diversi = 0;
    for (std::size_t i = 0; i < a.bit.size(); ++i) diversi += std::popcount(a.bit[i] ^ b.bit[i]);
    return static_cast<double>(diversi) / static_cast<double>(a.bit.size() * 64);
}

}  // namespace velto
