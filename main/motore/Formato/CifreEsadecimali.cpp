/*
 * Turns bytes into lowercase hexadecimal, as separate pairs or one string, through a shared digit
 * table.
 */
#include "motore/Formato/CifreEsadecimali.h"

namespace velto {
namespace {
constexpr char cifre[] = "0123456789abcdef";
}  // namespace

std::vector<std::string> cifreEsadecimali(std::span<const std::uint8_t> byte) {
    std::vector<std::string> r;
    r.reserve(byte.size());
    // High half first, leading zero kept: 0x0a gives "0a".
    for (std::uint8_t b : byte) r.push_back({cifre[b >> 4], cifre[b & 0xf]});
    return r;
}

std::string esadecimale(std::span<const std::uint8_t> byte) {
    std::string r;
    r.reserve(byte.size() * 2);
    for (std::uint8_t b : byte) {
        r += cifre[b >> 4];
        r += cifre[b & 0xf];
    }
    return r;
}

}  // namespace velto
