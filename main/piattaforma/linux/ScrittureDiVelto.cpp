#include "piattaforma/ScrittureDiVelto.h"

#include <map>
#include <mutex>
#include <string>

#include "piattaforma/LetturaFile.h"

namespace velto::ScrittureDiVelto {
namespace {

namespace fs = std::filesystem;

// Start-up entries are a few kilobytes; a larger write is not one to remember.
constexpr std::size_t massimoByteVoce = 256 * 1024;
// A run rewrites a handful of entries; past this many the oldest memory goes whole.
constexpr std::size_t massimoVoci = 64;

struct Memoria {
    std::mutex blocco;
    std::map<std::string, std::string> ultime;   // path → the bytes last written there
};

Memoria& memoria() {
    static auto* m = new Memoria;   // read by the watchdog's thread until the very end
    return *m;
}

}  // namespace

bool voceDiAvvio(const fs::path& file) {
    const std::string nome = file.filename().string();
    const bool autostart = nome.ends_with(".desktop") && file.parent_path().filename() == "autostart";
    const bool unita = (nome.ends_with(".service") || nome.ends_with(".timer")) &&
                       file.string().find("/systemd/") != std::string::npos;
    return autostart || unita;
}

void ricorda(const fs::path& file, std::string_view contenuto) {
    if (!voceDiAvvio(file) || contenuto.size() > massimoByteVoce) return;
    Memoria& m = memoria();
    std::lock_guard blocco(m.blocco);
    if (m.ultime.size() >= massimoVoci && !m.ultime.contains(file.string())) m.ultime.clear();
    m.ultime[file.string()] = std::string(contenuto);
}

bool scrittoDaVelto(const fs::path& file) {
    std::string scritto;
    {
        Memoria& m = memoria();
        std::lock_guard blocco(m.blocco);
        const auto it = m.ultime.find(file.string());
        if (it == m.ultime.end()) return false;
        scritto = it->second;
    }
    const auto ora = leggiFileRegolare(file.string(), massimoByteVoce, Collegamenti::rifiuta);
    return ora && *ora == scritto;
}

void dimenticaTutto() {
    Memoria& m = memoria();
    std::lock_guard blocco(m.blocco);
    m.ultime.clear();
}

}  // namespace velto::ScrittureDiVelto
