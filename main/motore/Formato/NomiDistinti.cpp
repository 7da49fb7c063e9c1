/*
 * Replaces repeated labels in two passes, leaving the order of rows unchanged.
 */
#include "motore/Formato/NomiDistinti.h"

#include <map>

namespace velto {

std::vector<std::string> distintiDaiNomonimi(std::vector<std::string> etichette,
                                             const std::function<std::string(std::size_t)>& distinto) {
    // Counting ends before any replacement, so the first namesake changes too.
    std::map<std::string, int> quante;
    for (const std::string& e : etichette) ++quante[e];
    for (std::size_t i = 0; i < etichette.size(); ++i)
        if (quante[etichette[i]] > 1) etichette[i] = distinto(i);
    return etichette;
}

}  // namespace velto
