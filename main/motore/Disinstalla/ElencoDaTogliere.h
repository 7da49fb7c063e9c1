#pragma once
// The app step's list: the installed apps as last read, the ticks, the
// search, the order and the fold of the person's own apps.
#include <set>
#include <string>
#include <vector>

#include "motore/Disinstalla/AppDaTogliere.h"
#include "motore/Disinstalla/CampoDisinstalla.h"
#include "motore/Disinstalla/ElencoApp.h"

namespace velto {

class ElencoDaTogliere {
public:
    explicit ElencoDaTogliere(AvvisaCampo avvisa = {}) : avvisa_(std::move(avvisa)) {}

    const std::vector<AppDaTogliere>& app() const { return app_; }
    const std::set<std::string>& sceltaApp() const { return sceltaApp_; }
    const std::string& cerca() const { return cerca_; }
    Disinstalla::Ordine ordine() const { return ordine_; }
    bool tueAperte() const { return tueAperte_; }
    // Move on with the ticks, the search and the fold (what the app step
    // updates in place), and with the apps and their order.
    const VersioneModello& versioneScelta() const { return versioneScelta_; }
    const VersioneModello& versioneElenco() const { return versioneElenco_; }

    void impostaCerca(std::string testo);
    void impostaOrdine(Disinstalla::Ordine o);
    void impostaTueAperte(bool aperte);
    void impostaSceltaApp(std::set<std::string> s);

    // What the step shows, from the apps, the search and the order.
    std::vector<AppDaTogliere> tue() const;
    std::vector<Disinstalla::Gruppo> gruppi() const;
    void scegliGruppo(const Disinstalla::Gruppo& g);

    // A new reading of the installed apps: the ticks of apps gone from it drop out.
    void accogli(std::vector<AppDaTogliere> elenco);
    // The ticked apps in the list's order, hidden by the search or not.
    std::vector<AppDaTogliere> scelte() const;
    // A fresh opening: no tick and no search.
    void riparti();

private:
    AvvisaCampo avvisa_;
    VersioneModello versioneScelta_;
    VersioneModello versioneElenco_;
    std::vector<AppDaTogliere> app_;
    std::set<std::string> sceltaApp_;
    std::string cerca_;
    Disinstalla::Ordine ordine_ = Disinstalla::Ordine::alfabetico;
    bool tueAperte_ = false;
};

}  // namespace velto
