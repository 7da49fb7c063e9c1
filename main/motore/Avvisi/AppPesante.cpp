/*
 * Finds the app that uses the most memory or processor and words the memory and heat alerts around
 * it. appPesante takes the samples and hands the last one, with its sampler, to piuPesante, which
 * skips Velto and keeps the largest. The text functions take that optional result and fall back to
 * a generic sentence when it is empty.
 */
#include "motore/Avvisi/AppPesante.h"

#include <cmath>
#include <thread>

#include "motore/Avvisi/MisureAvvisi.h"
#include "motore/Avvisi/TestiAvvisi.h"
#include "motore/Formato/FormatoByte.h"
#include "piattaforma/Minuscolo.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

// The path test needs no lookup and goes first; a line without that path is still recognised when
// its id leads to a group holding `proprioPid`. An id the sampler does not list counts as another
// app.
bool eVelto(const VoceApp& v, const Processi& campionatore, int proprioPid) {
    if (minuscolo(v.percorso.value_or("")).ends_with("/velto.app")) return true;
    const auto it = campionatore.pidPerGruppo().find(v.id);
    if (it == campionatore.pidPerGruppo().end()) return false;
    for (int pid : it->second)
        if (pid == proprioPid) return true;
    return false;
}

}  // namespace

std::optional<VoceApp> piuPesante(const CampioneProcessi& campione, const Processi& campionatore, bool perMemoria,
                                  int proprioPid) {
    std::optional<VoceApp> scelta;
    for (const VoceApp& v : campione.voci) {
        if (eVelto(v, campionatore, proprioPid)) continue;
        if (!scelta || (perMemoria ? v.memoria > scelta->memoria : v.cpu > scelta->cpu)) scelta = v;
    }
    return scelta;
}

std::optional<VoceApp> appPesante(bool perMemoria, double attesaSecondi, int proprioPid, FontiProcessi fonti) {
    Processi campionatore(std::move(fonti));
    CampioneProcessi campione = campionatore.campiona();
    // Both samples come from one sampler, and the second replaces the first, so the choice rests
    // on the later figures alone. A wait of 0 or less keeps the first sample.
    if (attesaSecondi > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(attesaSecondi));
        campione = campionatore.campiona();
    }
    return piuPesante(campione, campionatore, perMemoria, proprioPid);
}

bool eAppClaude(const VoceApp& app) {
    const std::string chi = minuscolo(app.percorso.value_or(app.id));
    return chi.find("claude") != std::string::npos || chi.ends_with("/velto.app");
}

std::string testoMemoria(const std::optional<VoceApp>& app) {
    if (!app) return testoMemoriaGenerico;
    const std::string memoria = testoByteMemoria(app->memoria);
    if (eAppClaude(*app)) return claudeUsa + memoria + daVeltoPuoiAlleggerirlo;
    return app->nome + appUsa + memoria + apriVeltoCosaChiudere;
}

std::string testoCaldo(const std::optional<VoceApp>& app) {
    // The negated comparison also sends a share that is not a number to the generic text. With the
    // limit at 5, a share of 4.9 names nobody, while 42.6 is named and shown as 43.
    if (!app || !(app->cpu >= misure::caldoNominaDaPercento)) return testoCaldoGenerico;
    return inizioCaldoConApp + nomeSenzaEquivoci(app->nome) + " (" +
           std::to_string(std::lround(app->cpu)) + percentoDelProcessore;
}

}  // namespace velto
