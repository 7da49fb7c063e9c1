#include "motore/Antivirus/ContoRegole.h"

#include <gtest/gtest.h>

#include "motore/Antivirus/TestiPaginaAntivirus.h"
#include "motore/Controlli/RigheControllo.h"
#include "motore/Formato/DataIso.h"

namespace velto {
namespace {

// Every screen that shows a count of rules reads it the same way: as in use
// only once an engine of this run loaded them, each source apart, else as
// installed, else none. The page's large number, the check's rules row and
// the scan's first step never disagree on which it is, and a download's rule
// is counted only when a loaded set holds it, with the updater's date as
// the download's.
TEST(ContoRegole, OgniSchermoDiceDaDoveVieneIlNumero) {
    using Livello = LivelloRiga;
    struct Caso {
        const char* come;
        ContoRegole conto;
        std::pair<std::string, std::string> cifra;
        std::string riga;
        Livello livello;
        std::string passo;
    };
    const std::string senzaNumero = "Leggo le regole contro i malware";
    const auto vigilia = dataDaIso("2026-12-24T09:00:00Z");
    const Caso casi[] = {
        {"nessun pacchetto di regole", {}, {"0", "regole installate"}, "non trovate", Livello::attenzione, senzaNumero},
        {"installate, mai caricate", {std::nullopt, 412, vigilia}, {"412", "regole installate"}, "412 regole installate",
         Livello::info, senzaNumero},
        {"una installata", {std::nullopt, 1, std::nullopt}, {"1", "regola installata"}, "1 regola installata",
         Livello::info, senzaNumero},
        {"installate senza regole", {std::nullopt, 0, std::nullopt}, {"0", "regole installate"}, "nessuna regola",
         Livello::attenzione, senzaNumero},
        // The loaded figure stands even where the installed text counts more.
        {"caricate, solo installate", {RegoleCaricate{300, 0}, 412, vigilia}, {"300", "regole installate"},
         "300 regole installate", Livello::bene, "Leggo le 300 regole installate"},
        {"caricate con le scaricate", {RegoleCaricate{13, 3}, 13, vigilia},
         {"13", "regole installate e 3 scaricate il 24 dicembre 2026"},
         "13 regole installate e 3 scaricate il 24 dicembre 2026", Livello::bene,
         "Leggo le 13 regole installate e 3 scaricate il 24 dicembre 2026"},
        {"una scaricata, senza data", {RegoleCaricate{13, 1}, 13, std::nullopt}, {"13", "regole installate e 1 scaricata"},
         "13 regole installate e 1 scaricata", Livello::bene, "Leggo le 13 regole installate e 1 scaricata"},
        {"una caricata", {RegoleCaricate{1, 0}, 1, std::nullopt}, {"1", "regola installata"}, "1 regola installata",
         Livello::bene, "Leggo 1 regola installata"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.come);
        EXPECT_EQ(cifraDellaPagina("scelta", std::nullopt, 0, c.conto), c.cifra);
        const RigaRisultato riga = rigaRegoleMalware(c.conto);
        EXPECT_EQ(riga.valore, c.riga);
        EXPECT_EQ(riga.livello, c.livello);
        EXPECT_EQ(testiPassi(c.conto, 0, 0, true)[0], c.passo);
    }
}

}  // namespace
}  // namespace velto
