/*
 * Checks dates and numbers written for a given locale, and how that locale is chosen. The date
 * cases pass their own language and time zone, so they do not depend on the machine, while the
 * language test changes the process's environment and must put it back.
 */
#include "motore/Formato/FormatoData.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "motore/Formato/FormatoNumero.h"

namespace velto {
namespace {

// 2026-12-16 04:17:42 UTC and 2027-01-05 09:03:00 UTC.
const Orologio::Istante dicembre = istanteDaSecondi(1797394662);
const Orologio::Istante gennaio = istanteDaSecondi(1799139780);

struct Caso {
    Lingua lingua;
    Orologio::Istante quando;
    const char* numerica;
    const char* aCampi;
};

TEST(FormatoData, DueStiliPerLocale) {
    const Caso casi[] = {
        {{"it_IT", "UTC"}, dicembre, "16/12/2026, 04:17", "16/12/2026, 04:17"},
        {{"it_IT", "UTC"}, gennaio, "5/1/2027, 09:03", "05/01/2027, 09:03"},
        {{"it_IT", "Europe/Rome"}, gennaio, "5/1/2027, 10:03", "05/01/2027, 10:03"},
        {{"en_US", "UTC"}, gennaio, "1/5/2027, 9:03\u202fAM", "01/05/2027, 09:03"},
        {{"de_DE", "UTC"}, gennaio, "5.1.2027, 09:03", "05.01.2027, 09:03"},
    };
    for (const auto& c : casi) {
        // The first style follows the locale's habits, the second pads day and month to two
        // digits: 5/1/2027 against 05/01/2027.
        EXPECT_EQ(dataNumerica(c.quando, c.lingua), c.numerica) << c.lingua.locale;
        EXPECT_EQ(dataACampi(c.quando, c.lingua), c.aCampi) << c.lingua.locale;
    }
}

TEST(Lingua, DallAmbienteOItaliano) {
    EXPECT_EQ(localeDaAmbiente("it_IT.UTF-8"), "it_IT");
    EXPECT_EQ(localeDaAmbiente("de_CH.UTF-8@euro"), "de_CH");
    EXPECT_EQ(localeDaAmbiente("C.UTF-8"), "");
    EXPECT_EQ(localeDaAmbiente("POSIX"), "");

    // Both variables are cleared first, since either could hide the LANG under test.
    unsetenv("LC_ALL");
    unsetenv("LC_TIME");
    setenv("LANG", "C.UTF-8", 1);
    EXPECT_EQ(lingua().locale, "it_IT");
    setenv("LANG", "en_US.UTF-8", 1);
    EXPECT_EQ(lingua().locale, "en_US");
    setenv("LC_ALL", "fr_FR.UTF-8", 1);
    EXPECT_EQ(lingua().locale, "fr_FR");
    // A language set by hand wins over the environment until nullopt removes it.
    impostaLingua(Lingua{"it_IT", "UTC"});
    EXPECT_EQ(lingua().locale, "it_IT");
    impostaLingua(std::nullopt);
    EXPECT_EQ(lingua().locale, "fr_FR");
    unsetenv("LC_ALL");
    unsetenv("LANG");
}

TEST(FormatoNumero, VirgolaEGruppi) {
    // The half in 0.25 goes to the even digit, giving ,2; the flag keeps trailing decimals, as in
    // 0,0.
    EXPECT_EQ(testoNumero(1234567.25, 1, true, "it_IT"), "1.234.567,2");
    EXPECT_EQ(testoNumero(0, 1, true, "it_IT"), "0,0");
    EXPECT_EQ(testoNumero(2.5, 2, false, "en_US"), "2.5");
}

}  // namespace
}  // namespace velto
