/*
 * Tells whether an app or a command is present on the system, using the file checks defined
 * further down. An app is looked for first among desktop entries by file name, then among app
 * bundles by the identifier in their property list; a command is looked for in the known program
 * folders. Nothing is cached, so each call looks at the disk again.
 */
#include "motore/SpazzaturaAI/AiutantiScanner.h"

#include <variant>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "motore/Disinstalla/AppInstallate.h"
#include "motore/SpazzaturaAI/AnalisiAI.h"
#include "motore/SpazzaturaAI/LimitiSpazzaturaAI.h"
#include "motore/Analisi/LuoghiRigaDiComando.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Luoghi.h"

namespace velto {
namespace {

// Each step may fail: a file too large or unreadable, a property list that does not parse, a root
// that is not a dictionary, an identifier missing or not text. All of them give nothing, and the
// bundle then simply does not match.
std::optional<std::string> idDelPacchetto(const std::string& pacchetto) {
    const auto byte = leggiFileLimitato(pacchetto + "/Contents/Info.plist", limitiAI::massimoInfoPlistByte);
    if (!byte) return std::nullopt;
    const auto plist = leggiPlistDaByte(*byte);
    const auto* info = plist ? std::get_if<MappaImpostazioni>(&plist->valore) : nullptr;
    if (!info) return std::nullopt;
    const auto it = info->find("CFBundleIdentifier");
    if (it == info->end()) return std::nullopt;
    const auto* testo = std::get_if<std::string>(&it->second.valore);
    return testo ? std::optional<std::string>(*testo) : std::nullopt;
}

// The folders of desktop entries: the system's, the user's and Flatpak's exports.
std::vector<std::string> cartelleVociDesktop() {
    const Luoghi& l = luoghi();
    return {l.diSistema("/usr/share/applications").string(), (l.cartellaDati() / "applications").string(),
            l.diSistema("/var/lib/flatpak/exports/share/applications").string(),
            (l.cartellaDati() / "flatpak/exports/share/applications").string()};
}

}  // namespace

bool appInstallata(const std::string& bundle) {
    if (bundle.empty()) return false;
    const std::string cercato = minuscolo(bundle);
    // File names may be case-sensitive, so both spellings are tried: "org.Esempio.App" also looks
    // for "org.esempio.app.desktop". An entry with other capitals is not found here. Bundle
    // identifiers below are lowercased on both sides.
    for (const std::string& cartella : cartelleVociDesktop())
        if (esiste(cartella + "/" + bundle + ".desktop") || esiste(cartella + "/" + cercato + ".desktop")) return true;
    for (const std::string& pacchetto : trovaPacchettiApp())
        if (const auto id = idDelPacchetto(pacchetto); id && minuscolo(*id) == cercato) return true;
    return false;
}

bool comandoInstallato(const std::string& nome) {
    // A slash would let the name point outside the folders searched.
    if (nome.empty() || nome.find('/') != std::string::npos) return false;
    for (const std::string_view c : luoghiRiga::cartelleProgrammiDiSistema)
        if (esiste(luoghi().diSistema(c).string() + "/" + nome)) return true;
    for (const std::string_view c : luoghiRiga::cartelleProgrammiInCasa)
        if (esiste(casaAI() + "/" + std::string(c) + "/" + nome)) return true;
    return false;
}

bool esiste(const std::string& percorso) {
    struct stat st {};
    // lstat looks at the link itself, so a link whose target is gone still counts as existing.
    return !percorso.empty() && ::lstat(percorso.c_str(), &st) == 0;
}

bool cartellaVera(const std::string& percorso) {
    struct stat st {};
    // For the same reason a link to a folder is not a folder here.
    return !percorso.empty() && ::lstat(percorso.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::string> leggiFileLimitato(const std::string& percorso, std::int64_t massimoByte) {
    // O_NOFOLLOW refuses a link as the last component, and O_NONBLOCK keeps a FIFO without a
    // writer from hanging the open. The type and size are then checked on the open descriptor, so
    // they describe the very file that is read.
    const int fd = ::open(percorso.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::string> testo;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= massimoByte) {
        std::string letto;
        char blocco[65536];
        ssize_t n = 0;
        // Only n == 0, the end of the file, counts as success. With a cap of 100000, a block of
        // 65536 followed by one of 40000 stops the loop with n still 40000, and a read error
        // leaves -1; both return nothing rather than a truncated text.
        while ((n = ::read(fd, blocco, sizeof blocco)) > 0 &&
               static_cast<std::int64_t>(letto.size()) + n <= massimoByte)
            letto.append(blocco, static_cast<std::size_t>(n));
        // A file that grew past the cap while read is refused like a large one.
        if (n == 0) testo = std::move(letto);
    }
    ::close(fd);
    return testo;
}

}  // namespace velto
