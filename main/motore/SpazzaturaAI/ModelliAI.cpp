// Downloaded models: LM Studio's, the Hugging Face hub and the model folders
// of Whisper, PyTorch, GPT4All, Jan, DiffusionBee and Draw Things.
#include "motore/SpazzaturaAI/ModelliAI.h"

#include <array>
#include <utility>

#include "motore/Analisi/StrumentiFile.h"
#include "motore/Formato/FormatoData.h"
#include "motore/SpazzaturaAI/AiutantiScanner.h"
#include "motore/SpazzaturaAI/LimitiSpazzaturaAI.h"
#include "motore/Analisi/LuoghiRigaDiComando.h"
#include "motore/SpazzaturaAI/RegoleVoci.h"
#include "motore/SpazzaturaAI/Scanner.h"
#include "motore/SpazzaturaAI/TestiSpazzaturaAI.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

const std::string bundleLMStudio = "ai.elementlabs.lmstudio";

// Folders are relative to the home; the label is put before each entry's name in the item title.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> luoghiModelli{{
    {".cache/whisper", "Whisper"},
    {".cache/torch/hub/checkpoints", "PyTorch"},
    {"Library/Application Support/nomic.ai/GPT4All", "GPT4All"},
    {"jan/models", "Jan"},
    {".diffusionbee/downloaded_assets", "DiffusionBee"},
    {"Library/Containers/com.liuliu.draw-things/Data/Documents/Models", "Draw Things"},
}};

// The search resumes after the inserted text, so a replacement is never scanned again. `cosa` must
// not be empty: an empty text matches at every position and the loop would not end.
std::string sostituisciTutti(std::string testo, std::string_view cosa, std::string_view con) {
    for (std::size_t i = 0; (i = testo.find(cosa, i)) != std::string::npos; i += con.size())
        testo.replace(i, cosa.size(), con);
    return testo;
}

void modelliDelHub(std::vector<VoceSpazio>& voci) {
    const std::string hub = casaAI() + "/" + std::string(luoghiRiga::hubHuggingFace);
    for (const std::string& e : elencaCartella(hub)) {
        if (!e.starts_with("models--") && !e.starts_with("datasets--")) continue;
        // The prefixes go first, while their "--" is still there; the remaining "--" then becomes
        // a slash. "models--org--nome" gives "org/nome" and "datasets--org--nome" gives "dati
        // org/nome".
        std::string nome = sostituisciTutti(e, "models--", "");
        nome = sostituisciTutti(nome, "datasets--", "dati ");
        nome = sostituisciTutti(nome, "--", "/");
        const std::string percorso = hub + "/" + e;
        const auto data = ultimaModifica(percorso, limitiAI::profonditaModelloHuggingFace);
        if (auto v = voceModello("modelli", "Hugging Face: " + nome, percorso, data)) voci.push_back(std::move(*v));
    }
}

// Every direct entry of a listed folder, file or folder, can become one item. Names starting with
// a dot are passed over.
void modelliDeiLuoghi(std::vector<VoceSpazio>& voci) {
    for (const auto& [cartella, etichetta] : luoghiModelli) {
        const std::string radice = casaAI() + "/" + std::string(cartella);
        for (const std::string& e : elencaCartella(radice)) {
            if (e.starts_with(".")) continue;
            const std::string percorso = radice + "/" + e;
            // The threshold is 50 MiB (52428800 bytes); an entry of exactly that size is kept.
            if (byteDi(percorso) < limitiAI::sogliaModelloLuoghiByte) continue;
            // The Spotlight date is preferred because it tells of use; the modification date
            // stands in when there is none.
            auto data = ultimoUsoSpotlight(percorso);
            if (!data) data = dataModifica(percorso);
            if (auto v = voceModello("modelli", std::string(etichetta) + ": " + e, percorso, data))
                voci.push_back(std::move(*v));
        }
    }
}

}  // namespace

// Shared by all the model scanners, so their items have the same group, grade, trash action and
// loss text. Without a date the item is still built, only lacking the sentence on last use. The
// result may be empty, as voceAI decides, and callers must check it before adding it.
std::optional<VoceSpazio> voceModello(const std::string& strumento, const std::string& nome,
                                      const std::string& percorso, const std::optional<Momento>& data) {
    SchemaVoceAI schema{.strumento = strumento,
                        .gruppo = "Modelli",
                        .titolo = nomeSenzaEquivoci(nome),
                        .grado = 3,
                        .azione = VoceSpazio::Azione::cestino(),
                        .spiegazione = modelloScaricato + (data ? testoUltimoUsoModello(*data) : ""),
                        .cosaPerdi = perdiModelloScaricato,
                        .data = data};
    return voceAI(schema, {percorso}, byteDi(percorso));
}

std::string testoUltimoUsoModello(const Momento& data) {
    return usatoUltimaVoltaIl + dataEstesa(data.istante()) + ".";
}

// The text constant has to contain the opening parenthesis that is closed here.
std::string testoUsatoIl(const Momento& data) {
    return traParentesiUsatoIl + giornoEMeseEsteso(data.istante()) + ")";
}

// Looks in both possible model roots and keeps those that are real folders. Models left behind by
// a removed app are still listed, with `installato` false. An installed app without models gives a
// tool with no items, which strumentiDaMostrare later drops.
std::optional<StrumentoAI> modelliLMStudio() {
    std::vector<std::string> radici;
    for (const std::string_view r : {luoghiRiga::modelliLMStudio, luoghiRiga::modelliLMStudioInCache})
        if (cartellaVera(casaAI() + "/" + std::string(r))) radici.push_back(casaAI() + "/" + std::string(r));
    const bool installato = appInstallata(bundleLMStudio);
    if (radici.empty() && !installato) return std::nullopt;

    StrumentoAI t{.id = "lmstudio", .nome = "LM Studio", .installato = installato, .bundle = bundleLMStudio};
    for (const std::string& r : radici)
        for (const std::string& editore : elencaCartella(r)) {
            // Models lie two levels down, as publisher/model. Loose files and symbolic links are
            // skipped at both levels, because cartellaVera does not follow links.
            if (!cartellaVera(r + "/" + editore)) continue;
            for (const std::string& modello : elencaCartella(r + "/" + editore)) {
                const std::string percorso = r + "/" + editore + "/" + modello;
                if (!cartellaVera(percorso)) continue;
                auto data = ultimoUsoSpotlight(percorso);
                if (!data) data = ultimaModifica(percorso, limitiAI::profonditaModelloLMStudio);
                if (auto v = voceModello("lmstudio", editore + "/" + modello, percorso, data))
                    t.voci.push_back(std::move(*v));
            }
        }
    return t;
}

// Gathers the hub's entries first, then those of the fixed folders, into one tool. No single app
// stands behind it, so `installato` is simply true and the tool exists only when it has items.
std::optional<StrumentoAI> altriModelliAI() {
    StrumentoAI t{.id = "modelli", .nome = nomeAltriModelli, .installato = true};
    modelliDelHub(t.voci);
    modelliDeiLuoghi(t.voci);
    if (t.voci.empty()) return std::nullopt;
    return t;
}

}  // namespace velto
