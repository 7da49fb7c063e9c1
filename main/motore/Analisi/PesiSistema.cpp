/*
 * Asks the helper for the folder sizes on a background task and lets a caller wait a limited time
 * for them. `avvia` raises `avviata_` and starts the task in `gruppo_`; the task leaves its answer
 * in `pesi_`, and `attendi` reads it once the group is done. `blocco_` guards both fields, while a
 * lock of its own guards the replaceable helper client. The object must already be held by a
 * `shared_ptr` when `avvia` is called.
 */
#include "motore/Analisi/PesiSistema.h"

#include <chrono>

#include "motore/AiutanteVelto/ChiamaAiutante.h"
#include "motore/AiutanteVelto/ServizioAiutante.h"
#include "motore/Analisi/LimitiAnalisi.h"

namespace velto {
namespace {

std::mutex lucchettoAiutante;

// Gives out a reference to the static client, so callers hold `lucchettoAiutante` for as long as
// they use it.
AiutantePesi& aiutanteAttuale() {
    static AiutantePesi a{aiutanteDisponibile, ChiamaAiutante::pesaSistema};
    return a;
}

}  // namespace

// Returns a copy, so the slow call to the helper runs outside this lock.
AiutantePesi aiutantePesi() {
    std::lock_guard blocco(lucchettoAiutante);
    return aiutanteAttuale();
}

void impostaAiutantePesi(AiutantePesi aiutante) {
    std::lock_guard blocco(lucchettoAiutante);
    aiutanteAttuale() = std::move(aiutante);
}

const std::vector<std::string>& cartelleDaPesare() {
    static const std::vector<std::string> cartelle{
        "/System/Library/Caches/com.apple.coresymbolicationd",
        "/Library/Caches/com.apple.iconservices.store",
        "/Library/Caches/com.apple.InferenceProviderService",
        "/System/Volumes/Data/.DocumentRevisions-V100",
        "/macOS Install Data",
        "/System/Volumes/Data/macOS Install Data",
        "/System/Volumes/Data/.adobeTemp"};
    return cartelle;
}

void PesiSistema::avvia() {
    {
        std::lock_guard b(blocco_);
        avviata_ = true;
    }
    auto io = shared_from_this();
    avviaNelGruppo(
        gruppo_,
        [this] {
            const AiutantePesi aiutante = aiutantePesi();
            std::optional<std::vector<std::int64_t>> pesi;
            if (aiutante.disponibile && aiutante.disponibile()) {
                // The empty default makes a failed call return no elements, which the size check
                // below turns into no answer.
                auto risposta = aiutante.pesaSistema({}, limiti::attesaAiutanteSecondi);
                if (risposta.size() == static_cast<std::size_t>(limiti::numeroCartelleDaPesare))
                    pesi = std::move(risposta);
            }
            std::lock_guard b(blocco_);
            pesi_ = std::move(pesi);
        },
        io);
}

std::optional<std::vector<std::int64_t>> PesiSistema::attendi(double secondi) {
    {
        std::lock_guard b(blocco_);
        if (!avviata_) return std::nullopt;
    }
    if (!gruppo_.attendi(std::chrono::duration<double>(secondi))) {
        std::lock_guard b(blocco_);
        // With the flag lowered, the next call returns at the top instead of waiting the limit
        // again, even if the answer arrives later.
        avviata_ = false;
        return std::nullopt;
    }
    std::lock_guard b(blocco_);
    return pesi_;
}

}  // namespace velto
