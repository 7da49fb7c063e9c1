// Codex (its caches and logs while installed, its leftovers once removed) and
// the ChatGPT desktop app's web-engine caches.
#include <array>

#include "motore/Analisi/StrumentiFile.h"
#include "motore/SpazzaturaAI/AiutantiScanner.h"
#include "motore/SpazzaturaAI/LimitiSpazzaturaAI.h"
#include "motore/SpazzaturaAI/ModelliAI.h"
#include "motore/SpazzaturaAI/RegoleVoci.h"
#include "motore/SpazzaturaAI/Scanner.h"
#include "motore/SpazzaturaAI/TestiSpazzaturaAI.h"
#include "piattaforma/Luoghi.h"

namespace velto {
namespace {

// The ChatGPT id also names that app's support and cache folders, so changing it moves the scan as
// well as the installation check.
const std::string bundleCodex = "com.openai.codex";
const std::string bundleChatGPT = "com.openai.chat";
// Global npm folders under the usual Homebrew prefixes, the first for Apple silicon and the second
// for Intel.
constexpr std::array<std::string_view, 2> cartelleProgrammaCodex{"/opt/homebrew/lib/node_modules/@openai/codex",
                                                                  "/usr/local/lib/node_modules/@openai/codex"};
// The three lists have different fates: cache names are offered whether Codex is installed or not,
// plugin names only after it is gone, and personal names are never offered, just measured and
// shown.
constexpr std::array<std::string_view, 3> nomiCache{"cache", ".tmp", "shell_snapshots"};
constexpr std::array<std::string_view, 2> nomiPlugin{"plugins", "computer-use"};
constexpr std::array<std::string_view, 5> nomiPersonali{"sessions", "archived_sessions", "memories_1.sqlite",
                                                         "auth.json", "config.toml"};

// One trace is enough. The answer matters beyond the label: a no makes the scan treat the folder
// as leftovers, plugins included.
bool codexInstallato() {
    if (appInstallata(bundleCodex) || comandoInstallato("codex")) return true;
    for (const std::string_view c : cartelleProgrammaCodex)
        if (cartellaVera(luoghi().diSistema(c).string())) return true;
    return false;
}

// A template because the name lists differ in length. It appends without clearing, which lets
// restiCodex extend the list of caches it receives.
template <std::size_t N>
void aggiungiEsistenti(const std::string& d, const std::array<std::string_view, N>& nomi,
                       std::vector<std::string>& percorsi) {
    for (const std::string_view n : nomi)
        if (esiste(d + "/" + std::string(n))) percorsi.push_back(d + "/" + std::string(n));
}

std::vector<std::string> cacheELog(const std::string& d) {
    std::vector<std::string> percorsi;
    aggiungiEsistenti(d, nomiCache, percorsi);
    // Log names vary after "logs_", so the folder is listed instead of testing fixed names.
    for (const std::string& e : elencaCartella(d))
        if (e.starts_with("logs_") || e == "models_cache.json") percorsi.push_back(d + "/" + e);
    return percorsi;
}

// Used while Codex is installed: the files are deleted outright, since the program makes them
// again.
std::optional<VoceSpazio> cacheCodex(const std::vector<std::string>& candidati) {
    SchemaVoceAI schema{.strumento = "codex",
                        .gruppo = "Cache",
                        .titolo = nomeCacheCodex,
                        .grado = 2,
                        .azione = VoceSpazio::Azione::elimina(),
                        .consigliato = consiglioPrimaPulizia("Cache"),
                        .spiegazione = cosaCacheCodex,
                        .cosaPerdi = perdiSiRicreano,
                        .inUsoDa = {"codex"}};
    return voceAI(schema, candidati, byteDi(candidati));
}

// Takes the candidates by value because it adds the plugin folders to them. Leftovers go to the
// Trash, and `consigliato` keeps its default of false, so they are never recommended.
std::optional<VoceSpazio> restiCodex(const std::string& d, std::vector<std::string> candidati) {
    aggiungiEsistenti(d, nomiPlugin, candidati);
    // Two dates serve two purposes: the folder's own modification goes into the explanation, while
    // the item's date comes from a search of its contents down to a limited depth.
    const auto modifica = dataModifica(d);
    SchemaVoceAI schema{.strumento = "codex",
                        .gruppo = "Resti",
                        .titolo = nomeRestiCodex,
                        .grado = 3,
                        .azione = VoceSpazio::Azione::cestino(),
                        .spiegazione = cosaRestiCodex +
                                       (modifica ? testoUsatoIl(*modifica) : "") + ".",
                        .cosaPerdi = perdiRestiCodex,
                        .data = ultimaModifica(d, limitiAI::profonditaResti)};
    return voceAI(schema, candidati, byteDi(candidati));
}

}  // namespace

std::optional<StrumentoAI> strumentoCodex() {
    const std::string d = casaAI() + "/.codex";
    if (!cartellaVera(d)) return std::nullopt;
    const bool installato = codexInstallato();
    StrumentoAI t{.id = "codex", .nome = "Codex", .installato = installato};
    if (appInstallata(bundleCodex)) t.bundle = bundleCodex;

    const std::vector<std::string> cache = cacheELog(d);
    // Exactly one of the two is tried. With "cache" and "plugins" on disk, an installed Codex
    // offers the first alone; a removed one offers both as a single item.
    auto voce = installato ? cacheCodex(cache) : restiCodex(d, cache);
    if (voce) t.voci.push_back(std::move(*voce));

    std::vector<std::string> personali;
    aggiungiEsistenti(d, nomiPersonali, personali);
    // No size floor here: a single existing personal file is enough to show the entry.
    if (!personali.empty())
        t.intoccabili.push_back(
            {nomeChatCodex, byteDi(personali), percheChatCodexRestano});
    // Returned even without items, so an existing folder still gives a tool whose summary can say
    // there is nothing to remove.
    return t;
}

std::optional<StrumentoAI> strumentoChatGPT() {
    const std::string s = casaAI() + "/Library/Application Support/" + bundleChatGPT;
    const std::string cache = casaAI() + "/Library/Caches/" + bundleChatGPT;
    std::vector<std::string> candidati;
    // Only folders that exist become candidates, since an empty list is what tells a missing app
    // apart from one that left caches behind.
    for (const std::string_view n : cartelleDiCache)
        if (cartellaVera(s + "/" + std::string(n))) candidati.push_back(s + "/" + std::string(n));
    if (cartellaVera(cache)) candidati.push_back(cache);
    const bool installato = appInstallata(bundleChatGPT);
    // Either sign is enough: caches left by a removed app are still offered, and an installed app
    // without caches gives a tool with no items.
    if (!installato && candidati.empty()) return std::nullopt;

    StrumentoAI t{.id = "chatgpt", .nome = "ChatGPT", .installato = installato, .bundle = bundleChatGPT};
    SchemaVoceAI schema{.strumento = "chatgpt",
                        .gruppo = "Cache",
                        .titolo = nomeCacheChatGPT,
                        .grado = 2,
                        .azione = VoceSpazio::Azione::elimina(),
                        .consigliato = consiglioPrimaPulizia("Cache"),
                        .spiegazione = "Cache dell'app ChatGPT: immagini e pagine già caricate.",
                        .cosaPerdi = perdiCacheChatGPT,
                        .app = "ChatGPT",
                        .appChiusa = true};
    // An empty candidate list or a total under the floor gives no item, and the tool is returned
    // without it.
    if (auto v = voceAI(schema, candidati, byteDi(candidati))) t.voci.push_back(std::move(*v));
    return t;
}

}  // namespace velto
