#include "motore/Monitor/Processi.h"

namespace velto {

// Readable names for known system processes of this system, shown under the
// names of their jobs. The other system's processes are not listed: a Linux
// program that shares one of their names ("bird", "deleted") would be shown as
// a job it does not do.
const std::map<std::string, std::string>& nomiDiSistema() {
    static const std::map<std::string, std::string> tabella = [] {
        const std::vector<std::pair<std::vector<std::string>, std::string>> righe = {
            {{"pipewire", "pipewire-pulse", "wireplumber", "pulseaudio"}, "Audio"},
            {{"bluetoothd"}, "Bluetooth"},
            {{"packagekitd", "unattended-upgr"}, "Aggiornamento software"},
        };
        std::map<std::string, std::string> t;
        for (const auto& [nomi, leggibile] : righe)
            for (const std::string& n : nomi) t.emplace(n, leggibile);
        return t;
    }();
    return tabella;
}

}  // namespace velto
