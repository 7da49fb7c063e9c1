#include "motore/Antivirus/NomiDeiLuoghi.h"
#include "motore/Antivirus/TestoPercorsi.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "motore/Antivirus/TestiScansione.h"
#include "piattaforma/CartelleXdg.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

std::string cartellaMadre(const std::string& percorso) {
    const auto barra = percorso.rfind('/');
    if (barra == std::string::npos) return {};
    return barra == 0 ? std::string("/") : percorso.substr(0, barra);
}

std::string sostituisciTutto(std::string testo, const std::string& cosa, std::string_view con) {
    if (cosa.empty()) return testo;
    for (auto p = testo.find(cosa); p != std::string::npos; p = testo.find(cosa, p + con.size()))
        testo.replace(p, cosa.size(), con);
    return testo;
}

// The downloads folder by the name its desktop shows: one the user's
// folders file names in the user's language ("Scaricati") is called so; the
// English "Downloads" takes its Italian name. The folder's own name is a
// name from outside, written as every view writes one.
std::string nomeDeiScaricati(const std::filesystem::path& cartella) {
    const std::string nome = cartella.filename().string();
    return nome.empty() || nome == "Downloads" ? std::string(luogoDownload) : nomeSenzaEquivoci(nome);
}

struct LuogoConNome {
    std::string cartella, nome;
    // The person's own folders name only what lies right in them: a file one
    // folder further down ("~/Downloads/terza/invoice.com") is told by its
    // folder, so it never reads as its namesake in the folder itself.
    bool soloDentro = false;
};

// The table of named places, tested in order.
std::vector<LuogoConNome> luoghiConNome() {
    const Luoghi& l = luoghi();
    const std::string casa = l.casa.string();
    const auto s = [&](std::string_view p) { return l.diSistema(p).string(); };
    std::vector<LuogoConNome> tabella;
    // Only the desktop's own folder of each kind goes by the kind's name: an
    // English "Desktop" beside the desktop's "Scrivania" is another folder,
    // told by its own name («Desktop»), never as the Scrivania.
    if (const auto p = cartelleUtente(l, CartellaUtente::scaricati); !p.empty())
        tabella.push_back({p.front().string(), nomeDeiScaricati(p.front()), true});
    if (const auto p = cartelleUtente(l, CartellaUtente::scrivania); !p.empty())
        tabella.push_back({p.front().string(), luogoScrivania, true});
    for (auto& voce : std::vector<LuogoConNome>{
             {casa + "/Applications", luogoApplicazioni},
             {s("/Applications"), luogoApplicazioni},
             {casa + "/Library/LaunchAgents", luogoServiziAllAvvio},
             {s("/Library/LaunchAgents"), luogoServiziAllAvvio},
             {s("/Library/LaunchDaemons"), luogoServiziAllAvvio},
             {s("/Users/Shared"), luogoCartellaCondivisa}})
        tabella.push_back(std::move(voce));
    return tabella;
}

// The volume's name when the path lies on a removable volume.
std::optional<std::string> nomeVolume(const std::string& percorso) {
    for (const auto& cartella : luoghi().cartelleVolumi()) {
        const std::string prefisso = cartella.string() + "/";
        if (!percorso.starts_with(prefisso)) continue;
        const std::string resto = percorso.substr(prefisso.size());
        return resto.substr(0, resto.find('/'));
    }
    return std::nullopt;
}

}  // namespace

std::string nomeCartellaScaricati() {
    const auto cartelle = cartelleUtente(luoghi(), CartellaUtente::scaricati);
    return cartelle.empty() ? std::string(luogoDownload) : nomeDeiScaricati(cartelle.front());
}

std::string nomeVisibile(const std::string& percorso) {
    const auto app = percorso.find(".app/");
    if (app == std::string::npos) return ultimoComponente(percorso);
    return ultimoComponente(percorso.substr(0, app)) + ".app";
}

std::string nomeDelLuogo(const std::string& percorso) {
    for (const auto& l : luoghiConNome())
        if (percorso.starts_with(l.cartella + "/") &&
            (!l.soloDentro || percorso.find('/', l.cartella.size() + 1) == std::string::npos))
            return l.nome;
    if (const auto volume = nomeVolume(percorso)) return "disco «" + nomeSenzaEquivoci(*volume) + "»";
    if (percorso.find("/Extensions/") != std::string::npos) return luogoEstensioniDelBrowser;
    return nomeSenzaEquivoci(sostituisciTutto(cartellaMadre(percorso), luoghi().casa.string(), "~"));
}

std::string cartellaOLuogo(const std::string& percorso) {
    const std::string luogo = nomeDelLuogo(percorso);
    if (luogo.find('/') == std::string::npos) return luogo;
    return "«" + ultimoComponente(luogo) + "»";
}

std::string fraseDelLuogo(const std::string& percorso) {
    const std::string a = cartellaOLuogo(percorso);
    if (a.starts_with("«")) return "nella cartella " + a;
    static const std::vector<std::pair<std::string_view, std::string_view>> frasi{
        {luogoDownload, fraseInDownload},
        {luogoApplicazioni, fraseInApplicazioni},
        {luogoScrivania, fraseSullaScrivania},
        {luogoServiziAllAvvio, fraseFraIServizi},
        {luogoCartellaCondivisa, fraseNellaCartellaCondivisa},
        {luogoEstensioniDelBrowser, fraseFraLeEstensioni}};
    for (const auto& [luogo, frase] : frasi)
        if (a == luogo) return std::string(frase);
    if (a.starts_with("disco ")) return "sul " + a;
    return "in " + a;
}

}  // namespace velto
