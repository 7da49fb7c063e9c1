// The arithmetic of the frame-timing probes: late frames, the figures of one
// drag variant and its row, the processor time that `ps` prints.
#include "Prove/StrumentiFotogrammi.h"

#include <gtest/gtest.h>

#include <numeric>

namespace velto::Prove {
namespace {

TEST(StrumentiFotogrammi, RitardiControLIntervalloDelloSchermo) {
    struct Caso {
        const char* nome;
        std::vector<double> tempi;
        double intervalloMs;
        Ritardi atteso;
    };
    // An interval is late when it is longer than 1.5 screen intervals, and the time lost is what
    // it takes beyond one of them. At 60 Hz the limit is 25 ms, so 34 ms is late and loses about
    // 17.33. At 120 Hz the limit is 12.5 ms: of 13, 1 and 20 ms two are late, losing 33 - 16.67,
    // about 16.33 in all.
    const std::vector<Caso> casi = {
        {"16 and 34 ms at 60 Hz: one late", {0.000, 0.016, 0.050}, 1000.0 / 60, {1, 34, 34 - 1000.0 / 60}},
        {"no frame", {}, 1000.0 / 60, {}},
        {"one frame", {0.5}, 1000.0 / 60, {}},
        // 3/128 s against 15.625 ms: exactly 1.5 frame intervals, in binary too.
        {"exactly 1.5 intervals is on time", {0, 0.0234375}, 15.625, {0, 23.4375, 0}},
        {"two late at 120 Hz", {0, 0.013, 0.014, 0.034}, 1000.0 / 120, {2, 20, 13 + 20 - 2000.0 / 120}},
    };
    for (const auto& c : casi) {
        const Ritardi r = ritardiFotogrammi(c.tempi, c.intervalloMs);
        EXPECT_EQ(r.tardi, c.atteso.tardi) << c.nome;
        // The times are in seconds and the results in milliseconds, so differences such as 0.050 -
        // 0.016 carry a rounding error that an exact comparison would trip over.
        EXPECT_NEAR(r.peggioreMs, c.atteso.peggioreMs, 1e-9) << c.nome;
        EXPECT_NEAR(r.persoMs, c.atteso.persoMs, 1e-9) << c.nome;
    }
    // Three times give two intervals. These values are exact in binary, which is why the vectors
    // can be compared for equality.
    EXPECT_EQ(intervalliMs({1.0, 1.5, 1.75}), (std::vector<double>{500, 250}));
}

// Frame times whose intervals are the given milliseconds, in that order.
std::vector<double> tempiDa(const std::vector<double>& intervalli) {
    // The start at 100 s keeps the figures from depending on a clock that begins at zero. There is
    // one more time than there are intervals, so an empty list still gives one frame.
    std::vector<double> tempi{100};
    for (const double d : intervalli) tempi.push_back(tempi.back() + d / 1000);
    return tempi;
}

TEST(StrumentiFotogrammi, EsitoDiUnaVariante) {
    std::vector<double> cento(100);
    // Filled from the back, so the intervals run from longest to shortest and a percentile taken
    // without sorting would come out wrong.
    std::iota(cento.rbegin(), cento.rend(), 1.0);   // 100, 99, …, 1 ms
    SondeQualita::Raccolta r;
    r.tempi = tempiDa(cento);
    r.costi = {0.5, 1.5, 4};
    r.valori = {10, 20};
    r.hz = 64;   // 23.4375 ms: no interval sits on the limit
    r.durataSecondi = 5.05;
    // The server's share is its processor time over the duration: (3.01 - 2) / 5.05 = 0.2, which
    // is the 20 percent expected below.
    r.primaServer = 2;
    r.dopoServer = 3.01;
    auto e = SondeQualita::esitoVariante("si muove", r);
    EXPECT_EQ(e.nome, "si muove");
    EXPECT_NEAR(e.p95, 95, 1e-6) << "the 95th smallest of 100 intervals (index 94)";
    EXPECT_NEAR(e.peggiore, 100, 1e-6);
    EXPECT_EQ(e.tardi, 77) << "24 … 100 ms";
    EXPECT_DOUBLE_EQ(e.fps, 101 / 5.05) << "callbacks, not intervals";
    // The mean of the three costs: (0.5 + 1.5 + 4) / 3 = 2.
    EXPECT_DOUBLE_EQ(e.costo, 2);
    EXPECT_DOUBLE_EQ(e.costoMax, 4);
    EXPECT_DOUBLE_EQ(e.gpu, 15);
    EXPECT_NEAR(e.ws, 20, 1e-9);

    // A still window at 120 Hz, with one interval, no samples and no second reading of the server.
    r = {};
    r.tempi = tempiDa({13});
    r.hz = 120;
    r.durataSecondi = 2;
    r.primaServer = 1;
    e = SondeQualita::esitoVariante("ferma", r);
    EXPECT_NEAR(e.p95, 13, 1e-6);
    EXPECT_EQ(e.tardi, 1) << "12.5 ms is the limit at 120 Hz";
    EXPECT_EQ(e.costo, 0);
    EXPECT_EQ(e.costoMax, 0);
    EXPECT_EQ(e.gpu, 0);
    EXPECT_EQ(e.ws, 0) << "one reading alone is no share (never a negative or a whole lifetime's)";

    // Everything is at its default here, so the percentile and the late count must also cope with
    // an empty list of times.
    r = {};
    e = SondeQualita::esitoVariante("niente", r);
    EXPECT_EQ(e.fps, 0) << "no frames and no time: no rate, not a division by zero";
    EXPECT_EQ(e.p95, 0);
    EXPECT_EQ(e.tardi, 0);
}

TEST(StrumentiFotogrammi, RigaDellaTabella) {
    // 51.25, 0.125 and 12.5 are exact halves in binary and go to the even digit: 51.2, 0.12 and
    // 12. Rounding halves upwards would change the row.
    SondeQualita::Esito e{"si muove, com'è oggi", 59.94, 3, 17.04, 51.25, 0.125, 1.96, 4.44, 12.5};
    EXPECT_EQ(e.riga(), "| si muove, com'è oggi | 59.9 | 3 | 17.0 | 51.2 | 0.12 | 2.0 | 4.4% | 12% |");
    // The pipe is escaped and the newline becomes a space.
    e.nome = "a|b\nc";
    EXPECT_TRUE(e.riga().starts_with("| a\\|b c | ")) << "a label cannot add cells or lines to the table";
}

TEST(StrumentiFotogrammi, TempoDiProcessoreDaPs) {
    // Only minutes and seconds are accepted, with blanks around them allowed: 12:05 is 12 * 60 + 5
    // = 725. A third field is refused even when the hours are zero, and so is a number without a
    // colon.
    const std::vector<std::pair<std::string, std::optional<double>>> casi = {
        {"0:01.23", 1.23},      {"  12:05\n", 725.0},  {"1:02:03", std::nullopt}, {"", std::nullopt},
        {"\n", std::nullopt},   {"abc", std::nullopt}, {"7", std::nullopt},       {"1:x", std::nullopt},
        {"00:00:01", std::nullopt}};
    for (const auto& [testo, atteso] : casi) {
        const auto s = secondiDaTempoPs(testo);
        // This has to be an ASSERT: with a value on one side only, going on could read an empty
        // optional.
        ASSERT_EQ(s.has_value(), atteso.has_value()) << testo;
        if (s) {
            EXPECT_DOUBLE_EQ(*s, *atteso) << testo;
        }
    }
}

}  // namespace
}  // namespace velto::Prove
