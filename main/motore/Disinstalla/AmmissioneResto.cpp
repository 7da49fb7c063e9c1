// The one door of the leftover search: every candidate of every stage passes here.
#include <filesystem>

#include "motore/Analisi/PesoPercorso.h"
#include "motore/Disinstalla/Permesso.h"
#include "motore/Disinstalla/StatoRicerca.h"
#include "motore/Privacy/Privacy.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Minuscolo.h"
#include "piattaforma/Testo.h"

namespace velto::Disinstalla {
namespace {

// Another installed app one of whose identifiers the leftover's name carries.
std::optional<std::string> usatoDa(const StatoRicerca& s, const Candidato& c) {
    std::string nome = c.label ? *c.label : c.percorso.substr(c.percorso.rfind('/') + 1);
    nome = senzaFinali(minuscolo(nome), {".plist", ".savedstate", ".binarycookies", ".app"});
    if (nome.find('.') == std::string::npos) return std::nullopt;
    for (const auto& altra : s.installate) {
        if (altra.percorso == s.app.percorso) continue;
        for (const auto& i : altra.id)
            if (!i.empty() && (nome == i || nome.starts_with(i + ".") || nome.ends_with("." + i))) return altra.nome;
    }
    return std::nullopt;
}

// A browser's data folder (its profiles: history, cookies, saved passwords),
// one that holds it, or a folder inside it.
bool datiDiUnBrowser(const std::string& percorso) {
    const std::string casa = luoghi().casa.string();
    for (const auto& b : Privacy::browser())
        for (const auto& radice : Privacy::radiciDelBrowser(casa, b))
            if (percorso == radice || radice.starts_with(percorso + "/") || percorso.starts_with(radice + "/")) return true;
    return false;
}

}  // namespace

void aggiungiResto(StatoRicerca& s, Candidato c) {
    if (s.visti.contains(c.percorso) || !eUtf8Valido(c.percorso)) return;
    // What a browser keeps of a person goes with that browser alone: a name
    // that merely reads like it ("chromium") never claims it.
    if (c.soloNome && datiDiUnBrowser(c.percorso)) return;
    std::error_code ec;
    const auto tipo = std::filesystem::symlink_status(c.percorso, ec).type();
    if (ec || tipo == std::filesystem::file_type::not_found) return;
    if (tipo == std::filesystem::file_type::symlink && !c.percorso.ends_with(".plist")) return;
    // Refused paths are not recorded: a later stage proposing them is refused the same way.
    if (!restoPermesso(c.percorso) || s.fileDelPacchetto.contains(c.percorso)) return;
    s.visti.insert(c.percorso);
    Resto r;
    r.percorso = c.percorso;
    r.categoria = std::string(c.categoria);
    r.root = !c.percorso.starts_with(luoghi().casa.string() + "/") && !rimovibileDaTe(c.percorso);
    if (const auto peso = pesaPercorso(c.percorso)) r.byte = peso->liberabile;
    r.personale = c.personale;
    r.usatoDa = usatoDa(s, c);
    r.label = std::move(c.label);
    r.sistema = c.sistema;
    r.soloNome = c.soloNome;
    s.resti.push_back(std::move(r));
}

}  // namespace velto::Disinstalla
