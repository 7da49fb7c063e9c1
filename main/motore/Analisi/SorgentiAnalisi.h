#pragma once
// The table of the analysis sources: one entry per source, each an operation
// on the running analysis's shared tables. The driver calls every entry in its
// own order and under its own conditions; an entry left empty (a source this
// build does not have) adds nothing.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "motore/Analisi/AnalisiSpazio.h"

namespace velto {

struct TabelleCorsa;

// Progress: a text and a fraction between 0 and 1.
using Avanzamento = std::function<void(const std::string& testo, double frazione)>;

// The tour of the user's own files: their bytes, the large files, the heavy folders.
struct RisultatoFileUtente {
    std::int64_t byte = 0;
    std::vector<FileGrande> grandi;
    std::vector<CartellaPesante> cartelle;
    // Files over 100 MiB seen by the walk, with their last use, for the
    // source of large unopened files at the end of the run.
    std::vector<FileGrande> nonAperti;
};

struct SorgentiAnalisi {
    using Sorgente = std::function<void(TabelleCorsa&)>;

    // Caches, leftovers and personal data.
    Sorgente guardaCacheUtente;
    Sorgente guardaSupportoApp;
    Sorgente guardaContenitori;
    Sorgente guardaCacheServizi;
    Sorgente guardaLog;
    Sorgente guardaCestiniEBackup;
    Sorgente guardaAppInutilizzate;
    // Developer tools, AI models and user files.
    Sorgente guardaCacheCompilatori;
    Sorgente guardaAppClaude;
    Sorgente guardaCacheStrumenti;
    // The one walk of the home: the tour's folders and, in the same walk,
    // the trees `pesate` names and the places the sources weigh in them.
    std::function<void(TabelleCorsa&, const Avanzamento&, const std::vector<std::string>& pesate)> percorriCasa;
    std::function<RisultatoFileUtente(TabelleCorsa&, const Avanzamento&)> giraFileUtente;
    // Run last, at the deep grade, on the large files the tour saw.
    std::function<void(TabelleCorsa&, const RisultatoFileUtente&)> guardaFileGrandi;
};

// The sources of this build, listed once (SorgentiAnalisi.cpp).
const SorgentiAnalisi& sorgentiAnalisi();

}  // namespace velto
