/*
 * Runs one update check on its own thread and turns the list it returns into a text report. The
 * timing covers the check alone, not the formatting, and writing the report ends the process.
 */
#include "Prove/MisuraAggiornamenti.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "Prove/AiutiProve.h"
#include "motore/Aggiornamenti/ControlloAggiornamenti.h"

namespace velto::Prove {

std::vector<std::string> righeAggiornamenti(const std::vector<Aggiornamenti::Aggiornamento>& elenco, double secondi) {
    std::size_t nuove = 0;
    // The verdict is added as 0 or 1, so the sum is the number of apps to update.
    for (const auto& a : elenco) nuove += a.daAggiornare();
    char tempo[32];
    std::snprintf(tempo, sizeof tempo, "%.1f", secondi);
    std::vector<std::string> righe{std::to_string(elenco.size()) + " app in " + tempo + " s · nuove " +
                                   std::to_string(nuove)};
    // A record without a new version shows "?", and one without news leaves its last column empty,
    // so the columns keep their places.
    for (const auto& a : elenco)
        righe.push_back(std::string(a.daAggiornare() ? "NUOVA" : "-") + "\t" + a.nome + "\t" + a.installata + " → " +
                        a.nuova.value_or("?") + "\t" + Aggiornamenti::testoFonteMostrato(a) + "\t" +
                        a.novita.value_or(""));
    return righe;
}

void misuraAggiornamenti(const std::string& file) {
    // The path is captured by copy, since the caller's string may be gone while the detached
    // thread still runs.
    std::thread([file] {
        const auto inizio = std::chrono::steady_clock::now();
        const auto elenco = Aggiornamenti::controllaAggiornamenti().elenco;
        const double secondi = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
        scriviEsitoEdEsci(righeAggiornamenti(elenco, secondi), file);
    }).detach();
}

}  // namespace velto::Prove
