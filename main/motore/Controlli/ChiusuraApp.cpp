#include "motore/Controlli/ChiusuraApp.h"

#include <filesystem>
#include <set>
#include <thread>

#include "motore/NomiApp/NomiDelleApp.h"
#include "piattaforma/AppDesktop.h"
#include "piattaforma/Minuscolo.h"
#include "piattaforma/Processi.h"

namespace velto {

namespace {

bool eChat(const std::string& nome) { return minuscolo(nome).find("claude") != std::string::npos; }

// The processes whose program is the app's: by the program's file name, or by
// the executable of the desktop entry that carries that name.
std::vector<int> processiDellApp(const std::string& nome) {
    const std::string cercato = minuscolo(nome);
    std::set<std::string> eseguibili;
    const auto desktop = leggiAppDesktop();
    const NomiDelleApp nomi(desktop);
    for (const AppDesktop& a : desktop)
        if (nomi.eNomeDi(a, nome) && a.eseguibile) eseguibili.insert(*a.eseguibile);
    std::vector<int> trovati;
    const TabellaProcessi tabella;
    const auto pid = tabella.elenco();
    if (!pid) return trovati;
    for (const int p : *pid) {
        if (!tabella.dellUtente(p)) continue;
        const auto e = tabella.eseguibile(p);
        if (!e) continue;
        if (minuscolo(std::filesystem::path(*e).filename().string()) == cercato || eseguibili.contains(*e))
            trovati.push_back(p);
    }
    return trovati;
}

}  // namespace

SistemaChiusura SistemaChiusura::predefinito() {
    SistemaChiusura s;
    s.processi = processiDellApp;
    // The window system is the interface's to reach: until it installs its
    // request, no app can be asked and every one is reported still open.
    s.chiedi = [](const std::vector<int>&) { return false; };
    s.dormi = [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); };
    return s;
}

std::vector<std::string> chiudiAppPerNome(const std::vector<std::string>& nomi,
                                          const std::function<void(const std::string&)>& chiusa,
                                          const SistemaChiusura& sistema) {
    using namespace limiti_chiusura;
    // An app that could not be asked will not close by itself: it is not waited for.
    std::set<std::string> nonChieste;
    for (const auto& n : nomi) {
        if (eChat(n)) continue;
        const auto p = sistema.processi(n);
        if (!p.empty() && !sistema.chiedi(p)) nonChieste.insert(n);
    }
    std::set<std::string> fatte;
    for (auto passato = std::chrono::milliseconds{0};; passato += intervallo) {
        for (const auto& n : nomi) {
            if (eChat(n) || fatte.contains(n) || nonChieste.contains(n) || !sistema.processi(n).empty()) continue;
            fatte.insert(n);
            if (chiusa) chiusa(n);
        }
        std::size_t daAttendere = 0;
        for (const auto& n : nomi)
            if (!eChat(n) && !fatte.contains(n) && !nonChieste.contains(n)) ++daAttendere;
        if (daAttendere == 0 || passato + intervallo > massimo) break;
        sistema.dormi(intervallo);
    }
    sistema.dormi(ultimaOcchiata);
    std::vector<std::string> ancora;
    for (const auto& n : nomi)
        if (!sistema.processi(n).empty()) ancora.push_back(n);
    return ancora;
}

}  // namespace velto
