#pragma once
// Every "where" of Velto. Nothing else in the program writes an absolute path:
// a path that macOS would have (/Applications, /Library/..., /usr/bin/<tool>)
// is resolved here, under the system root, which is "/" in the product and a
// fixture folder in tests.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

struct Luoghi {
    std::filesystem::path casa;            // the user's home
    std::filesystem::path radice = "/";    // the system root
    std::filesystem::path risorse;         // the app's resource folder (share/velto)
    // The user's XDG base folders as their variables give them; an empty one
    // stands for its default under the home (~/.local/share, ~/.config,
    // ~/.cache): read them through cartellaDati(), cartellaConfig(), cartellaCache().
    std::filesystem::path datiUtente;      // $XDG_DATA_HOME
    std::filesystem::path configUtente;    // $XDG_CONFIG_HOME
    std::filesystem::path cacheUtente;     // $XDG_CACHE_HOME
    std::filesystem::path runtimeUtente;   // $XDG_RUNTIME_DIR, empty when unset
    // Velto's own folders found not to be this user's and left (CartelleDiVelto):
    // each then names a place where nothing can be read or written.
    bool datiRifiutati = false;
    bool cacheRifiutata = false;
    bool configRifiutata = false;

    // The places of this process: home from $HOME (else the password database),
    // the XDG folders from their variables (a relative or empty value is
    // ignored, as the XDG rule says), system root "/", resources next to the
    // running executable.
    static Luoghi diQuestoProcesso();

    // A macOS absolute path of the system ("/Applications", "/usr/bin/tool")
    // taken under the system root, with the few names that differ on Linux mapped.
    std::filesystem::path diSistema(std::string_view assoluto) const;
    // A path relative to the home ("Library/Caches/Velto").
    std::filesystem::path inCasa(std::string_view relativo) const;

    std::filesystem::path cartellaDati() const;       // $XDG_DATA_HOME, else ~/.local/share
    std::filesystem::path cartellaConfig() const;     // $XDG_CONFIG_HOME, else ~/.config
    std::filesystem::path cartellaCache() const;      // $XDG_CACHE_HOME, else ~/.cache

    // Velto's own files. Old ~/Library folders of a home are never read as Velto's.
    std::filesystem::path supportoApp() const;        // <dati>/velto: log, arrivals, rules, chats, copies
    std::filesystem::path cacheApp() const;           // <cache>/velto
    std::filesystem::path registroPulizie() const;    // <dati>/velto/Registro.md
    std::filesystem::path preferenze() const;         // <config>/velto/com.zelk.velto.plist
    // The system-wide domain of settings has no file here: an empty path, which reads as an empty store.
    std::filesystem::path preferenzeGlobali() const;
    std::filesystem::path quarantenaUtente() const;   // <dati>/velto/Quarantena
    // A path of Velto's own files as texts show it: "~/…" inside the home.
    std::string mostrato(const std::filesystem::path& percorso) const;

    std::filesystem::path installazione() const;          // <root>/opt/velto
    std::filesystem::path eseguibileInstallato() const;   // <root>/opt/velto/bin/Velto
    std::filesystem::path quarantenaAiutante() const;     // <root>/var/lib/velto/Quarantena
    std::filesystem::path logAiutante() const;            // <root>/var/log/velto/aiutante.log
    std::filesystem::path socketAiutante() const;         // <root>/run/velto/aiutante.sock
    std::filesystem::path unitaSystemd() const;           // <root>/etc/systemd/system

    std::filesystem::path cestino() const;                // freedesktop Trash of the user
    std::filesystem::path avvioAutomatico() const;        // <config>/autostart

    // Where removable volumes mount ("/Volumes" on macOS).
    std::vector<std::filesystem::path> cartelleVolumi() const;
};

// The process-wide places; tests and the test executable replace them.
const Luoghi& luoghi();
void impostaLuoghi(Luoghi nuovi);

// The real path of the running executable (the one it started from, also when replaced since).
std::filesystem::path eseguibileCorrente();
// True when this process runs the installed executable under the system root.
bool eseguitoDaInstallazione();

}  // namespace velto
