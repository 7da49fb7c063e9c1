/*
 * Adds up repeated samples of processes, services, memory and heat, then sums them up as result
 * rows. The constructor settles which services to follow and where the readings come from; after
 * that each campiona call adds to the same running totals. righeDelMinuto only reads those totals
 * and divides by the number of samples, so it can be called after any sample and describes the
 * samples taken so far. Sampling and reading share the totals without a lock, so they must not
 * overlap.
 */
#include "motore/Controlli/MinutoPrestazioni.h"

#include <algorithm>

#include "motore/Controlli/LimitiControllo.h"
#include "motore/Controlli/RighePrestazioni.h"
#include "motore/Controlli/Salute.h"
#include "motore/Controlli/Temperatura.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Monitor/TestiPannello.h"
#include "motore/Sistema/Utilita.h"
#include "piattaforma/StatoTermico.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

using Livello = RigaRisultato::Livello;
using namespace limiti_prestazioni;

// Returns null for an empty list. The strict comparison keeps the first of equal values, which
// makes ties follow the order of the list.
template <typename T, typename Valore>
const T* massimo(const std::vector<const T*>& tra, Valore valore) {
    const T* m = nullptr;
    for (const T* t : tra)
        if (!m || valore(*t) > valore(*m)) m = t;
    return m;
}

}  // namespace

MinutoPrestazioni::MinutoPrestazioni(const std::vector<ServizioBG>& daOsservare, FontiProcessi fonti,
                                     LettureMinuto letture)
    : processi_(std::move(fonti)), leggi_(std::move(letture)) {
    // Name and process id are fixed here for the whole minute: a service that restarts under
    // another id is no longer matched.
    for (const ServizioBG& s : daOsservare)
        if (s.pid && !s.spento) misure_.servizi.emplace_back(s.nomeLeggibile(), *s.pid);
    // Empty readers are replaced once here, because campiona calls all three unchecked and calling
    // an empty std::function throws.
    if (!leggi_.memoria) leggi_.memoria = [] { return memoriaDiSistema(); };
    if (!leggi_.termico) leggi_.termico = [] { return termicoGrezzo(statoTermico()); };
    if (!leggi_.gradi) leggi_.gradi = [] { return leggiTemperatura(); };
}

void MinutoPrestazioni::campiona() {
    const CampioneProcessi c = processi_.campiona();
    // Counted even when no app is busy, since this is the divisor of the averages: an app missing
    // from a sample weighs as zero in it.
    ++misure_.letture;
    std::unordered_map<int, std::string> gruppoDelPid;
    // Turns the groups inside out, from process id to group key, so a service can be traced to the
    // group whose processor use is known.
    for (const auto& [chiave, pids] : processi_.pidPerGruppo())
        for (int pid : pids) gruppoDelPid.try_emplace(pid, chiave);
    std::unordered_map<std::string, double> cpuDelGruppo;
    for (const VoceApp& v : c.voci) cpuDelGruppo[v.id] += v.cpu;

    for (const VoceApp& v : c.voci) {
        // Idle apps get no entry until they first use processor or power. Negated tests make a NaN
        // count as idle.
        if (!(v.cpu > 0) && !(v.watt > 0)) continue;
        // The index stored is the position the new entry is about to take, so the append must
        // follow at once. The vector keeps the order of first meeting, which the map alone would
        // lose.
        auto [it, nuovo] = indiceApp_.try_emplace(v.id, misure_.perApp.size());
        if (nuovo) misure_.perApp.emplace_back(v.id, PerApp{v.nome, v, 0, 0, 0});
        PerApp& a = misure_.perApp[it->second].second;
        a.voce = v;
        a.somma += v.cpu;
        a.punta = std::max(a.punta, v.cpu);
        a.watt += v.watt;
    }
    for (const auto& [nome, pid] : misure_.servizi) {
        // A service is charged with the processor use of its whole group, not of its process
        // alone. Without a group or a reading it adds nothing to this sample.
        const auto g = gruppoDelPid.find(pid);
        if (g == gruppoDelPid.end()) continue;
        const auto cpu = cpuDelGruppo.find(g->second);
        if (cpu == cpuDelGruppo.end()) continue;
        auto voce = std::find_if(misure_.cpuServizi.begin(), misure_.cpuServizi.end(), [&](const auto& e) { return e.first == nome; });
        if (voce == misure_.cpuServizi.end()) voce = misure_.cpuServizi.insert(misure_.cpuServizi.end(), {nome, 0.0});
        voce->second += cpu->second;
    }
    const MemoriaSistema m = leggi_.memoria();
    if (m.pressione >= 2) ++misure_.pressioneAlta;
    // Only the first sample sets the starting swap; the final one is overwritten by each sample.
    if (!misure_.swapInizio) misure_.swapInizio = m.swap;
    misure_.swapFine = m.swap;
    misure_.termicoMassimo = std::max(misure_.termicoMassimo, leggi_.termico());
    if (const auto g = leggi_.gradi()) misure_.gradiMassimi = std::max(*g, misure_.gradiMassimi.value_or(0));
}

