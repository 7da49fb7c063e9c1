#pragma once
// The one set of rules that decides which running apps are never put to rest
// nor closed, shared by the panel's actions and the general check's tidy-up.
//
// On this system an app is a desktop entry: its identifier is the entry's id
// (lowercased for every comparison), its path the entry file. The system's own
// apps are those of the desktop environment (the identifier prefixes below);
// an app counts as started by the desktop, not "by another program", when its
// parent is init, the user's service manager, the session's D-Bus, the
// Flatpak sandbox or one of the desktop's launchers named below.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace velto {

struct AppInEsecuzione {
    std::optional<std::string> id;        // the desktop-entry id
    std::optional<std::string> percorso;  // the desktop-entry file
    std::optional<std::string> nome;      // the displayed name
    int pid = 0;
    std::uint64_t avvio = 0;              // launch time, to tell a reused pid apart
    std::optional<std::string> genitore;  // the parent's process name; absent when unreadable
    int pidGenitore = 0;
};

namespace DaNonToccare {

const std::vector<std::string>& maiDaChiudere();
const std::vector<std::string>& frammentiProtetti();
const std::vector<std::string>& prefissiSviluppo();
const std::set<std::string>& appPerSviluppare();
// The desktop environment's own apps and helpers: the "di sistema" reason here.
const std::vector<std::string>& prefissiDelSistema();
// Parents that mean "the desktop started it".
const std::set<std::string>& lanciatori();

}  // namespace DaNonToccare

bool contieneUnFrammento(const std::optional<std::string>& id, const std::vector<std::string>& frammenti);

// Whether the app is one of the developer's own tools: never, except on the
// developer's own machine, where those apps' prefixes and names count.
bool eAppTua(const AppInEsecuzione& app, bool macDelProprietario);

// Why the app must be left alone ("di sistema", "protetta", "di zelk", "per
// sviluppare", "fuori dalle cartelle delle app", "aperta da un altro programma"), or
// nothing when it may be put to rest or closed. `cartelleApp` are the
// applications folders the location test accepts.
std::optional<std::string> motivoDaNonToccare(const AppInEsecuzione& app, const std::vector<std::string>& cartelleApp,
                                              bool macDelProprietario);
// The same with the desktop's applications folders and this machine's owner flag.
std::optional<std::string> motivoDaNonToccare(const AppInEsecuzione& app);

}  // namespace velto
