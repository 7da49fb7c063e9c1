#include "supporto/CifreFuoriFormato.h"

#include <regex>

namespace velto::prova {

std::vector<std::string> cifreFuoriFormato(std::string_view testo) {
    // A figure not inside a longer number: digits, an optional fraction, a blank and a unit.
    static const std::regex cifra(R"((^|[^0-9,.])([0-9]+)(,([0-9]+))? (KB|MB|GB|TB|PB)($|[^A-Za-z]))");
    std::vector<std::string> fuori;
    const std::string t(testo);
    for (auto it = std::sregex_iterator(t.begin(), t.end(), cifra); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        const std::string unita = m[5].str();
        const std::size_t decimali = m[4].length() > 0 ? static_cast<std::size_t>(m[4].length()) : 0;
        const std::size_t massimi = unita == "KB" ? 0 : unita == "MB" ? 1 : 2;
        if (m[2].length() >= 4 || decimali > massimi) fuori.push_back(m[2].str() + m[3].str() + " " + unita);
    }
    return fuori;
}

}  // namespace velto::prova
