/*
 * Gathers swap, temperature, thermal state, disk verdict and crash reports into one value, in a
 * single blocking pass that keeps no state between calls. The disk verdict takes two runs of
 * smartctl, one to list the devices and one to question the first of them. Each run may wait up to
 * ten seconds, so a slow disk can hold the caller for about twenty.
 */
#include "motore/Controlli/Salute.h"

#include <nlohmann/json.hpp>

#include "motore/Controlli/Temperatura.h"
#include "motore/Sistema/Comandi.h"
#include "piattaforma/MemoriaSistema.h"
#include "piattaforma/JsonLimitato.h"
#include "piattaforma/StrumentiDiSistema.h"

namespace velto {
namespace {

const char* const smartctl = strumentiDiSistema::smartctl;
constexpr auto attesaSmartctl = std::chrono::milliseconds(10'000);

}  // namespace

// Returns 0, 2, 3 or termicoIgnoto; the step 1 of the scale is not produced here.
int termicoGrezzo(std::optional<StatoTermico> stato) {
    if (!stato) return termicoIgnoto;
    switch (*stato) {
        case StatoTermico::nominale: return 0;
        case StatoTermico::serio: return 2;
        case StatoTermico::critico: return 3;
    }
    return 0;
}

std::optional<bool> saluteDaSmartctl(const std::string& json) {
    const auto j = jsonLimitato(json);
    if (!j.is_object()) return std::nullopt;
    const auto stato = j.find("smart_status");
    if (stato == j.end() || !stato->is_object()) return std::nullopt;
    const auto passato = stato->find("passed");
    // The type is tested before get, which throws on a value that is not a boolean.
    if (passato == stato->end() || !passato->is_boolean()) return std::nullopt;
    return passato->get<bool>();
}

std::optional<bool> leggiSaluteDisco() {
    const auto elenco = nlohmann::json::parse(eseguiComandoEntro(smartctl, {"--scan", "-j"}, attesaSmartctl).uscita,
                                              nullptr, false);
    // The parse is told not to throw, so empty or broken output gives a discarded value that fails
    // is_object. The tests must keep this order: indexing a const object by a missing key is
    // undefined, and so is front on an empty array.
    if (!elenco.is_object() || !elenco.contains("devices") || !elenco["devices"].is_array() ||
        elenco["devices"].empty())
        return std::nullopt;
    const auto& primo = elenco["devices"].front();
    if (!primo.is_object() || !primo.contains("name") || !primo["name"].is_string()) return std::nullopt;
    const std::string disco = primo["name"].get<std::string>();
    // Only a device node the tool itself listed, never an option.
    if (!disco.starts_with("/dev/")) return std::nullopt;
    return saluteDaSmartctl(eseguiComandoEntro(smartctl, {"-H", "-j", disco}, attesaSmartctl).uscita);
}

Salute::Lettura Salute::leggi() {
    Lettura l;
    const MemoriaSistema m = memoriaDiSistema();
    l.swapUsato = m.swap;
    l.swapTotale = m.swapTotale;
    l.gradi = leggiTemperatura();
    l.termico = termicoGrezzo(statoTermico());
    l.discoSano = leggiSaluteDisco();
    RapportiCrash r = leggiRapportiCrash();
    l.panic = std::move(r.panic);
    l.crash = std::move(r.crash);
    l.crashApple = r.crashApple;
    return l;
}

}  // namespace velto
