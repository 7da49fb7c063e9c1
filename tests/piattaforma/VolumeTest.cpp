#include "piattaforma/Volume.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "piattaforma/Processo.h"
#include "supporto/Fixture.h"
#include "supporto/ProcessiDiProva.h"

namespace velto {
namespace {

struct CifreDf {
    long long totale = 0, usati = 0, libero = 0;
};

std::optional<CifreDf> leggiDf(const std::filesystem::path& cartella) {
    RichiestaProcesso df;
    df.eseguibile = "/usr/bin/df";
    df.argomenti = {"-B1", "--output=size,used,avail", cartella.string()};
    const std::string uscita = eseguiProcesso(df).uscita;
    CifreDf c;
    const auto riga = uscita.find('\n');
    if (riga == std::string::npos ||
        std::sscanf(uscita.c_str() + riga + 1, "%lld %lld %lld", &c.totale, &c.usati, &c.libero) != 3)
        return std::nullopt;
    return c;
}

// Whether `x` lies between two readings taken around it, give or take the
// rounding of a few blocks.
bool fra(std::int64_t prima, long long x, std::int64_t dopo) {
    constexpr std::int64_t margine = 1 << 20;
    return x >= std::min(prima, dopo) - margine && x <= std::max(prima, dopo) + margine;
}

// df reads the same volume figures; "avail" leaves out the blocks reserved for
// root. Other programs write to this disk meanwhile, so df's reading is
// compared with ours taken just before and just after it, until one pair
// holds it (a disk written without pause moves between any two readings).
TEST(SpazioVolume, ComeDf) {
    prova::CartellaTemporanea cartella;
    std::optional<SpazioVolume> prima, dopo;
    std::optional<CifreDf> df;
    const bool preso = prova::aspettaChe([&] {
        prima = spazioVolume(cartella.percorso());
        df = leggiDf(cartella.percorso());
        dopo = spazioVolume(cartella.percorso());
        return prima && df && dopo && fra(prima->disponibile, df->libero, dopo->disponibile) &&
               fra(spazioUsato(*prima), df->usati, spazioUsato(*dopo));
    }, std::chrono::seconds(30));
    ASSERT_TRUE(prima && df) << "df or our reading failed";
    EXPECT_TRUE(preso) << "ours " << prima->disponibile << " free and " << spazioUsato(*prima) << " used, df "
                       << df->libero << " and " << df->usati;
    EXPECT_EQ(prima->totale, df->totale);
    // The blocks kept for root are neither used nor free to the user.
    EXPECT_GE(prima->riservato, 0);
    EXPECT_LE(prima->disponibile, prima->totale);

    EXPECT_FALSE(spazioVolume(cartella / "non-esiste"));
}

TEST(SpazioVolume, UsatoComeLoContaDf) {
    // 271 GB with 215 to write and 14 kept for root: 42 used.
    EXPECT_EQ(spazioUsato({271'000'000'000, 215'000'000'000, 14'000'000'000}), 42'000'000'000);
    EXPECT_EQ(spazioUsato({100, 200, 0}), 0) << "free above the total uses nothing";
    EXPECT_EQ(spazioUsato({100, -5, 300}), 0);
    EXPECT_EQ(spazioUsato({0, 0, 0}), 0);
}

TEST(SpazioVolume, OccupatoETuttoQuelloCheNonSiScrive) {
    // The same disk: the 14 GB kept for root are taken to the person, so taken and free make 271.
    EXPECT_EQ(spazioOccupato({271'000'000'000, 215'000'000'000, 14'000'000'000}), 56'000'000'000);
    EXPECT_EQ(spazioOccupato({100, 200, 0}), 0) << "free above the total takes nothing";
    EXPECT_EQ(spazioOccupato({100, -5, 30}), 100);
    EXPECT_EQ(spazioOccupato({-1, 0, 0}), 0);
}

}  // namespace
}  // namespace velto
