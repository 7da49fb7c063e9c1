#pragma once
// The cleaning log, "Registro.md" in the app's support folder: one dated
// Markdown section per run or event, only ever appended to. Each writer
// answers false when its section could not be written whole, so the caller
// can say so; the caller's work goes on.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "motore/Pulizia/EsitoSpazio.h"

namespace velto {

// The one sentence every removal's section opens with: what Velto removed
// (counted as it went), then the disk's own figures, named as the disk's
// since other programs move them too: "Liberati 2 GB. Da 10 GB a 12 GB
// liberi (variazione del disco: +2 GB)." Without the final full stop.
std::string rigaLiberatiEDisco(std::int64_t rimossi, std::int64_t prima, std::int64_t dopo);

// A titled section with one "- " line per text; an empty list writes nothing.
bool scriviNelRegistro(const std::string& titolo, const std::vector<std::string>& righe);
// A section titled "antivirus" with that one line.
bool scriviNelRegistroAntivirus(const std::string& testo);
// The section of one space cleaning run; `origine` is its title. It goes to
// `registro` when one is given, else to the user's log.
bool scriviRegistroPulizia(const EsitoSpazio& esito, const std::string& origine,
                           const std::filesystem::path& registro = {});

// A cleaning run's diary, beside the log: the steps it means to take, then
// one line as each step begins and ends, appended at once, so a run that ends
// suddenly still says what it was removing and what it never reached. The
// run's own section stands for it when the run ends well, and the diary goes
// with this object.
class DiarioPulizia {
public:
    // Beside `registro` when one is given, else beside the user's log.
    DiarioPulizia(const std::filesystem::path& registro, const std::string& origine,
                  const std::vector<std::string>& passi = {});
    ~DiarioPulizia();
    DiarioPulizia(const DiarioPulizia&) = delete;
    DiarioPulizia& operator=(const DiarioPulizia&) = delete;
    void annota(const std::string& testo) const;

private:
    std::filesystem::path file_;
};

// A run that ended suddenly, as its diary tells it.
struct PuliziaInterrotta {
    std::string origine;                      // the run's title
    std::vector<std::string> inCorso;         // steps begun and never ended
    std::vector<std::string> nonCominciate;   // steps it never reached
    bool operator==(const PuliziaInterrotta&) const = default;
};

// Once at start: the diaries of runs that ended suddenly join the log, each
// as the section of an interrupted run that ends with the steps under way and
// those never begun; the runs so logged come back, for the person to be told
// once. A diary that could not be logged stays for the next start.
std::vector<PuliziaInterrotta> riprendiDiariPulizia();

// The log's header, written only by the writer that creates the file.
extern const char* const intestazioneRegistro;

enum class ConIntestazione { no, seNuovo };
// Appends one section to the log (`registro` when given) in a single write, creating its folder.
// With `seNuovo` the header goes first when this call creates the file (the
// creation is exclusive, so of two writers only one writes the header). An
// existing log is never replaced, and a log that is not a regular file is left alone.
bool aggiungiAlRegistro(const std::string& sezione, ConIntestazione intestazione,
                        const std::filesystem::path& registro = {});

}  // namespace velto
