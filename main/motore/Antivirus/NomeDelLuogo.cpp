/*
 * Turns a path into a short Italian place name by trying ever less specific answers: a table of
 * known folders, then a volume, then browser extensions, and last the parent folder with the home
 * as "~". The first match returns at once, so the order of the steps decides the name.
 */
#include "motore/Antivirus/NomeDelLuogo.h"

#include <utility>
#include <vector>

#include "piattaforma/CartelleXdg.h"
#include "piattaforma/Luoghi.h"

namespace velto {

std::string nomeDelLuogo(const std::string& percorso) {
    const Luoghi& l = luoghi();
    const std::string casa = l.casa.string();
    const auto sistema = [&](std::string_view p) { return l.diSistema(p).string(); };
    const auto xdg = cartelleXdgUtente(l.casa);
    std::vector<std::pair<std::string, std::string>> luoghiNoti{
        {casa + "/Downloads", "Download"},
        {casa + "/Desktop", "Scrivania"},
        {casa + "/Applications", "Applicazioni"},
        {sistema("/Applications"), "Applicazioni"},
        {casa + "/Library/LaunchAgents", "servizi all'avvio"},
        {sistema("/Library/LaunchAgents"), "servizi all'avvio"},
        {sistema("/Library/LaunchDaemons"), "servizi all'avvio"},
        {sistema("/Users/Shared"), "cartella condivisa"},
        {casa + "/Library/Containers/com.apple.mail", "allegati di Mail"},
        // The same places as this system keeps them.
        {xdg.scaricati.value_or(casa + "/Downloads"), "Download"},
        {xdg.scrivania.value_or(casa + "/Desktop"), "Scrivania"},
        {(l.datiUtente / "applications").string(), "Applicazioni"},
        {l.avvioAutomatico().string(), "servizi all'avvio"},
        {casa + "/.config/systemd/user", "servizi all'avvio"},
    };
    // Matches at any depth: with the home /home/a, "/home/a/Downloads/x/y.zip" gives "Download".
    // The added slash keeps "/home/a/Downloads2/y.zip" out.
    for (const auto& [cartella, nome] : luoghiNoti) {
        if (percorso.starts_with(cartella + "/")) return nome;
    }
    // Under a volumes folder /media/a, "/media/a/USB/x" leaves "USB/x" and gives "disco «USB»";
    // with no further slash the whole rest is the name.
    for (const auto& volumi : l.cartelleVolumi()) {
        const std::string base = volumi.string() + "/";
        if (percorso.starts_with(base)) {
            const std::string resto = percorso.substr(base.size());
            return "disco «" + resto.substr(0, resto.find('/')) + "»";
        }
    }
    if (percorso.find("/Extensions/") != std::string::npos) return "estensioni del browser";
    const auto barra = percorso.rfind('/');
    std::string genitore = barra == std::string::npos ? std::string() : percorso.substr(0, barra);
    // An empty home would be found at every position and the text would grow without end, hence
    // the check. The search resumes just past the "~" written.
    for (std::size_t i = genitore.find(casa); !casa.empty() && i != std::string::npos; i = genitore.find(casa, i + 1)) {
        genitore.replace(i, casa.size(), "~");
    }
    return genitore;
}

}  // namespace velto
