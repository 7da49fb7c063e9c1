#pragma once
// polkit's authority as a test sets it, inside the test's own process: its
// answers in order (the last one repeats), every question kept.
#include <mutex>
#include <vector>

#include "aiutante/AutoritaPolkit.h"

namespace velto::prova {

class AutoritaFinta final : public AutoritaPolkit {
public:
    struct Domanda {
        SoggettoPolkit soggetto;
        DomandaPolkit domanda;
        bool interazione = false;
    };

    explicit AutoritaFinta(std::vector<RispostaPolkit> risposte = {{EsitoPolkit::si}}) : risposte_(std::move(risposte)) {}

    RispostaPolkit chiedi(const SoggettoPolkit& s, const DomandaPolkit& d, bool interazione, int,
                          std::chrono::milliseconds) override {
        std::lock_guard g(blocco_);
        domande_.push_back({s, d, interazione});
        const std::size_t i = std::min(prossima_++, risposte_.size() - 1);
        return risposte_[i];
    }
    std::vector<Domanda> domande() const {
        std::lock_guard g(blocco_);
        return domande_;
    }

private:
    mutable std::mutex blocco_;
    std::vector<RispostaPolkit> risposte_;
    std::size_t prossima_ = 0;
    std::vector<Domanda> domande_;
};

}  // namespace velto::prova
