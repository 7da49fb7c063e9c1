#pragma once
// Digests of bytes in memory, written as lower-case hexadecimal.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velto {

std::string sha256Esadecimale(std::string_view byte);
// The object id git gives a blob with these bytes: SHA-1 over "blob <n>\0" and the bytes.
std::string improntaBlobGit(std::string_view byte);

enum class TipoImpronta { md5, sha256 };
// The digest of a regular file's bytes, read in 1 MiB pieces so memory stays
// flat; nothing when the file cannot be opened as a regular file (links are
// not followed) or grows past `massimoByte`. A read that fails midway gives the
// digest of what was read.
std::optional<std::string> improntaDelFile(const std::string& percorso, TipoImpronta tipo, std::int64_t massimoByte);

}  // namespace velto
