// The AI-junk trial end to end in the harness: its JSON report and the two
// pictures of the screen beside it; a switch with nothing after it is absent.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>

#include "FotoProva.h"
#include "GiroProve.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {
namespace fs = std::filesystem;

TEST(ProvaSpazzaturaAI, RapportoEDueFotoAccanto) {
    GiroProve g;
    const auto file = g.uscite / "ai.json";
    const auto e = g.esegui({"--spazzatura-ai", file.string()});
    ASSERT_EQ(e.stato, 0) << e.errore;
    const auto json = nlohmann::json::parse(leggiFile(file), nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << leggiFile(file);
    EXPECT_TRUE(json.contains("strumenti") && json.contains("spazio_s") && json.contains("liberabili"));
    for (const char* nome : {"ai-chiaro.png", "ai-scuro.png"}) {
        const QImage foto = leggiFoto(g.uscite / nome);
        EXPECT_EQ(foto.size(), QSize(1320, 1875)) << nome << ": 880 × 1250 points at 1.5";
        EXPECT_FALSE(fotoVuota(foto)) << nome;
    }
    EXPECT_LT(qGray(leggiFoto(g.uscite / "ai-scuro.png").pixel(5, 5)),
              qGray(leggiFoto(g.uscite / "ai-chiaro.png").pixel(5, 5)));
}

TEST(ProvaSpazzaturaAI, SenzaFileLInterruttoreNonCe) {
    GiroProve g;
    const auto permessi = g.uscite / "permessi.txt";
    ASSERT_EQ(g.esegui({"--permessi", permessi.string(), "--spazzatura-ai"}).stato, 0);
    EXPECT_TRUE(fs::exists(permessi)) << "the chain went on to a later switch";
}

}  // namespace
}  // namespace velto::prova
