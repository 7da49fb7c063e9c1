#pragma once
// One whole antivirus scan inside the scan child: the rules, the file list of
// the mode, the parallel file workers, then the system checks one after another,
// looking at the stop flag between the phases so that a stopped scan still
// returns what it has.
#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "motore/Antivirus/ControlliDellaScansione.h"
#include "motore/Antivirus/EsitoAntivirus.h"
#include "motore/Antivirus/Profondo.h"
#include "motore/Antivirus/ScansioneAntivirus.h"

namespace velto {

class MotoreAntivirus;

// What the file workers gather, changed only under its lock while they run.
struct AccumulatoriScansione {
    std::mutex lucchetto;
    std::vector<TrovatoAntivirus> trovati;
    std::vector<FileLento> lenti;
    std::vector<std::string> interrotti;   // cut short by the per-file time limit
    std::vector<std::string> scaricateNonFinite;   // read whole by the installed rules, not by the download's in theirs
    std::vector<std::string> nonLetti;     // the rules could not read them at all
    std::int64_t file = 0;
    std::int64_t saltati = 0;
    std::int64_t byte = 0;
};

// One worker of the file phase: the entries k, k + passo, k + 2·passo… of
// the list, or with `prossimo` the next entry no worker has taken yet, until
// the end or a stop.
void esaminaConPasso(std::size_t k, const std::vector<std::string>& percorsi, std::size_t passo,
                     ScansioneAntivirus& scansione, AccumulatoriScansione& accumulatori, const MotoreAntivirus& motore,
                     const AvanzamentoScansione& avanzamento, std::atomic<std::size_t>* prossimo = nullptr);

// The row of the files whose scan the per-file time limit cut short; nothing when none was.
std::optional<ControlloMac> rigaFileInterrotti(std::vector<std::string> percorsi);
// The row of the files the downloaded rules did not finish on in their own
// time, the installed ones having read them whole; nothing when none.
std::optional<ControlloMac> rigaScaricateNonFinite(std::vector<std::string> percorsi);
// The row of the files the rules could not read and of the folders the
// walk could not open (a warning), each named; nothing when none.
std::optional<ControlloMac> rigaFileNonLetti(std::vector<std::string> percorsi, std::vector<std::string> cartelle = {});

// 4 for a background scan; every active processor, at least 4, for one the user waits for.
std::size_t numeroLavoratori(bool svelta, std::size_t processoriAttivi);

// The outside world of a scan: the checks, the helper's system read, the
// seal test, and who hears that the rules are loaded.
struct MondoScansione {
    ControlliDellaScansione controlli = controlliDellaScansione();
    LetturaSistema lettura = LetturaSistema::dellAiutante();
    VerificaSigillo sigillo = verificaSigilloDellaFirma;
    std::function<void(const MotoreAntivirus&)> regolePronte;
};

// Runs the scan; nothing when the rules cannot be loaded. Blocks until the end.
std::optional<EsitoAntivirus> eseguiScansione(ScansioneAntivirus& scansione, const AvanzamentoScansione& avanzamento,
                                              const MondoScansione& mondo = {});

}  // namespace velto
