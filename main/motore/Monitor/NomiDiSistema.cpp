#include "motore/Monitor/Processi.h"

namespace velto {

// Readable names for known system processes. Most rows carry macOS process
// names, which show only where such a process runs; the last rows are the
// Linux sound server and package updaters, shown under the names of the same jobs.
const std::map<std::string, std::string>& nomiDiSistema() {
    static const std::map<std::string, std::string> tabella = [] {
        const std::vector<std::pair<std::vector<std::string>, std::string>> righe = {
            {{"deleted"}, "Pulizia spazio di macOS"},
            {{"mds", "mds_stores", "mdworker", "mdworker_shared", "mdbulkimport", "corespotlightd",
              "spotlightknowledged", "spotlightknowledged.updater"},
             "Spotlight"},
            {{"photoanalysisd", "mediaanalysisd"}, "Foto, analisi"},
            {{"photolibraryd"}, "Foto"},
            {{"cloudd"}, "iCloud"},
            {{"bird", "fileproviderd"}, "iCloud Drive"},
            {{"nsurlsessiond"}, "Download in background"},
            {{"softwareupdated"}, "Aggiornamento software"},
            {{"suggestd"}, "Suggerimenti di Siri"},
            {{"siriknowledged", "assistantd"}, "Siri"},
            {{"MTLCompilerService"}, "Grafica (Metal)"},
            {{"VTDecoderXPCService"}, "Video (decodifica)"},
            {{"VTEncoderXPCService"}, "Video (codifica)"},
            {{"coreaudiod"}, "Audio"},
            {{"bluetoothd"}, "Bluetooth"},
            {{"UserEventAgent", "cfprefsd", "distnoted"}, "Servizi di macOS"},
            {{"trustd", "syspolicyd"}, "Sicurezza di macOS"},
            {{"XprotectService", "XProtect"}, "XProtect (antivirus di Apple)"},
            {{"Dock"}, "Dock"},
            {{"SystemUIServer"}, "Barra dei menu"},
            {{"ControlCenter"}, "Centro di Controllo"},
            {{"generativeexperiencesd", "intelligenceplatformd", "modelmanagerd", "knowledgeconstructiond"},
             "Apple Intelligence"},
            // Linux: the sound server and the package updaters.
            {{"pipewire", "pipewire-pulse", "wireplumber", "pulseaudio"}, "Audio"},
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
