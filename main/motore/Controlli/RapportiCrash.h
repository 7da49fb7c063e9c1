#pragma once
// The check's crash probe: the diagnostic reports of the last 30 days (the
// home's and the system's report folders, and the system's crash folder),
// read as the reports' own headers tell them, and the row that names the apps
// that keep closing by themselves.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "motore/Finestra/ModelloControllo.h"
#include "piattaforma/Orologio.h"

namespace velto {

struct RapportiCrash {
    std::vector<Orologio::Istante> panic;             // newest first
    std::vector<std::pair<std::string, int>> crash;   // most crashes first; ties in the order first met
    int crashApple = 0;
};

// The folders in the order they are read: `casa`'s and the root's
// "Library/Logs/DiagnosticReports", then the root's "var/crash".
std::vector<std::filesystem::path> cartelleRapporti(const std::filesystem::path& casa,
                                                    const std::filesystem::path& radice);

RapportiCrash leggiRapportiCrash(const std::vector<std::filesystem::path>& cartelle, Orologio::Istante adesso);
RapportiCrash leggiRapportiCrash();

// "Si chiudono da sole" with the three apps that crashed most, when at least two did.
std::vector<RigaRisultato> righeChiusureDaSole(const RapportiCrash& rapporti);

}  // namespace velto
