#pragma once
// Files downloaded once that serve no more: older versions of an installer
// lying beside a newer one, and what sits at the top of the Downloads folder.
// Both go to the Trash, never deleted outright.
#include <vector>

namespace velto {

struct CorsaDelGiro;
struct FileTrovato;

// Groups the installers outside Downloads by folder and name without version
// numbers, and offers all but the newest of each group.
void guardaInstallerVecchi(const CorsaDelGiro& corsa, const std::vector<FileTrovato>& installer);

// Each entry of Downloads from 100 MiB becomes an item; the smaller ones are
// gathered by kind.
void guardaDownload(const CorsaDelGiro& corsa);

}  // namespace velto
