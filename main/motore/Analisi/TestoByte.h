#pragma once
// The Italian byte-count text in file style (decimal units, as the file
// browser shows sizes): "532 byte", "12 kB", "1,5 MB", "3,27 GB".
#include <cstdint>
#include <string>

namespace velto {

std::string testoByteFile(std::int64_t byte);

}  // namespace velto
