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

struct ScansioneAntivirus {
    ScansioneAntivirus(ModoAntivirus m, bool s) : modo(m), svelta(s) {}

    std::mutex lucchetto;                 // guards fermata and profondo
    bool fermata = false;                 // only ever goes from false to true
    const ModoAntivirus modo;
    const bool svelta;                    // a foreground run the user waits for
    std::shared_ptr<Profondo> profondo;   // set once by the driver

    void ferma() {
        std::lock_guard g(lucchetto);
        fermata = true;
    }
    bool fermataChiesta() {
        std::lock_guard g(lucchetto);
        return fermata;
    }
};

// The lock-free twin of `fermata`, polled by long folder walks; readers
// tolerate a stale value.
extern std::atomic<bool> fermataRichiesta;

}  // namespace velto
