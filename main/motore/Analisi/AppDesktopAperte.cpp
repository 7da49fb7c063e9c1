/*
 * Matches the installed desktop apps against what runs now by lowercased id, then turns the ids
 * found into lowercased names.
 */
#include "motore/Analisi/AppDesktopAperte.h"

#include <algorithm>

#include "motore/Analisi/Sonde.h"
#include "piattaforma/Minuscolo.h"

namespace velto {

std::set<std::string> idAppDesktopAperte(const std::vector<AppDesktop>& app, const std::string& processi,
                                         const std::set<std::string>& flatpakAttive) {
    std::set<std::string> righe;
    std::size_t i = 0;
    while (i < processi.size()) {
        // A last line without a newline still counts: the failed search is clamped to the text's
        // end. Whole lines are stored, so "code" does not match "code-helper".
        const std::size_t fine = std::min(processi.find('\n', i), processi.size());
        righe.insert(processi.substr(i, fine - i));
        i = fine + 1;
    }
    std::set<std::string> aperte;
    for (const auto& a : app) {
        // A Flatpak app is judged by its live instances alone, even when it also has an
        // executable. An app with neither is never reported as open.
        const bool corre = a.flatpak ? flatpakAttive.contains(*a.flatpak)
                                     : a.eseguibile && righe.contains(minuscolo(*a.eseguibile));
        if (corre) aperte.insert(minuscolo(a.id));
    }
    return aperte;
}

std::set<std::string> nomiAppDesktopAperte() {
    const auto app = leggiAppDesktop();
    const auto aperte = idAppDesktopAperte(app, eseguibiliAttivi(), appFlatpakAttive());
    std::set<std::string> nomi;
    for (const auto& a : app)
        if (aperte.contains(minuscolo(a.id))) nomi.insert(minuscolo(a.nome));
    return nomi;
}

}  // namespace velto
