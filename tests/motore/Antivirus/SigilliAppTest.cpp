/*
 * Checks that controllaSigilli hands the app bundles under the test root's and the home's
 * Applications folders to a verdict function and sorts them by its answer. No text means sealed,
 * kept by full path; a text is the reason, kept beside the bare app name. The verdicts here go by
 * file name, so the bundles can be empty folders.
 */
#include "motore/Antivirus/SigilliApp.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "supporto/Fixture.h"

namespace velto {
namespace {
namespace fs = std::filesystem;

const AvanzamentoScansione muto = [](std::string_view, std::int64_t, std::int64_t) {};
const std::function<bool()> maiFermo = [] { return false; };

TEST(SigilliApp, SigilliConIlVerdettoDiOgniApp) {
    prova::LuoghiDiProva l;
    for (const char* app : {"Applications/Buona.app", "Applications/Rotta.app", "Applications/Utilities/Nuda.app",
                            "Applications/non-app"})
        fs::create_directories(l.radice() / app);
    fs::create_directories(l.casa() / "Applications/Mia.app");
    const VerificaSigillo verifica = [](const std::string& app) -> std::optional<std::string> {
        if (app.ends_with("Rotta.app")) return "firma rotta";
        if (app.ends_with("Nuda.app")) return "senza firma";
        return std::nullopt;
    };
    const std::string casa = l.casa().string();
    SigilliApp s = controllaSigilli(casa, verifica, false, maiFermo, muto);
    // Buona, Rotta, Mia and, one level down in Utilities, Nuda; the folder without the .app ending
    // is not counted.
    EXPECT_EQ(s.controllate, 4);
    EXPECT_EQ(s.sigillate, (std::set<std::string>{(l.radice() / "Applications/Buona.app").string(),
                                                  (l.casa() / "Applications/Mia.app").string()}));
    // Sorted so that the comparison does not depend on the order of the walk.
    std::sort(s.nonIntegre.begin(), s.nonIntegre.end());
    EXPECT_EQ(s.nonIntegre, (std::vector<std::pair<std::string, std::string>>{{"Nuda", "senza firma"},
                                                                               {"Rotta", "firma rotta"}}));
    // With both folders gone the count must be zero, not a failure.
    fs::remove_all(l.radice() / "Applications");
    fs::remove_all(l.casa() / "Applications");
    EXPECT_EQ(controllaSigilli(casa, verificaSigilloDellaFirma, false, maiFermo, muto).controllate, 0);
}

}  // namespace
}  // namespace velto
