#pragma once
// A disk whose free space other programs move while Velto works: each reading
// of any volume finds `passo` bytes more free than the one before, whatever
// Velto did meanwhile. Installed as the volume reader while it lives; the
// free figures handed out are kept in order, for a test to find them in what
// Velto says of the disk.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "piattaforma/Volume.h"

namespace velto::prova {

class DiscoCheSiMuove {
public:
    explicit DiscoCheSiMuove(std::int64_t passo, std::int64_t libero = 50'000'000'000,
                             std::int64_t totale = 100'000'000'000)
        : stato_(std::make_shared<Stato>()) {
        stato_->libero = libero;
        impostaLettoreVolume([s = stato_, passo, totale](const std::filesystem::path&) -> std::optional<SpazioVolume> {
            std::lock_guard g(s->blocco);
            const std::int64_t adesso = s->libero;
            s->libero += passo;
            s->letture.push_back(adesso);
            return SpazioVolume{totale, adesso, 0};
        });
    }
    ~DiscoCheSiMuove() { impostaLettoreVolume({}); }
    DiscoCheSiMuove(const DiscoCheSiMuove&) = delete;
    DiscoCheSiMuove& operator=(const DiscoCheSiMuove&) = delete;

    std::vector<std::int64_t> letture() const {
        std::lock_guard g(stato_->blocco);
        return stato_->letture;
    }

private:
    struct Stato {
        std::mutex blocco;
        std::int64_t libero = 0;
        std::vector<std::int64_t> letture;
    };
    std::shared_ptr<Stato> stato_;
};

}  // namespace velto::prova
