#include "motore/Formato/FormatoDisco.h"

#include <gtest/gtest.h>

#include <limits>

namespace velto {
namespace {

// The golden table: what every page writes for a disk's free, used or total figure.
TEST(FormatoDisco, OgniCifraNellaSuaUnita) {
    const std::pair<std::int64_t, const char*> tabella[] = {
        {0, "0 GB"},
        {-5, "0 GB"},
        {999, "999 byte"},
        {236'000'000, "236 MB"},
        {999'600'000, "1 GB"},               // 1000 MB once rounded: the next unit
        {6'240'000'000, "6,2 GB"},
        {9'960'000'000, "10 GB"},            // 10,0 once rounded: whole from there
        {61'700'000'000, "62 GB"},
        {499'500'000'000, "500 GB"},         // halves away from zero
        {999'600'000'000, "1 TB"},
        {1'000'000'000'000, "1 TB"},
        {1'049'999'999'999, "1 TB"},
        {1'050'000'000'000, "1,1 TB"},
        {1'500'000'000'000, "1,5 TB"},
        {4'000'000'000'000, "4 TB"},
        {12'960'000'000'000, "13 TB"},
        {std::numeric_limits<std::int64_t>::max(), "9,2 EB"},
    };
    for (const auto& [byte, testo] : tabella) EXPECT_EQ(testoDisco(byte), testo) << byte;
    EXPECT_EQ(figuraDisco(61'700'000'000), (FiguraDisco{"62", "GB"})) << "free space on a 4 TB disk is still in GB";
}

std::string testi(std::pair<FiguraDisco, FiguraDisco> c) { return c.first.testo() + " → " + c.second.testo(); }

TEST(FormatoDisco, PrimaEDopoNellaStessaUnitaConLeCifreCheServono) {
    const std::tuple<std::int64_t, std::int64_t, const char*> casi[] = {
        {74'800'000'000, 75'036'000'000, "74,8 GB → 75,0 GB"},   // 236 MB freed
        {58'000'000'000, 62'000'000'000, "58 GB → 62 GB"},
        {1'500'000'000'000, 1'500'236'000'000, "1500,0 GB → 1500,2 GB"},
        {999'000'000'000, 1'001'000'000'000, "999 GB → 1001 GB"},
        {900'000'000, 3'000'000'000, "900 MB → 3000 MB"},
        {75'000'000'000, 75'000'000'000, "75 GB → 75 GB"},
        {3'000'000'000'000, 5'000'000'000, "3000 GB → 5 GB"},   // never "3 TB → 0 TB"
        {-1, 0, "0 GB → 0 GB"},
    };
    for (const auto& [prima, dopo, atteso] : casi) EXPECT_EQ(testi(coppiaDisco(prima, dopo)), atteso) << prima;
    // Whatever the sizes and however little was freed, the two figures read differently.
    for (const std::int64_t base : {std::int64_t{0}, std::int64_t{999}, std::int64_t{5'000'000'000},
                                    std::int64_t{61'700'000'000}, std::int64_t{1'999'999'999'999},
                                    std::int64_t{4'000'000'000'000}})
        for (const std::int64_t liberati : {std::int64_t{1}, std::int64_t{1000}, std::int64_t{236'000'000},
                                            std::int64_t{1'000'000'000}}) {
            const auto [p, d] = coppiaDisco(base, base + liberati);
            EXPECT_NE(p.numero, d.numero) << base << " + " << liberati;
            EXPECT_EQ(p.unita, d.unita) << base << " + " << liberati;
        }
}

}  // namespace
}  // namespace velto
