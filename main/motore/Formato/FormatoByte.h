#pragma once
// Byte counts as the app writes them on every page: "Zero KB", "1 byte", "999 byte",
// "12 KB", "12,3 MB", "1,23 GB". Whole numbers for bytes and KB, one fraction
// digit for MB, two from GB up, trailing zeros dropped, decimal comma.
#include <cstdint>
#include <string>
#include <vector>

namespace velto {

enum class StileByte {
    file,      // 1 KB = 1000 byte: sizes on disk
    memoria,   // 1 KB = 1024 byte: memory
};

std::string testoByte(std::int64_t byte, StileByte stile = StileByte::file);
// An unsigned count (a memory sum) capped at the largest signed 64-bit value first.
std::string testoByteSenzaSegno(std::uint64_t byte, StileByte stile = StileByte::file);
// The figures of parts shown under their total `totale`: those written in the
// total's unit are rounded together, largest remainder first, so that as
// printed they add up to the total as printed (3,34 MB and 2,04 MB under
// "5,4 MB" read "3,4 MB" and "2 MB"); a part in a smaller unit reads as alone.
std::vector<std::string> testiDelleParti(std::int64_t totale, const std::vector<std::int64_t>& parti,
                                         StileByte stile = StileByte::file);
// Memory wherever it is shown (a total, what is used, what an app holds): the
// memory style, so "GB" is 2^30 bytes and one figure reads the same on every page.
std::string testoByteMemoria(std::uint64_t byte);

}  // namespace velto
