#pragma once
// Names compared without case: only the ASCII letters change, so a UTF-8 name
// keeps every other byte and no locale decides the result.
#include <string>
#include <string_view>

namespace velto {

inline std::string minuscolo(std::string_view testo) {
    std::string r(testo);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

}  // namespace velto
