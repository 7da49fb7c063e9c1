#pragma once
// The tour of the user's own files: one walk of the folders at the top of the
// home (not Library, Applications or the hidden ones) fills a few tables,
// then six steps turn them into items: build outputs of projects, old
// installers, generated frames, the Downloads folder, byte-identical
// duplicates and, at the deep grade, similar photos. The walk also gives the
// bytes it saw, the large files and the heavy folders of the analysis, and
// the large files that the last source of the run judges by their last use.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "motore/Analisi/GiroCasa.h"
#include "motore/Analisi/GradoControllo.h"
#include "motore/Analisi/SorgentiAnalisi.h"
#include "motore/Analisi/StatoCorsa.h"
#include "piattaforma/ImprontaFoto.h"

namespace velto {

// What the tour reads of the run and what it adds to it.
struct CorsaDelGiro {
    GradoControllo grado = GradoControllo::intermedio;
    std::string casa;
    VociDellaCorsa* voci = nullptr;   // the items so far; the tour adds its own and its warning
    Avanzamento avanzamento = [](const std::string&, double) {};
    // The working folders of the running programs (a project open in a
    // terminal is in use).
    std::function<std::set<std::string>()> cartelleDiLavoro;
    // The look of a photo, called from several threads at once; the
    // similar-photos step is skipped without one.
    std::function<std::optional<ImprontaFoto>(const std::string&)> improntaFoto;
    // Where the looks of photos are remembered between runs; empty: nowhere.
    std::filesystem::path fileImpronteFoto;
    // Where the fingerprints of duplicate candidates are remembered between runs; empty: nowhere.
    std::filesystem::path fileImpronteDoppioni;
};

// A file the walk kept for a later step: path, allocated bytes, time in
// seconds since 1970 (its change, or for the unopened files its last use).
struct FileTrovato {
    std::string percorso;
    std::int64_t byte = 0;
    double tempo = 0;
};

// The tally of one folder at the first three levels below the home.
struct LivelloCartella {
    std::int64_t byte = 0;
    std::int64_t file = 0;
    double recente = 0;
    std::map<std::string, std::int64_t> tipi;
};

// The tally of a folder that looks like a folder of frames.
struct ConteggioFotogrammi {
    std::int64_t byteImmagini = 0;
    std::int64_t immagini = 0;
    std::int64_t altriByte = 0;
    double recente = 0;
};

struct TabelleGiro {
    std::int64_t byte = 0;
    // The latest change of the files of each folder, one entry a folder, in
    // path order (that of std::less, so a folder's insides follow it together).
    std::vector<std::pair<std::string, double>> recentePerCartella;
    std::vector<std::pair<std::string, std::string>> compilazioniTrovate;   // (path, lowercased name)
    std::vector<FileTrovato> installerTrovati;
    std::vector<FileTrovato> fileGrandiTrovati;
    std::map<std::int64_t, std::vector<std::string>> perDimensione;         // logical size → paths
    std::map<std::string, ConteggioFotogrammi> cartelleFotogrammi;
    std::map<std::string, LivelloCartella> livelliPerCartella;
    std::vector<FileTrovato> fotoPerSimili;
    std::vector<FileTrovato> nonAperti;   // over 100 MiB, with their last use
    // Bytes of the trees the walk weighed: the build outputs and what the caller asked for.
    std::map<std::string, std::int64_t> pesiDelGiro;
    // Folders the walk could not open, in path order.
    std::vector<std::string> nonLette;
};

// The folders the tour walks, in name order.
std::vector<std::string> radiciDelGiro(const std::string& casa);

// The walk of every root, with its progress lines; the trees that `altri`
// names to weigh are read in the same walk.
TabelleGiro percorriFileUtente(const CorsaDelGiro& corsa, RegoleGiroCasa altri = {});

// The whole tour: the walk, then the six steps, then the large files and
// heavy folders. Never fails.
RisultatoFileUtente giraFileUtente(const CorsaDelGiro& corsa);
// The six steps and the lists, on the tables of a walk already made.
RisultatoFileUtente giraFileUtente(const CorsaDelGiro& corsa, TabelleGiro tabelle);

// The relative path of a path under the home ("Progetti/sito").
std::string relativoACasa(const std::string& percorso, const std::string& casa);
// Every path of every item so far.
std::set<std::string> percorsiDelleVoci(const std::vector<VoceSpazio>& voci);
// True when the path is one of `percorsi` or lies inside one of them.
bool dentroUnoDi(const std::string& percorso, const std::set<std::string>& percorsi);

}  // namespace velto
