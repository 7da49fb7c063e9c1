/*
 * Pins the edge cases of three small helpers: reducing a text to ASCII letters and digits, writing
 * a percentage in the current language, and reading an on/off setting that defaults to on. The
 * language is global state, so the percentage test sets it and clears it again.
 */
#include "motore/Sistema/Utilita.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "motore/Formato/Lingua.h"
#include "piattaforma/Impostazioni.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

TEST(SoloLettereECifre, TieneSoloAsciiAlfanumerico) {
    const std::pair<const char*, const char*> casi[] = {
        {"Café Pro 2.0-beta", "CafPro20beta"},
        {"", ""},
        {"...---!!", ""},
        {"Привет мир", ""},
        {"٣٤ Zoom", "Zoom"},          // digits of other scripts fall out
        {"Visual Studio Code", "VisualStudioCode"},
        {"\xff\xfe" "ab", "ab"},     // bytes that are no UTF-8 cannot smuggle anything in
    };
    for (const auto& [dentro, fuori] : casi) EXPECT_EQ(soloLettereECifre(dentro), fuori) << dentro;
}

TEST(TestoPercentuale, InteroDa9e95InGiu) {
    impostaLingua(Lingua{"it_IT", "UTC"});
    // The switch to whole numbers is at 9.95: 9.949 keeps a decimal, 9.95 is already "10%". With
    // one decimal a half goes to the even digit, so 0.05 gives 0,0 and 0.15 gives 0,2; whole
    // numbers round 12.5 up to 13. Values that are not finite become a dash.
    const std::pair<double, const char*> casi[] = {
        {9.949, "9,9%"}, {9.95, "10%"},  {99.5, "100%"},  {12.5, "13%"},  {1234.4, "1234%"},
        {0, "0,0%"},     {0.05, "0,0%"}, {0.15, "0,2%"}, {-3.21, "-3,2%"}, {100, "100%"},  // halves to even
        {std::numeric_limits<double>::quiet_NaN(), "–%"},
        {std::numeric_limits<double>::infinity(), "–%"},
    };
    for (const auto& [p, testo] : casi) EXPECT_EQ(testoPercentuale(p), testo) << p;
    impostaLingua(Lingua{"en_US", "UTC"});
    EXPECT_EQ(testoPercentuale(9.949), "9.9%");
    impostaLingua(std::nullopt);
}

TEST(ImpostazioneAttiva, AccesaSalvoUnBooleanoFalso) {
    prova::LuoghiDiProva luoghi;
    auto& impostazioni = Impostazioni::condivise();
    impostazioni.scrivi("spenta", {false});
    impostazioni.scrivi("accesa", {true});
    // Only a stored boolean false turns a setting off. The text "false", the integer 0 and a key
    // never written all count as on.
    impostazioni.scrivi("testoFalse", {std::string("false")});
    impostazioni.scrivi("zero", {std::int64_t{0}});
    EXPECT_FALSE(impostazioneAttiva("spenta"));
    EXPECT_TRUE(impostazioneAttiva("accesa"));
    EXPECT_TRUE(impostazioneAttiva("testoFalse"));
    EXPECT_TRUE(impostazioneAttiva("zero"));
    EXPECT_TRUE(impostazioneAttiva("mai.scritta"));
}

}  // namespace
}  // namespace velto
