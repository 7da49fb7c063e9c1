// The model finder, Ollama's scanner and the agents' tool caches on a fixture home.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "AiutiAI.h"
#include "motore/SpazzaturaAI/ModelliAI.h"
#include "motore/SpazzaturaAI/Scanner.h"

namespace velto {
namespace {

using prova::MiB;
namespace fs = std::filesystem;

// Lays out model folders, manifests and tool caches under the fixture home, runs one scanner or
// builder per step and checks the items that come back. The scanners take no path, so they must
// find the home through the places that luoghi sets up. GoogleTest builds a new fixture object for
// each test, and casa has to stay declared after luoghi because it is initialised from it. Most
// cases pair a file that must be found with a near miss, such as a link, a hidden name or a size
// just too small.
class ModelliEOllamaTest : public ::testing::Test {
protected:
    prova::LuoghiDiProva luoghi;
    fs::path casa = luoghi.casa();
};

// A manifest writes a digest with a colon while the blob file on disk has a dash, so digest('a')
// refers to the file blob('a'). Repeating one character gives the 64 places of a SHA-256 value.
std::string digest(char c) { return "sha256:" + std::string(64, c); }
std::string blob(char c) { return "sha256-" + std::string(64, c); }

// Joins the JSON by hand, with a comma before each layer but the first. The strings go in
// unescaped, so a quote or backslash in them would break the manifest.
std::string manifesto(const std::vector<std::string>& strati, const std::string& config) {
    std::string json = R"({"schemaVersion":2,"layers":[)";
    for (std::size_t i = 0; i < strati.size(); ++i)
        json += (i ? "," : "") + std::string(R"({"digest":")") + strati[i] + R"("})";
    return json + R"(],"config":{"digest":")" + config + R"("}})";
}

TEST_F(ModelliEOllamaTest, OllamaTieneIPezziInComune) {
    const fs::path m = casa / ".ollama/models";
    fs::create_directories(m);
    EXPECT_TRUE(strumentoOllama()) << "the folder alone gives a tool, with no items";
    EXPECT_TRUE(strumentoOllama()->voci.empty());

    const fs::path lib = m / "manifests/registry.ollama.ai/library";
    // Of the four blobs, a is a layer of both llama3 models and c is the config of both, while b
    // belongs to 8b and d to 70b.
    for (char c : {'a', 'b', 'c', 'd'}) prova::fileAllocato(m / "blobs" / blob(c), 2 * MiB);
    // Target of the path that climbs out of the blobs folder. At 8 MiB it would break the upper
    // size limit below if it were counted in an item.
    prova::fileAllocato(casa / "vittima.bin", 8 * MiB);
    prova::scriviFile(lib / "llama3/8b", manifesto({digest('a'), digest('b')}, digest('c')));
    // Layer d is listed twice on purpose: it must be counted once, since 2 + 2 MiB would pass the
    // 3 MiB limit checked below.
    prova::scriviFile(lib / "llama3/70b", manifesto({digest('a'), digest('d'), digest('d')}, digest('c')));
    // Written by any program of the user: paths out of the blobs folder, the folder itself, broken JSON.
    prova::scriviFile(lib / "furbo/x", manifesto({"sha256:../../../vittima.bin", "", "sha256:" + blob('b')},
                                                 "sha256:../../blobs"));
    prova::scriviFile(lib / "rotto/1", "{\"layers\": [");
    // Valid JSON, padded with 2 MiB of spaces, yet it gives no item. It also names b, and the item
    // of 8b still owns b below, so a rejected manifest does not turn a blob into a shared one.
    prova::scriviFile(lib / "grande/1", manifesto({digest('b')}, digest('c')) + std::string(2 * MiB, ' '));
    // Parses as JSON, but the top level is a list instead of an object.
    prova::scriviFile(lib / "lista/1", "[1,2]");

    const auto t = strumentoOllama();
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->installato);
    std::vector<std::string> trovati = prova::titoli(t->voci);
    // Sorted because the order of the scanner is not under test here; 70b comes before 8b as text.
    std::sort(trovati.begin(), trovati.end());
    EXPECT_EQ(trovati, (std::vector<std::string>{"Modello llama3:70b", "Modello llama3:8b"}));
    for (const auto& v : t->voci) {
        // Two paths: the manifest first, then the one blob that the other model does not use. The
        // shared a and c are left out, since removing them would break the model that stays.
        ASSERT_EQ(v.percorsi.size(), 2u) << v.titolo;
        EXPECT_TRUE(v.percorsi[0].starts_with((lib / "llama3").string()));
        EXPECT_TRUE(v.percorsi[1].ends_with(v.titolo.ends_with("8b") ? blob('b') : blob('d')));
        // One blob of 2 MiB plus a small manifest. One more blob would bring the item to at least
        // 4 MiB.
        EXPECT_GE(v.byte, 2 * MiB);
        EXPECT_LT(v.byte, 3 * MiB);
        EXPECT_FALSE(v.consigliato);
        EXPECT_EQ(v.azione, VoceSpazio::Azione::cestino());
    }
    const auto* piccolo = prova::voceConTitolo(t->voci, "Modello llama3:8b");
    ASSERT_TRUE(piccolo);
    EXPECT_EQ(piccolo->cosaPerdi, "Se ti serve di nuovo: ollama pull llama3:8b. Va nel Cestino.");
}

TEST_F(ModelliEOllamaTest, OllamaConCartellaCollegataNessunoStrumento) {
    fs::create_directories(casa / "altrove/models/manifests");
    fs::create_directories(casa / ".ollama");
    // The target does hold a manifests folder, so the link itself is the reason for the refusal.
    fs::create_symlink(casa / "altrove/models", casa / ".ollama/models");
    EXPECT_FALSE(strumentoOllama());
}

TEST_F(ModelliEOllamaTest, HuggingFaceELuoghiDeiModelli) {
    const fs::path hub = casa / ".cache/huggingface/hub";
    prova::fileAllocato(hub / "models--org--nome/blobs/x", 2 * MiB);
    prova::fileAllocato(hub / "datasets--org--set/blobs/x", 2 * MiB);
    // 900 KiB is under 1 MiB, so this model gives no item.
    prova::fileAllocato(hub / "models--org--piccolo/blobs/x", 900 * 1024);
    // Big enough to be listed, but its name has neither the models-- nor the datasets-- form.
    prova::fileAllocato(hub / "version.txt", 2 * MiB);
    fs::create_directories(hub / ".locks");
    const fs::path w = casa / ".cache/whisper";
    prova::fileAllocato(w / "large.pt", 60 * MiB);
    // 40 MiB is left out where 60 MiB is kept, so loose Whisper files face a much higher minimum
    // than the Hugging Face folders.
    prova::fileAllocato(w / "small.pt", 40 * MiB);
    // Same size as large.pt, so the leading dot is what excludes it.
    prova::fileAllocato(w / ".nascosto.pt", 60 * MiB);

    const auto t = altriModelliAI();
    ASSERT_TRUE(t);
    EXPECT_EQ(prova::titoli(t->voci).size(), 3u);
    std::vector<std::string> trovati = prova::titoli(t->voci);
    // Sorts the first two titles alone: the Hugging Face items may come in either order, but the
    // Whisper one must already be last.
    std::sort(trovati.begin(), trovati.begin() + 2);
    EXPECT_EQ(trovati, (std::vector<std::string>{"Hugging Face: dati org/set", "Hugging Face: org/nome",
                                                 "Whisper: large.pt"}));
    for (const auto& v : t->voci) {
        EXPECT_TRUE(v.spiegazione.starts_with("Un modello di AI scaricato. Usato l'ultima volta il ")) << v.spiegazione;
        EXPECT_EQ(v.grado, 3);
        // The id is made of the title and the first path, so changing either one changes the id.
        EXPECT_EQ(v.id, "ai|modelli|Modelli|" + v.titolo + "|" + v.percorsi[0]);
    }
}

TEST_F(ModelliEOllamaTest, ModelloSenzaDataHaSoloLaPrimaFrase) {
    // A path that does not exist gives no item at all, even with a valid title.
    const auto v = voceModello("modelli", "X", luoghi.casa().string() + "/non-c-e", std::nullopt);
    EXPECT_FALSE(v);
    prova::fileAllocato(casa / "m.bin", 2 * MiB);
    const auto conFile = voceModello("modelli", "X", (casa / "m.bin").string(), std::nullopt);
    ASSERT_TRUE(conFile);
    // The trailing space stays because the sentence with the date would follow it.
    EXPECT_EQ(conFile->spiegazione, "Un modello di AI scaricato. ");
    EXPECT_FALSE(conFile->data);
}

TEST_F(ModelliEOllamaTest, LMStudioSaltaICollegamenti) {
    const fs::path r = casa / ".lmstudio/models";
    prova::fileAllocato(r / "editore/modello/pesi.gguf", 2 * MiB);
    prova::fileAllocato(casa / "altrove/pesi.gguf", 2 * MiB);
    // If the link were followed, 2 MiB of weights would show up as a second model,
    // editore/collegato.
    fs::create_symlink(casa / "altrove", r / "editore/collegato");
    const auto t = modelliLMStudio();
    ASSERT_TRUE(t);
    EXPECT_EQ(prova::titoli(t->voci), std::vector<std::string>{"editore/modello"});
}

TEST_F(ModelliEOllamaTest, CacheDegliAgentiInUsoEsclusa) {
    EXPECT_FALSE(strumentiDegliAgenti());
    prova::fileAllocato(casa / ".npm/_npx/abc/node_modules/server/index.js", 2 * MiB);
    prova::fileAllocato(casa / "altrove-uv/x", 2 * MiB);
    fs::create_directories(casa / ".cache");
    // The uv cache is reached through a link, so its 2 MiB must not be listed.
    fs::create_symlink(casa / "altrove-uv", casa / ".cache/uv");
    // Half a MiB is too little for an item, which leaves npx as the one entry.
    prova::fileAllocato(casa / ".bun/install/cache/y", MiB / 2);

    auto t = strumentiDegliAgenti();
    ASSERT_TRUE(t);
    ASSERT_EQ(t->voci.size(), 1u);
    EXPECT_EQ(t->voci[0].titolo, "Programmi lanciati con npx (server MCP)");
    EXPECT_FALSE(t->voci[0].esclusa);
    EXPECT_EQ(t->voci[0].inUsoDa, std::vector<std::string>{"npx"});

    // The test itself plays the program using the cache: the descriptor must stay open during the
    // next scan, and it is closed before the assertions so that a fatal failure does not leak it.
    const int fd = ::open((casa / ".npm/_npx/abc/node_modules/server/index.js").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    t = strumentiDegliAgenti();
    ::close(fd);
    ASSERT_EQ(t->voci.size(), 1u);
    EXPECT_EQ(t->voci[0].titolo, "Programmi lanciati con npx (server MCP) — in uso, la tolgo più tardi");
    EXPECT_TRUE(t->voci[0].esclusa);
    EXPECT_FALSE(t->voci[0].consigliato);
}

}  // namespace
}  // namespace velto
