// Prints, as JSON on standard output, every app this home and system root
// hold (bundles and desktop-entry apps) with the leftovers the uninstaller
// finds for each. Built with the tests, never installed; HOME names the home
// and VELTO_PROVA_RADICE a fixture system root.
#include <cstdlib>
#include <iostream>

#include <nlohmann/json.hpp>

#include "motore/Disinstalla/AppDelDesktop.h"
#include "motore/Disinstalla/Identita.h"
#include "motore/Disinstalla/RicercaResti.h"
#include "motore/Disinstalla/AppInstallate.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Luoghi.h"

namespace {

const char* nomeTipo(velto::TipoApp t) {
    switch (t) {
        case velto::TipoApp::pacchetto: return "bundle";
        case velto::TipoApp::flatpakUtente: return "flatpak-utente";
        case velto::TipoApp::flatpakSistema: return "flatpak-sistema";
        case velto::TipoApp::debian: return "debian";
        case velto::TipoApp::appImage: return "appimage";
        case velto::TipoApp::programmaInCasa: return "programma-in-casa";
    }
    return "";
}

nlohmann::json restoInJson(const velto::Resto& r) {
    nlohmann::json j{{"percorso", r.percorso}, {"categoria", r.categoria}, {"byte", r.byte},
                     {"root", r.root},         {"personale", r.personale}, {"sistema", r.sistema},
                     {"soloNome", r.soloNome}};
    if (r.label) j["label"] = *r.label;
    if (r.pacchetto) j["pacchetto"] = *r.pacchetto;
    if (r.usatoDa) j["usatoDa"] = *r.usatoDa;
    return j;
}

}  // namespace

int main() {
    velto::Luoghi l = velto::Luoghi::diQuestoProcesso();
    if (const char* r = std::getenv("VELTO_PROVA_RADICE"); r && *r == '/') l.radice = r;
    velto::impostaLuoghi(std::move(l));
    velto::Impostazioni::soloLetturaNelProcesso();

    auto app = velto::leggiAppInstallate();
    for (auto& a : velto::Disinstalla::leggiAppDelDesktop()) app.push_back(std::move(a));
    const auto installate = velto::Disinstalla::idDelleAppInstallate();   // once for the whole list
    nlohmann::json uscita = nlohmann::json::array();
    for (const auto& a : app) {
        const auto trovata = velto::Disinstalla::cercaResti(a, installate);
        nlohmann::json resti = nlohmann::json::array();
        for (const auto& r : trovata.resti) resti.push_back(restoInJson(r));
        nlohmann::json voce{{"nome", a.nome}, {"percorso", a.percorso}, {"bid", a.bid},
                            {"tipo", nomeTipo(a.tipo())}, {"byte", a.byte}, {"resti", resti}};
        if (a.desktop && a.desktop->debian) voce["debian"] = *a.desktop->debian;
        uscita.push_back(std::move(voce));
    }
    std::cout << uscita.dump(2) << '\n';
    return 0;
}
