#pragma once
// Running a space analysis: in a child copy of the program whenever it can,
// with progress read from the child's standard error and the result from its
// standard output; in this process only when no child can be started; the
// empty result when the run was stopped, and the empty result with a warning
// when every child that started ended without an answer. A child that is
// killed again and again never moves the analysis into the window, whose
// memory and threads it would take for good.
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "motore/Analisi/AnalisiSpazio.h"
#include "motore/Analisi/GradoControllo.h"
#include "motore/Analisi/SorgentiAnalisi.h"

namespace velto {

class AndaturaAnalisi;

// The child's program and environment: the program `impostaProgrammaFigli`
// names, else this executable, with this process's environment in the
// product; the test executable and a fixture in tests.
struct ComandoFiglio {
    std::filesystem::path eseguibile;                   // empty: no child can be started
    std::optional<std::vector<std::string>> ambiente;   // this process's own when absent
};
ComandoFiglio comandoFiglioPredefinito();

// The program the analysis and the disk map run in as children. The product's
// entry names the one installed beside it, which holds engine code only and so
// starts without loading the window's libraries. Unset, or not an executable
// file, the children run this executable. Called before any thread starts.
void impostaProgrammaFigli(std::filesystem::path programma);

// The handle of one run: the child, once started, and whether the run was stopped.
class FiglioAnalisi {
public:
    // Stops the run: the child and every tool it started end; a child not yet
    // started never starts. An in-process run is not interrupted.
    void ferma();
    bool fermato() const;

private:
    friend std::optional<AnalisiSpazio> lanciaAnalisiFiglia(GradoControllo, const Avanzamento&, FiglioAnalisi&,
                                                            const ComandoFiglio&, bool*);
    mutable std::mutex lucchetto_;
    int pid_ = -1;          // the running child, until it has exited
    bool fermato_ = false;
};

// The child's standard error, cut into progress lines as the bytes arrive.
class RigheAnalisi {
public:
    // Appends the bytes and reports every complete line; the relay runs with the buffer's lock held.
    void ricevi(std::string_view dati, const Avanzamento& inoltra);

private:
    std::mutex lucchetto_;
    std::string resto_;
};

// One line of progress, without its line feed: fraction, tab, text; nothing
// when it is no progress line.
std::optional<std::pair<double, std::string>> leggiRigaAvanzamento(std::string_view riga);
// The line the child writes for a report (line feeds of the text become blanks).
std::string rigaAvanzamento(const std::string& testo, double frazione);
// The child's progress callback: one line on standard error, in one write.
void scriviAvanzamentoAnalisi(const std::string& testo, double frazione);

// Starts the child, relays its progress, waits for it and decodes its answer;
// nothing when it could not start, was stopped, failed or answered garbage.
// `avviato` tells whether a child started at all.
std::optional<AnalisiSpazio> lanciaAnalisiFiglia(GradoControllo grado, const Avanzamento& inoltra, FiglioAnalisi& figlio,
                                                 const ComandoFiglio& comando, bool* avviato = nullptr);
// How many children one run starts at most when they end without an answer.
inline constexpr int tentativiFiglioAnalisi = 3;
// The body of a run: the child's answer (a child that ends without one is
// started again, up to `tentativiFiglioAnalisi` in all), else the empty
// result when stopped, else the same analysis in this process when no child
// could start, else the empty result with `avvisoAnalisiNonRiuscita`.
AnalisiSpazio analisiSpazioInFiglio(GradoControllo grado, const Avanzamento& inoltra, FiglioAnalisi& figlio,
                                    const ComandoFiglio& comando);

// A whole run with the pace of the analysis fed and concluded. `avanzamento`
// is called on a background thread, never twice at once. Blocks until the
// result is there; `figlio.ferma()` from another thread stops it.
// The pace is the shared one unless another is given.
AnalisiSpazio analizzaSpazio(GradoControllo grado, const Avanzamento& avanzamento, FiglioAnalisi& figlio,
                             const ComandoFiglio& comando = comandoFiglioPredefinito(),
                             AndaturaAnalisi* andatura = nullptr);
// The same on a thread of its own; with no thread to be had, on this one.
std::future<AnalisiSpazio> avviaAnalisiSpazio(GradoControllo grado, Avanzamento avanzamento,
                                              std::shared_ptr<FiglioAnalisi> figlio,
                                              ComandoFiglio comando = comandoFiglioPredefinito(),
                                              AndaturaAnalisi* andatura = nullptr);

}  // namespace velto
