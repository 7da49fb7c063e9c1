#include "motore/Antivirus/ContoRegole.h"

#include <gtest/gtest.h>

#include "motore/Antivirus/TestiPaginaAntivirus.h"
#include "motore/Controlli/RigheControllo.h"

namespace velto {
namespace {

// Every screen that shows a count of rules reads it the same way: as in use
// only once an engine of this run loaded them, else as installed, else none.
// The page's large number, the check's rules row and the scan's first step
// never disagree on which it is.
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
    const std::string senzaNumero = "Leggo le regole di Velto ed Elastic";
    const Caso casi[] = {
        {"nessun pacchetto di regole", {}, {"0", "regole installate"}, "non trovate", Livello::attenzione, senzaNumero},
        {"installate, mai caricate", {std::nullopt, 412}, {"412", "regole installate di Velto ed Elastic"},
         "412 regole installate", Livello::info, senzaNumero},
        {"una installata", {std::nullopt, 1}, {"1", "regola installata di Velto ed Elastic"}, "1 regola installata",
         Livello::info, senzaNumero},
        {"installate senza regole", {std::nullopt, 0}, {"0", "regole installate di Velto ed Elastic"}, "nessuna regola",
         Livello::attenzione, senzaNumero},
        // The loaded figure stands even where the installed text counts more.
        {"caricate", {300, 412}, {"300", "regole di Velto ed Elastic"}, "300 regole", Livello::bene,
         "Leggo le 300 regole di Velto ed Elastic"},
        {"una caricata", {1, 1}, {"1", "regola di Velto ed Elastic"}, "1 regola", Livello::bene,
         "Leggo 1 regola di Velto ed Elastic"},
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
