#pragma once
// The bytes of a finished digest as text: one "%02x" pair per byte, in order.
// Callers join the pairs with nothing between them.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velto {

std::vector<std::string> cifreEsadecimali(std::span<const std::uint8_t> byte);
// The pairs already joined.
std::string esadecimale(std::span<const std::uint8_t> byte);

}  // namespace velto