std::vector<RigaRisultato> righeDelMinuto(const MisureMinuto& mm) {
    // Also keeps the averages below from dividing by zero.
    if (mm.letture == 0) return {};
    const double n = mm.letture;
    std::vector<RigaRisultato> r;
    std::vector<const AppNelMinuto*> candidati;
    for (const auto& [id, a] : mm.perApp)
        if (appCandidata(a.voce)) candidati.push_back(&a);

    // The largest sum is also the largest average, as the divisor is the same for all. A sum of 90
    // over 30 samples gives 3 percent, an information row; above 30 percent it becomes a warning.
    if (const AppNelMinuto* a = massimo(candidati, [](const AppNelMinuto& p) { return p.somma; }); a && a->somma / n >= sogliaAppAttivaPercento)
        r.push_back(RigaRisultato::nuova(minutoLavoraDiPiu + a->nome, testoPercentuale(a->somma / n) + diMedia,
                                         a->somma / n > sogliaAppPesantePercento ? Livello::attenzione : Livello::info));
    std::vector<const AppNelMinuto*> aScatti;
    // A peak must be high in itself and against the app's own average. Over 30 samples, a sum of
    // 240 averages 8, so a peak of 40 passes both 30 and 24; with an average of 15 it would have
    // to reach 45.
    for (const AppNelMinuto* a : candidati)
        if (a->punta >= sogliaPuntaPercento && a->punta >= fattorePunta * (a->somma / n)) aScatti.push_back(a);
    if (const AppNelMinuto* a = massimo(aScatti, [](const AppNelMinuto& p) { return p.punta; }))
        r.push_back(RigaRisultato::nuova("A scatti: " + nomeSenzaEquivoci(a->nome), punteDel + testoPercentuale(a->punta), Livello::info));
    if (const AppNelMinuto* a = massimo(candidati, [](const AppNelMinuto& p) { return p.watt; }); a && a->watt / n >= sogliaWattMinuto)
        r.push_back(RigaRisultato::nuova(minutoConsumaPiuBatteria + nomeSenzaEquivoci(a->nome), testoWatt(a->watt / n), Livello::info));
    if (mm.pressioneAlta > 0)
        r.push_back(RigaRisultato::nuova(minutoMemoria, pressioneAltaPer + std::to_string(2LL * mm.pressioneAlta) + " s",
                                         Livello::attenzione));
    else
        r.push_back(RigaRisultato::nuova(minutoMemoria, "pressione sempre normale", Livello::bene));
    // The values are unsigned, so growth is tested before subtracting: swap that shrank would
    // otherwise wrap to a huge number.
    if (mm.swapInizio && mm.swapFine > *mm.swapInizio && mm.swapFine - *mm.swapInizio >= sogliaCrescitaSwapByte) {
        const auto crescita = std::min<std::uint64_t>(mm.swapFine - *mm.swapInizio, INT64_MAX);
        r.push_back(RigaRisultato::nuova(swapCresciuto,
                                         "+" + testoByte(static_cast<std::int64_t>(crescita), StileByte::memoria) + inUnMinuto,
                                         Livello::attenzione));
    }
    // Slowing from heat takes the place of the temperature row; with neither heat nor a reading,
    // no row appears.
    if (mm.termicoMassimo >= 2)
        r.push_back(RigaRisultato::nuova(minutoCaldo, "rallentato dal caldo", Livello::attenzione));
    else if (mm.gradiMassimi)
        r.push_back(RigaRisultato::nuova(minutoCaldoMassimo, testoGradi(*mm.gradiMassimi), Livello::bene));
    const std::pair<std::string, double>* servizio = nullptr;
    for (const auto& s : mm.cpuServizi)
        if (!servizio || s.second > servizio->second) servizio = &s;
    // The calm row appears only if some service was being watched; otherwise nothing is said about
    // services.
    if (servizio && servizio->second / n >= sogliaServizioPercento)
        r.push_back(RigaRisultato::nuova("Servizio più attivo: " + servizio->first,
                                         testoPercentuale(servizio->second / n) + diMedia, Livello::info));
    else if (!mm.servizi.empty())
        r.push_back(RigaRisultato::nuova(minutoServizi, "tranquilli", Livello::bene));
    return r;
}

}  // namespace velto
