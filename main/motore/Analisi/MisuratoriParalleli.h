#pragma once
// The workers that measure the big places of the disk while the sources
// scan: Homebrew's dry run, the inside of the apps, the user's Library and
// the named groups of folders. Each is shared between the driver and its
// tasks; the driver reads its results after waiting for its group.
#include <chrono>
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
#include "motore/Analisi/PesoPercorso.h"

namespace velto {

// Each worker's results are written by its task and read by the driver once
// `attendi` says the task ended.
class BrewInParallelo : public std::enable_shared_from_this<BrewInParallelo> {
public:
    // Starts the dry run when Homebrew's tool is an executable file; otherwise nothing.
    void avvia();
    bool attendi(std::chrono::duration<double> limite) { return gruppo_.attendi(limite); }
    // The bytes the dry run would free and its text; nothing when it did not say.
    const std::optional<std::pair<std::int64_t, std::string>>& risultato() const { return risultato_; }

private:
    GruppoLavori gruppo_;
    std::optional<std::pair<std::int64_t, std::string>> risultato_;
};

class DentroLeAppInParallelo : public std::enable_shared_from_this<DentroLeAppInParallelo> {
public:
    void avvia();
    void attendi() { gruppo_.attendi(); }
    std::int64_t lingue() const { return lingue_; }
    std::int64_t intel() const { return intel_; }

private:
    GruppoLavori gruppo_;
    std::int64_t lingue_ = 0;
    std::int64_t intel_ = 0;
};

class LibreriaInParallelo : public std::enable_shared_from_this<LibreriaInParallelo> {
public:
    void avvia(const std::string& libreria, std::vector<std::string> contenitori, InsiemePercorsi esclusi);
    bool attendi(std::chrono::duration<double> limite) { return gruppo_.attendi(limite); }
    void attendi() { gruppo_.attendi(); }
    std::int64_t totale() const { return totale_; }
    const std::vector<std::pair<std::string, std::int64_t>>& contenitori() const { return contenitori_; }
    // The share of the Library's entries begun so far, 0 to 1; read while the task runs.
    double parte() const;

private:
    void pesa(const std::string& libreria, const std::vector<std::string>& contenitori, const InsiemePercorsi& esclusi);
    void segnaParte(double parte);

    GruppoLavori gruppo_;
    std::int64_t totale_ = 0;
    std::vector<std::pair<std::string, std::int64_t>> contenitori_;
    mutable std::mutex lucchetto_;
    double parte_ = 0;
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
    bool attendi(std::chrono::duration<double> limite) { return gruppo_.attendi(limite); }
    void attendi() { gruppo_.attendi(); }
    // A group's bytes measured elsewhere (a group marked `dalGiro`).
    void annota(const std::string& nome, std::int64_t byte);
    // The share of the groups measured so far, 0 to 1; read while the tasks run.
    double parte() const;
    // Every group in the order given, 0 for one not measured.
    std::vector<std::pair<std::string, std::int64_t>> inOrdine() const;

private:
    GruppoLavori gruppo_;
    mutable std::mutex lucchetto_;
    std::map<std::string, std::int64_t> risultati_;
    std::vector<std::string> ordine_;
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
