// An editor of the Visual Studio Code family: its web-engine caches and the
// old versions of extensions it already updated; its settings are only shown.
// Linux keeps the same data in ~/.config/<app folder>, read with the same rules.
#include <algorithm>
#include <map>
#include <regex>

#include "motore/Analisi/StrumentiFile.h"
#include "motore/SpazzaturaAI/AiutantiScanner.h"
#include "motore/SpazzaturaAI/RegoleVoci.h"
#include "motore/SpazzaturaAI/Scanner.h"
#include "motore/SpazzaturaAI/TestiSpazzaturaAI.h"

namespace velto {
namespace {

// Groups extension folders by the name before the version and returns all but the newest of each
// group. With foo.bar-1.10.0 and foo.bar-1.9.2, both under the key "foo.bar", only the second is
// returned.
std::vector<std::string> estensioniVecchie(const std::string& e) {
    // Needs a hyphen, digits, a dot and digits: "foo-1.2.3" matches, "foo-2" does not. It is
    // static so that the expression is built once.
    static const std::regex versione(R"(-[0-9]+\.[0-9]+)");
    std::map<std::string, std::vector<std::string>> gruppi;
    for (const std::string& n : elencaCartella(e)) {
        if (!cartellaVera(e + "/" + n)) continue;
        std::smatch trovata;
        // A folder with no recognisable version is left out, because nothing tells which copy is
        // newer.
        if (!std::regex_search(n, trovata, versione)) continue;
        // The search stops at the leftmost match, so "a-b-1.2.3" gives the key "a-b"; whatever
        // follows the version plays no part in the grouping.
        gruppi[n.substr(0, static_cast<std::size_t>(trovata.position(0)))].push_back(n);
    }
    std::vector<std::string> vecchie;
    for (auto& [chiave, nomi] : gruppi) {
        // Newest first. This must be a numeric comparison: as plain text 1.9.2 would come ahead of
        // 1.10.0 and the newer copy would be the one removed.
        std::stable_sort(nomi.begin(), nomi.end(),
                         [](const std::string& a, const std::string& b) { return confrontaNumerico(a, b) > 0; });
        // Index 0 is the copy that stays, so a group of one adds nothing.
        for (std::size_t i = 1; i < nomi.size(); ++i) vecchie.push_back(e + "/" + nomi[i]);
    }
    return vecchie;
}

}  // namespace

std::optional<StrumentoAI> strumentoEditor(const std::string& id, const std::string& nome, const std::string& bundle,
                                           const std::string& cartellaSupporto,
                                           const std::optional<std::string>& cartellaCasa) {
    // Both locations are tried on every system, and whatever exists in either goes into the same
    // items.
    const std::vector<std::string> supporti{casaAI() + "/Library/Application Support/" + cartellaSupporto,
                                            casaAI() + "/.config/" + cartellaSupporto};
    const bool installato = appInstallata(bundle);
    // Data left by an editor that is gone still gets an entry, with installato false.
    if (std::none_of(supporti.begin(), supporti.end(), cartellaVera) && !installato) return std::nullopt;
    // The folder is called "Code" but users know the application by its full name; other folder
    // names are shown as they are.
    const std::string a = cartellaSupporto == "Code" ? "Visual Studio Code" : cartellaSupporto;

    StrumentoAI t{.id = id, .nome = nome, .installato = installato, .bundle = bundle};
    // Collects the known cache folders from both locations into one item with one total.
    std::vector<std::string> cache;
    for (const std::string& s : supporti)
        for (const std::string_view n : cartelleDiCache)
            if (cartellaVera(s + "/" + std::string(n))) cache.push_back(s + "/" + std::string(n));
    SchemaVoceAI schemaCache{.strumento = id,
                             .gruppo = "Cache",
                             .titolo = cacheDi + a,
                             .grado = 2,
                             .azione = VoceSpazio::Azione::elimina(),
                             .consigliato = consiglioPrimaPulizia("Cache"),
                             .spiegazione = cosaCacheEditor + a + ".",
                             .cosaPerdi = perdiCacheEditor + a + " chiuso.",
                             .app = a,
                             .appChiusa = true};
    if (auto v = voceAI(schemaCache, cache, byteDi(cache))) t.voci.push_back(std::move(*v));

    // Extensions live in a folder under the home, apart from the support data; without that
    // folder's name this step is skipped.
    if (cartellaCasa) {
        const std::vector<std::string> vecchie = estensioniVecchie(casaAI() + "/" + *cartellaCasa + "/extensions");
        // Unlike the cache item, this one does not set consigliato and leaves it at its default.
        SchemaVoceAI schema{.strumento = id,
                            .gruppo = "Versioni vecchie",
                            .titolo = titoloEstensioniVecchie(vecchie.size(), a),
                            .grado = 1,
                            .azione = VoceSpazio::Azione::elimina(),
                            .spiegazione = cosaEstensioniVecchie,
                            .cosaPerdi = perdiNienteRestanoQuelleInUso,
                            .app = a,
                            .appChiusa = true};
        if (auto v = voceAI(schema, vecchie, byteDi(vecchie))) t.voci.push_back(std::move(*v));
    }

    // The User folder is only measured, and its entry is added even when the size is zero.
    std::int64_t impostazioni = 0;
    for (const std::string& s : supporti) impostazioni += byteDi(s + "/User");
    t.intoccabili.push_back({nomeImpostazioniEditor + a, impostazioni, percheImpostazioniRestano});
    return t;
}

}  // namespace velto
