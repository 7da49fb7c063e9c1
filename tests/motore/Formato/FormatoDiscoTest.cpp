#include "motore/Formato/FormatoDisco.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <tuple>

namespace velto {
namespace {

// The golden table: what every page writes for a disk's free, used or total figure.
TEST(FormatoDisco, OgniCifraNellaSuaUnita) {
    const std::pair<std::int64_t, const char*> tabella[] = {
        {0, "Zero KB"},   // as every other size writes zero
        {-5, "Zero KB"},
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

// The free space before and after, as every end and every log line says it:
// each figure as the byte formatter writes any size, in its usual unit; a
// change too small to show in them is said in words, never in a finer unit.
TEST(FormatoDisco, PrimaEDopoComeOgniCifraOInParole) {
    const std::tuple<std::int64_t, std::int64_t, const char*> casi[] = {
        {74'800'000'000, 75'036'000'000, "Da 74,8 GB a 75,04 GB liberi"},   // 236 MB freed
        {61'000'000'000, 62'000'000'000, "Da 61 GB a 62 GB liberi"},
        {59'600'000'000, 59'400'000'000, "Da 59,6 GB a 59,4 GB liberi"},
        {1'500'000'000'000, 1'560'000'000'000, "Da 1,5 TB a 1,56 TB liberi"},
        {900'000'000, 3'000'000'000, "Da 900 MB a 3 GB liberi"},
        {5'000, 3'000, "Da 5 KB a 3 KB liberi"},
        // 4 KB of 52 GB, 2 MB of 59,6 GB: no figure of the formatter tells them apart.
        {52'847'759'000, 52'847'755'000, "Lo spazio libero quasi non cambia: 52,85 GB"},
        {59'600'000'000, 59'598'000'000, "Lo spazio libero quasi non cambia: 59,6 GB"},
        {75'000'000'000, 75'000'000'000, "Lo spazio libero resta 75 GB"},
        {-1, 0, "Lo spazio libero quasi non cambia: Zero KB"},
    };
    for (const auto& [prima, dopo, atteso] : casi) {
        EXPECT_EQ(testoLiberiDaA(prima, dopo), atteso) << prima << " → " << dopo;
        EXPECT_EQ(testoLiberiPrimaEDopo(prima, dopo), std::string(atteso) + ".");
    }
}

}  // namespace
}  // namespace velto
