#pragma once
// The application's side of a scan: it starts the scan child (a copy of its
// own executable), reads its lines while it runs, hands on the progress and
// keeps the last result; and the handle through which a scan is stopped.
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include "motore/Antivirus/EsitoAntivirus.h"
#include "motore/Antivirus/LimitiAntivirus.h"
#include "motore/Antivirus/ModoAntivirus.h"
#include "motore/Antivirus/ProtocolloScansione.h"
#include "piattaforma/Processo.h"

namespace velto::ScansioneFiglia {

// The running child of one scan, held while it runs.
class Figlio {
public:
    // Asks the running child to stop (SIGTERM, which the child takes as a
    // stop, writing what it found so far), and kills it when it has not ended
    // after `grazia`: a child that ignores the stop still ends. Before the
    // start or after the end it does nothing. The signals go through the
    // process's own descriptor, so a reused pid is never hit. Never waits.
    void ferma(std::chrono::milliseconds grazia = limitiAntivirus::graziaFermataFiglio);

    // The launcher's side.
    void tieni(std::shared_ptr<ProcessoFiglio> processo);
    void lascia();

private:
    std::mutex lucchetto_;
    std::shared_ptr<ProcessoFiglio> processo_;
};

// Splits the child's output into lines as it arrives and keeps the result:
// progress lines go to `avanzamento`, a result line replaces the result (an
// undecodable one leaves none), bytes without a final line feed are dropped.
// It also keeps the rules the child loaded and the files it had read by its
// last progress line: what a child cut short had done.
class LettoreFiglio {
public:
    explicit LettoreFiglio(std::function<void(const Avanzamento&)> avanzamento) : avanzamento_(std::move(avanzamento)) {}
    void ricevi(std::string_view byte);
    const std::optional<EsitoAntivirus>& esito() const { return esito_; }
    const std::optional<RegoleDelFiglio>& regole() const { return regole_; }
    std::int64_t fatti() const { return fatti_; }

private:
    std::function<void(const Avanzamento&)> avanzamento_;
    std::string resto_;
    std::optional<EsitoAntivirus> esito_;
    std::optional<RegoleDelFiglio> regole_;
    std::int64_t fatti_ = 0;
};

// The result of a scan whose child ended after loading its rules and before
// writing its result (killed, or crashed): a scan stopped before its end,
// with the rules it had and the files it had read.
EsitoAntivirus esitoInterrotto(ModoAntivirus modo, const RegoleDelFiglio& regole, std::int64_t fatti, double durata);

// Runs one scan in a child and answers its result, or nothing (no executable,
// a child that cannot start, has no rules or sends no readable result). A
// child that ended once its rules were loaded and before its result answers
// a scan stopped before its end (esitoInterrotto). Blocks until the child's output ends; never on the interface
// thread. `base` names the executable and environment (this program's own
// when empty); its arguments are replaced by the scan's.
std::optional<EsitoAntivirus> esegui(ModoAntivirus modo, bool svelta, Figlio& figlio,
                                     std::function<void(const Avanzamento&)> avanzamento,
                                     RichiestaProcesso base = {});
// The same, progress read and dropped.
std::optional<EsitoAntivirus> eseguiSenzaAvanzamento(ModoAntivirus modo, bool svelta, Figlio& figlio,
                                                     RichiestaProcesso base = {});

}  // namespace velto::ScansioneFiglia
