/*
 * Checks sentences and numbers that the settings screens show. The first tests call functions that
 * work from their arguments alone: the text on the rules, the volume dots, the explanation of a
 * warning. The last test needs a store: it starts from an empty one, writes two values, and reads
 * which choices are still at their first value. The sentence built from such choices is then
 * tested apart, with made-up names.
 */
#include "motore/Impostazioni/TestiImpostazioni.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "motore/Avvisi/TipoAvviso.h"
#include "motore/Formato/FormatoData.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

// The part that stands in front of the others in every case below, and alone when the state is
// empty.
const std::string fisso =
    "Regole di Elastic (github.com/elastic/protections-artifacts) e lista nera delle estensioni (Malicious "
    "Extension Sentry, dati CC BY 4.0). Al massimo una volta al giorno, quando apri Velto.";

TEST(TestoRegole, SoloCioChLoStatoSaEUnaRigaPerRisultato) {
    EXPECT_EQ(testoRegole({}, {}), fisso);

    // A fixed instant, passed through dataAbbreviata in the expected text too, so the test doesn't
    // depend on how a date is written.
    const auto giorno = std::chrono::system_clock::time_point(std::chrono::seconds(1'781'600'000));
    RegoleAggiornate::Stato soloLista;
    soloLista.dataEstensioni = giorno;   // a date with no count writes 0
    EXPECT_EQ(testoRegole(soloLista, {}), fisso + " Lista nera: 0 estensioni, del " + dataAbbreviata(giorno) + ".");

    RegoleAggiornate::Stato tutto = soloLista;
    tutto.dataElastic = giorno;
    tutto.regoleElastic = 1234;
    tutto.estensioni = 56;
    // The results follow on lines of their own, in the order given, with no full stop added.
    EXPECT_EQ(testoRegole(tutto, {"Regole di Elastic: aggiornate", "Lista nera delle estensioni: non aggiornata (x)"}),
              fisso + " Elastic: 1234 regole, del " + dataAbbreviata(giorno) + ". Lista nera: 56 estensioni, del " +
                  dataAbbreviata(giorno) +
                  ".\nRegole di Elastic: aggiornate\nLista nera delle estensioni: non aggiornata (x)");
}

// Twenty dots stand for the full volume. 0.52 makes 10.4 dots and lights 10; 0.525 makes 10.5 dots
// and 52.5 percent, and both halves go up, to 11 and 53. NaN and negative values count as 0, and 2
// counts as 1.
TEST(VolumeInPuntini, ArrotondaAllaMetaLontanoDaZeroETieneIFuoriScala) {
    struct Caso {
        double volume;
        int accesi, percento;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Caso& c : {Caso{1.0, 20, 100}, Caso{0.52, 10, 52}, Caso{0.525, 11, 53}, Caso{0.0, 0, 0},
                          Caso{nan, 0, 0}, Caso{-1, 0, 0}, Caso{2, 20, 100}}) {
        EXPECT_EQ(puntiVolumeAccesi(c.volume), c.accesi) << c.volume;
        EXPECT_EQ(percentoVolume(c.volume), c.percento) << c.volume;
    }
}

TEST(VolumeInPuntini, TrascinamentoEDiametro) {
    // A drag past either end of the control is held between 0 and 1; inside it the volume is
    // position over width, 50 / 200 = 0.25.
    EXPECT_EQ(volumeDaTrascinamento(-30, 200), 0.0);
    EXPECT_EQ(volumeDaTrascinamento(500, 200), 1.0);
    EXPECT_DOUBLE_EQ(volumeDaTrascinamento(50, 200), 0.25);
    EXPECT_EQ(volumeDaTrascinamento(10, 0), 1.0);   // a control with no width yet
    // The four values agree with (width - 60) / 20, held between 0 and 9: 100 gives 2, 240 gives
    // 9, 1000 stops at 9, and 40 would be negative and gives 0.
    EXPECT_DOUBLE_EQ(diametroPuntoVolume(100), 2.0);
    EXPECT_DOUBLE_EQ(diametroPuntoVolume(240), 9.0);
    EXPECT_DOUBLE_EQ(diametroPuntoVolume(1000), 9.0);
    EXPECT_DOUBLE_EQ(diametroPuntoVolume(40), 0.0);
}

TEST(SpiegazioneAvviso, IlDiscoDiceLeSueSoglieEOgniTipoHaLaSuaSpiegazione) {
    EXPECT_EQ(spiegazioneAvviso(TipoAvviso::disco), "Sotto il 10% di spazio libero, e di nuovo sotto il 5%.");
    for (TipoAvviso t : tuttiGliAvvisi) EXPECT_FALSE(spiegazioneAvviso(t).empty());
}

}  // namespace
}  // namespace velto

namespace velto {
namespace {

// The choices named as back to their first value are exactly those the store
// no longer holds; the avvisi count as one choice, back only when none is stored.
TEST(ImpostazioniMesseDaParte, NominaLeScelteTornateAllInizio) {
    prova::LuoghiDiProva luoghi;
    Impostazioni& imp = Impostazioni::condivise();
    // Taken before the writes below, which would shorten the list.
    EXPECT_EQ(scelteTornateAllInizio(imp).size(), 8u) << "an empty store: every choice is back";
    imp.scrivi("sentinella.rete", ValoreImpostazione{false});
    imp.scrivi("avviso.disco", ValoreImpostazione{false});
    const auto tornate = scelteTornateAllInizio(imp);
    EXPECT_EQ(std::count(tornate.begin(), tornate.end(), "le impronte si controllano con Team Cymru"), 0);
    EXPECT_EQ(std::count(tornate.begin(), tornate.end(), "gli avvisi sono tutti accesi"), 0);
    EXPECT_EQ(tornate.front(), "la sentinella guarda i file che arrivano");
    // The names are joined with commas and a final "e"; with no names, as in the next check, the
    // added sentence goes away whole.
    EXPECT_EQ(avvisoImpostazioniMesseDaParte("~/x.illeggibile-1", {"a", "b", "c"}),
              testoImpostazioniMesseDaParte("~/x.illeggibile-1") + " Ora a, b e c: se le avevi cambiate, rifallo in Impostazioni.");
    EXPECT_EQ(avvisoImpostazioniMesseDaParte("~/x", {}), testoImpostazioniMesseDaParte("~/x"));
}

}  // namespace
}  // namespace velto
