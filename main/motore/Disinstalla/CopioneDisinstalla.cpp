/*
 * Reads the package names out of apt's simulated removal and checks the form of a flatpak id. The
 * removal code uses both before it lets a package manager act.
 */
#include <algorithm>
#include <cctype>
#include <sstream>

#include "motore/Disinstalla/Esecuzione.h"

namespace velto::Disinstalla {

std::vector<std::string> rimozioniSimulate(const std::string& uscita) {
    std::vector<std::string> pacchetti;
    std::istringstream righe(uscita);
    std::string riga;
    while (std::getline(righe, riga)) {
        if (!riga.starts_with("Remv ")) continue;
        // The name starts after the five characters of "Remv " and ends at the next space: "Remv
        // foo [1.0]" gives "foo", and a line with no further space gives its whole rest.
        const auto fine = riga.find(' ', 5);
        const std::string nome = riga.substr(5, fine == std::string::npos ? std::string::npos : fine - 5);
        if (!nome.empty()) pacchetti.push_back(nome);
    }
    return pacchetti;
}

bool idFlatpak(const std::string& id) {
    int parti = 0;
    std::size_t inizio = 0;
    // The bound includes the end of the text, so an empty id or a trailing dot yields an empty
    // part and is refused: "org.foo." fails on its third part.
    while (inizio <= id.size()) {
        const auto fine = std::min(id.find('.', inizio), id.size());
        const std::string parte = id.substr(inizio, fine - inizio);
        // A leading dash is refused in each part, so an accepted id cannot look like a command
        // option.
        if (parte.empty() || parte.front() == '-') return false;
        const bool buona = std::all_of(parte.begin(), parte.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return (u < 128 && std::isalnum(u)) || c == '_' || c == '-';
        });
        if (!buona) return false;
        ++parti;
        inizio = fine + 1;
    }
    return parti >= 3;
}

}  // namespace velto::Disinstalla
