#pragma once
// The working state of one scan inside the scan child, shared by reference
// with the driver, its workers and the stop handler.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>

#include "motore/Antivirus/ModoAntivirus.h"

namespace velto {

class Profondo;   // the deep checks of a `totale` scan

// The progress reporter of a scan: text, done, total.
using AvanzamentoScansione = std::function<void(std::string_view, std::int64_t, std::int64_t)>;

class ScansioneAntivirus {
public:
    ScansioneAntivirus(ModoAntivirus m, bool s) : modo(m), svelta(s) {}

    const ModoAntivirus modo;
    const bool svelta;   // a foreground run the user waits for

    // Asks the scan to stop (a stop is never taken back) and hands back the
    // deep checks under way, if any, so the caller can stop their read too.
    std::shared_ptr<Profondo> ferma() {
        std::lock_guard g(lucchetto_);
        fermata_ = true;
        return profondo_;
    }
    bool fermataChiesta() const {
        std::lock_guard g(lucchetto_);
        return fermata_;
    }
    // The rules are read (or compiled) before any file is looked at; the
    // driver says when they are ready. A compile cannot be cut short.
    void segnaRegolePronte() {
        std::lock_guard g(lucchetto_);
        regolePronte_ = true;
    }
    bool leggeLeRegole() const {
        std::lock_guard g(lucchetto_);
        return !regolePronte_;
    }
    // The deep checks of a `totale` scan, handed over once by the driver.
    void affidaProfondo(std::shared_ptr<Profondo> profondo) {
        std::lock_guard g(lucchetto_);
        profondo_ = std::move(profondo);
    }

private:
    mutable std::mutex lucchetto_;
    bool fermata_ = false;
    bool regolePronte_ = false;
    std::shared_ptr<Profondo> profondo_;
};

// The lock-free twin of `fermata`, polled by long folder walks; readers
// tolerate a stale value.
extern std::atomic<bool> fermataRichiesta;

}  // namespace velto
