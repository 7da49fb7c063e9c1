#include "motore/NomiApp/NomiDelleApp.h"


#include "motore/NomiApp/NomiDaiFile.h"
#include "motore/NomiApp/TestiNomiApp.h"
#include "piattaforma/Minuscolo.h"

namespace velto {
namespace {

std::string tipoDellaVoce(const AppDesktop& app) {
    if (app.flatpak) return NomiApp::tipoFlatpak;
    // An integration's entry stays an AppImage's once its file is gone (thrown in the Trash).
    if ((app.eseguibile && minuscolo(*app.eseguibile).ends_with(".appimage")) ||
        !nomeDellIntegrazione(app.id).empty())
        return NomiApp::tipoAppImage;
    return app.id;
}

// An entry kept out of menus is never listed beside its namesake, so it
// takes no tell-apart from it and gives none.
std::map<std::string, std::vector<const AppDesktop*>> omonimi(const std::vector<AppDesktop>& voci) {
    std::map<std::string, std::vector<const AppDesktop*>> perNome;
    for (const AppDesktop& v : voci)
        if (!v.nascosta) perNome[minuscolo(v.nome)].push_back(&v);
    return perNome;
}

// The kind tells namesakes apart where it differs; two of one kind go by
// their desktop id, which no two entries share.
std::map<const AppDesktop*, std::string> distinzioni(const std::vector<const AppDesktop*>& gruppo) {
    std::map<std::string, int> perTipo;
    for (const AppDesktop* v : gruppo) ++perTipo[tipoDellaVoce(*v)];
    std::map<const AppDesktop*, std::string> d;
    for (const AppDesktop* v : gruppo) {
        const std::string tipo = tipoDellaVoce(*v);
        d[v] = perTipo[tipo] > 1 ? v->id : tipo;
    }
    return d;
}

}  // namespace

std::string nomeDelFileDellApp(const std::string& percorso) {
    if (minuscolo(percorso).ends_with(".appimage")) return nomeMostratoDellAppImage(percorso);
    std::string senzaBarra = percorso;
    while (senzaBarra.size() > 1 && senzaBarra.back() == '/') senzaBarra.pop_back();
    return nomeDaPercorsoApp(senzaBarra);
}

NomiDelleApp::NomiDelleApp(const std::vector<AppDesktop>& voci) {
    std::map<const AppDesktop*, std::string> nomi;
    for (const auto& [chiave, gruppo] : omonimi(voci)) {
        if (gruppo.size() == 1) continue;
        for (const auto& [v, distinzione] : distinzioni(gruppo)) nomi[v] = NomiApp::nomeConDistinzione(v->nome, distinzione);
    }
    for (const AppDesktop& v : voci) {
        const auto n = nomi.find(&v);
        const std::string& nome = n == nomi.end() ? v.nome : n->second;
        perVoce_.emplace(v.id, nome);
        perId_.emplace(minuscolo(v.id), nome);
        if (v.flatpak) perId_.emplace(minuscolo(*v.flatpak), nome);
    }
    // Of two entries that start one program, the one the menus show names it.
    for (const bool nascoste : {false, true})
        for (const AppDesktop& v : voci)
            if (v.eseguibile && v.nascosta == nascoste) perProgramma_.emplace(*v.eseguibile, perVoce_.at(v.id));
}

NomiDelleApp NomiDelleApp::delDesktop() { return NomiDelleApp(leggiAppDesktop()); }

std::string NomiDelleApp::di(const AppDesktop& app) const {
    const auto it = perVoce_.find(app.id);
    return it == perVoce_.end() ? app.nome : it->second;
}

std::optional<std::string> NomiDelleApp::dellId(const std::string& id) const {
    const auto it = perId_.find(minuscolo(id));
    if (it == perId_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> NomiDelleApp::delProgramma(const std::string& eseguibile) const {
    const auto it = perProgramma_.find(eseguibile);
    if (it == perProgramma_.end()) return std::nullopt;
    return it->second;
}

std::string NomiDelleApp::delFile(const std::string& percorso) const {
    return delProgramma(percorso).value_or(nomeDelFileDellApp(percorso));
}

bool NomiDelleApp::eNomeDi(const AppDesktop& app, const std::string& nome) const {
    return minuscolo(di(app)) == minuscolo(nome);
}

}  // namespace velto
