// The harness's table of switches: which arguments count as unknown, the
// table's own soundness, and the harness guide kept in step with it.
#include "Prove/Prove.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>

#include "Prove/ArgomentiProve.h"
#include "supporto/Fixture.h"

namespace velto::Prove {
namespace {

TEST(TabellaProve, InterruttoriIgnoti) {
    struct Caso {
        std::vector<std::string> argomenti;
        std::vector<std::string> ignoti;
    };
    const Caso casi[] = {
        {{"VeltoProve"}, {}},
        {{"VeltoProve", "--giro", "/f"}, {}},
        {{"VeltoProve", "--giro-vivo", "/f", "800", "600", "scuro"}, {}},
        // Switches that count only after a row's switch are known too.
        {{"VeltoProve", "--tempo-controlla-tutto", "/l", "--foto-giro", "/f", "--ferma-dopo", "3"}, {}},
        {{"VeltoProve", "--resti-di", "/f", "a", "--altre", "b"}, {}},
        {{"VeltoProve", "--prova-riposo", "--memoria", "--nascosta"}, {}},
        // The harness's own children start with the product's modes.
        {{"VeltoProve", "--scansione-antivirus", "veloce", "--svelta"}, {}},
        {{"VeltoProve", "--analisi-figlio", "--grado", "2"}, {}},
        {{"VeltoProve", "--gir", "/f"}, {"--gir"}},
        {{"VeltoProve", "--giro", "/f", "--fotogiro", "--"}, {"--fotogiro", "--"}},
        {{"VeltoProve", "--GIRO"}, {"--GIRO"}},
    };
    for (const auto& c : casi) {
        std::string riga;
        for (const auto& a : c.argomenti) riga += a + " ";
        EXPECT_EQ(interruttoriIgnoti(ArgomentiProve(c.argomenti)), c.ignoti) << riga;
    }
    const std::string errore = erroreInterruttore("--gir");
    EXPECT_TRUE(errore.starts_with("VeltoProve: interruttore sconosciuto --gir\n")) << errore;
    EXPECT_NE(errore.find("\n  --giro <cartella>\n"), std::string::npos) << errore;
}

TEST(TabellaProve, OgniRigaHaUnInterruttoreSuo) {
    std::set<std::string_view> visti;
    bool dopoLAvvio = false;
    for (const RigaProve& riga : tabellaProve()) {
        EXPECT_TRUE(riga.interruttore.starts_with("--")) << riga.interruttore;
        EXPECT_TRUE(visti.insert(riga.interruttore).second) << riga.interruttore << ": a second row never runs";
        EXPECT_NE(riga.esegui, nullptr) << riga.interruttore;
        // The rows read before the child modes are listed first, as they run first.
        if (riga.momento == MomentoProva::avvio) dopoLAvvio = true;
        else EXPECT_FALSE(dopoLAvvio) << riga.interruttore;
    }
}

TEST(TabellaProve, GuidaAlPassoConLaTabella) {
    const std::string guida = prova::leggiFile(std::filesystem::path(VELTO_CARTELLA_AIUTANTE).parent_path() / "docs/harness.md");
    ASSERT_FALSE(guida.empty());
    for (const RigaProve& riga : tabellaProve())
        EXPECT_NE(guida.find("| `" + std::string(riga.interruttore) + "`"), std::string::npos)
            << riga.interruttore << " is missing from docs/harness.md";
    const auto conosciuti = interruttoriConosciuti();
    const std::regex nome("`(--[a-z0-9-]+)");
    for (std::sregex_iterator it(guida.begin(), guida.end(), nome), fine; it != fine; ++it)
        EXPECT_TRUE(std::binary_search(conosciuti.begin(), conosciuti.end(), (*it)[1].str()))
            << (*it)[1] << " in docs/harness.md is not a switch of the harness";
}

}  // namespace
}  // namespace velto::Prove
