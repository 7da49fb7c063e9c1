#pragma once
// A program run with its output on a pseudo-terminal, as tools that draw
// their progress for a person expect: it flushes each line and rewrites a
// line with carriage returns. Standard input is /dev/null; the child leads a
// session of its own; it is stopped through a pidfd, so a stop never reaches
// a process that reused its number.
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "piattaforma/Descrittore.h"

namespace velto {

class ProcessoInTerminale {
public:
    ProcessoInTerminale() = default;
    ~ProcessoInTerminale();   // kills the child if it still runs, and reaps it
    ProcessoInTerminale(const ProcessoInTerminale&) = delete;
    ProcessoInTerminale& operator=(const ProcessoInTerminale&) = delete;

    // False when no terminal could be opened or the program did not start.
    bool avvia(const std::filesystem::path& eseguibile, const std::vector<std::string>& argomenti);
    // Blocks until output arrives; empty once the output ended or `chiudiLettura` was called.
    std::string leggi();
    // Ends a `leggi` that waits, now and for good.
    void chiudiLettura();
    // Blocks until the child ended, and reaps it; true when a signal ended it.
    bool attendi();
    // A termination signal to the child and to its session's group while it is not reaped.
    void ferma();

private:
    int pid_ = -1;
    Descrittore terminale_;
    Descrittore pidfd_;
    Descrittore svegliaLeggi_, svegliaScrivi_;
    std::mutex blocco_;
    bool raccolto_ = false;
};

}  // namespace velto
