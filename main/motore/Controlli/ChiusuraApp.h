#pragma once
// Closing the apps that hold files of a cleaning: each is asked to close its
// windows, as the person would, and watched until its processes end. Nothing
// is ever killed; an app with no window to ask keeps running and is reported
// as still open.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace velto {

namespace limiti_chiusura {
using namespace std::chrono_literals;
inline constexpr std::chrono::milliseconds intervallo = 300ms;
inline constexpr std::chrono::milliseconds massimo = 45s;
inline constexpr std::chrono::milliseconds ultimaOcchiata = 600ms;
}  // namespace limiti_chiusura

// What the closing needs of the system, replaceable in tests.
struct SistemaChiusura {
    // The user's processes of the app of that name (empty when it does not run).
    std::function<std::vector<int>(const std::string& nome)> processi;
    // Asks the windows of the processes to close; false when nothing could be
    // asked (no window of theirs, or a window list that cannot be read).
    std::function<bool(const std::vector<int>&)> chiedi;
    std::function<void(std::chrono::milliseconds)> dormi;
    // The process table and real sleeps; `chiedi` asks nothing until the caller sets it.
    static SistemaChiusura predefinito();
};

// Blocking: asks every app of `nomi` to quit (names with "claude" are neither
// asked nor waited for), polls until all have ended or the time is up,
// reports each closed name through `chiusa`, and returns, in input order, the
// names that still have a running process after a last look.
std::vector<std::string> chiudiAppPerNome(const std::vector<std::string>& nomi,
                                          const std::function<void(const std::string&)>& chiusa,
                                          const SistemaChiusura& sistema = SistemaChiusura::predefinito());

}  // namespace velto
