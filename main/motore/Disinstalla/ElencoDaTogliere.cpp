/*
 * Holds the state of the app list and derives the visible rows from it through the functions of
 * ElencoApp. Setters pass the field, one of the two versions and the notifier to impostaCampo, so
 * a change made around them would not be told. Ticks are stored as paths and outlive a change of
 * search or order, but not a new reading that lacks the app.
 */
#include "motore/Disinstalla/ElencoDaTogliere.h"

#include <algorithm>
#include <iterator>

namespace velto {

void ElencoDaTogliere::impostaCerca(std::string testo) { impostaCampo(cerca_, std::move(testo), versioneScelta_, avvisa_); }
void ElencoDaTogliere::impostaOrdine(Disinstalla::Ordine o) { impostaCampo(ordine_, o, versioneElenco_, avvisa_); }
void ElencoDaTogliere::impostaTueAperte(bool aperte) { impostaCampo(tueAperte_, aperte, versioneScelta_, avvisa_); }
void ElencoDaTogliere::impostaSceltaApp(std::set<std::string> s) {
    impostaCampo(sceltaApp_, std::move(s), versioneScelta_, avvisa_);
}

std::vector<AppDaTogliere> ElencoDaTogliere::tue() const {
    return Disinstalla::tue(Disinstalla::appFiltrate(app_, cerca_), ordine_);
}

std::vector<Disinstalla::Gruppo> ElencoDaTogliere::gruppi() const {
    return Disinstalla::gruppi(Disinstalla::appFiltrate(app_, cerca_), ordine_);
}

void ElencoDaTogliere::scegliGruppo(const Disinstalla::Gruppo& g) {
    // The toggle works on a copy, so the whole group's change goes through the setter as one.
    auto scelte = sceltaApp_;
    Disinstalla::scegliGruppo(g, scelte);
    impostaSceltaApp(std::move(scelte));
}

void ElencoDaTogliere::accogli(std::vector<AppDaTogliere> elenco) {
    std::set<std::string> percorsi;
    // The paths are gathered first, because the list is moved away on the next step.
    for (const auto& a : elenco) percorsi.insert(a.percorso);
    impostaCampo(app_, std::move(elenco), versioneElenco_, avvisa_);
    std::set<std::string> restano;
    // Both inputs are sets and so already sorted, as set_intersection requires.
    std::set_intersection(sceltaApp_.begin(), sceltaApp_.end(), percorsi.begin(), percorsi.end(),
                          std::inserter(restano, restano.end()));
    impostaSceltaApp(std::move(restano));
}

// Goes by the full list and not the filtered one, so a search cannot leave a ticked app out.
std::vector<AppDaTogliere> ElencoDaTogliere::scelte() const {
    std::vector<AppDaTogliere> scelte;
    for (const auto& a : app_)
        if (sceltaApp_.contains(a.percorso)) scelte.push_back(a);
    return scelte;
}

// The apps read, their order and the fold stay as they were.
void ElencoDaTogliere::riparti() {
    impostaSceltaApp({});
    impostaCerca({});
}

}  // namespace velto
