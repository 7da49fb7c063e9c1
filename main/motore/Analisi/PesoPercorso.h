#pragma once
// How much a file or folder tree occupies and how much removing it frees,
// clones counted once. The walk never follows a symbolic link, never changes
// the working folder and never leaves the file system of the measured path.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "motore/Analisi/VoceSpazio.h"

namespace velto {

struct PesoPercorso {
    std::int64_t allocato = 0;     // every block of every counted entry
    std::int64_t contato = 0;      // the shared part of each clone group once
    std::int64_t liberabile = 0;   // private bytes plus groups wholly inside
    MappaGemelle gemelle;          // groups with copies outside the tree
    MappaGemelle cloni;            // working table of the walk; empty in a result
    bool operator==(const PesoPercorso&) const = default;
};

using InsiemePercorsi = std::set<std::string>;

// The measure of `percorso`, or nothing when the path is one of the reserved
// folders, cannot be examined, or is a folder that cannot be opened. Folders
// whose path is in `esclusi` (compared exactly with the walk's paths) are
// neither entered nor counted. A successful measure is recorded in the clone
// table under the path exactly as given.
std::optional<PesoPercorso> pesaPercorso(const std::string& percorso, const InsiemePercorsi& esclusi = {});

// The privacy-protected folders of the running analysis, skipped by every
// measuring and listing tool. Published whole, so readers on other threads
// never see a half-written set.
std::shared_ptr<const InsiemePercorsi> cartelleRiservate();
void impostaCartelleRiservate(InsiemePercorsi cartelle);
// True when `percorso` is not a reserved folder and opens as a directory.
bool cartellaApribile(const std::string& percorso);

// The clone table of the run: for each measured path, its allocated bytes and
// its clone groups with copies outside.
struct VoceTabellaGemelle {
    std::int64_t allocato = 0;
    MappaGemelle gemelle;
    bool operator==(const VoceTabellaGemelle&) const = default;
};
std::optional<VoceTabellaGemelle> leggiTabellaGemelle(const std::string& percorso);
void svuotaTabellaGemelle();
std::size_t dimensioneTabellaGemelle();

}  // namespace velto
