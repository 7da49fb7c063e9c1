/*
 * Decides by comparing text whether a leftover path may be removed, without resolving links in it.
 * restoPermesso first demands a well-formed absolute path, then applies the refusals (protected
 * places, shared folders, Apple's folders), and only then looks for an allowed root. The refusals
 * must come first because several protected places lie inside allowed roots. The lists are built
 * again on each call from the current places, so nothing is cached here. rimovibileDaTe answers a
 * separate question, asking the file system whether the current user could delete the path.
 */
#include "motore/Disinstalla/Permesso.h"

#include <unistd.h>

#include <algorithm>
#include <array>

#include "motore/Analisi/StrumentiFile.h"
#include "motore/Disinstalla/Identita.h"
#include "motore/Disinstalla/LimitiDisinstalla.h"
#include "motore/Disinstalla/LuoghiLinux.h"
#include "motore/Disinstalla/Resto.h"
#include "motore/Disinstalla/RicercaResti.h"
#include "piattaforma/CartelleXdg.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Minuscolo.h"

namespace velto::Disinstalla {
namespace {

// The added "/" stops a sibling from matching by prefix: ".claude-old" is not inside ".claude".
bool dentroOUguale(const std::string& percorso, const std::string& luogo) {
    return percorso == luogo || percorso.starts_with(luogo + "/");
}

// The number of components after `base` (a prefix of the path that ends
// before a "/"); the path was checked to have no empty component.
std::size_t componentiDopo(const std::string& percorso, const std::string& base) {
    // What is counted is slashes, so the remainder must keep its leading one. For "/" nothing is
    // cut: "/Library/Caches/x" gives 3, the same as "/home/u/Library/Caches/x" counted after
    // "/home/u".
    const std::string_view resto = std::string_view(percorso).substr(base == "/" ? 0 : base.size());
    return static_cast<std::size_t>(std::count(resto.begin(), resto.end(), '/'));
}

// Each entry protects itself and everything below it, even where an allowed root contains it.
std::vector<std::string> luoghiProtetti() {
    const std::string casa = luoghi().casa.string();
    const std::string libreria = cartellaLibreria().string();
    const LuoghiLinux linux = luoghiLinux();
    std::vector<std::string> protetti{
        casa + "/Library/Mobile Documents", casa + "/Library/Keychains", casa + "/Library/Mail",
        casa + "/Library/Messages",         casa + "/Library/Photos",    luoghi().supportoApp().string(),
        casa + "/.claude",                  luoghi().diSistema("/System").string(),
        libreria + "/Application Support/Claude", luoghi().cacheApp().string(),
        // The Linux places of the same kinds of data: the Trash, the
        // keyrings, and the Flatpak installation its own tool removes.
        linux.dati + "/Trash", linux.dati + "/keyrings", linux.dati + "/flatpak"};
    for (const auto tipo : {CartellaUtente::immagini, CartellaUtente::scrivania, CartellaUtente::documenti})
        for (const auto& c : cartelleUtente(luoghi(), tipo)) protetti.push_back(c.string());
    return protetti;
}

// Folders that many apps share: refused themselves, their entries are not.
std::vector<std::string> cartelleCondivise() {
    const LuoghiLinux linux = luoghiLinux();
    return {linux.avvio, linux.config + "/systemd", linux.unitaUtente, linux.dati + "/applications"};
}

// Looks at the first component below either Application Support root, in lowercase: "Application
// Support/Dock/a/b" is judged by "dock". A path that ends at that component is refused too, since
// a failed find leaves the whole remainder.
bool inCartellaDiApple(const std::string& percorso) {
    const std::array radici{(cartellaLibreria() / "Application Support").string(),
                            luoghi().diSistema("/Library/Application Support").string()};
    for (const auto& radice : radici) {
        if (!percorso.starts_with(radice + "/")) continue;
        const std::string resto = percorso.substr(radice.size() + 1);
        const std::string primo = minuscolo(resto.substr(0, resto.find('/')));
        if (nomiDiApple().contains(primo) || primo.starts_with("com.apple.") || primo.starts_with("group.com.apple."))
            return true;
    }
    return false;
}

// The flag picks the rule in restoPermesso: a Linux root accepts an entry directly inside it, the
// others also require a minimum depth.
struct RadiceConsentita {
    std::string cartella;       // without its trailing "/"
    bool linux = false;         // a Linux place: anything strictly inside it
};

std::vector<RadiceConsentita> radiciConsentite() {
    const std::string casa = luoghi().casa.string();
    std::vector<RadiceConsentita> radici{{cartellaLibreria().string()},
                                        {luoghi().diSistema("/Library").string()},
                                        {luoghi().diSistema("/Applications").string()},
                                        {casa + "/Applications"},
                                        {luoghi().diSistema("/private/var/db/receipts").string()}};
    for (const int nome : {limitiDisinstalla::confstrCache, limitiDisinstalla::confstrTemporanei})
        if (const auto c = cartellaDarwin(nome)) radici.push_back({*c});
    const LuoghiLinux linux = luoghiLinux();
    for (const std::string* c : {&linux.config, &linux.dati, &linux.stato, &linux.cache, &linux.contenitori})
        radici.push_back({*c, true});
    return radici;
}

}  // namespace

std::optional<std::vector<std::string>> componentiSicuri(const std::string& percorso) {
    if (percorso.size() < 2 || percorso.front() != '/') return std::nullopt;
    std::vector<std::string> parti;
    std::size_t inizio = 1;
    // The bound is "<=" so that a trailing slash is caught: for "/a/" the last round starts at the
    // end, reads an empty component and refuses the path.
    while (inizio <= percorso.size()) {
        const std::size_t fine = std::min(percorso.find('/', inizio), percorso.size());
        std::string parte = percorso.substr(inizio, fine - inizio);
        // A NUL is refused because C calls would stop there and act on a shorter path than the one
        // checked.
        if (parte.empty() || parte == "." || parte == ".." || parte.find('\0') != std::string::npos)
            return std::nullopt;
        parti.push_back(std::move(parte));
        inizio = fine + 1;
    }
    return parti;
}

bool restoPermesso(const std::string& percorso) {
    if (!componentiSicuri(percorso)) return false;
    for (const auto& luogo : luoghiProtetti())
        if (dentroOUguale(percorso, luogo)) return false;
    for (const auto& condivisa : cartelleCondivise())
        if (percorso == condivisa) return false;
    if (inCartellaDiApple(percorso)) return false;
    const std::string casa = luoghi().casa.string();
    const std::string radice = luoghi().radice.string();
    // The first root that contains the path settles the answer, so a path too shallow for it is
    // not tried against later roots.
    for (const auto& r : radiciConsentite()) {
        if (!percorso.starts_with(r.cartella + "/")) continue;
        if (r.linux) return true;   // strictly inside, by the test above
        // Counted after the home, or after the system root, so that the
        // Caches folder itself stays refused whatever the home's depth.
        if (percorso.starts_with(casa + "/"))
            return componentiDopo(percorso, casa) >= limitiDisinstalla::minimoComponentiInCasa;
        // When the system root is moved, say to "/tmp/r", depth is counted after it, so
        // "/tmp/r/Library/x" gives 2 just as "/Library/x" does. With "/" the prefix would become
        // "//" and match nothing, hence the separate return below.
        if (radice != "/" && percorso.starts_with(radice + "/"))
            return componentiDopo(percorso, radice) >= limitiDisinstalla::minimoComponentiDiSistema;
        return componentiDopo(percorso, "/") >= limitiDisinstalla::minimoComponentiDiSistema;
    }
    return false;
}

bool rimovibileDaTe(const std::string& percorso) {
    const auto barra = percorso.rfind('/');
    if (barra == std::string::npos) return false;
    const std::string genitore = barra == 0 ? "/" : percorso.substr(0, barra);
    // Removing an entry changes its parent folder, so that is the permission needed first. A
    // folder must also be writable itself, because its contents have to be removed before it.
    if (::access(genitore.c_str(), W_OK) != 0) return false;
    if (!haTipoFile(percorso, TipoFile::cartella)) return true;
    return ::access(percorso.c_str(), W_OK) == 0;
}

}  // namespace velto::Disinstalla
