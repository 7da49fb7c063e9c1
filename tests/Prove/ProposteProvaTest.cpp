// The tidy-up proposals report: its four sections from given readings, and
// the report of the harness executable on a fixture home.
#include "Prove/ProposteProva.h"

#include <gtest/gtest.h>

#include "GiroProve.h"

namespace velto::Prove {
namespace {

// Builds the report on tidy-up proposals from readings supplied as plain values and callbacks, so
// each section can be compared to the letter, then checks the headings in a real harness run. The
// helper makes a running app with any of its three texts absent, which is how the placeholders for
// missing names and paths get tested. The proposals come first, followed by busy apps, recognised
// apps and the reasons for leaving an app alone.
AppInEsecuzione app(std::optional<std::string> id, std::optional<std::string> nome, std::optional<std::string> percorso) {
    AppInEsecuzione a;
    a.id = std::move(id);
    a.nome = std::move(nome);
    a.percorso = std::move(percorso);
    return a;
}

TEST(ProposteProva, QuattroSezioni) {
    DatiProposteProva d;
    // The limit of 0.8 is inclusive and applies to the raw figure: 0.79 is left out although it
    // would round to 0.8. The entry at 12.5 prints as 13%, without decimals, and its missing path
    // leaves the last column empty.
    d.ultimeApp = {{"a", "Editor", std::string("/usr/share/applications/editor.desktop"), 0.8, 0, 0},
                   {"b", "Quieta", std::nullopt, 0.79, 0, 0},
                   {"c", "Terminale", std::nullopt, 12.5, 0, 0}};
    int letture = 0;
    // Counts its calls, so the test can tell a fresh reading from a reused list.
    d.appAperte = [&] {
        ++letture;
        return std::vector{app("it.zelk.strumento", "Strumento", "/a/strumento.desktop"),
                           app(std::nullopt, std::nullopt, std::nullopt)};
    };
    d.eAppTua = [](const AppInEsecuzione& a) { return a.id == "it.zelk.strumento"; };
    // A reason is returned only for the app with an identifier. The nameless one gets none, and
    // its line in the last section therefore says that it can be put to rest.
    d.motivoDaNonToccare = [](const AppInEsecuzione& a) -> std::optional<std::string> {
        if (a.id) return "di zelk";
        return std::nullopt;
    };
    const auto r = righeProposteProva(d);
    EXPECT_EQ(r, (std::vector<std::string>{
                     "nessuna proposta",
                     "--- app con almeno lo 0,8% di processore",
                     "Editor\t0,8%\t/usr/share/applications/editor.desktop",
                     "Terminale\t13%\t",
                     "--- app aperte riconosciute come di zelk (mai a riposo né chiuse da sole)",
                     "DI ZELK\tStrumento\tit.zelk.strumento",
                     "-\t?\t",
                     "--- Alleggerisci: perché no (vuoto = si può mettere a riposo)",
                     "di zelk\tStrumento\t/a/strumento.desktop",
                     "SI PUÒ\t?\t",
                 }));
    EXPECT_EQ(letture, 2) << "the open apps are read again for the last section";

    // With proposals present the line saying there are none disappears and each proposal takes a
    // line, so the next heading moves from index 1 to index 2.
    d.proposte = {Proposta{"1", Proposta::Tipo::riposo, "Sync", "4,1% di processore", {}, {}, 0, {}},
                  Proposta{"2", Proposta::Tipo::chiudi, "Lettore", "aperta senza finestre", {}, {}, 0, {}}};
    const auto conProposte = righeProposteProva(d);
    EXPECT_EQ(conProposte[0], "proposta riposo\tSync\t4,1% di processore");
    EXPECT_EQ(conProposte[1], "proposta chiudi\tLettore\taperta senza finestre");
    EXPECT_EQ(conProposte[2], "--- app con almeno lo 0,8% di processore");
}

TEST(ProposteProva, RapportoDelCasoVero) {
    prova::GiroProve g;
    const auto rapporto = g.uscite / "proposte.txt";
    ASSERT_EQ(g.esegui({"--proposte-prova", rapporto.string()}).stato, 0);
    const std::string testo = prova::leggiFile(rapporto);
    // Each heading is searched with a line feed before it, so it must start a line and cannot be
    // the first thing in the report.
    for (const char* intestazione : {"\n--- app con almeno lo 0,8% di processore",
                                     "\n--- app aperte riconosciute come di zelk (mai a riposo né chiuse da sole)",
                                     "\n--- Alleggerisci: perché no (vuoto = si può mettere a riposo)"})
        EXPECT_NE(testo.find(intestazione), std::string::npos) << intestazione << "\n" << testo;
    EXPECT_NE(testo.back(), '\n') << "no line feed after the last line";
}

}  // namespace
}  // namespace velto::Prove
