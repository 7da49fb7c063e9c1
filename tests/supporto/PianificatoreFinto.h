#pragma once
// A Pianificatore on a fake clock: work is due at a time of that clock, and
// the test moves the clock, running what falls due in order.
#include <chrono>
#include <functional>
#include <map>
#include <memory>

#include "motore/AiutanteVelto/Pianificatore.h"
#include "piattaforma/Orologio.h"

namespace velto::prova {

class PianificatoreFinto final : public Pianificatore {
public:
    explicit PianificatoreFinto(std::shared_ptr<OrologioFinto> o) : orologio_(std::move(o)) {}
    void dopo(std::chrono::milliseconds pausa, std::function<void()> lavoro) override {
        lavori_.emplace(orologio_->monotono() + pausa, std::move(lavoro));
    }
    // Runs everything due within `quanto`, in order, the clock jumping to each
    // due time, and leaves the clock at the end.
    void scorri(std::chrono::milliseconds quanto) {
        const auto fine = orologio_->monotono() + quanto;
        while (!lavori_.empty() && lavori_.begin()->first <= fine) {
            auto [quando, lavoro] = std::move(*lavori_.begin());
            lavori_.erase(lavori_.begin());
            if (quando > orologio_->monotono()) orologio_->avanza(quando - orologio_->monotono());
            lavoro();
        }
        if (fine > orologio_->monotono()) orologio_->avanza(fine - orologio_->monotono());
    }
    std::size_t inAttesa() const { return lavori_.size(); }

private:
    std::shared_ptr<OrologioFinto> orologio_;
    std::multimap<Orologio::Monotono, std::function<void()>> lavori_;
};

}  // namespace velto::prova
