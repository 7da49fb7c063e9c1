/*
 * Words the readings of memory, consumption, health, background services and apps as result rows,
 * each with a level set by fixed thresholds. Callers pass in finished readings; nothing is
 * measured or remembered here. Some rows are always given, while others appear only past a
 * threshold or when a reading exists, so the length of a list varies and positions should not be
 * relied on. The choice of the busiest app expects a list already filtered by appCandidate,
 * because it does no filtering itself.
 */
#include "motore/Controlli/RighePrestazioni.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "motore/Controlli/LimitiControllo.h"
#include "motore/Controlli/TestiControllo.h"
#include "motore/Formato/Conteggio.h"
#include "motore/Monitor/TestiPannello.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Formato/FormatoNumero.h"
#include "motore/Sistema/Utilita.h"
#include "piattaforma/Minuscolo.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

using Livello = RigaRisultato::Livello;
using namespace limiti_prestazioni;

// Memory sizes go through one formatter here, separate from the testoByte that words disk space in
// the space rows.
std::string memoria(std::uint64_t byte) { return testoByteMemoria(byte); }

}  // namespace

// Only 1 reads as normal; any other value, 0 included, gives the warning.
RigaRisultato rigaPressione(int pressione) {
    if (pressione == 1) return RigaRisultato::nuova("Memoria", "pressione normale", Livello::bene);
    return RigaRisultato::nuova("Memoria", "pressione alta", Livello::attenzione);
}

// Rounds to whole degrees, so 47.6 reads "48 °C".
std::string testoGradi(double gradi) {
    // Far outside any real reading, and not a number, the text saturates rather than overflowing.
    const double tondo = std::isnan(gradi) ? 0 : std::round(gradi);
    // The limit lies well inside the range of long long, which keeps the cast below defined even
    // for an infinity.
    const double limite = 1e15;
    return std::to_string(static_cast<long long>(std::clamp(tondo, -limite, limite))) + " °C";
}

RigaRisultato rigaTemperatura(int termico, std::optional<double> gradi) {
    // Throttling wins over the number: with a state of 2 or more the warning shows even if the
    // degrees look ordinary.
    if (termico >= 2) return RigaRisultato::nuova("Temperatura", rallentatoDalCaldo, Livello::attenzione);
    // A negative state alone is not enough for "cannot be read": when degrees are there they are
    // shown. A state of 0 or 1 without degrees reads "normale".
    if (termico < 0 && !gradi) return RigaRisultato::nuova("Temperatura", nonSiLeggeQui, Livello::info);
    return RigaRisultato::nuova("Temperatura", gradi ? testoGradi(*gradi) : "normale", Livello::bene);
}

// Pressure and used memory are always present; cache and swap join only from their thresholds up.
// A large cache is mere information, swap a warning.
std::vector<RigaRisultato> righeMemoria(const MemoriaSistema& m) {
    std::vector<RigaRisultato> r{rigaPressione(m.pressione),
                                 RigaRisultato::nuova(rigaMemoriaUsata, memoria(m.usata) + " su " + memoria(m.totale),
                                                      Livello::info)};
    if (m.cache >= sogliaCacheFileByte)
        r.push_back(RigaRisultato::nuova(rigaCacheDeiFile, memoria(m.cache) + cacheLaLiberaIlSistema, Livello::info));
    if (m.swap >= sogliaSwapByte)
        r.push_back(RigaRisultato::nuova(rigaSwap, memoria(m.swap), Livello::attenzione));
    return r;
}

std::string testoWatt(double watt) {
    // Written as a negated comparison so that NaN, which fails every comparison, takes this exit
    // together with negative and tiny values.
    if (!(watt >= 0.01)) return menoDiUnCentesimoDiWatt;
    // Smaller figures keep more decimals: 0.5 W gets two, 5 W one and 50 W none. The choice is
    // made on the value before rounding.
    const int cifre = watt < 1 ? 2 : watt < 10 ? 1 : 0;
    return testoNumero(watt, cifre, true) + " W";
}

