#include "piattaforma/NomeMacchina.h"

#include <unistd.h>

#include <array>

#include "piattaforma/LetturaFile.h"
#include "piattaforma/Luoghi.h"

namespace velto {

std::set<std::string> nomiDellaMacchina() {
    std::set<std::string> nomi;
    std::array<char, 256> nome{};
    if (::gethostname(nome.data(), nome.size() - 1) == 0 && nome[0] != '\0') nomi.insert(nome.data());
    if (const auto scritto = leggiFileRegolare(luoghi().diSistema("/etc/hostname").string(), 4096)) {
        const auto fine = scritto->find_first_of(" \t\r\n");
        const std::string primo = scritto->substr(0, fine);
        if (!primo.empty()) nomi.insert(primo);
    }
    return nomi;
}

}  // namespace velto
