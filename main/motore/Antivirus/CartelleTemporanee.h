#pragma once
// What a scan takes from the temporary folders (/tmp, /var/tmp and the
// process's own): they are shared by every user of the machine and can hold
// hundreds of thousands of other people's files, so only this user's files
// that can run or unpack are taken, other users' folders are never entered,
// and the walk stops at a depth and a count with a row that says so.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "motore/Antivirus/EsitoAntivirus.h"
#include "motore/Antivirus/FileDaControllare.h"

namespace velto {

// How the walk of the temporary folders went.
struct EsitoTemporanee {
    std::int64_t vociGuardate = 0;
    std::vector<std::string> troncate;   // folders walked only in part (depth or count reached)
};

// The temporary folders under the system root, and the process's own when it has one.
std::vector<std::string> cartelleTemporanee();

// A file worth the rules in a temporary folder: it can run (a mode bit, a
// script's extension, a program's first bytes) or unpack (an archive, an
// installer, a desktop launcher). `inizio` holds its first bytes.
bool daEseguireOAprire(const std::string& nome, unsigned modo, const std::string& inizio);

// Walks one temporary folder into `lista`: files not older than `piuVecchio`
// (seconds since 1970) when given.
void raccogliDaTemporanea(const std::string& radice, std::optional<double> piuVecchio, ListaFile& lista,
                          EsitoTemporanee& esito);

// Every temporary folder, each with its own count.
EsitoTemporanee raccogliDalleTemporanee(std::optional<double> piuVecchio, ListaFile& lista);

// The row of a walk cut short; nothing when every folder was walked whole.
std::optional<ControlloMac> rigaTemporanee(const EsitoTemporanee& esito);

}  // namespace velto