std::vector<RigaRisultato> righeConsumi(const std::vector<VoceApp>& app, const std::vector<Strumenti::Misura>& strumenti,
                                        const std::vector<Strumenti::Misura>& chat, int core) {
    std::vector<RigaRisultato> r;
    // Points into `app`, so nothing is copied. The comparison is strict: among equal consumers the
    // first one stays.
    const VoceApp* piuWatt = nullptr;
    for (const VoceApp& a : app)
        if (!piuWatt || a.watt > piuWatt->watt) piuWatt = &a;
    if (piuWatt && piuWatt->watt >= sogliaConsumoWatt)
        r.push_back(RigaRisultato::nuova(rigaConsumaPiuBatteria + piuWatt->nome, testoWatt(piuWatt->watt),
                                         piuWatt->watt > sogliaConsumoAltoWatt ? Livello::attenzione : Livello::info));

    // Multiplying the processor share by the number of cores turns it into cores in use: 0.25
    // counts as 2 on eight cores but as 1 on four. Either measure alone is enough to make a tool
    // heavy.
    auto pesante = [core](const Strumenti::Misura& m) {
        return m.cpu * core > sogliaStrumentoPesanteCore || m.memoria > sogliaStrumentoPesanteByte;
    };
    if (!strumenti.empty()) {
        std::uint64_t mem = 0;
        double cpu = 0;
        bool qualcunoPesa = false;
        for (const auto& s : strumenti) {
            mem = sommaSatura(mem, s.memoria);
            cpu += s.cpu;
            qualcunoPesa = qualcunoPesa || pesante(s);
        }
        // The summary warns as soon as one tool is heavy on its own. Many light tools with a large
        // sum stay `bene`, since the total is not compared with anything.
        r.push_back(RigaRisultato::nuova("I tuoi strumenti (" + conteggio(static_cast<std::int64_t>(strumenti.size()), "acceso", "accesi") + ")",
                                         memoria(mem) + " · " + testoPercentuale(cpu),
                                         qualcunoPesa ? Livello::attenzione : Livello::bene));
        // Each heavy tool also gets a row of its own, after the summary and in the list's order.
        for (const auto& s : strumenti)
            if (pesante(s))
                r.push_back(RigaRisultato::nuova(nomeSenzaEquivoci(s.nome) + " pesa", memoria(s.memoria) + " · " + testoPercentuale(s.cpu),
                                                 Livello::attenzione));
    }
    if (!chat.empty()) {
        std::string nomi, valori;
        for (std::size_t i = 0; i < chat.size(); ++i) {
            // The comma operator keeps both appends under the `if`, so names and values gain their
            // separators together and the second value always belongs to the second name.
            if (i) nomi += " · ", valori += " · ";
            nomi += chat[i].nome;
            valori += memoria(chat[i].memoria);
        }
        r.push_back(RigaRisultato::nuova(std::move(nomi), std::move(valori), Livello::info));
    }
    return r;
}

std::vector<RigaRisultato> righeSalute(const Salute::Lettura& l) {
    std::vector<RigaRisultato> r;
    if (l.swapUsato >= sogliaSwapByte)
        r.push_back(RigaRisultato::nuova(rigaSwap, memoria(l.swapUsato), Livello::attenzione));
    r.push_back(rigaTemperatura(l.termico, l.gradi));
    // Three outcomes: no reading gives no row at all, and only a reading of false gives the
    // warning.
    if (l.discoSano)
        r.push_back(*l.discoSano ? RigaRisultato::nuova(rigaSaluteDelDisco, "buona", Livello::bene)
                                 : RigaRisultato::nuova(rigaSaluteDelDisco, segnalaUnGuasto, Livello::attenzione));
    if (l.panic.empty()) r.push_back(RigaRisultato::nuova(rigaRiavviiImprovvisi, "nessuno", Livello::bene));
    else
        r.push_back(RigaRisultato::nuova(rigaRiavviiImprovvisi, std::to_string(l.panic.size()) + in30Giorni,
                                         Livello::attenzione));
    std::int64_t totale = 0;
    for (const auto& [nome, volte] : l.crash) totale = sommaSatura(totale, static_cast<std::int64_t>(volte));
    // A total of at least 1 also proves the list is not empty, which front() below needs.
    if (totale >= 1) {
        // Only the first app is named and compared with the per-app threshold, so the list is
        // expected with the most frequent first. With counts 3 and 1 the value is "4" followed by
        // that app's name; with 1 and 1 nobody stands out, and the 30-day wording follows the "2".
        const auto& [primo, volte] = l.crash.front();
        std::string valore = std::to_string(totale) + (volte >= 2 ? piuSpesso + primo : in30Giorni);
        r.push_back(RigaRisultato::nuova(rigaAppChiuseDaSole, std::move(valore),
                                         volte >= crashFrequentiApp || totale >= crashFrequentiTotale ? Livello::attenzione
                                                                                                      : Livello::info));
    } else {
        r.push_back(RigaRisultato::nuova(rigaAppChiuseDaSole, "nessuna", Livello::bene));
    }
    return r;
}

