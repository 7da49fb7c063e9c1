/*
 * Maps every path to the folder two levels below a root by splitting text alone, without looking
 * at the disk. The result has one entry for each input, in the same order and with duplicates
 * kept.
 */
#include "motore/SpazzaturaAI/CartelleDiChat.h"

namespace velto {

std::vector<std::string> cartelleDiChat(const std::vector<std::string>& percorsi, const std::string& radice) {
    std::vector<std::string> cartelle;
    for (const std::string& p : percorsi) {
        // Only paths inside the root have levels below it.
        if (!p.starts_with(radice + "/")) {
            cartelle.push_back(p);
            continue;
        }
        const std::string resto = p.substr(radice.size() + 1);
        std::vector<std::string> parti;
        std::size_t inizio = 0;
        // Empty parts between slashes are skipped: with root "/t", "/t//a/b/c" gives "/t/a/b".
        while (inizio <= resto.size() && parti.size() < 2) {
            std::size_t fine = resto.find('/', inizio);
            if (fine == std::string::npos) fine = resto.size();
            if (fine > inizio) parti.push_back(resto.substr(inizio, fine - inizio));
            inizio = fine + 1;
        }
        cartelle.push_back(parti.size() < 2 ? p : radice + "/" + parti[0] + "/" + parti[1]);
    }
    return cartelle;
}

}  // namespace velto
