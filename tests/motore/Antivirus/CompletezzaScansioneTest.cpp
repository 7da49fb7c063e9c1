#include "motore/Antivirus/CompletezzaScansione.h"

#include <gtest/gtest.h>

#include "motore/Antivirus/TestiPaginaAntivirus.h"
#include "motore/Antivirus/TestiScansione.h"

namespace velto {
namespace {

ControlloMac rigaDiFile(const char* titolo, std::string valore) {
    ControlloMac c;
    c.gruppo = GruppoControllo::file;
    c.titolo = titolo;
    c.livello = ControlloMac::Livello::attenzione;
    c.valore = std::move(valore);
    return c;
}

// A scan is whole only with every rule source and every file read whole; the
// files it did not read whole are counted from what it skipped and from its
// rows of files read in part or not at all, never from other rows.
TEST(CompletezzaScansione, DaCioCheLaScansioneHaLetto) {
    EsitoAntivirus e;
    e.file = 10;
    EXPECT_TRUE(completezzaDi(e).piena());
    EXPECT_EQ(cosaMancava(completezzaDi(e)), "");
    EXPECT_EQ(titoloEsito(0, completezzaDi(e)), "Nessuna minaccia");

    ControlloMac altra = rigaDiFile(titoloFileNonLetti, "4");
    altra.gruppo = GruppoControllo::app;   // the same title in another group is not a file row
    e.controlli = {altra, rigaDiFile("Servizi", "9")};
    EXPECT_TRUE(completezzaDi(e).piena());

    e.saltati = 2;
    e.controlli.push_back(rigaDiFile(titoloFileInParte, "3"));
    e.controlli.push_back(rigaDiFile(titoloFileNonLetti, "?"));   // no count still tells of one
    EXPECT_EQ(completezzaDi(e), (CompletezzaScansione{false, 6}));
    EXPECT_EQ(cosaMancava(completezzaDi(e)), "6 file non letti per intero");
    EXPECT_EQ(titoloEsito(0, completezzaDi(e)), "Niente trovato nei file letti");
    EXPECT_EQ(titoloEsito(1, completezzaDi(e)), "Un file sospetto");

    e.senzaRegole = {"elastic"};
    EXPECT_EQ(cosaMancava(completezzaDi(e)), "mancavano alcune regole di Velto e 6 file non letti per intero");
    EXPECT_EQ(titoloEsito(0, completezzaDi(e)), "Mancavano alcune regole di Velto");
}

}  // namespace
}  // namespace velto
