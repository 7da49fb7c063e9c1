/*
 * Holds the ticks and open folds of the leftovers step, and passes each change through a shared
 * helper together with the version it belongs to and the notifier. A new result replaces the found
 * list first, then the ticked apps, the ticked leftovers and the folds.
 */
#include "motore/Disinstalla/SceltaResti.h"

namespace velto {

void SceltaResti::impostaTogliApp(std::set<std::string> s) { impostaCampo(togliApp_, std::move(s), versioneScelte_, avvisa_); }
void SceltaResti::impostaResti(std::set<std::string> s) { impostaCampo(resti_, std::move(s), versioneScelte_, avvisa_); }
void SceltaResti::impostaTendine(std::set<std::string> s) { impostaCampo(tendine_, std::move(s), versioneScelte_, avvisa_); }

void SceltaResti::accogli(std::vector<Disinstallazione> trovate, std::set<std::string> togliApp) {
    // Both sets are worked out before the list is moved into the field, since afterwards `trovate`
    // can no longer be relied on.
    auto predefinita = sceltaPredefinita(trovate);
    auto unica = trovate.size() == 1 ? std::set<std::string>{trovate.front().app.percorso} : std::set<std::string>{};
    sostituisciCampo(trovate_, std::move(trovate), versioneTrovate_, avvisa_);
    impostaTogliApp(std::move(togliApp));
    impostaResti(std::move(predefinita));
    impostaTendine(std::move(unica));
}

void SceltaResti::svuota() { sostituisciCampo(trovate_, {}, versioneTrovate_, avvisa_); }

std::set<std::string> SceltaResti::inverti(std::set<std::string> insieme, const std::string& chiave) {
    if (!insieme.erase(chiave)) insieme.insert(chiave);
    return insieme;
}

std::set<std::string> SceltaResti::sceltaPredefinita(const std::vector<Disinstallazione>& elenco) {
    std::set<std::string> scelti;
    for (const auto& d : elenco)
        for (const auto& r : d.resti)
            if (!r.personale && !r.soloNome && !r.usatoDa) scelti.insert(r.percorso);
    return scelti;
}

}  // namespace velto
