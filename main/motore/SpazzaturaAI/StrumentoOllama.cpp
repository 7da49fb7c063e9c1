// Ollama's models: one item per model, with its manifest and only the blobs no
// other model uses, so the remaining models keep working.
#include <algorithm>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "motore/Analisi/AlberoFts.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/SpazzaturaAI/AiutantiScanner.h"
#include "motore/SpazzaturaAI/LimitiSpazzaturaAI.h"
#include "motore/Analisi/LuoghiRigaDiComando.h"
#include "motore/SpazzaturaAI/RegoleVoci.h"
#include "motore/SpazzaturaAI/Scanner.h"
#include "motore/SpazzaturaAI/TestiSpazzaturaAI.h"
#include "piattaforma/JsonLimitato.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

// The same identifier serves to look for the application and to fill the bundle field of the
// result.
const std::string bundleOllama = "com.electron.ollama";

// Holds the full paths of the blobs. Being a set, it keeps a digest repeated inside one manifest
// once, so the usage count in strumentoOllama counts models and not mentions.
struct ModelloOllama {
    std::string nome;
    std::string manifesto;
    std::set<std::string> blob;
};

// Any program of the user can write a manifest: only a digest of the one
// algorithm and length Ollama writes names a blob, so none can point outside
// the blobs folder or at the folder itself.
bool digestValido(const std::string& d) {
    constexpr std::string_view prefisso = "sha256:";
    // The whole length must be 71 characters: 7 of prefix and 64 of digits.
    if (!d.starts_with(prefisso) || d.size() != prefisso.size() + 64) return false;
    // The unsigned char parameter matters: isxdigit is undefined for negative values, which a
    // plain char above 127 can produce.
    return std::all_of(d.begin() + static_cast<std::ptrdiff_t>(prefisso.size()), d.end(),
                       [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// Joins the last two parts of the path with a colon: "a/b/nome/tag" becomes "nome:tag". A single
// part is returned as it is, and a path without parts gives an empty name.
std::string nomeDalPercorso(const std::string& relativo) {
    std::vector<std::string> parti;
    std::size_t inizio = 0;
    // Equality is allowed so that the last part is handled as well; after it inizio becomes size +
    // 1 and the loop ends. Doubled slashes leave no empty parts.
    while (inizio <= relativo.size()) {
        std::size_t fine = relativo.find('/', inizio);
        if (fine == std::string::npos) fine = relativo.size();
        if (fine > inizio) parti.push_back(relativo.substr(inizio, fine - inizio));
        inizio = fine + 1;
    }
    if (parti.empty()) return {};
    if (parti.size() == 1) return parti[0];
    return parti[parti.size() - 2] + ":" + parti.back();
}

// A manifest that is too large, unreadable or not a JSON object gives no model. One with missing
// or odd fields still gives a model, with fewer blobs.
std::optional<ModelloOllama> leggiManifesto(const std::string& modelli, const std::string& manifesti,
                                            const std::string& percorso) {
    const auto testo = leggiFileLimitato(percorso, limitiAI::massimoManifestoByte);
    if (!testo) return std::nullopt;
    const auto json = jsonLimitato(*testo);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    std::vector<nlohmann::json> parti;
    if (const auto strati = json.find("layers"); strati != json.end() && strati->is_array())
        for (const auto& s : *strati)
            if (s.is_object()) parti.push_back(s);
    // The config entry has a digest of its own, like the layers; without it that blob would be
    // neither counted nor removed with the model.
    if (const auto config = json.find("config"); config != json.end() && config->is_object()) parti.push_back(*config);

    // Cuts the manifests folder and the slash after it, so percorso must lie below manifesti.
    ModelloOllama m{.nome = nomeDalPercorso(percorso.substr(manifesti.size() + 1)), .manifesto = percorso, .blob = {}};
    for (const auto& p : parti) {
        const auto d = p.find("digest");
        if (d == p.end() || !d->is_string()) continue;
        std::string digest = d->get<std::string>();
        if (!digestValido(digest)) continue;
        // The manifest writes "sha256:ab…" while the file on disk is called "sha256-ab…".
        std::replace(digest.begin(), digest.end(), ':', '-');
        m.blob.insert(modelli + "/blobs/" + digest);
    }
    return m;
}

std::vector<ModelloOllama> leggiModelli(const std::string& modelli) {
    const std::string manifesti = modelli + "/manifests";
    std::vector<ModelloOllama> trovati;
    AlberoFts albero(manifesti);
    while (FTSENT* e = albero.prossimo()) {
        // Takes regular files only; folders and symbolic links met on the walk are passed over.
        if (e->fts_info != FTS_F) continue;
        if (auto m = leggiManifesto(modelli, manifesti, std::string(e->fts_path, e->fts_pathlen)))
            trovati.push_back(std::move(*m));
    }
    return trovati;
}

// The count must come from the same models: at() throws for a blob that is not in the map. If one
// model uses x and y and another y and z, the first item holds its manifest and x, while y has
// count 2 and stays.
std::optional<VoceSpazio> voceDelModello(const ModelloOllama& m, const std::map<std::string, int>& usi) {
    std::vector<std::string> percorsi{m.manifesto};
    std::int64_t byte = 0;
    for (const std::string& b : m.blob)   // a set: already in code-point order
        if (usi.at(b) == 1 && esiste(b)) {
            percorsi.push_back(b);
            byte += byteDi(b);
        }
    // The last use known to Spotlight is preferred; the date of the manifest is the fallback.
    auto data = ultimoUsoSpotlight(m.manifesto);
    if (!data) data = dataModifica(m.manifesto);
    SchemaVoceAI schema{
        .strumento = "ollama",
        .gruppo = "Modelli",
        .titolo = "Modello " + nomeSenzaEquivoci(m.nome),
        .grado = 3,
        .azione = VoceSpazio::Azione::cestino(),
        .spiegazione =
            cosaModelloOllama,
        .cosaPerdi = perdiModelloOllama + m.nome + vaNelCestinoFinale,
        .data = data};
    return voceAI(schema, percorsi, byte);
}

}  // namespace

std::optional<StrumentoAI> strumentoOllama() {
    const std::string modelli = casaAI() + "/" + std::string(luoghiRiga::modelliOllama);
    // Without a real models folder there is no entry, even if the application is installed.
    if (!cartellaVera(modelli)) return std::nullopt;
    StrumentoAI t{.id = "ollama",
                  .nome = "Ollama",
                  .installato = appInstallata(bundleOllama) || comandoInstallato("ollama"),
                  .bundle = bundleOllama};
    const std::vector<ModelloOllama> trovati = leggiModelli(modelli);
    // Every model must be counted before the first item is built: with a partial count a shared
    // blob would look as if one model owned it.
    std::map<std::string, int> usi;
    for (const ModelloOllama& m : trovati)
        for (const std::string& b : m.blob) ++usi[b];
    for (const ModelloOllama& m : trovati)
        if (auto v = voceDelModello(m, usi)) t.voci.push_back(std::move(*v));
    return t;
}

}  // namespace velto
