#pragma once
// Digests of bytes in memory, written as lower-case hexadecimal.
#include <string>
#include <string_view>

namespace velto {

std::string sha256Esadecimale(std::string_view byte);
// The object id git gives a blob with these bytes: SHA-1 over "blob <n>\0" and the bytes.
std::string improntaBlobGit(std::string_view byte);

}  // namespace velto
