/*
 * Stages the shared uninstaller panel with real search results and photographs it in four states.
 * The entry takes the folder and the bundle paths from the arguments; after that the work runs
 * through callbacks: the app list is read, cut down to the wanted bundles, searched for leftovers
 * and loaded into the panel. The panel is one shared object, so what a picture shows depends on
 * the setters called just before it. The end callback runs after the last picture and is what ends
 * the process.
 */
#include "Prove/RestiFoto.h"

#include <set>

#include "Prove/AiutiProve.h"
#include "Prove/ArgomentiProve.h"
#include "Prove/DisinstallaFoto.h"
#include "Prove/Giro.h"
#include "interfaccia/DisinstallaVista/DisinstallaOsservato.h"
#include "motore/Disinstalla/Identita.h"
#include "motore/Disinstalla/RicercaResti.h"

namespace velto::Prove {
namespace {

namespace fs = std::filesystem;
using Passo = PannelloDisinstalla::Passo;

void foto(const std::string& nome, bool scuro, const fs::path& cartella) {
    fotografaModale(nome, scuro, cartella, altezzaModaleRestiPunti);
}

// Every group of leftovers unfolded: the app's path, "|", the category.
std::set<std::string> tendineAperte(const std::set<std::string>& gia, const std::vector<Disinstallazione>& trovate) {
    std::set<std::string> tendine = gia;
    for (const auto& d : trovate)
        for (const auto& r : d.resti) tendine.insert(d.app.percorso + "|" + r.categoria);
    return tendine;
}

// Adds the leftovers marked personale to those already chosen and removes none; a path that was
// chosen before stays in the set once.
std::set<std::string> conDatiTuoi(const std::set<std::string>& gia, const std::vector<Disinstallazione>& trovate) {
    std::set<std::string> resti = gia;
    for (const auto& d : trovate)
        for (const auto& r : d.resti)
            if (r.personale) resti.insert(r.percorso);
    return resti;
}

// The leftovers step as the search for these apps leaves it, each app ticked and unfolded.
void mettiAiResti(PannelloDisinstalla& p, std::vector<AppDaTogliere> app, const std::vector<Disinstallazione>& trovate) {
    std::set<std::string> percorsi;
    for (const auto& d : trovate) percorsi.insert(d.app.percorso);
    p.elenco().accogli(std::move(app));
    p.elenco().impostaSceltaApp(percorsi);
    p.scelta().accogli(trovate, percorsi);
    p.scelta().impostaTendine(percorsi);
    p.passi().vai(Passo::resti);
}

void fotografaTrovate(const fs::path& cartella, std::vector<AppDaTogliere> app, std::vector<Disinstallazione> trovate) {
    auto& p = DisinstallaOsservato::condiviso().motore();
    mettiAiResti(p, app, trovate);
    p.scelta().impostaTendine(tendineAperte(p.scelta().tendine(), trovate));
    foto("resti-chiaro", false, cartella);
    foto("resti-scuro", true, cartella);
    // Staging again takes the panel back to the leftovers step with the search's own data, so the
    // summary does not start from the unfolded state of the first two pictures. Both stagings
    // receive a copy of the app list, because the function moves its parameter into the panel.
    mettiAiResti(p, app, trovate);
    p.vaiAllaConferma();
    foto("riepilogo-come-parte-chiaro", false, cartella);
    // The choice is widened after the first summary was requested, so the confirmation has to be
    // requested again for the second one.
    p.scelta().impostaResti(conDatiTuoi(p.scelta().resti(), trovate));
    p.vaiAllaConferma();
    foto("riepilogo-con-dati-tuoi-chiaro", false, cartella);
}

}  // namespace

// Paths are compared as whole strings, so a bundle written differently from the installed path
// finds nothing and is dropped without a message. A bundle named twice counts once, thanks to the
// set.
std::vector<AppDaTogliere> appScelte(const std::vector<AppDaTogliere>& installate,
                                     const std::vector<std::string>& pacchetti) {
    const std::set<std::string> cercati(pacchetti.begin(), pacchetti.end());
    std::vector<AppDaTogliere> scelte;
    for (const auto& a : installate)
        if (cercati.contains(a.percorso)) scelte.push_back(a);
    return scelte;
}

std::vector<Disinstallazione> cercaRestiDi(const std::vector<AppDaTogliere>& app) {
    // Read before the loop, so that all the searches compare against the same list of installed
    // apps.
    const auto installate = Disinstalla::idDelleAppInstallate();
    std::vector<Disinstallazione> trovate;
    for (const auto& a : app) trovate.push_back(Disinstalla::cercaResti(a, installate));
    return trovate;
}

void fotografaResti(const fs::path& cartella, std::vector<std::string> pacchetti, std::function<void()> fine) {
    std::error_code e;
    fs::create_directories(cartella, e);
    leggiAppInFondo([cartella, pacchetti = std::move(pacchetti), fine = std::move(fine)](std::vector<AppDaTogliere> app) {
        auto scelte = appScelte(app, pacchetti);
        inFondo<std::vector<Disinstallazione>>(
            [scelte] { return cercaRestiDi(scelte); },
            [cartella, app = std::move(app), fine](std::vector<Disinstallazione> trovate) {
                fotografaTrovate(cartella, app, std::move(trovate));
                fine();
            });
    });
}

bool avviaRestiFoto(const ArgomentiProve& a) {
    const auto i = a.posizione("--resti-foto", 2);
    if (!i) return false;
    const auto cartella = cartellaDelGiro(a, "--resti-foto");
    // Skips the switch and the folder: with the switch at index 0 the folder is at 1 and the
    // bundles run from index 2 to the end.
    std::vector<std::string> pacchetti(a.tutti().begin() + static_cast<long>(*i) + 2, a.tutti().end());
    pausa(0, [c = *cartella, pacchetti] { fotografaResti(c, pacchetti, [] { esciDalGiro(); }); });
    return true;
}

}  // namespace velto::Prove
