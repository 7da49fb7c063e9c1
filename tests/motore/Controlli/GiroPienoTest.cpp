#include "motore/Controlli/GiroPieno.h"
#include "motore/Monitor/MotoreMonitor.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

using L = LivelloRiga;

std::vector<RigaRisultato> righe(std::vector<L> livelli) {
    std::vector<RigaRisultato> v;
    for (std::size_t i = 0; i < livelli.size(); ++i) v.push_back(RigaRisultato::nuova("r" + std::to_string(i), "", livelli[i]));
    return v;
}

std::vector<std::string> testi(const std::vector<RigaRisultato>& r) {
    std::vector<std::string> v;
    for (const auto& x : r) v.push_back(x.testo);
    return v;
}

TEST(GiroPieno, LaCifraEIPuntiniDelDisco) {
    struct Caso {
        std::optional<StatoDisco> disco;
        std::string numero, unita;
        int totale, pieni;
    };
    const Caso casi[] = {
        {StatoDisco{123'000'000'000, 494'384'795'648}, "123", "GB liberi su 494 GB", 494, 371},
        {StatoDisco{1'000'000'000'000, 4'000'000'000'000}, "1", "TB liberi su 4 TB", 400, 300},   // 10 GB a dot
        {std::nullopt, "–", "GB liberi su 1 GB", 1, 0},
        {StatoDisco{900'000'000'000, 500'000'000'000}, "900", "GB liberi su 500 GB", 500, 0},     // more free than total: none used
        // 45 GB free to the person and 168 GB kept for root: the 45 free are the empty dots, the rest is taken.
        {StatoDisco{45'000'000'000, 271'000'000'000, 168'000'000'000}, "45", "GB liberi su 271 GB", 271, 226},
    };
    for (const Caso& c : casi) {
        const CifraGiro cifra = cifraDisco(c.disco);
        EXPECT_EQ(cifra.numero, c.numero);
        EXPECT_EQ(cifra.unita, c.unita);
        const PuntiniDisco p = puntiniDisco(c.disco);
        EXPECT_EQ(p.totale, c.totale) << c.unita;
        EXPECT_EQ(p.pieni, c.pieni) << c.unita;
    }
}

TEST(GiroPieno, IlPassoDeiPuntiniStaNelloSpazioDallaPiuGrandeAllaPiuPiccola) {
    EXPECT_EQ(passoPuntiniDisco(0, 900, 494, false), 12) << "width 0";
    EXPECT_EQ(passoPuntiniDisco(-5, 900, 494, false), 12);
    EXPECT_EQ(passoPuntiniDisco(800, 5000, 494, false), 28) << "a very tall panel keeps the largest pitch";
    // 800 wide, 494 dots: at 28 there are 28 columns, 18 rows, 504 points;
    // 700 high leaves 446, so the pitch comes down until the rows fit.
    const double p = passoPuntiniDisco(800, 700, 494, false);
    EXPECT_LT(p, 28);
    EXPECT_GT(p, 12);
    const int colonne = static_cast<int>((800 + quotaSpazioDisco * p) / p);
    EXPECT_GE(700 - 254, p * ((494 + colonne - 1) / colonne));
    EXPECT_LE(passoPuntiniDisco(800, 700, 494, true), p) << "the disk line takes height from the dots";
    EXPECT_EQ(passoPuntiniDisco(800, 100, 494, false), 12) << "no room at all: the smallest pitch, untested";
}

TEST(GiroPieno, LeProtezioniAttiveContanoSoloLeRigheDelleProtezioni) {
    // Four protections, then the antivirus's rows.
    EXPECT_EQ(protezioniAttive(righe({L::bene, L::attenzione, L::bene, L::bene, L::bene, L::bene})), 3);
    EXPECT_EQ(protezioniAttive({}), std::nullopt) << "no rows: the figure shows a dash";
    EXPECT_EQ(protezioniAttive(righe({L::bene, L::bene})), 2);
    // During the scan the rules' row still waits at `info`: no count that would rise at its end.
    EXPECT_EQ(protezioniAttive(righe({L::attenzione, L::attenzione, L::attenzione, L::info}), true), std::nullopt);
    // The figure's height stays between 140 and 200; its circles are 96 less, 104 at most.
    EXPECT_EQ(figuraProtezioni(300).altezza, 140);
    EXPECT_EQ(figuraProtezioni(300).cerchio, 44);
    EXPECT_EQ(figuraProtezioni(510).altezza, 170);
    EXPECT_EQ(figuraProtezioni(900).altezza, 200);
    EXPECT_EQ(figuraProtezioni(900).cerchio, 104);
    // Measured, the figure takes what the other parts leave: rows that grow make
    // it smaller, down to circles of 24 with their texts whole.
    EXPECT_EQ(figuraProtezioni(700, 500).altezza, 200);
    EXPECT_EQ(figuraProtezioni(700, 560).altezza, 140);
    EXPECT_EQ(figuraProtezioni(700, 560).cerchio, 44);
    EXPECT_EQ(figuraProtezioni(700, 600).altezza, 120);
    EXPECT_EQ(figuraProtezioni(700, 600).cerchio, 24);
}

TEST(GiroPieno, LeScaleDelleFigureDiProcessoreEMemoria) {
    // 1000 × 530: s0 = min(1, 1) = 1; columns (1000 − 48) / 3; ten idle cores before a reading.
    ScalePrestazioni s = scalePrestazioni(1000, 530, {});
    EXPECT_DOUBLE_EQ(s.scala, 1);
    EXPECT_DOUBLE_EQ(s.colonna, 952.0 / 3);
    EXPECT_EQ(s.colonneCore, 10);
    EXPECT_DOUBLE_EQ(s.core, 1);
    EXPECT_DOUBLE_EQ(s.memoria, 1);
    // 600 wide: the scale is 0.8, and ten cores of 24 points need more than a column of 184.
    s = scalePrestazioni(600, 530, {});
    EXPECT_DOUBLE_EQ(s.scala, 0.8);
    EXPECT_DOUBLE_EQ(s.core, 184.0 / 233);
    EXPECT_DOUBLE_EQ(s.memoria, 0.8);
    // Small: never below 0.8; huge: never above 1.5; 40 cores average into 16 columns.
    EXPECT_DOUBLE_EQ(scalePrestazioni(300, 200, {}).scala, 0.8);
    EXPECT_DOUBLE_EQ(scalePrestazioni(5000, 5000, {}).scala, 1.5);
    EXPECT_EQ(scalePrestazioni(5000, 5000, std::vector<double>(40, 0.5)).colonneCore, 14) << "40 in groups of 3";
    EXPECT_EQ(scalePrestazioni(20, 800, {}).colonna, 0) << "narrower than the gaps";
    EXPECT_EQ(coreMostrati({}).size(), 10u);

    // Memory dots count the gigabytes of the memory texts (2^30 bytes).
    constexpr std::uint64_t GiB = 1ull << 30;
    StatoMemoria m;
    m.totale = 16 * GiB;
    m.usata = static_cast<std::uint64_t>(9.13 * GiB);
    m.cache = static_cast<std::uint64_t>(2.9 * GiB);
    const PuntiniMemoria p = puntiniMemoria(m);
    EXPECT_EQ(p.totale, 16);
    EXPECT_DOUBLE_EQ(p.pieni, 9.25) << "rounded to a quarter";
    EXPECT_DOUBLE_EQ(p.mezzi, 3);
    m.totale = 64 * GiB;
    m.usata = 10 * GiB;
    EXPECT_DOUBLE_EQ(puntiniMemoria(m).gigabytePerPunto, 4);
    EXPECT_DOUBLE_EQ(puntiniMemoria(m).pieni, 2.5);
    m.totale = 17'200'000'000;   // 16.02 GB of memory: sixteen dots of one
    EXPECT_EQ(puntiniMemoria(m).totale, 16);
    EXPECT_EQ(didascaliaTotaleMemoria(m.totale), "16,02 GB di memoria");
}

TEST(GiroPieno, LaGrigliaDellePrestazioniMetteAvantiLAttenzione) {
    const auto r = righe({L::bene, L::attenzione, L::info, L::attenzione, L::bene, L::attenzione, L::attenzione, L::attenzione});
    EXPECT_EQ(testi(righePrestazioniInGriglia(r)), (std::vector<std::string>{"r1", "r3", "r5", "r6", "r7", "r2"}));
    EXPECT_EQ(testi(righePrestazioniInGriglia(righe({L::bene, L::info}))), (std::vector<std::string>{"r1", "r0"}));
}

TEST(GiroPieno, TraLeAppPiuOccupateMaiVeltoETrePiuAlMassimo) {
    const std::vector<VoceApp> due{{"v", "Velto", std::string("/opt/velto/bin/Velto"), 40, 0, 0},
                                   {"c", "Compilatore", std::nullopt, 62.5, 0, 0},
                                   {"m", "Velto", std::string("/Applications/Velto.app"), 30, 0, 0},
                                   {"f", "Firefox", std::string("/usr/lib/firefox/firefox"), 5, 0, 0}};
    ASSERT_EQ(appNelGiro(due).size(), 2u);
    EXPECT_EQ(appNelGiro(due)[0].nome, "Compilatore");
    std::vector<VoceApp> cinque;
    for (int i = 0; i < 5; ++i) cinque.push_back({std::to_string(i), "App", std::nullopt, 1, 0, 0});
    EXPECT_EQ(appNelGiro(cinque).size(), 3u);
    // Velto's own process grouped under its desktop entry or its bare name.
    const std::vector<VoceApp> proprio{{"/usr/share/applications/velto.desktop", "Velto",
                                        std::string("/usr/share/applications/velto.desktop"), 50, 0, 0},
                                       {"c", "Compilatore", std::nullopt, 20, 0, 0}};
    ASSERT_EQ(appNelGiro(proprio, std::string("/usr/share/applications/velto.desktop")).size(), 1u);
    EXPECT_EQ(appNelGiro(proprio, std::string("/usr/share/applications/velto.desktop"))[0].nome, "Compilatore");
    LettureMonitor letture;
    letture.gruppiPid = {{"processo:Velto", {41, 42}}, {"c", {7}}};
    EXPECT_EQ(letture.gruppoDelPid(42), "processo:Velto");
    EXPECT_EQ(letture.gruppoDelPid(9), std::nullopt);
}

}  // namespace
}  // namespace velto
