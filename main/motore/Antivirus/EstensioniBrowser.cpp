/*
 * Finds the extensions in the profiles of Chromium-family browsers and turns them into at most two
 * rows of the Mac checks. perOgniEstensione walks the browser folders under the home and hands
 * each admitted extension to a callback: one scanner admits the ids in the downloaded list, the
 * other collects the names of what is installed in the browsers marked for it. Both take names
 * from the manifest, which may point to the locale files. Files that cannot be read or parsed are
 * passed over, not reported.
 */
#include "motore/Antivirus/EstensioniBrowser.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <set>
#include <string_view>

#include "motore/Analisi/StrumentiFile.h"
#include "motore/Antivirus/CartellaRegole.h"
#include "motore/Antivirus/LimitiAntivirus.h"
#include "motore/Antivirus/TestiControlli.h"
#include "piattaforma/LetturaFile.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Minuscolo.h"
#include "piattaforma/Testo.h"
#include "piattaforma/JsonLimitato.h"

namespace velto {
namespace {

using Json = nlohmann::json;
constexpr std::size_t massimoByteJsonEstensione = 4u << 20;
constexpr std::size_t caratteriIdEstensione = 32;

struct Categoria {
    std::string_view nome;
    std::string_view etichetta;
};
// Categories are matched exactly, case included; a list line of any other category is dropped when
// the list is read.
constexpr std::array<Categoria, 4> categorieGravi = {{
    {"Malware", etichettaMalware},
    {"Adware", etichettaAdware},
    {"Search Hijacking", etichettaRicercheDirottate},
    {"Bundling Unwanted Software", etichettaSoftwareIndesiderato},
}};

struct Browser {
    std::string nome;
    std::vector<std::string> cartelle;   // under the home: the macOS place, then the Linux one
    bool ancheInstallate;                // also in the list of installed extensions
};

const std::vector<Browser>& browser() {
    static const std::vector<Browser> tabella = {
        {"Arc", {"Library/Application Support/Arc/User Data"}, true},
        {"Chrome", {"Library/Application Support/Google/Chrome", ".config/google-chrome"}, true},
        {"Chromium", {".config/chromium"}, true},
        {"Brave", {"Library/Application Support/BraveSoftware/Brave-Browser", ".config/BraveSoftware/Brave-Browser"}, false},
        {"Edge", {"Library/Application Support/Microsoft Edge", ".config/microsoft-edge"}, false},
        {"Vivaldi", {".config/vivaldi"}, false},
    };
    return tabella;
}

std::optional<std::string_view> etichettaDi(std::string_view categoria) {
    for (const auto& c : categorieGravi)
        if (c.nome == categoria) return c.etichetta;
    return std::nullopt;
}

std::optional<Json> oggettoJson(const std::string& file) {
    const auto testo = leggiFileRegolare(file, massimoByteJsonEstensione);
    if (!testo) return std::nullopt;
    Json j = jsonLimitato(*testo);
    // A failed parse comes back as a discarded value, and an array or a bare value is refused too,
    // so callers can search the result as an object.
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

// Calls `versione(cartella della versione)` for every version folder of every
// extension `id` of every profile of the browser that `scegli(id)` admits.
template <typename Scegli, typename Versioni>
void perOgniEstensione(const Browser& b, Scegli scegli, Versioni versioni) {
    for (const auto& relativa : b.cartelle) {
        const std::string base = (luoghi().casa / relativa).string();
        for (const auto& profilo : elencaCartella(base)) {
            const std::string estensioni = base + "/" + profilo + "/Extensions";
            // The callback gets the extension's folder, such as base/Default/Extensions/id, and
            // lists the versions in it by itself. An id present in two profiles is handed over
            // twice, so the callers collect into sets.
            for (const auto& id : elencaCartella(estensioni))
                if (scegli(id)) versioni(id, estensioni + "/" + id);
        }
    }
}

}  // namespace

ListaEstensioniMalevole estensioniMalevole() {
    ListaEstensioniMalevole lista;
    const auto testo = leggiFileRegolare(RegoleAggiornate::fileEstensioni().string(), limitiAntivirus::massimoByteListaEstensioni);
    // One invalid byte sequence empties the whole list, not just its own line.
    if (!testo || !eUtf8Valido(*testo)) return lista;
    for (const auto& riga : righeNonVuote(*testo)) {
        std::vector<std::string> campi;
        std::size_t inizio = 0;
        // Splits on tabs and keeps empty fields. A line of id, tab, Malware, tab, name gives two
        // fields in the loop, and the third is added after it.
        for (auto tab = riga.find('\t'); tab != std::string::npos; tab = riga.find('\t', inizio)) {
            campi.push_back(riga.substr(inizio, tab - inizio));
            inizio = tab + 1;
        }
        campi.push_back(riga.substr(inizio));
        if (campi.size() < 3 || !etichettaDi(campi[1])) continue;
        // Fields past the third are ignored, and a repeated id keeps its last line.
        lista[campi[0]] = {campi[1], campi[2]};
    }
    return lista;
}

std::optional<std::string> nomeEstensioneBrowser(const std::string& cartellaVersione) {
    const auto manifesto = oggettoJson(cartellaVersione + "/manifest.json");
    if (!manifesto) return std::nullopt;
    const auto nome = manifesto->find("name");
    if (nome == manifesto->end() || !nome->is_string()) return std::nullopt;
    const std::string testo = nome->get<std::string>();
    if (!testo.starts_with("__MSG_")) return testo;
    // The prefix takes 6 characters and the closing underscores 2; with a shorter text the length
    // computed below would wrap round.
    if (testo.size() < 8) return std::nullopt;
    // "__MSG_appName__" has 15 characters, so 7 are taken from position 6: appName. It is put in
    // lower case because the keys are compared without regard to case.
    const std::string chiave = minuscolo(testo.substr(6, testo.size() - 8));
    const auto predefinita = manifesto->find("default_locale");
    const std::string ultima = predefinita != manifesto->end() && predefinita->is_string() ? predefinita->get<std::string>() : "en";
    // The manifest's own default language comes last, after Italian and English; a missing file or
    // a missing key moves on to the next.
    for (const std::string& locale : {std::string("it"), std::string("en"), std::string("en_US"), ultima}) {
        const auto messaggi = oggettoJson(cartellaVersione + "/_locales/" + locale + "/messages.json");
        if (!messaggi) continue;
        for (const auto& [membro, valore] : messaggi->items()) {
            if (minuscolo(membro) != chiave) continue;
            if (valore.is_object()) {
                const auto m = valore.find("message");
                if (m != valore.end() && m->is_string()) return m->get<std::string>();
            }
            // A key found without a text ends the search: the later locales are not tried.
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::vector<std::string> estensioniNellaListaNera() {
    const auto lista = estensioniMalevole();
    if (lista.empty()) return {};
    std::set<std::string> righe;
    for (const auto& b : browser())
        perOgniEstensione(
            b, [&](const std::string& id) { return id.size() == caratteriIdEstensione && lista.contains(id); },
            [&](const std::string& id, const std::string& cartella) {
                const auto& [categoria, nomeInLista] = lista.at(id);
                const auto etichetta = etichettaDi(categoria);
                if (!etichetta) return;
                auto versioni = ordinate(elencaCartella(cartella));
                std::optional<std::string> nome;
                // Only the last version in the order of `ordinate` is asked for its name; if it
                // gives none, the name in the list is shown.
                if (!versioni.empty()) nome = nomeEstensioneBrowser(cartella + "/" + versioni.back());
                righe.insert(b.nome + " · " + nomeSenzaEquivoci(nome.value_or(nomeInLista)) + " · " + std::string(*etichetta));
            });
    return {righe.begin(), righe.end()};
}

std::vector<std::string> estensioniInstallate() {
    std::vector<std::string> righe;
    for (const auto& b : browser()) {
        if (!b.ancheInstallate) continue;
        std::set<std::string> nomi;
        perOgniEstensione(
            b, [](const std::string&) { return true; },
            [&](const std::string&, const std::string& cartella) {
                for (const auto& versione : elencaCartella(cartella)) {
                    const auto nome = nomeEstensioneBrowser(cartella + "/" + versione);
                    // The test is on the resolved name, and the first part is a prefix: an
                    // extension called "Chrome Something" is left out as well.
                    if (!nome || nome->starts_with("Chrome") || *nome == "Web Store" || *nome == "Google Network Speech")
                        continue;
                    // Versions of one extension, and its copies in several profiles, fall together
                    // when their name is the same.
                    nomi.insert(*nome);
                }
            });
        for (const auto& n : nomi) righe.push_back(b.nome + " · " + nomeSenzaEquivoci(n));
    }
    return righe;
}

std::vector<ControlloMac> righeEstensioniBrowser() {
    std::vector<ControlloMac> righe;
    // The count is read before the move because a braced list is evaluated left to right; the
    // second row relies on the same order.
    if (auto nere = estensioniNellaListaNera(); !nere.empty())
        righe.push_back({GruppoControllo::configurazioni, titoloEstensioniInListaNera, ControlloMac::Livello::problema,
                         std::to_string(nere.size()),
                         notaEstensioniInListaNera,
                         std::move(nere)});
    if (auto installate = estensioniInstallate(); !installate.empty())
        righe.push_back({GruppoControllo::configurazioni, titoloEstensioniDelBrowser, ControlloMac::Livello::info,
                         std::to_string(installate.size()),
                         notaEstensioniDelBrowser, std::move(installate)});
    return righe;
}

}  // namespace velto
