#pragma once
// What the frame-timing probes read besides the frames: the graphics
// processor's busy share sampled on a thread of its own, a process's processor
// time as `ps` tells it, a system tool's output, the probe's label from the
// environment, and one measured variant of the drag probe.
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Prove/StrumentiFotogrammi.h"

namespace velto::Prove {

class MossaSonda;

// The graphics samples, filled by the sampler's thread and read after it ends.
struct ConteggioCondiviso {
    std::mutex lock;
    std::vector<double> valori;   // percent; only touched while `lock` is held
};

// Seconds between two samples of the graphics processor.
inline constexpr double pausaCampioneGPUSecondi = 0.25;

// Until `fine`: one sample of the graphics processor's busy share (when the
// system gives one), then a pause; the end is checked before each sample only.
void campionaGPU(std::chrono::steady_clock::time_point fine, ConteggioCondiviso& conteggio);

// The tool's standard output as UTF-8 (bad bytes replaced), once it has
// ended; its errors are dropped and its exit status is not looked at. Empty
// when the tool cannot be started.
std::string testoComando(const std::string& strumento, const std::vector<std::string>& argomenti);

// The processor seconds the process has used so far, from `ps` in minutes
// and seconds (whole seconds on Linux); nothing for an unknown process.
std::optional<double> tempoProcessore(const std::string& pid);

// "VELTO_SONDA" as the launch found it, read once; empty when unset.
const std::string& valoreSonda();

// One variant of the drag probe: the sampler runs `secondi` (window moving or
// not) while the graphics processor is sampled and the window server's
// processor time is read before and after; `poi` gets the figures.
void misuraVariante(const std::string& nome, MossaSonda& sonda, bool muovi, const std::string& pidServer,
                    double secondi, std::function<void(SondeQualita::Esito)> poi);

}  // namespace velto::Prove
