/*
 * Finds large installed apps that have gone long enough without a trace of use and offers each one
 * for the trash. guardaAppInutilizzate lists the bundles, reads their identifiers, asks
 * ultimaTracciaDiUso for the newest date it can find, and weighs just the apps that pass the age
 * test. What remains is sorted by size before it becomes items. An app with no trace at all stays
 * a candidate, and its item then carries no date.
 */
#include "motore/Analisi/Sorgenti/AppInutilizzate.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "motore/Analisi/AnalisiProfonda.h"
#include "motore/Analisi/Sorgenti/LimitiSorgenti.h"
#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Analisi/TestiSorgentiFile.h"
#include "motore/NomiApp/NomiDelleApp.h"
#include "motore/Formato/FormatoData.h"
#include "motore/Sistema/Utilita.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Minuscolo.h"

namespace velto {
namespace {

struct Candidata {
    std::string app;
    std::int64_t byte = 0;
    std::optional<Momento> ultimoUso;
};

// A symbolic link counts as existing whatever it points to, so a linked preference file or support
// folder is still looked at as a trace.
bool esiste(const std::string& p) {
    return haTipoFile(p, TipoFile::cartella) || haTipoFile(p, TipoFile::normale) ||
           haTipoFile(p, TipoFile::collegamentoSimbolico);
}

// The apps of the folder and of its direct subfolders (links to folders not entered).
std::vector<std::string> appInstallate() {
    const std::string applicazioni = luoghi().diSistema("/Applications").string();
    auto nomi = elencaCartella(applicazioni);
    std::sort(nomi.begin(), nomi.end());
    std::vector<std::string> app;
    for (const auto& nome : nomi) {
        const std::string p = applicazioni + "/" + nome;
        // A bundle is itself a folder, so its name is tested first: the walk must not go into it
        // and list the helper apps inside as installed apps.
        if (nome.ends_with(".app")) app.push_back(p);
        else if (haTipoFile(p, TipoFile::cartella))
            for (const auto& dentro : elencaCartella(p))
                if (dentro.ends_with(".app")) app.push_back(p + "/" + dentro);
    }
    return app;
}

// Any failure on the way (no readable plist, no dictionary at its root, no such key, a value that
// is not text) gives an empty string. The app is still judged then, by the traces that go by its
// name.
std::string identificatoreDi(const std::string& app) {
    const auto info = leggiPlist(app + "/Contents/Info.plist");
    if (!info) return {};
    const auto* d = std::get_if<MappaImpostazioni>(&info->valore);
    if (!d) return {};
    const auto it = d->find("CFBundleIdentifier");
    if (it == d->end()) return {};
    const auto* t = std::get_if<std::string>(&it->second.valore);
    return t ? *t : std::string();
}

std::string nomeApp(const std::string& app) { return std::filesystem::path(app).stem().string(); }

}  // namespace

std::string testoUltimoUso(const Momento& data) {
    return testoUsataIntornoAl(dataEstesa(data.istante()));
}

// The dates are pooled and the newest wins, so one fresh trace keeps an app off the list: a search
// date of 300 days ago and a cache folder written 5 days ago count as 5 days.
std::optional<Momento> ultimaTracciaDiUso(const ContestoCorsa& corsa, const AppDellaCorsa& installate, const std::string& app,
                                          const std::string& identificatore) {
    std::vector<Momento> date;
    if (const auto spotlight = ultimoUsoSpotlight(app)) date.push_back(*spotlight);
    const std::string lib = corsa.casa + "/Library/";
    const std::string nome = nomeApp(app);
    std::vector<std::string> tracce;
    if (!identificatore.empty()) {
        tracce.push_back(lib + "Preferences/" + identificatore + ".plist");
        tracce.push_back(lib + "Application Support/" + identificatore);
        tracce.push_back(lib + "Caches/" + identificatore);
        tracce.push_back(lib + "HTTPStorages/" + identificatore);
        tracce.push_back(lib + "Saved Application State/" + identificatore + ".savedState");
    }
    tracce.push_back(lib + "Application Support/" + nome);
    tracce.push_back(lib + "Preferences/" + nome + " Settings");
    // An empty key would be found inside every file name, and every preference file would then
    // pass for a trace of this app.
    if (const std::string chiave = soloLettereECifre(minuscolo(nome)); !chiave.empty())
        for (const auto& voce : elencaCartella(lib + "Preferences"))
            if (soloLettereECifre(minuscolo(voce)).find(chiave) != std::string::npos)
                tracce.push_back(lib + "Preferences/" + voce);
    for (const auto& t : tracce)
        if (esiste(t))
            if (const auto d = ultimaModifica(t, 1)) date.push_back(*d);
    // The path is searched in lower case, and its closing slash limits the match to programs
    // inside the bundle: "/applications/foo.app/" is not found in "/applications/foo.app2/".
    if (installate.processi.find(minuscolo(app) + "/") != std::string::npos) date.push_back(Momento::adesso());
    return dataPiuRecente(date);
}

void guardaAppInutilizzate(const ContestoCorsa& corsa, const AppDellaCorsa& installate, VociDellaCorsa& voci) {
    std::vector<Candidata> candidate;
    for (const auto& app : appInstallate()) {
        const std::string id = identificatoreDi(app);
        if (id.starts_with("com.apple.")) continue;
        const auto uso = ultimaTracciaDiUso(corsa, installate, app, id);
        // The age test comes before the weighing, which has to measure the whole bundle. Without a
        // date there are no days to compare, and the app goes on to the size test.
        if (const auto giorni = giorniDa(uso); giorni && *giorni < limiti::appInutilizzataGiorni) continue;
        const auto peso = pesaPercorso(app);
        if (!peso || peso->liberabile < limiti::sogliaAppByte) continue;
        candidate.push_back({app, peso->liberabile, uso});
    }
    // Largest first; apps of equal size keep the order in which they were listed.
    std::stable_sort(candidate.begin(), candidate.end(),
                     [](const Candidata& a, const Candidata& b) { return a.byte > b.byte; });
    for (auto& c : candidate) {
        Ritrovamento r;
        r.grado = 3;
        r.gruppo = gruppoAppPocoUsate;
        r.titolo = nomeDelFileDellApp(c.app);
        r.percorsi = {c.app};
        r.byte = c.byte;
        r.spiegazione = spiegaAppPocoUsata(c.ultimoUso ? std::optional(testoUltimoUso(*c.ultimoUso)) : std::nullopt);
        r.cosaPerdi = perdiAppPocoUsata;
        r.azione = VoceSpazio::Azione::cestino();
        r.data = c.ultimoUso;
        voci.aggiungi(std::move(r));
    }
}

}  // namespace velto
