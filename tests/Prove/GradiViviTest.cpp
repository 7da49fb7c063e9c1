// The performance check timed grade by grade: the report's lines, and a whole
// run in the harness executable on a fixture home.
#include "Prove/GradiVivi.h"

#include <gtest/gtest.h>

#include <regex>

#include "GiroProve.h"

namespace velto::Prove {
namespace {

// Pins the grade report from two sides: exact lines for invented timings and rows, then the shape
// of a report from a real run of the harness. The first side can fix rounding and column order to
// the character because nothing in it is measured. The second side matches by pattern, as seconds
// and rows differ between machines, but it still holds the two grades to their order, light before
// intermediate.
TEST(GradiVivi, GradiERigheDelRapporto) {
    EXPECT_EQ(gradiDaMisurare(false), (std::vector{GradoControllo::leggero, GradoControllo::intermedio}));
    EXPECT_EQ(gradiDaMisurare(true).back(), GradoControllo::profondo);
    // 0.04 s shows as 0.0 and 0.005 s as 0.01, so the two times have one and two decimals; a grade
    // without rows still gets its heading.
    EXPECT_EQ(righeGrado(GradoControllo::profondo, 0.04, 0.005, {}),
              std::vector<std::string>{"--- Profondissimo: 0.0 s (processore di Velto 0.01 s), 0 righe"});
    const auto r = righeGrado(GradoControllo::leggero, 2.26, 1.234,
                              {RigaRisultato::nuova("Memoria", "3 GB liberi", LivelloRiga::bene),
                               RigaRisultato::nuova("Caldo", "alto", LivelloRiga::attenzione),
                               RigaRisultato::nuova("Batteria", "–", LivelloRiga::info)});
    EXPECT_EQ(r, (std::vector<std::string>{"--- Leggero: 2.3 s (processore di Velto 1.23 s), 3 righe",
                                           "  bene\tMemoria\t3 GB liberi", "  attenzione\tCaldo\talto",
                                           "  info\tBatteria\t–"}));
}

TEST(GradiVivi, LeggeroPoiIntermedio) {
    prova::GiroProve g;
    const auto rapporto = g.uscite / "gradi.txt";
    ASSERT_EQ(g.esegui({"--gradi-vivi", rapporto.string()}).stato, 0);
    const std::string testo = prova::leggiFile(rapporto);
    const std::string testa = ": \\d+\\.\\d s \\(processore di Velto \\d+\\.\\d\\d s\\), (\\d+) righe";
    // A row's title must have text while its value may be empty, and neither can run onto a second
    // line.
    const std::string riga = "\n  (bene|attenzione|info)\t[^\t\n]+\t[^\n]*";
    EXPECT_TRUE(std::regex_match(testo, std::regex("--- Leggero" + testa + "(" + riga + ")*\n--- Intermedio" + testa +
                                                   "(" + riga + ")*")))
        << testo;
    EXPECT_EQ(testo.find("Profondissimo"), std::string::npos);
}

}  // namespace
}  // namespace velto::Prove
