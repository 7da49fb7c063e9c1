#include "motore/NomiApp/NomiDaiFile.h"

#include <algorithm>
#include <set>

#include "piattaforma/Minuscolo.h"

namespace velto {
namespace {

bool cifra(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string nomeMostratoDellAppImage(const std::string& file) {
    std::string b = file.substr(file.rfind('/') + 1);
    if (minuscolo(b).ends_with(".appimage")) b.erase(b.size() - 9);
    static const std::set<std::string> architetture{"x86_64", "x86-64", "amd64", "x64", "i386", "i686",
                                                    "aarch64", "arm64", "armhf", "linux"};
    // The words before the first that starts with a digit or names an architecture ("Joplin-2.13.11").
    std::string nome;
    std::size_t i = 0;
    while (i < b.size()) {
        const std::size_t fine = std::min(b.find_first_of("-_", i), b.size());
        const std::string parola = minuscolo(b.substr(i, fine - i));
        const bool versione =
            !parola.empty() && (cifra(parola.front()) || (parola.front() == 'v' && parola.size() > 1 && cifra(parola[1])));
        if (parola.empty() || versione || architetture.contains(parola)) break;
        nome += (nome.empty() ? "" : "-") + b.substr(i, fine - i);
        i = fine + 1;
    }
    return nome;
}

std::string nomeDellIntegrazione(const std::string& nome) {
    const std::string b = minuscolo(nome);
    // "appimagekit-<name>" (the AppImage's own integration), "appimagekit_<hash>-<Name>"
    // (a launcher's entry) and "appimagekit_<hash>_<name>" (that launcher's icons).
    if (b.starts_with("appimagekit-")) return b.substr(12);
    if (!b.starts_with("appimagekit_")) return {};
    const auto separa = b.find_first_of("-_", 12);
    return separa == std::string::npos ? std::string() : b.substr(separa + 1);
}

std::string nomeDaPercorsoApp(std::string_view percorso) {
    const auto barra = percorso.rfind('/');
    std::string nome(barra == std::string_view::npos ? percorso : percorso.substr(barra + 1));
    // Only the bundle's extension goes: ".app" inside a name is part of it ("Gestore.appunti.app").
    while (nome.ends_with(".app")) nome.resize(nome.size() - 4);
    return nome;
}

}  // namespace velto
