/*
 * Decides whether an alert may be delivered now and records it when it may. ammettiAvviso checks
 * the kind's switch, loads the stored moments, applies the throttle to the key from chiaveRitmo,
 * then writes the whole record back. The record lives in the settings, so the throttle holds
 * across restarts, except for threats.
 */
#include "motore/Avvisi/RitmoAvvisi.h"

#include <cmath>
#include <map>

#include "motore/Avvisi/MisureAvvisi.h"
#include "piattaforma/Impostazioni.h"

namespace velto {
namespace {

// The stored moments; any value that is not a number makes the whole record
// unusable, and it is then replaced by this delivery alone.
std::map<std::string, double> ultimiAvvisi(const Impostazioni& impostazioni) {
    std::map<std::string, double> ultimi;
    const auto letto = impostazioni.leggi(chiaveUltimiAvvisi);
    if (!letto || !std::holds_alternative<MappaImpostazioni>(letto->valore)) return ultimi;
    for (const auto& [chiave, valore] : std::get<MappaImpostazioni>(letto->valore)) {
        double momento = 0;
        // A moment may be stored as a floating or a whole number; both are read as seconds.
        if (const auto* d = std::get_if<double>(&valore.valore)) momento = *d;
        else if (const auto* i = std::get_if<std::int64_t>(&valore.valore)) momento = static_cast<double>(*i);
        else return {};
        // An infinite moment would keep its key quiet for good, so it voids the record like any
        // other unusable value.
        if (!std::isfinite(momento)) return {};
        ultimi[chiave] = momento;
    }
    return ultimi;
}

}  // namespace

std::string chiaveRitmo(TipoAvviso t, const std::string& chiavePropria) {
    std::string chiave(nomeAvviso(t));
    // Each own key gets a throttle of its own: "disco|grave" can be delivered right after "disco",
    // since neither looks at the other's moment.
    if (!chiavePropria.empty()) chiave += "|" + chiavePropria;
    return chiave;
}

double intervalloAvvisoSecondi(TipoAvviso t) {
    switch (t) {
        case TipoAvviso::memoria: return misure::intervalloMemoriaSecondi;
        case TipoAvviso::caldo: return misure::intervalloCaldoSecondi;
        case TipoAvviso::disco: return misure::intervalloDiscoSecondi;
        case TipoAvviso::minaccia: return misure::intervalloMinacciaSecondi;
        case TipoAvviso::cestino: return misure::intervalloCestinoSecondi;
    }
    return misure::intervalloDiscoSecondi;
}

std::optional<AvvisoVisibile> ammettiAvviso(Impostazioni& impostazioni, TipoAvviso tipo, std::string titolo,
                                            std::string testo, const std::string& chiavePropria, bool forzato,
                                            double adesso, double inizioCorsa) {
    if (!forzato && !avvisoAcceso(impostazioni, tipo)) return std::nullopt;
    const std::string chiave = chiaveRitmo(tipo, chiavePropria);
    auto ultimi = ultimiAvvisi(impostazioni);
    if (!forzato) {
        // A moment later than now (a clock set back) keeps the key quiet until
        // now reaches that moment plus the interval.
        const auto it = ultimi.find(chiave);
        // The default `inizioCorsa` is minus infinity, which no stored moment precedes, so without
        // a real start time threats follow the plain interval.
        const bool diUnaCorsaPrima = tipo == TipoAvviso::minaccia && it != ultimi.end() && it->second < inizioCorsa;
        // With a 1800 second interval, a key delivered at 1000 is refused at 2799 and admitted at
        // 2800. Returning here leaves the stored record untouched.
        if (it != ultimi.end() && !diUnaCorsaPrima && adesso - it->second < intervalloAvvisoSecondi(tipo))
            return std::nullopt;
    }
    ultimi[chiave] = adesso;
    // The record is rebuilt without old entries so that it cannot grow without end. The limit of
    // 172800 seconds exceeds the longest interval, 21600, so no dropped entry could still have
    // held an alert back. The key just recorded has age 0 and stays.
    MappaImpostazioni registro;
    for (const auto& [k, momento] : ultimi)
        if (adesso - momento < misure::ricordoAvvisiSecondi) registro.emplace(k, ValoreImpostazione{momento});
    impostazioni.scrivi(chiaveUltimiAvvisi, ValoreImpostazione{std::move(registro)});
    return AvvisoVisibile{chiave, std::move(titolo), std::move(testo), tastoAvviso(tipo),
                          tipo == TipoAvviso::minaccia};
}

}  // namespace velto
