#include "motore/Formato/FormatoByte.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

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

// The bytes a reader takes a printed figure for.
double letti(const std::string& testo) {
    if (testo == "Zero KB") return 0;
    std::string cifre = testo.substr(0, testo.find(' '));
    std::erase(cifre, '.');
    std::replace(cifre.begin(), cifre.end(), ',', '.');
    const std::string u = testo.substr(testo.find(' ') + 1);
    const double scala = u == "KB" ? 1e3 : u == "MB" ? 1e6 : u == "GB" ? 1e9 : u == "TB" ? 1e12 : 1;
    return std::stod(cifre) * scala;
}

struct Parti {
    std::vector<std::int64_t> byte;
    std::vector<const char*> testi;
};

TEST(FormatoByte, PartiSommateComeIlTotale) {
    const Parti tabella[] = {
        // Each alone reads «3,3 MB» and «2 MB» under «5,4 MB»: the larger remainder takes the grain.
        {{3340000, 2040000}, {"3,4 MB", "2 MB"}},
        {{3360000, 2040000}, {"3,4 MB", "2 MB"}},
        // Parts in a smaller unit read as alone: three thirds of «1 MB» are «333 KB» each.
        {{333334, 333333, 333333}, {"333 KB", "333 KB", "333 KB"}},
        {{1000000, 500000, 500000}, {"1 MB", "500 KB", "500 KB"}},
        // A part in a smaller unit reads as alone; the others make up the rest of «2,1 MB».
        {{1040000, 1040000, 40000}, {"1,1 MB", "1 MB", "40 KB"}},
        {{5000000, 0}, {"5 MB", "Zero KB"}},
        {{1234567898, 2345678987}, {"1,23 GB", "2,35 GB"}},
        {{999, 1}, {"999 byte", "1 byte"}},
    };
    for (const auto& t : tabella) {
        const auto totale = std::accumulate(t.byte.begin(), t.byte.end(), std::int64_t{0});
        const auto testi = testiDelleParti(totale, t.byte);
        ASSERT_EQ(testi.size(), t.testi.size());
        for (std::size_t i = 0; i < testi.size(); ++i) EXPECT_EQ(testi[i], t.testi[i]) << totale << " part " << i;
    }
}

// Whatever the parts, what a reader adds up from the printed figures rounds to
// the printed total: within half of the total's last digit.
TEST(FormatoByte, PartiCheSiPossonoControllare) {
    std::mt19937_64 caso(124);
    for (int giro = 0; giro < 2000; ++giro) {
        std::vector<std::int64_t> parti(1 + caso() % 6);
        const int cifre = 3 + static_cast<int>(caso() % 8);
        for (auto& p : parti) p = static_cast<std::int64_t>(caso() % static_cast<std::uint64_t>(std::pow(10, cifre)));
        const auto totale = std::accumulate(parti.begin(), parti.end(), std::int64_t{0});
        const std::string scritto = testoByte(totale);
        const auto testi = testiDelleParti(totale, parti);
        double somma = 0;
        for (const auto& t : testi) somma += letti(t);
        const std::string u = scritto.substr(scritto.find(' ') + 1);
        const double mezzoPasso = u == "MB" ? 5e4 : u == "GB" ? 5e6 : u == "KB" ? 500 : 0.5;
        EXPECT_LE(std::fabs(somma - letti(scritto)), mezzoPasso * (1 + 1e-9)) << scritto << " over " << testi.front() << " …";
    }
}

// A total that holds more than its parts (copies counted once in the whole)
// moves each part by one grain at most.
TEST(FormatoByte, TotaleOltreLeParti) {
    EXPECT_EQ(testiDelleParti(9000000, {1040000, 1040000}), (std::vector<std::string>{"1,1 MB", "1,1 MB"}));
    EXPECT_EQ(testiDelleParti(0, {0, 0}), (std::vector<std::string>{"Zero KB", "Zero KB"}));
}

// The Italian texts do not follow the environment's locale: they sit inside Italian sentences.
TEST(FormatoByte, SempreItaliano) {
    setenv("LC_ALL", "en_US.UTF-8", 1);
    EXPECT_EQ(testoByte(12345678), "12,3 MB");
    unsetenv("LC_ALL");
}

}  // namespace
}  // namespace velto
