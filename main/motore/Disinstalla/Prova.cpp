/*
 * Turns the user's choices into a removal plan and computes the figures shown for it. preparaProva
 * takes the found apps in order and sorts what was chosen into things to remove, things gone or
 * refused, and apps still running. The other functions only read the resulting lists.
 */
#include "motore/Disinstalla/Prova.h"

#include <cstdlib>
#include <filesystem>

#include "motore/Disinstalla/AppAperte.h"
#include "motore/Disinstalla/Permesso.h"
#include "motore/Sistema/Utilita.h"

namespace velto::Disinstalla {
namespace {

// The link itself is examined, so a dangling symbolic link still exists and can be removed. A
// lookup that fails counts as absent.
bool esiste(const std::string& percorso) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(percorso, ec));
}

}  // namespace

Prova preparaProva(const std::vector<Disinstallazione>& trovate, const std::set<std::string>& togliApp,
                   const std::set<std::string>& resti, const AppInEsecuzione& inEsecuzione) {
    const AppInEsecuzione aperta = inEsecuzione ? inEsecuzione
                                                : [](const std::string& nome) { return !trovaAppAperte(nome).empty(); };
    Prova prova;
    for (const auto& d : trovate) {
        // Checked before the choices: a running app is listed even if nothing of it was chosen,
        // and its leftovers reach neither elementi nor sparite.
        if (aperta(d.app.nome)) {
            prova.aperte.push_back(d.app.nome);
            continue;
        }
        if (togliApp.contains(d.app.percorso)) {
            if (esiste(d.app.percorso)) prova.app.push_back(d.app);
            else prova.sparite.push_back(d.app.percorso);
        }
        // Leftovers are chosen independently of their app, so they can go while the app stays.
        for (const auto& r : d.resti) {
            if (!resti.contains(r.percorso)) continue;
            // An entry with a package identifier skips both tests; any other must still exist and
            // pass restoPermesso.
            if (r.pacchetto || (esiste(r.percorso) && restoPermesso(r.percorso))) prova.elementi.push_back({d.app.nome, r});
            else prova.sparite.push_back(r.percorso);
        }
    }
    return prova;
}

int quantiDiSistema(const std::vector<ElementoProva>& elementi, const std::vector<AppDaTogliere>& app) {
    int n = 0;
    for (const auto& e : elementi) n += e.resto.root ? 1 : 0;
    for (const auto& a : app) n += a.diSistema ? 1 : 0;
    return n;
}

// The set gives each name once and in order, however many personal leftovers an app has.
std::vector<std::string> appConDatiTuoi(const std::vector<ElementoProva>& elementi) {
    std::set<std::string> nomi;
    for (const auto& e : elementi)
        if (e.resto.personale) nomi.insert(e.app);
    return {nomi.begin(), nomi.end()};
}

std::int64_t pesoProva(const std::vector<ElementoProva>& elementi, const std::vector<AppDaTogliere>& app) {
    std::int64_t totale = 0;
    for (const auto& a : app)
        if (__builtin_add_overflow(totale, a.byte, &totale)) std::abort();
    for (const auto& e : elementi)
        if (__builtin_add_overflow(totale, e.resto.byte, &totale)) std::abort();
    return totale;
}

// Saturates on overflow, where pesoProva aborts. An AppImage of 100 bytes with 50 of personal data
// and 20 of cache gives 20.
std::int64_t pesoPerSempre(const Prova& prova) {
    std::int64_t totale = 0;
    for (const auto& a : prova.app)
        if (a.tipo() != TipoApp::appImage && a.tipo() != TipoApp::programmaInCasa) totale = sommaSatura(totale, a.byte);
    for (const auto& e : prova.elementi)
        if (!e.resto.personale) totale = sommaSatura(totale, e.resto.byte);
    return totale;
}

int quantiServizi(const std::vector<ElementoProva>& elementi) {
    int n = 0;
    for (const auto& e : elementi) n += e.resto.servizioDaFermare() ? 1 : 0;
    return n;
}

}  // namespace velto::Disinstalla

namespace velto {

std::optional<bool> permessoGestioneApp() { return std::nullopt; }

}  // namespace velto