std::vector<RigaRisultato> righeServiziInBackground(const std::vector<ServizioBG>& servizi) {
    // An empty list gives no row, whereas a list of switched-off services still gives one, with a
    // count of 0.
    if (servizi.empty()) return {};
    int attivi = 0, accesi = 0, sospetti = 0;
    for (const ServizioBG& s : servizi) {
        // Skipping here keeps a switched-off service out of all three counts, the suspicious one
        // included. With five services, one of them off and two of the rest holding a pid, the
        // counts are 4 and 2.
        if (s.spento) continue;
        ++attivi;
        if (s.pid) ++accesi;
        if (s.sospetto) ++sospetti;
    }
    std::vector<RigaRisultato> r{RigaRisultato::nuova(
        rigaServiziInBackground, std::to_string(attivi) + ", " + conteggio(accesi, "acceso", "accesi", "nessuno acceso"), Livello::info)};
    if (sospetti > 0) r.push_back(RigaRisultato::nuova(rigaServiziSospetti, std::to_string(sospetti), Livello::attenzione));
    return r;
}

// Decides which apps may be put forward: the path is preferred, the id stands in when there is
// none, and case is ignored. "claude" excludes wherever it appears in the path, while the slash in
// "/velto.app" makes the whole bundle name match, so "/Applications/MyVelto.app" stays a
// candidate.
bool appCandidata(const VoceApp& app) {
    const std::string chiave = minuscolo(app.percorso ? *app.percorso : app.id);
    return chiave.find("claude") == std::string::npos && !chiave.ends_with("/velto.app");
}

std::vector<VoceApp> appCandidate(const std::vector<VoceApp>& app) {
    std::vector<VoceApp> r;
    for (const VoceApp& a : app)
        if (appCandidata(a)) r.push_back(a);
    return r;
}

std::optional<RigaRisultato> rigaAppPiuAttiva(const std::vector<VoceApp>& candidate) {
    const VoceApp* piu = nullptr;
    for (const VoceApp& a : candidate)
        if (!piu || a.cpu > piu->cpu) piu = &a;
    // The negated test also drops a NaN share. An empty list or a busiest app below the threshold
    // gives no row.
    if (!piu || !(piu->cpu >= sogliaAppAttivaPercento)) return std::nullopt;
    return RigaRisultato::nuova(rigaLavoraDiPiu + piu->nome, testoPercentuale(piu->cpu),
                                piu->cpu > sogliaAppPesantePercento ? Livello::attenzione : Livello::info);
}

// The label changes too, not just the value, so code that looks this row up by its text must know
// both labels.
RigaRisultato rigaAppBloccate(int quante) {
    if (quante <= 0) return RigaRisultato::nuova(etichettaAppBloccate, "nessuna", Livello::bene);
    return RigaRisultato::nuova(rigaAppCheNonRispondono, std::to_string(quante), Livello::attenzione);
}

RigaRisultato rigaAccesoDa(double secondi) {
    std::string durata = testoAccesoDa(secondi);
    for (std::size_t i; (i = durata.find(accesoDa)) != std::string::npos;) durata.erase(i, 10);
    // The threshold is inclusive: an uptime exactly equal to it already suggests a restart.
    if (secondi >= sogliaRiavvioSecondi) return RigaRisultato::nuova(rigaConvieneRiavviarlo, durata, Livello::attenzione);
    return RigaRisultato::nuova(rigaUltimoRiavvio, durata, Livello::bene);
}

// The cycles only complete the label; the level depends on health alone, and a value exactly at
// the threshold is still good.
RigaRisultato rigaBatteria(const SaluteBatteria& b) {
    return RigaRisultato::nuova("Batteria (" + conteggio(b.cicli, "ciclo", "cicli") + ")", std::to_string(b.salute) + "%",
                                b.salute < sogliaBatteriaPercento ? Livello::attenzione : Livello::bene);
}

}  // namespace velto
