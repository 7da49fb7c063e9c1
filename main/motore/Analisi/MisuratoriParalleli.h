#pragma once
// The workers that measure the big places of the disk while the sources
// scan: Homebrew's dry run, the inside of the apps, the user's Library and
// the named groups of folders. Each is shared between the driver and its
// tasks; the driver reads its results after waiting for its group.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "motore/Analisi/Parallelo.h"
#include "motore/Analisi/PesiSistema.h"
#include "motore/Analisi/PesoPercorso.h"

namespace velto {

class BrewInParallelo : public std::enable_shared_from_this<BrewInParallelo> {
public:
    // Starts the dry run when Homebrew's tool is an executable file; otherwise nothing.
    void avvia();
    GruppoLavori gruppo;
    std::optional<std::pair<std::int64_t, std::string>> risultato;
};

class DentroLeAppInParallelo : public std::enable_shared_from_this<DentroLeAppInParallelo> {
public:
    void avvia();
    GruppoLavori gruppo;
    std::int64_t lingue = 0;
    std::int64_t intel = 0;
};

class LibreriaInParallelo : public std::enable_shared_from_this<LibreriaInParallelo> {
public:
    void avvia(const std::string& libreria, std::vector<std::string> contenitori, InsiemePercorsi esclusi);
    GruppoLavori gruppo;
    std::int64_t totale = 0;
    std::vector<std::pair<std::string, std::int64_t>> contenitori;
    std::mutex lucchetto;
    double parte = 0;
};

struct GruppoDaMisurare {
    std::string nome;
    std::vector<std::string> percorsi;   // "libreria:" + path for a media library
    InsiemePercorsi esclusi;             // folders inside them measured by a row of their own
    bool dalGiro = false;                // measured by the run's walk of the home, not here
};

class MisureInParallelo : public std::enable_shared_from_this<MisureInParallelo> {
public:
    void avvia(const std::vector<GruppoDaMisurare>& gruppi);
    GruppoLavori gruppo;
    std::mutex lucchetto;
    std::map<std::string, std::int64_t> risultati;
    std::vector<std::string> ordine;
};

// The five workers of one run, made fresh for every run.
class MisuratoriDellaCorsa {
public:
    std::shared_ptr<BrewInParallelo> brew = std::make_shared<BrewInParallelo>();
    std::shared_ptr<DentroLeAppInParallelo> dentroLeApp = std::make_shared<DentroLeAppInParallelo>();
    std::shared_ptr<LibreriaInParallelo> libreria = std::make_shared<LibreriaInParallelo>();
    std::shared_ptr<MisureInParallelo> misure = std::make_shared<MisureInParallelo>();
};

// What `brew cleanup -n` says it would free, from its printed text.
std::optional<std::int64_t> byteDaPuliziaBrew(const std::string& testo);
// The bytes of Intel slices named by the first bytes of an executable.
std::int64_t byteIntelNellaTesta(std::string_view testa);
// The languages the user keeps: the fixed ones and the preferred ones in three spellings.
std::set<std::string> lingueTenute(const std::vector<std::string>& preferite);
// The user's preferred languages (codes such as "it-IT").
std::vector<std::string> linguepreferite();
// The pieces of one inside-the-apps walk, on `radici`, added to `lingue` and `intel`.
void guardaDentroLeApp(const std::vector<std::string>& radici, const std::set<std::string>& tenute,
                       std::int64_t& lingue, std::int64_t& intel);

// Allocated bytes of a media library, its second level walked concurrently.
std::int64_t pesaLibreria(const std::string& libreria);
// Allocated bytes of one tree, hard links once, no clone accounting.
std::int64_t pesaAllocato(const std::string& percorso);

}  // namespace velto
