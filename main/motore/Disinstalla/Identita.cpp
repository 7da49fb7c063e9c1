/*
 * Works out which identifiers and running processes belong to an application, so that its traces
 * can be told from those of others. Identifiers are lowercased before they are compared, and the
 * vendor prefix built from the main one decides which nested bundles count as the app's own. The
 * list of installed apps joins bundles found on disk with desktop entries, using the same
 * collection step that serves a single app. A replaceable source, shared by the whole process,
 * answers the lookups of Darwin folders.
 */
#include "motore/Disinstalla/Identita.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>

#include "motore/Analisi/StrumentiFile.h"
#include "motore/Disinstalla/AppDelDesktop.h"
#include "motore/Disinstalla/InfoPlist.h"
#include "motore/Disinstalla/AppInstallate.h"
#include "motore/Sistema/Utilita.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Minuscolo.h"
#include "piattaforma/Processi.h"
#include "piattaforma/QuestoProcesso.h"
#include "piattaforma/Sostituibile.h"

namespace velto::Disinstalla {
namespace {

// Only direct children of these folders are examined; the search doesn't descend further.
constexpr std::array<std::string_view, 8> sottocartelleAnnidate{
    "/Contents/PlugIns",         "/Contents/Library/LoginItems",        "/Contents/Library/LaunchServices",
    "/Contents/XPCServices",     "/Contents/Helpers",                    "/Contents/Library/SystemExtensions",
    "/Contents/Extensions",      "/Contents/MacOS"};
constexpr std::array<std::string_view, 4> finaliAnnidati{".app", ".appex", ".xpc", ".systemextension"};

bool annidato(const std::string& nome) {
    return std::any_of(finaliAnnidati.begin(), finaliAnnidati.end(),
                       [&](std::string_view f) { return nome.ends_with(f); });
}

struct FonteDarwin {
    std::function<std::optional<std::string>(int)> leggi;
};
// The default source has an empty function, so cartellaDarwin gives nullopt until one is set.
Sostituibile<FonteDarwin> fonteDarwin([] { return std::make_shared<FonteDarwin>(); });

}  // namespace

// The final dot in the prefixes matters: "com.apple.mail" matches, "com.applet.mail" doesn't. The
// path is tested against both the literal system root and the one luoghi() gives, as the two can
// differ.
bool appProtetta(const std::string& bid, const std::string& percorso) {
    const std::string basso = minuscolo(bid);
    if (basso.starts_with("com.apple.") || basso.starts_with("com.anthropic.") || basso == "com.zelk.velto") return true;
    const std::string sistema = luoghi().diSistema("/System").string() + "/";
    return percorso.starts_with("/System/") || percorso.starts_with(sistema);
}

// "Com.Foo.Bar.Helper" gives "com.foo", a lone "Foo" gives "foo", and an id with no parts gives an
// empty string.
std::string prefissoVenditore(const std::string& bid) {
    const auto parti = partiNonVuote(minuscolo(bid), '.');
    if (parti.empty()) return {};
    return parti.size() == 1 ? parti[0] : parti[0] + "." + parti[1];
}

std::vector<std::string> idDellApp(const std::string& percorso, const std::string& bid) {
    // The added dot stops "com.foo" from claiming "com.foobar.agent".
    const std::string prefisso = prefissoVenditore(bid) + ".";
    std::set<std::string> trovati;
    for (const auto sotto : sottocartelleAnnidate) {
        const std::string cartella = percorso + std::string(sotto);
        for (const auto& voce : elencaCartella(cartella)) {
            if (!annidato(voce)) continue;
            const auto id = idDelPacchetto(cartella + "/" + voce);
            if (id && minuscolo(*id).starts_with(prefisso)) trovati.insert(minuscolo(*id));
        }
    }
    // Helpers declared here are named by the dictionary's keys, and are taken without the vendor
    // prefix test that nested bundles must pass.
    if (const auto info = leggiDizionarioPlist(percorso + "/Contents/Info.plist")) {
        const auto privilegiati = info->find("SMPrivilegedExecutables");
        if (privilegiati != info->end())
            if (const auto* chiavi = std::get_if<MappaImpostazioni>(&privilegiati->second.valore))
                for (const auto& [chiave, valore] : *chiavi) trovati.insert(minuscolo(chiave));
    }
    // The app's own id is left out, so callers add it themselves; the set makes the rest unique
    // and sorted.
    trovati.erase(minuscolo(bid));
    return {trovati.begin(), trovati.end()};
}

std::vector<std::string> idDiQualunqueApp(const AppDaTogliere& app) {
    return app.desktop ? idDellAppDesktop(*app.desktop, app.bid) : idDellApp(app.percorso, app.bid);
}

std::vector<Pretendente> idDelleAppInstallate() {
    std::vector<Pretendente> installate;
    for (const auto& percorso : trovaPacchettiApp()) {
        const auto bid = idDelPacchetto(percorso);
        if (!bid) continue;
        const std::string basso = minuscolo(*bid);
        if (basso.empty()) continue;
        // The app's own id goes first, followed by those of its nested parts.
        Pretendente p{percorso, nomeDaPercorsoApp(percorso), {basso}};
        for (auto& id : idDellApp(percorso, basso)) p.id.push_back(std::move(id));
        installate.push_back(std::move(p));
    }
    for (const auto& app : leggiAppDelDesktop()) {
        Pretendente p{app.percorso, app.nome, {minuscolo(app.bid)}};
        for (auto& id : idDiQualunqueApp(app)) p.id.push_back(std::move(id));
        installate.push_back(std::move(p));
    }
    return installate;
}

// An empty result can also mean that the process list couldn't be read, so it doesn't prove the
// app is closed.
std::vector<int> processiDellApp(const std::string& percorso) {
    std::vector<int> trovati;
    const TabellaProcessi tabella;
    const auto elenco = tabella.elenco();
    if (!elenco) return trovati;
    const int proprio = pidDiQuestoProcesso();
    for (const int pid : *elenco) {
        if (pid <= 0 || pid == proprio) continue;
        const auto eseguibile = tabella.eseguibile(pid);
        // With the slash, "/Applications/Foo.app" doesn't match a program under
        // "/Applications/Foo.app2".
        if (eseguibile && eseguibile->starts_with(percorso + "/")) trovati.push_back(pid);
    }
    return trovati;
}

std::optional<std::string> cartellaDarwin(int nome) {
    const auto& fonte = fonteDarwin.attuale();
    if (!fonte.leggi) return std::nullopt;
    auto cartella = fonte.leggi(nome);
    if (!cartella || cartella->empty()) return std::nullopt;
    // "/var/x/" becomes "/var/x", while a bare "/" is kept, since stripping it would leave an
    // empty path.
    if (cartella->size() > 1 && cartella->back() == '/') cartella->pop_back();
    return cartella;
}

void impostaCartellaDarwin(std::function<std::optional<std::string>(int)> leggi) {
    fonteDarwin.imposta(leggi ? std::make_shared<FonteDarwin>(FonteDarwin{std::move(leggi)}) : nullptr);
}

}  // namespace velto::Disinstalla
