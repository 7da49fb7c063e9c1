/*
 * Finds the running apps that answer to a name, by two routes over one list of the user's
 * processes. The first keeps the desktop entries that bear the name and are running, and attaches
 * the pids whose program file name matches the entry's. The second looks for a bundle folder on
 * each program's path, and adds the pid to an app already found under that name or starts a new
 * one.
 */
#include "motore/Disinstalla/AppAperte.h"

#include <algorithm>

#include "motore/Analisi/AppDesktopAperte.h"
#include "motore/NomiApp/NomiDelleApp.h"
#include "piattaforma/AppDesktop.h"
#include "piattaforma/Minuscolo.h"
#include "piattaforma/Processi.h"

namespace velto {
namespace {

// The bundle name ("Foo" for ".../Foo.app/Contents/MacOS/foo") of the first
// bundle on the program's path; empty outside every bundle.
std::string bundleDelProgramma(const std::string& programma) {
    std::size_t inizio = 0;
    while (inizio < programma.size()) {
        const std::size_t fine = std::min(programma.find('/', inizio), programma.size());
        const std::string_view parte(programma.data() + inizio, fine - inizio);
        // The scan goes from the left, so the outermost bundle wins. The length test rejects a
        // folder called just ".app", which would give an empty name.
        if (parte.size() > 4 && parte.ends_with(".app")) return std::string(parte.substr(0, parte.size() - 4));
        inizio = fine + 1;
    }
    return {};
}

}  // namespace

std::vector<AppAperta> trovaAppAperte(const std::string& nome) {
    const std::string cercato = minuscolo(nome);
    std::vector<AppAperta> aperte;
    const TabellaProcessi tabella;
    std::vector<std::pair<int, std::string>> programmi;
    for (const int pid : tabella.elenco().value_or(std::vector<int>{}))
        if (tabella.dellUtente(pid))
            if (auto e = tabella.eseguibile(pid)) programmi.emplace_back(pid, std::move(*e));

    const auto desktop = leggiAppDesktop();
    std::string righe;
    for (const auto& [pid, programma] : programmi) righe += minuscolo(programma.substr(programma.rfind('/') + 1)) + "\n";
    const auto accese = idAppDesktopAperte(desktop, righe, appFlatpakAttive());
    const NomiDelleApp nomi(desktop);
    for (const auto& app : desktop) {
        if (!nomi.eNomeDi(app, nome) || !accese.contains(minuscolo(app.id))) continue;
        // The pid list can stay empty: an entry without eseguibile, or whose file name matches no
        // process, is still reported as open.
        AppAperta a{nomi.di(app), {}};
        for (const auto& [pid, programma] : programmi)
            if (app.eseguibile && minuscolo(programma.substr(programma.rfind('/') + 1)) ==
                                      minuscolo(app.eseguibile->substr(app.eseguibile->rfind('/') + 1)))
                a.pid.push_back(pid);
        aperte.push_back(std::move(a));
    }
    for (const auto& [pid, programma] : programmi) {
        const std::string bundle = bundleDelProgramma(programma);
        if (bundle.empty() || minuscolo(bundle) != cercato) continue;
        // Several processes of one bundle gather in one entry. This comparison respects case,
        // unlike the search, so "Foo" and "foo" stay apart.
        const auto gia = std::find_if(aperte.begin(), aperte.end(), [&](const AppAperta& a) { return a.nome == bundle; });
        if (gia != aperte.end()) gia->pid.push_back(pid);
        else aperte.push_back({bundle, {pid}});
    }
    return aperte;
}

}  // namespace velto
