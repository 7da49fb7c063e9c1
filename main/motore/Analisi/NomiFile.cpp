/*
 * Judges files and folders by name: a category from a file's ending, whether a dependency folder
 * can be rebuilt, and a name reduced so that versions of one thing compare equal. The first and
 * last work on the string alone; the other may also list the parent folder on disk.
 */
#include <algorithm>
#include <array>
#include <regex>
#include <set>
#include <string_view>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#include "motore/Analisi/StrumentiFile.h"
#include "motore/Analisi/UtilitaSorgenti.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Minuscolo.h"

namespace velto {
namespace {

bool finisceConUna(std::string_view nome, std::initializer_list<std::string_view> estensioni) {
    return std::any_of(estensioni.begin(), estensioni.end(), [&](std::string_view e) { return nome.ends_with(e); });
}

}  // namespace

// Compares in lower case and on the final ending only, so "Backup.TAR.GZ" matches ".gz" and gives
// "archivi".
std::string tipoInstaller(const std::string& nome) {
    const std::string n = minuscolo(nome);
    if (finisceConUna(n, {".png", ".jpg", ".jpeg", ".tif", ".tiff", ".webp", ".heic", ".gif", ".bmp", ".exr", ".psd",
                          ".psb", ".ai", ".svg"}))
        return "immagini";
    if (finisceConUna(n, {".mp4", ".mov", ".m4v", ".mkv", ".avi", ".webm", ".prores", ".mxf"})) return "video";
    if (finisceConUna(n, {".wav", ".aif", ".aiff", ".mp3", ".flac", ".m4a"})) return "audio";
    // What installs a program on this system; a disk image or another system's
    // installer installs nothing here, so neither is offered as one.
    if (finisceConUna(n, {".deb", ".rpm", ".appimage", ".flatpak", ".flatpakref", ".snap", ".run"})) return "installer";
    if (finisceConUna(n, {".iso", ".img", ".dmg"})) return "immagini disco";
    if (finisceConUna(n, {".zip", ".rar", ".7z", ".tar", ".gz", ".tgz"})) return "archivi";
    return "altro";
}

// Names other than the three tested pass without a look at the disk. For those three the answer
// rests on a lock or requirements file beside the folder, so an empty listing gives false.
bool dipendenzeRicreabili(const std::string& cartella, const std::string& nome) {
    if (nome != "node_modules" && nome != ".venv" && nome != "venv") return true;
    const std::size_t barra = cartella.rfind('/');
    // "/app/node_modules" gives "/app", "/venv" gives "/", and a bare "venv" gives ".".
    const std::string genitore = barra == std::string::npos ? "." : (barra == 0 ? "/" : cartella.substr(0, barra));
    std::set<std::string> vicini;
    // Lower case lets "Pipfile.lock" match "pipfile.lock" below.
    for (const std::string& n : elencaCartella(genitore)) vicini.insert(minuscolo(n));
    auto haUno = [&](std::initializer_list<std::string_view> nomi) {
        return std::any_of(nomi.begin(), nomi.end(), [&](std::string_view m) { return vicini.count(std::string(m)); });
    };
    if (nome == "node_modules")
        return haUno({"package-lock.json", "npm-shrinkwrap.json", "yarn.lock", "pnpm-lock.yaml", "bun.lockb",
                      "bun.lock"});
    if (haUno({"pyproject.toml", "uv.lock", "poetry.lock", "pipfile.lock", "setup.py"})) return true;
    return std::any_of(vicini.begin(), vicini.end(), [](const std::string& n) {
        return n.starts_with("requirements") && n.ends_with(".txt");
    });
}

std::string nomeSenzaVersione(const std::string& nome) {
    // The extension is what follows the last "." of the last component.
    std::string n = nome;
    const std::size_t barra = n.rfind('/');
    const std::size_t punto = n.rfind('.');
    // A dot that opens the last component starts a hidden name, not an extension, so ".config" is
    // not cut here.
    if (punto != std::string::npos && (barra == std::string::npos || punto > barra) &&
        punto > (barra == std::string::npos ? 0 : barra + 1))
        n.erase(punto);
    static const std::regex contatore(R"(\(\d+\))");
    static const std::regex versione(R"(\d+([._-]\d+)*)");
    // Counters go before versions, or "(2)" would become "(#)" and stay. "Foo-1.2 (2).deb" passes
    // through "Foo-1.2 " and "Foo-# " to end as "foo-#".
    n = std::regex_replace(n, contatore, "");
    n = std::regex_replace(n, versione, "#");
    const std::string_view scarto = " _-.";
    const std::size_t inizio = n.find_first_not_of(scarto);
    // Reached when only separators or nothing remain, as with "(1).zip".
    if (inizio == std::string::npos) return "";
    n = n.substr(inizio, n.find_last_not_of(scarto) - inizio + 1);
    return minuscolo(n);
}

}  // namespace velto
