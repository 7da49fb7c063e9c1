#pragma once
// What starts by itself at login or boot: the signature of each entry's
// program, and the tricks that malware uses to come back.
#include <string>
#include <utility>
#include <vector>

#include "motore/Antivirus/ControlliMac.h"
#include "motore/Antivirus/EsitoAntivirus.h"
#include "motore/Antivirus/FirmaMac.h"

namespace velto {

struct EsitoControllo {
    std::vector<ControlloMac> righe;
    std::vector<TrovatoAntivirus> trovati;
};

// The tricks of malware that a start-up entry shows by its names and its
// program's place; the arrival checks judge new entries by the same rules.
// A label or file name that passes for the system's own (Apple's on a macOS disk), outside the system's folders.
bool siChiamaComeApple(const std::string& label, const std::string& file);
// A program in a temporary or shared folder, or (unless it is one of the
// owner's own tools) anywhere in a hidden folder.
bool avviaDaCartellaStrana(const std::string& programma, bool delProprietario);
// The entry's program as a path on this disk: under the system root, except a
// program in the home, which entries name by the home's own path; "/nessuno"
// (which does not exist) for an entry that names none.
std::string programmaSulDisco(const std::string& programma);

// The file whose provenance stands for what the entry runs, as a path on this
// disk: the script an interpreter is told to run (never the interpreter, which
// any entry may start), the entry's own file for code written in it (or a
// script named by a relative path), else its program.
std::string percorsoDaGiudicare(const ControlliMac::Servizio& s);

// The rows of "Servizi all'avvio" and one finding per suspicious entry, for
// these entries and the verdicts of `percorsoDaGiudicare` (same order).
EsitoControllo giudicaServizi(const std::vector<ControlliMac::Servizio>& servizi, const std::vector<FirmaMac>& firme,
                              bool macDelProprietario);

// Reads the entries and their programs' signatures and judges them.
EsitoControllo controllaServiziAllAvvio();

}  // namespace velto
