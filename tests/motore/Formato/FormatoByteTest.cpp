#include "motore/Formato/FormatoByte.h"

#include <gtest/gtest.h>

#include <limits>

namespace velto {
namespace {

struct Riga {
    std::int64_t byte;
    const char* testo;
};

constexpr auto massimo = std::numeric_limits<std::int64_t>::max();
constexpr auto minimo = std::numeric_limits<std::int64_t>::min();

// The golden table: what the program writes for a size, everywhere it writes one.
TEST(FormatoByte, StileFile) {
    const Riga tabella[] = {
        {0, "Zero KB"},
        {1, "1 byte"},
        {2, "2 byte"},
        {999, "999 byte"},
        {1000, "1 KB"},
        {1023, "1 KB"},
        {2500, "2 KB"},   // halves go to the even neighbour
        {3500, "4 KB"},
        {11999, "12 KB"},
        {900000, "900 KB"},
        {999499, "999 KB"},
        {999500, "1 MB"},   // 1000 KB is written in the next unit
        {12345678, "12,3 MB"},
        {123456789, "123,5 MB"},
        {999900000, "999,9 MB"},
        {999960000, "1 GB"},
        {1000000000, "1 GB"},
        {1200000000, "1,2 GB"},
        {1234567898, "1,23 GB"},
        {12345678987, "12,35 GB"},
        {999999999999, "1 TB"},
        {1500000000000, "1,5 TB"},
        {1234567890123456, "1,23 PB"},
        {massimo, "9,22 EB"},
        {-1, "-1 byte"},
        {-2, "-2 byte"},
        {-1023, "-1 KB"},
        {-1234567898, "-1,23 GB"},
        {minimo, "-9,22 EB"},
    };
    for (const auto& r : tabella) EXPECT_EQ(testoByte(r.byte, StileByte::file), r.testo) << r.byte;
}

TEST(FormatoByte, StileMemoria) {
    const Riga tabella[] = {
        {0, "Zero KB"},
        {1, "1 byte"},
        {1000, "1.000 byte"},
        {1023, "1.023 byte"},
        {1024, "1 KB"},
        {900000, "879 KB"},
        {1048575, "1 MB"},
        {12345678, "11,8 MB"},
        {123456789, "117,7 MB"},
        {1234567898, "1,15 GB"},
        {12345678987, "11,5 GB"},
        {17179869184, "16 GB"},
        {-1024, "-1 KB"},
    };
    for (const auto& r : tabella) EXPECT_EQ(testoByte(r.byte, StileByte::memoria), r.testo) << r.byte;
}

// The Italian texts do not follow the environment's locale: they sit inside Italian sentences.
TEST(FormatoByte, SempreItaliano) {
    setenv("LC_ALL", "en_US.UTF-8", 1);
    EXPECT_EQ(testoByte(12345678), "12,3 MB");
    unsetenv("LC_ALL");
}

}  // namespace
}  // namespace velto
