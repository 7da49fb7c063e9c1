/*
 * Recognises build folders by their lowercased name and a marker file, then turns the large ones
 * into items. etichettaCompilazione answers for a single folder; guardaCompilazioni takes a
 * collected list, drops the untouchable paths, weighs the rest together and judges them one by
 * one. The verdict is on the whole project: its latest change and the folders programs work in
 * decide whether the item is offered or listed as excluded. The folder dates must arrive sorted by
 * path, because they are searched by halving.
 */
#include "motore/Analisi/Sorgenti/Compilazioni.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <map>
#include <string_view>

#include "motore/Analisi/PercorsoIntoccabile.h"
#include "motore/Analisi/PesaturaParallela.h"
#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/Sorgenti/GiroFileUtente.h"
#include "motore/Analisi/Sorgenti/LimitiFileUtente.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Analisi/TestiAnalisi.h"
#include "motore/Analisi/TestiSorgentiSviluppo.h"
#include "motore/Analisi/UtilitaSorgenti.h"

namespace velto {
namespace {

struct Compilazione {
    std::string_view nome;
    std::string_view condizione;   // "" none; a final "*": inside the folder; else beside it
    std::string_view etichetta;
};

// Names are stored in lower case because trova compares them exactly with a name already lowered,
// so a folder called Pods is found as "pods". An empty condition means the name alone is enough.
constexpr std::array<Compilazione, 12> tabella{{
    {"node_modules", "package.json", etichettaLibrerieJavaScript},
    {"target", "Cargo.toml", etichettaCompilazioneRust},
    {".build", "Package.swift", etichettaCompilazioneSwift},
    {".next", "package.json", etichettaCompilazioneNext},
    {".nuxt", "package.json", etichettaCompilazioneNuxt},
    {".svelte-kit", "package.json", etichettaCompilazioneSvelteKit},
    {".turbo", "", etichettaCacheTurborepo},
    {".parcel-cache", "", etichettaCacheParcel},
    {".venv", "pyvenv.cfg*", etichettaAmbientePython},
    {"venv", "pyvenv.cfg*", etichettaAmbientePython},
    {".gradle", "", etichettaCompilazioneGradle},
    {"pods", "Podfile", etichettaLibrerieCocoaPods},
}};

// Folders inside a project that hold its build outputs in turn.
constexpr std::array<std::string_view, 7> cartelleDelProgetto{"src-tauri", "app",      "client", "server",
                                                              "frontend",  "backend", "web"};

// The pointer refers to the constant table, so it stays valid for the whole run; nullptr means the
// name is not listed.
const Compilazione* trova(std::string_view nome) {
    const auto it = std::find_if(tabella.begin(), tabella.end(), [&](const Compilazione& c) { return c.nome == nome; });
    return it == tabella.end() ? nullptr : &*it;
}

std::string genitore(const std::string& p) { return p.substr(0, p.rfind('/')); }

// Only ASCII letters change, so the bytes of accented UTF-8 letters pass through untouched.
std::string minuscolo(std::string t) {
    for (char& c : t)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return t;
}

// Climbs one more level when the build sits in a known inner folder: /p/gioco/src-tauri/target
// gives /p/gioco, while /p/gioco/target gives /p/gioco directly.
std::string cartellaProgetto(const std::string& compilazione) {
    const std::string sopra = genitore(compilazione);
    const std::string nome = minuscolo(sopra.substr(sopra.rfind('/') + 1));
    const bool interna = std::find(cartelleDelProgetto.begin(), cartelleDelProgetto.end(), nome) !=
                         cartelleDelProgetto.end();
    return interna ? genitore(sopra) : sopra;
}

// The character after the prefix must be a slash, otherwise /p/gioco2 would count as inside
// /p/gioco.
bool dentroOUguale(const std::string& percorso, const std::string& cartella) {
    return percorso == cartella || (percorso.starts_with(cartella) && percorso.size() > cartella.size() &&
                                    percorso[cartella.size()] == '/');
}

// The last change inside the project, from the walk's folders in path
// order: those inside a project sit together right after it.
double ultimoCambio(const std::string& progetto, const std::string& compilazione,
                    const std::vector<std::pair<std::string, double>>& recentiInOrdine) {
    // Finds the first entry not before p, which is right only while the list is sorted by path in
    // byte order.
    const auto daDove = [&](const std::string& p) {
        return std::lower_bound(recentiInOrdine.begin(), recentiInOrdine.end(), p,
                                [](const std::pair<std::string, double>& e, const std::string& k) { return e.first < k; });
    };
    double ultimo = 0;
    if (const auto it = daDove(progetto); it != recentiInOrdine.end() && it->first == progetto) ultimo = it->second;
    // A second search is needed because siblings can sort between a folder and its contents:
    // "/p/app-old" comes after "/p/app" but before "/p/app/src", since '-' is less than '/'.
    const std::string dentro = progetto + "/";
    for (auto it = daDove(dentro); it != recentiInOrdine.end() && it->first.starts_with(dentro); ++it)
        ultimo = std::max(ultimo, it->second);
    // The build folder's own date counts too, so a fresh build keeps the project recent. With no
    // date from any source the result stays 0, the start of 1970.
    if (const auto d = ultimaModifica(compilazione, 1)) ultimo = std::max(ultimo, d->secondiDal1970());
    return ultimo;
}

}  // namespace

std::optional<std::string> etichettaCompilazione(const std::string& cartella, const std::string& nomeMinuscolo) {
    const Compilazione* c = trova(nomeMinuscolo);
    if (!c) return std::nullopt;
    if (!c->condizione.empty()) {
        // A final "*" looks inside the folder, so /p/venv needs /p/venv/pyvenv.cfg; otherwise the
        // file stands beside it, so /p/target needs /p/Cargo.toml.
        std::string prova;
        if (c->condizione.ends_with('*'))
            prova = cartella + "/" + std::string(c->condizione.substr(0, c->condizione.size() - 1));
        else
            prova = genitore(cartella) + "/" + std::string(c->condizione);
        struct stat st {};
        // lstat does not follow links, so a marker that is itself a link is enough, even if its
        // target is gone.
        if (::lstat(prova.c_str(), &st) != 0) return std::nullopt;
    }
    return std::string(c->etichetta);
}

std::int64_t guardaCompilazioni(const CorsaDelGiro& corsa,
                                const std::vector<std::pair<std::string, std::string>>& compilazioni,
                                const std::vector<std::pair<std::string, double>>& recentePerCartella,
                                const std::map<std::string, std::int64_t>& pesati) {
    // Asked once for all the projects; when no function is set, the set is empty and only the
    // dates can exclude a project.
    const std::set<std::string> alLavoro = corsa.cartelleDiLavoro ? corsa.cartelleDiLavoro() : std::set<std::string>{};
    // The build outputs are measured side by side before they are judged in the walk's order.
    std::vector<std::string> tutte;
    for (const auto& c : compilazioni) tutte.push_back(c.first);
    const std::vector<char> intoccabili = percorsiIntoccabili(tutte);
    // These two lists grow together, so that the weight at index i belongs to daGuardare[i].
    std::vector<std::pair<std::string, std::string>> daGuardare;
    std::vector<std::string> percorsi;
    for (std::size_t i = 0; i < compilazioni.size(); ++i)
        if (!intoccabili[i]) {
            daGuardare.push_back(compilazioni[i]);
            percorsi.push_back(compilazioni[i].first);
        }
    const auto pesi = pesaPercorsiInsieme(percorsi, pesati);
    std::int64_t contati = 0;
    for (std::size_t i = 0; i < daGuardare.size(); ++i) {
        const auto& [percorso, nome] = daGuardare[i];
        const std::string progetto = cartellaProgetto(percorso);
        const auto& peso = pesi[i];
        if (!peso) continue;
        // Counted before the threshold, so that builds too small for an item still reach the
        // returned total.
        contati += peso->contato;
        if (peso->allocato < limiti::sogliaCompilazioneByte) continue;
        const double ultimo = ultimoCambio(progetto, percorso, recentePerCartella);
        // Momento counts from another epoch, so the seconds since 1970 are shifted first.
        const Momento data{ultimo - Momento::differenza1970};
        // An age that cannot be computed becomes 0 days, which keeps the project on the excluded
        // side.
        const std::int64_t giorni = giorniDa(data).value_or(0);
        // A program working anywhere in the project blocks the build, not just one working inside
        // the build folder.
        const bool inUso = std::any_of(alLavoro.begin(), alLavoro.end(),
                                       [&](const std::string& c) { return dentroOUguale(c, progetto); });
        const Compilazione* voce = trova(nome);
        const std::string etichetta = voce ? std::string(voce->etichetta) : etichettaCompilazioneGenerica;
        const std::string titolo = titoloCompilazione(etichetta, relativoACasa(progetto, corsa.casa));

        Ritrovamento r;
        r.grado = 2;
        r.gruppo = gruppoCompilazioniProgetti;
        r.percorsi = {percorso};
        r.byte = peso->liberabile;
        r.azione = VoceSpazio::Azione::elimina();
        r.data = data;
        // Recent or busy projects are still added, marked as excluded, so the list shows them with
        // the reason.
        if (giorni < limiti::giorniProgettoFermo || inUso) {
            r.titolo = titoloCompilazioneEsclusa(titolo);
            r.spiegazione = spiegaCompilazioneEsclusa;
            r.cosaPerdi = perdiNienteDaDire;
            r.esclusa = true;
        } else {
            r.titolo = titolo;
            r.spiegazione = spiegaCompilazione(percorso.substr(percorso.rfind('/') + 1), giorni);
            r.cosaPerdi = perdiCompilazione;
            // Age alone is not enough for a recommendation: the dependencies must also be
            // recreatable.
            r.consigliato = giorni >= limiti::giorniCompilazioneConsigliata && dipendenzeRicreabili(percorso, nome);
        }
        corsa.voci->aggiungi(std::move(r));
    }
    return contati;
}

}  // namespace velto
