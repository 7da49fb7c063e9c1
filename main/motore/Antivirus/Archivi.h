#pragma once
// Looking inside downloaded archives: every entry is read into memory and
// scanned, nothing is ever extracted to disk, and the parsing happens only
// after the child has locked itself into its sandbox.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "motore/Antivirus/EsitoAntivirus.h"
#include "motore/Antivirus/ModoAntivirus.h"
#include "piattaforma/Archivio.h"

namespace velto {

class MotoreAntivirus;

namespace Archivi {
// One entry that matched; an entry of a nested archive is named
// "<outer entry> › <inner entry>".
struct Trovato {
    std::string dentro;
    std::vector<RegolaTrovata> regole;
    bool operator==(const Trovato&) const = default;
};
}  // namespace Archivi

struct EsameArchivio {
    std::vector<Archivi::Trovato> trovati;
    int voci = 0;          // headers read, of every kind
    int cifrati = 0;       // encrypted regular entries
    bool parziale = false; // a limit stopped or shortened the walk
    std::optional<std::string> errore;
};

// Walks an open reader (its entries named after `prefisso`, at nesting
// `livello`, 1 for a top-level archive) into `esame`; `byteTotali` counts the
// entry data read for the whole top-level archive.
void esaminaArchivio(LettoreArchivio& lettore, const std::string& prefisso, int livello, const MotoreAntivirus& motore,
                     EsameArchivio& esame, std::int64_t& byteTotali);
// The walk of one archive from a descriptor the caller keeps and closes.
EsameArchivio esaminaArchivioDalDescrittore(int descrittore, const MotoreAntivirus& motore);

// The name ends in one of the archive extensions (lower-cased): zip, jar, 7z,
// rar, tar, tgz, gz, bz2, xz, tbz, tbz2, txz, cpio, xar, pkg.
bool haEstensioneArchivio(const std::string& nome);

// The archives under the places (the default download places when none are
// given), in walk order, each once however many places reach it; in the mode
// `arrivi` only those of the last 30 days.
std::vector<std::string> archiviDaGuardare(ModoAntivirus modo, const std::optional<std::vector<std::string>>& cartelle);

struct ControlloArchivi {
    std::vector<TrovatoAntivirus> trovati;
    std::optional<ControlloMac> riga;
};
// The archive check of the scan child: finds the archives, builds the engine,
// opens them, enters the sandbox and looks inside. `scriviRiga` writes one
// line of the wire protocol.
ControlloArchivi controllaArchivi(ModoAntivirus modo, const std::optional<std::vector<std::string>>& cartelle,
                                  const std::function<void(std::string_view)>& scriviRiga);

}  // namespace velto
