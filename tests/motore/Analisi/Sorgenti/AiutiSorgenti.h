#pragma once
// Small fixtures shared by the tests of the analysis sources: files of a given
// allocated size, modification times set against the test clock, a clock held still.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "motore/Analisi/VoceSpazio.h"
#include "piattaforma/Orologio.h"
#include "supporto/Fixture.h"

namespace velto::prova {

constexpr std::int64_t MiB = 1048576;

// Sets the path's modification time (links not followed) to `t`.
inline void impostaModifica(const std::filesystem::path& p, Orologio::Istante t) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
    timespec tempi[2];
    tempi[0].tv_sec = tempi[1].tv_sec = static_cast<time_t>(ns / 1000000000);
    tempi[0].tv_nsec = tempi[1].tv_nsec = static_cast<long>(ns % 1000000000);
    ::utimensat(AT_FDCWD, p.c_str(), tempi, AT_SYMLINK_NOFOLLOW);
}

// The process clock held at a fixed moment while the object lives.
class OrologioFermo {
public:
    OrologioFermo() : orologio_(std::make_shared<OrologioFinto>(Orologio::Istante{} + std::chrono::seconds(1781000000))) {
        impostaOrologio(orologio_);
    }
    ~OrologioFermo() { impostaOrologio(std::make_shared<OrologioDiSistema>()); }
    Orologio::Istante adesso() const { return orologio_->adesso(); }
    Orologio::Istante fa(std::chrono::seconds d) const { return orologio_->adesso() - d; }

private:
    std::shared_ptr<OrologioFinto> orologio_;
};

inline std::chrono::seconds giorni(double g) { return std::chrono::seconds(static_cast<long long>(g * 86400)); }

inline const VoceSpazio* voceConTitolo(const std::vector<VoceSpazio>& voci, const std::string& titolo) {
    for (const auto& v : voci)
        if (v.titolo == titolo) return &v;
    return nullptr;
}

}  // namespace velto::prova
