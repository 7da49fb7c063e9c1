#pragma once
// The work of the arrival check child: classify every arrived path, ask the
// malware-hash registry about the riskiest ones in parallel, then look inside
// the arrived archives from the deny-everything sandbox, and print the verdicts.
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "motore/Antivirus/Archivi.h"
#include "piattaforma/RegoleYara.h"
#include "motore/Sentinella/EsitoArrivo.h"
#include "motore/Sentinella/LimitiSentinella.h"

namespace velto {
class MotoreAntivirus;
}

namespace velto::ControlloArrivi {

inline constexpr std::size_t massimoDomandeInRete = 12;
inline constexpr int sogliaMalwareConosciutoPercento = 10;

// How long the check waits for the rules, and what makes them: the engine
// of the installed rules (the product's, compiled from the installed texts,
// when empty), and the downloaded rules' set the parent handed this child
// (the product's reads descriptor 3, when empty; none handed, none read).
// The installed rules judge every arrival first, in a pass the download
// cannot slow: an installed engine not ready in time, or none at all (no
// rules bundle, the rule library not loading), makes every verdict the rules
// would have weighed a warning that says why. The download's set is read
// meanwhile, and its rules judge afterwards, in a pass of their own.
struct AttesaRegole {
    std::chrono::milliseconds limite = LimitiSentinella::attesaRegole;
    std::function<std::unique_ptr<MotoreAntivirus>()> crea;
    std::function<std::unique_ptr<RegoleYara>()> scaricate;
};

// Called with each verdict as soon as it is reached or changes: its place
// among the verdicts, and the verdict.
using SuEsito = std::function<void(std::size_t, const EsitoArrivo&)>;

// One verdict per path that exists, in argument order, with the registry's
// answers, by the installed rules alone; the engine it used (none when it
// had none in time), which the archives' pass takes; and the download's set
// being read, for the download's own pass.
struct Controllati {
    std::vector<EsitoArrivo> esiti;
    std::shared_ptr<MotoreAntivirus> motore;
    std::shared_ptr<std::future<std::unique_ptr<RegoleYara>>> scaricate;
    std::chrono::steady_clock::time_point inizio;
};
Controllati controllaArrivi(const std::vector<std::string>& percorsi, const AttesaRegole& attesa = {},
                            const SuEsito& suEsito = {});
// The verdict may be asked about (network lookups on, and a kind worth it).
bool daControllareInRete(const EsitoArrivo& esito);
EsitoArrivo applicaReputazione(EsitoArrivo esito, std::optional<int> risposta);

// The regular file an arrival's archive pass opens (the arrival itself, or
// the file an arrived link leads to), when the verdict is one whose archive
// is still to be looked into: not dangerous already, and named as an archive.
std::optional<std::string> archivioDaAprire(const EsitoArrivo& esito);
// The verdict shown while its archive is being looked into: never clean.
EsitoArrivo inEsame(EsitoArrivo esito);

// Opens the arrived archives, enters the sandbox and looks inside; without the
// sandbox in force no archive is read, and their verdicts say so. Each
// archive's verdict is handed on once its insides were read or could not be,
// on every path.
std::vector<EsitoArrivo> esaminaArchiviArrivati(std::vector<EsitoArrivo> esiti, const MotoreAntivirus* motore,
                                                const SuEsito& suEsito = {});
// The archive's verdict from its walk. Its worst member names it (a real
// malware before the EICAR test file, which it is only when every member
// found is that file); a few members are named, the others counted. A walk
// that a limit or an unreadable entry cut short is a warning.
EsitoArrivo applicaEsameArchivio(EsitoArrivo esito, const EsameArchivio& esame);

// The file the download's rules read for a verdict (a link's real file, an
// app's program, the path itself), opened before the sandbox; none for a
// verdict already dangerous or with no regular file to read.
struct DaRileggere {
    std::size_t indice = 0;
    std::string file;
    int descrittore = -1;   // owned: closed by the pass
};
std::vector<DaRileggere> apriPerLeScaricate(const std::vector<EsitoArrivo>& esiti);
// The file the download's rules read for this verdict (the same choice);
// nothing for one they do not read. And that file opened as they open it.
std::optional<std::string> fileDaRileggere(const EsitoArrivo& esito);
int apriDaRileggere(const std::string& file);

// The download's pass: its rules alone, on the files opened for them, each
// in `secondiPerFile`, until `scadenza`. They only add: a match makes the
// verdict the download's finding and says so; a file they did not finish on
// keeps the installed verdict, which says they did not finish, `righeRegistro`
// gets the antivirus log's line and `fuoriTempo` its place (the watchdog
// looks for the rule to blame in a child of its own). Nothing changes
// without a set.
struct PassataScaricate {
    std::vector<EsitoArrivo> esiti;
    std::vector<std::string> righeRegistro;
    std::vector<std::size_t> fuoriTempo;
};
PassataScaricate passaLeScaricate(std::vector<EsitoArrivo> esiti, std::vector<DaRileggere> daRileggere,
                                  MotoreAntivirus& motore, std::chrono::steady_clock::time_point scadenza,
                                  int secondiPerFile, const SuEsito& suEsito = {});

// The child mode: its address space capped (2 GiB), the passes over the
// paths (the installed rules, the registry, the archives, the download's
// rules), each verdict on standard output as soon as it is reached, as the
// lines of FlussoArrivi. Always 0.
int principale(const std::vector<std::string>& percorsi);

}  // namespace velto::ControlloArrivi
