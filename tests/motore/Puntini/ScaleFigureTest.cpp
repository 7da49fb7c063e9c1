/*
 * Checks how quantities become dots and short Italian texts: how many gigabytes one dot stands
 * for, how values are averaged into fewer columns, and how speeds, device names and moments are
 * written. Tables pair each input with its expected result, and the failing input is printed.
 * Locale and time zone are passed in explicitly, so the results do not follow the computer's own
 * settings.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>

#include "motore/Puntini/ScaleFigure.h"

namespace velto {
namespace {

TEST(ScalaDisco, GigabytePerPunto) {
    // Gigabytes are decimal here. The step grows so that none of these disks needs more than 640
    // dots: 1000 GB at 2 gives 500, 4000 at 10 gives 400, and INT64_MAX, about 9.22 billion GB,
    // gives about 461. Zero and negative sizes fall back to 1.
    const std::pair<std::int64_t, double> casi[] = {{500'000'000'000, 1},      {640'000'000'000, 1},
                                                    {1'000'000'000'000, 2},    {4'000'000'000'000, 10},
                                                    {8'000'000'000'000, 20},   {0, 1},
                                                    {-5, 1},                   {INT64_MAX, 20'000'000}};
    for (auto [byte, atteso] : casi) EXPECT_DOUBLE_EQ(calcolaScalaDisco(byte, 7).gigabytePerPunto, atteso) << byte;
    EXPECT_EQ(calcolaScalaDisco(9, 7).libero, 7);
}

// Memory dots count the gigabytes of the memory texts (2^30 bytes).
TEST(ScalaMemoria, PuntiEPasso) {
    const std::uint64_t G = 1ull << 30;
    struct Caso {
        std::uint64_t byte;
        int punti;
        double passo;
    };
    // The steps are powers of two. 33 GB at 2 per dot is 16.5, which becomes 17 dots;
    // 17,200,000,000 bytes are 16.02 GB and count as 16. UINT64_MAX is about 2^34 GB, so 16 dots
    // of 2^30 each. No memory at all still gives one dot.
    for (const Caso& c : {Caso{8 * G, 8, 1}, Caso{16 * G, 16, 1}, Caso{24 * G, 12, 2}, Caso{36 * G, 9, 4},
                          Caso{0, 1, 1}, Caso{33 * G, 17, 2}, Caso{17'200'000'000, 16, 1},
                          Caso{UINT64_MAX, 16, 1ull << 30}}) {
        const ScalaMemoria s = calcolaScalaMemoria(c.byte);
        EXPECT_EQ(s.punti, c.punti) << c.byte;
        EXPECT_DOUBLE_EQ(s.gigabytePerPunto, c.passo) << c.byte;
    }
}

TEST(TestiFigure, ScalaCoreMemoriaElenco) {
    EXPECT_EQ(scriviScalaPuntino(1), "un puntino, un gigabyte");
    EXPECT_EQ(scriviScalaPuntino(2), "un puntino, 2 GB");
    // The fraction is cut off, not rounded, so half a gigabyte reads as 0; NaN reads the same.
    EXPECT_EQ(scriviScalaPuntino(0.5), "un puntino, 0 GB");
    EXPECT_EQ(scriviScalaPuntino(50), "un puntino, 50 GB");
    EXPECT_EQ(scriviScalaPuntino(std::nan("")), "un puntino, 0 GB");

    EXPECT_EQ(scriviCore(10, 16), "10 core");
    EXPECT_EQ(scriviCore(0, 8), "1 core");
    // The second argument is the number of columns there is room for: 20 cores in 10 columns share
    // them by 2. Room for 0 counts as one column, which then holds all 8, and 0 cores are written
    // as 1.
    EXPECT_EQ(scriviCore(20, 10), "20 core · una colonna ogni 2");
    EXPECT_EQ(scriviCore(24, 12), "24 core · una colonna ogni 2");
    EXPECT_EQ(scriviCore(8, 0), "8 core · una colonna ogni 8");

    EXPECT_EQ(elencaPrimiTre({"A", "B", "C", "D"}), "A, B, C e un'altra");
    EXPECT_EQ(elencaPrimiTre({"Safari", "Mail", "Note", "Foto", "Musica"}), "Safari, Mail, Note e altre 2");
    EXPECT_EQ(elencaPrimiTre({"A", "B", "C"}), "A, B, C");
    EXPECT_EQ(elencaPrimiTre({}), "");
}

TEST(RaggruppaInMedie, GruppiConsecutivi) {
    const std::vector<double> dieci{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // The group size is 10 / 4 rounded up, so 3, and the last group holds the 9 alone, averaged
    // over itself. Asking for 6 makes pairs and so only 5 groups. Zero or fewer counts as one
    // group: 45 / 10 = 4.5.
    EXPECT_EQ(raggruppaInMedie(dieci, 4), (std::vector<double>{1, 4, 7, 9}));
    EXPECT_EQ(raggruppaInMedie(dieci, 6), (std::vector<double>{0.5, 2.5, 4.5, 6.5, 8.5}));
    EXPECT_EQ(raggruppaInMedie(dieci, 10), dieci);
    EXPECT_EQ(raggruppaInMedie(dieci, 0), (std::vector<double>{4.5}));
    EXPECT_EQ(raggruppaInMedie(dieci, -2), (std::vector<double>{4.5}));
    EXPECT_TRUE(raggruppaInMedie({}, 3).empty());
}

TEST(TestiFigure, VelocitaNellaLocaleItaliana) {
    EXPECT_EQ(scriviCifraVelocita(9.5, "it_IT"), "9,5");
    EXPECT_EQ(scriviCifraVelocita(42.4, "it_IT"), "42");
    EXPECT_EQ(scriviCifraVelocita(99.6, "it_IT"), "100");
    // A half goes up, to 101; rounding to the even digit would give 100. Larger speeds take no
    // thousands separator, and only small ones show a decimal.
    EXPECT_EQ(scriviCifraVelocita(100.5, "it_IT"), "101");
    EXPECT_EQ(scriviCifraVelocita(1234.4, "it_IT"), "1234");
    EXPECT_EQ(scriviCifraVelocita(0, "it_IT"), "0,0");
    EXPECT_EQ(scriviCifraVelocita(std::nan(""), "it_IT"), "0");
}

TEST(TogliProprietario, NomiDiPersonaEGenitivi) {
    // After " di " one to three capitalised words are taken as an owner and dropped; a lower-case
    // word, a digit, a superscript or a fourth word keeps the name whole. The genitive form drops
    // a single word only, with either apostrophe. A name that would be left empty stays as it is.
    const std::pair<const char*, const char*> casi[] = {
        {"MacBook Pro di Utente Secondo Esempio", "MacBook Pro"},
        {"iPhone di Utente Esempio", "iPhone"},
        {"Magic Mouse di utente", "Magic Mouse di utente"},
        {"Cuffie di Utente 2", "Cuffie di Utente 2"},
        {"Tastiera di Uno Due Tre Quattro", "Tastiera di Uno Due Tre Quattro"},
        {"Utente's AirPods", "AirPods"},
        {"Utente Esempio's AirPods", "Utente Esempio's AirPods"},
        {"Utente\u2019s AirPods", "AirPods"},
        {" di Utente", " di Utente"},
        {"iPad di Élodie", "iPad"},
        {"iPad di Utente\u00b2", "iPad di Utente\u00b2"},
        {"", ""},
    };
    for (auto [nome, atteso] : casi) EXPECT_EQ(togliProprietario(nome), atteso) << nome;
}

TEST(ScriviQuando, OggiIeriEAltriGiorni) {
    using namespace std::chrono;
    // 2024-07-03 12:00:00 UTC = 14:00 in Rome (summer time).
    const system_clock::time_point adesso = sys_days{2024y / 7 / 3} + 12h;
    EXPECT_EQ(scriviQuando(adesso - 2h, adesso, "it_IT", "Europe/Rome"), "oggi alle 12:00");
    // Twenty hours ago is less than a day, yet it was 18:00 on the 2nd in Rome: the calendar day
    // decides, not the hours passed.
    EXPECT_EQ(scriviQuando(adesso - 20h, adesso, "it_IT", "Europe/Rome"), "ieri alle 18:00");
    EXPECT_EQ(scriviQuando(adesso - 24h * 5, adesso, "it_IT", "Europe/Rome"), "il 28/06 alle 14:00");
    // Just after midnight in Rome is already "today" there, though still the 2nd in UTC.
    const system_clock::time_point mezzanotte = sys_days{2024y / 7 / 2} + 22h + 30min;
    EXPECT_EQ(scriviQuando(mezzanotte, adesso, "it_IT", "Europe/Rome"), "oggi alle 00:30");
}

}  // namespace
}  // namespace velto
