#pragma once
// The sizes of the system folders that only the privileged helper can read,
// asked for in the background at the start of a deep run.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "motore/Analisi/Parallelo.h"

namespace velto {

// The helper client as the analysis sees it: whether the helper can be used,
// and its weighing (the default answer when it cannot answer). The product's
// is the helper client; tests put a fake in its place.
struct AiutantePesi {
    std::function<bool()> disponibile;
    std::function<std::vector<std::int64_t>(std::vector<std::int64_t> predefinita, double limiteSecondi)> pesaSistema;
};
AiutantePesi aiutantePesi();
void impostaAiutantePesi(AiutantePesi aiutante);   // tests

// The folders the helper weighs, in the helper's own order.
const std::vector<std::string>& cartelleDaPesare();

class PesiSistema : public std::enable_shared_from_this<PesiSistema> {
public:
    // Marks the weighing started and asks the helper on a task of its own.
    void avvia();
    // The sizes (one per folder, -1 unread), or nothing: not started, no usable
    // answer, or no answer within the limit (after which every wait gives nothing at once).
    std::optional<std::vector<std::int64_t>> attendi(double secondi);

private:
    std::mutex blocco_;
    GruppoLavori gruppo_;
    bool avviata_ = false;
    std::optional<std::vector<std::int64_t>> pesi_;
};

}  // namespace velto
