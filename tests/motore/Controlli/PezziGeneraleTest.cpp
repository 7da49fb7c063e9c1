#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "motore/Controlli/LimitiControllo.h"
#include "motore/Controlli/PezziGiro.h"
#include "motore/Controlli/TestiFine.h"

namespace velto {
namespace {

using L = LivelloRiga;
using C = CasoProtezione;

std::vector<RigaRisultato> righe(std::vector<L> livelli) {
    std::vector<RigaRisultato> v;
    for (L l : livelli) v.push_back(RigaRisultato::nuova("x", "valore", l));
    return v;
}

std::vector<C> casi(std::optional<int> d, const std::vector<RigaRisultato>& r) {
    std::vector<C> v;
    for (int i = 0; i < static_cast<int>(quanteProtezioni); ++i) v.push_back(casoProtezione(i, d, r));
    return v;
}

// Four protections here (no Gatekeeper): the strip, its names and the readings' progress agree.
TEST(PezziGiro, StrisciaDelleProtezioni) {
    EXPECT_EQ(nomiProtezioni, (std::array<std::string_view, 4>{"Sistema", "Cifratura", "Firewall", "Regole"}));
    EXPECT_EQ(casi(std::nullopt, {}), (std::vector<C>{C::ignota, C::ignota, C::ignota, C::ignota}));
    EXPECT_EQ(valoreProtezione(3, std::nullopt, {}), " ");
    // The firewall being checked before any row: the two before are known and in order.
    EXPECT_EQ(casi(2, {}), (std::vector<C>{C::aPosto, C::aPosto, C::inControllo, C::ignota}));
    EXPECT_EQ(valoreProtezione(2, 2, {}), "controllo…");
    // Firewall at `attenzione`: ringed, its value in the signal colour. Rules at
    // `info` (neither on nor off, as a protection not readable here): grey, no ring.
    const auto tutte = righe({L::bene, L::bene, L::attenzione, L::info, L::bene});
    EXPECT_EQ(casi(std::nullopt, tutte), (std::vector<C>{C::aPosto, C::aPosto, C::daGuardare, C::ignota}));
    EXPECT_TRUE(valoreInSegnale(2, tutte));
    EXPECT_FALSE(valoreInSegnale(0, tutte));
    EXPECT_FALSE(valoreInSegnale(3, tutte));
    EXPECT_EQ(valoreProtezione(2, std::nullopt, tutte), "valore");
    // Fewer rows than protections: those beyond count as in order once anything is known.
    EXPECT_EQ(casoProtezione(3, std::nullopt, righe({L::attenzione})), C::aPosto);
    // The unit beside the count agrees with it.
    for (const auto& [attive, unita] : std::vector<std::pair<std::optional<int>, std::string>>{
             {0, "protezioni attive su 4"}, {1, "protezione attiva su 4"}, {2, "protezioni attive su 4"},
             {std::nullopt, "protezioni attive su 4"}})
        EXPECT_EQ(unitaProtezioni(attive), unita);
    // Each reading's progress points at its own dot.
    for (int i = 0; i < static_cast<int>(quanteProtezioni); ++i)
        EXPECT_EQ(protezioneInControllo(StatoControllo::inCorso("", limiti_controllo::avanzamentoProtezioni[i]), true, false), i);

    struct Caso {
        StatoControllo stato;
        bool viva, senzaRighe;
        std::optional<int> d;
    };
    const std::vector<Caso> tabella{
        {StatoControllo::inCorso("", 0.55), true, true, 2},
        {StatoControllo::inCorso("", 0.99), true, false, 3},
        {StatoControllo::inCorso("", 1.0), true, true, std::nullopt},
        {StatoControllo::inCorso("", 0.3), false, true, std::nullopt},
        {StatoControllo::inCorso("", std::nan("")), true, true, 0},
        {StatoControllo::inCorso("", -3), true, true, 0},
        {StatoControllo::pronto(), true, true, 0},
        {StatoControllo::fatto(), true, false, std::nullopt},
        {StatoControllo::pronto(), false, true, std::nullopt},
    };
    for (const Caso& c : tabella) EXPECT_EQ(protezioneInControllo(c.stato, c.viva, c.senzaRighe), c.d) << c.stato.avanzamento;
}

TEST(PezziGiro, BarraDiUnAppCheLavora) {
    EXPECT_DOUBLE_EQ(pieniAppOccupata(250), 30);
    EXPECT_DOUBLE_EQ(pieniAppOccupata(5), 1.5);
    EXPECT_DOUBLE_EQ(pieniAppOccupata(-1), 0);
    EXPECT_DOUBLE_EQ(pieniAppOccupata(std::nan("")), 0);
}

TEST(TestiFine, LavoroFattoELiberati) {
    std::vector<PassoVelto> p(3);
    p[0].stato = PassoVelto::Stato::fatto;
    p[1].stato = PassoVelto::Stato::saltato;
    p[2].stato = PassoVelto::Stato::inCorso;
    EXPECT_DOUBLE_EQ(frazioneFatta(p), 2.0 / 3);
    EXPECT_DOUBLE_EQ(frazioneFatta({}), 0.5);

    // What the cleaning took away, whatever the free space did meanwhile
    // (here other programs filled 160 MB more than the 74.5 MB that went).
    MisuraMac prima, dopo;
    prima.libero = 65'880'000'000;
    dopo.libero = 65'720'000'000;
    EXPECT_EQ(byteLiberati(prima, dopo, 74'500'000), 74'500'000);
    EXPECT_EQ(byteLiberati(dopo, prima, 74'500'000), 74'500'000);
    EXPECT_EQ(byteLiberati(prima, std::nullopt, 7), 7);
    EXPECT_EQ(byteLiberati(prima, dopo, std::nullopt), 0) << "measured, but nothing cleaned";
    EXPECT_EQ(byteLiberati(std::nullopt, dopo, std::nullopt), std::nullopt);

    EXPECT_EQ(etichettaLiberati(2'500'000'000), "GB liberati");
    EXPECT_EQ(etichettaLiberati(std::nullopt), "liberati");
}

TEST(TestiFine, SpazioLiberoPrimaEDopo) {
    // One end, one measurement: the cleaning's when it cleaned, else the readings around the run.
    const MisuraMac prima{61'000'000'000}, dopo{60'000'000'000};
    const std::pair<std::int64_t, std::int64_t> pulizia{62'320'000'000, 62'290'000'000};
    EXPECT_EQ(testoLiberiDellaFine(pulizia, prima, dopo), "Da 62,32 GB a 62,29 GB liberi.");
    EXPECT_EQ(testoLiberiDellaFine(std::nullopt, prima, dopo), "Da 61 GB a 60 GB liberi.");
    EXPECT_EQ(testoLiberiDellaFine(std::nullopt, prima, std::nullopt), std::nullopt);
}

TEST(TestiFine, PuntiniEPrimaDopo) {
    EXPECT_EQ(puntiniLiberati(2.5e9), 3);
    EXPECT_DOUBLE_EQ(riempimentoPuntino(2.5, 2), 0.5);
    EXPECT_DOUBLE_EQ(riempimentoPuntino(2.5, 1), 1);
    EXPECT_DOUBLE_EQ(riempimentoPuntino(2.5, 3), 0);
    EXPECT_DOUBLE_EQ(riempimentoPuntino(-1, 0), 0);
    EXPECT_EQ(puntiniLiberati(40e9), 12);
    EXPECT_EQ(puntiniLiberati(0), 1);
    EXPECT_EQ(puntiniLiberati(std::numeric_limits<double>::infinity()), 1);

    EXPECT_EQ(testoPrimaDopo(0.80, 0.60), "80% → 60%");
    EXPECT_TRUE(primaDopoInVerde(0.80, 0.60));
    EXPECT_EQ(testoPrimaDopo(0.35, 0.40), "35% → 40%");
    EXPECT_FALSE(primaDopoInVerde(0.35, 0.40));
    EXPECT_EQ(testoPrimaDopo(0.35, std::nullopt), "35% → …");
    EXPECT_FALSE(primaDopoInVerde(0.35, std::nullopt));
    EXPECT_EQ(testoPrimaDopo(std::nullopt, 0.4), "–");
    EXPECT_EQ(testoPrimaDopo(0.125, 0.135), "13% → 14%");

    EXPECT_EQ(testoSicurezzaAlLavoro(true, false), "Metto in quarantena…");
    EXPECT_EQ(testoSicurezzaAlLavoro(false, true), "Messi in quarantena");
    EXPECT_EQ(testoSicurezzaAlLavoro(false, false), "Niente da fare");
}

}  // namespace
}  // namespace velto
