#pragma once
// Where a downloaded file came from, as the browser or tool that saved it
// recorded it on the file itself.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velto {

// The recorded addresses, the download's own first, then the page that led to
// it (the `user.xdg.origin.url` and `user.xdg.referrer.url` attributes that
// Linux browsers and wget write); empty when none was recorded. Links are not followed.
std::vector<std::string> indirizziDiProvenienza(const std::string& percorso);

// The size of the quarantine mark that the system puts on downloads, or nothing
// when this system puts no such mark on any file (so its absence says nothing).
std::optional<std::int64_t> segnoDiQuarantena(const std::string& percorso);

}  // namespace velto
