// An arrival's quarantine state follows the quarantine itself, whichever page
// moved its file or put it back, and only a put-back lets the file be.
#include "motore/Sentinella/ArriviInQuarantena.h"

#include <gtest/gtest.h>

#include "motore/Antivirus/RimessiDallaQuarantena.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

using namespace std::chrono_literals;

// A fixed instant rather than the current time, so a card's date falls before or after the arrival
// by an exact margin.
const Orologio::Istante arrivato = Orologio::Istante{} + std::chrono::hours(500000);

// The row starts with no card and no decision about the file; each case sets only what it needs.
EsitoArrivo arrivo(const std::string& percorso) {
    EsitoArrivo a;
    a.percorso = percorso;
    a.data = arrivato;
    a.livello = EsitoArrivo::Livello::pericoloso;
    return a;
}

ElementoQuarantena scheda(const std::string& id, const std::string& originale, Orologio::Istante data) {
    ElementoQuarantena e;
    e.id = id;
    e.originale = originale;
    e.data = data;
    return e;
}

// Each row is matched to a card by path and date, and a card id the row already holds counts only
// if that card exists and is for the same path. Rows 0 and 1 gain a card, row 5 keeps its own, and
// the rest end with none.
TEST(ArriviInQuarantena, UnoStatoQualunquePaginaLAbbiaSpostato) {
    prova::CartellaTemporanea d;
    const std::string eicar = (d / "eicar.com").string();
    const std::string rimesso = (d / "rimesso.sh").string();
    const std::string cancellato = (d / "cancellato.exe").string();
    prova::scriviFile(rimesso, "x");   // put back where it arrived
    // This mark is all that tells row 3 from row 6: both name a card that is not in the list and
    // both files are on disk, yet only the marked one ends as let be.
    RimessiDallaQuarantena::segna(rimesso);
    // A row that names a card that never was, or another file's card, for a file still there.
    const std::string finta = (d / "finta.sh").string(), altrui = (d / "altrui.sh").string();
    prova::scriviFile(finta, "x");
    prova::scriviFile(altrui, "x");
    EsitoArrivo schedaInventata = arrivo(finta);
    schedaInventata.inQuarantena = "20261216-031742-finta.sh";
    EsitoArrivo schedaDiUnAltro = arrivo(altrui);
    schedaDiUnAltro.inQuarantena = "20261216-031742-dentro.exe";
    EsitoArrivo dallaPaginaSicurezza = arrivo(eicar);
    EsitoArrivo primaDellArrivo = arrivo((d / "vecchio.exe").string());
    EsitoArrivo rimessoAPosto = arrivo(rimesso);
    rimessoAPosto.inQuarantena = "20261216-031742-rimesso.sh";
    EsitoArrivo toltoDallaQuarantena = arrivo(cancellato);
    toltoDallaQuarantena.inQuarantena = "20261216-031742-cancellato.exe";
    EsitoArrivo ancoraDentro = arrivo((d / "dentro.exe").string());
    ancoraDentro.inQuarantena = "20261216-031742-dentro.exe";
    // The checks below go by position. The first arrival is in twice on purpose, since one file
    // can have several records.
    std::vector<EsitoArrivo> arrivi{dallaPaginaSicurezza, dallaPaginaSicurezza, primaDellArrivo, rimessoAPosto,
                                    toltoDallaQuarantena, ancoraDentro, schedaInventata, schedaDiUnAltro};
    // No card here for rimesso.sh, cancellato.exe or finta.sh, so the ids those rows carry lead
    // nowhere and must be cleared.
    const std::vector<ElementoQuarantena> schede{
        scheda("20261216-031800-eicar.com", eicar, arrivato + 1min),
        // A card of the same path made before this arrival is an older file's.
        scheda("20261215-000000-vecchio.exe", primaDellArrivo.percorso, arrivato - 1h),
        scheda("20261216-031742-dentro.exe", ancoraDentro.percorso, arrivato + 1min)};

    // The return value says whether any row changed.
    ASSERT_TRUE(allineaAllaQuarantena(arrivi, schede));
    for (int i : {0, 1}) EXPECT_EQ(arrivi[i].inQuarantena, "20261216-031800-eicar.com") << "every record of the arrival";
    EXPECT_FALSE(arrivi[2].inQuarantena);
    EXPECT_FALSE(arrivi[3].inQuarantena);
    EXPECT_EQ(arrivi[3].lasciato, true) << "put back by the person: let be, no longer to look at";
    EXPECT_EQ(arrivi[3].identita, identitaSenzaSeguire(rimesso)) << "the very file put back";
    EXPECT_FALSE(arrivi[4].inQuarantena);
    EXPECT_FALSE(arrivi[4].lasciato) << "gone with its card: nothing was let be";
    EXPECT_EQ(arrivi[5].inQuarantena, "20261216-031742-dentro.exe");
    for (int i : {6, 7}) {
        EXPECT_FALSE(arrivi[i].inQuarantena) << arrivi[i].percorso;
        EXPECT_FALSE(arrivi[i].lasciato) << arrivi[i].percorso << ": a card that is not its own lets nothing be";
    }

    // A second pass over aligned rows must return false and leave them equal, the put-back row
    // included: its card id is already gone, and its decision and identity have to survive.
    const auto allineati = arrivi;
    EXPECT_FALSE(allineaAllaQuarantena(arrivi, schede)) << "read again, nothing changes";
    EXPECT_EQ(arrivi, allineati);
}

}  // namespace
}  // namespace velto
