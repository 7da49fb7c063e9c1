#include "piattaforma/Volume.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "piattaforma/Processo.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

// df reads the same volume figures; "avail" leaves out the blocks reserved for root.
TEST(SpazioVolume, ComeDf) {
    prova::CartellaTemporanea cartella;
    const auto spazio = spazioVolume(cartella.percorso());
    ASSERT_TRUE(spazio);
    RichiestaProcesso df;
    df.eseguibile = "/usr/bin/df";
    df.argomenti = {"-B1", "--output=size,used,avail", cartella.percorso().string()};
    const std::string uscita = eseguiProcesso(df).uscita;
    long long totale = 0;
    long long usati = 0;
    long long libero = 0;
    ASSERT_EQ(std::sscanf(uscita.c_str() + uscita.find('\n') + 1, "%lld %lld %lld", &totale, &usati, &libero), 3)
        << uscita;
    EXPECT_EQ(spazio->totale, totale);
    EXPECT_NEAR(static_cast<double>(spazio->disponibile), static_cast<double>(libero), 256.0 * 1024 * 1024);
    // The blocks kept for root are neither used nor free to the user.
    EXPECT_NEAR(static_cast<double>(spazioUsato(*spazio)), static_cast<double>(usati), 256.0 * 1024 * 1024);
    EXPECT_GE(spazio->riservato, 0);
    EXPECT_LE(spazio->disponibile, spazio->totale);

    EXPECT_FALSE(spazioVolume(cartella / "non-esiste"));
}

TEST(SpazioVolume, UsatoComeLoContaDf) {
    // 271 GB with 215 to write and 14 kept for root: 42 used.
    EXPECT_EQ(spazioUsato({271'000'000'000, 215'000'000'000, 14'000'000'000}), 42'000'000'000);
    EXPECT_EQ(spazioUsato({100, 200, 0}), 0) << "free above the total uses nothing";
    EXPECT_EQ(spazioUsato({100, -5, 300}), 0);
    EXPECT_EQ(spazioUsato({0, 0, 0}), 0);
}

}  // namespace
}  // namespace velto
