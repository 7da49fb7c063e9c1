/*
 * Checks the wording shared by pages, panels and logs: splitting a figure from its unit, saying
 * what was freed, writing gigabytes and running counters. The same tables also cover small display
 * rules, such as snapping a share to whole dots, giving a confirmation button its role from its
 * title, and choosing a button's colour and fill from its state. Most cases sit at the edge of a
 * rule, where a neighbouring value gives another text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "motore/Puntini/ScaleFigure.h"
#include "motore/Puntini/TestiKit.h"

namespace velto {
namespace {

TEST(SeparaNumeroEUnita, TagliaAlPrimoSpazio) {
    using P = std::pair<std::string, std::string>;
    // Leading spaces are skipped and the spaces between the parts dropped, but later ones stay in
    // the unit. A text without a usable space comes back whole as the number, even when it is
    // nothing but spaces.
    const std::pair<const char*, P> casi[] = {
        {"12,3 MB", {"12,3", "MB"}},          {"1 byte di troppo", {"1", "byte di troppo"}},
        {"123", {"123", ""}},                  {"", {"", ""}},
        {"   ", {"   ", ""}},                  {"  7  GB", {"7", "GB"}},
        {"Zero KB", {"Zero", "KB"}},           {"5\u00a0GB", {"5\u00a0GB", ""}},   // only U+0020 separates
    };
    for (const auto& [testo, atteso] : casi) EXPECT_EQ(separaNumeroEUnita(testo), atteso) << testo;
}

// Every page, panel and log says a freed figure alike; nothing removed (or a
// count gone below zero) is said in words, never "Zero KB liberati".
TEST(FraseLiberati, UnaSolaFormaPerOgniFigura) {
    using P = std::pair<std::string, std::string>;
    // One table drives both forms, the running phrase and the figure split in two, so they cannot
    // come to disagree on when nothing was freed. Units are decimal: 999 is still bytes.
    const struct {
        std::int64_t byte;
        const char* frase;
        P cifra;
    } casi[] = {
        {1'500'000, "liberati 1,5 MB", {"1,5", "MB liberati"}},
        {999, "liberati 999 byte", {"999", "byte liberati"}},
        {0, "niente liberato", {"Niente", "liberato"}},
        {-4096, "niente liberato", {"Niente", "liberato"}},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(fraseLiberati(c.byte), c.frase) << c.byte;
        EXPECT_EQ(cifraLiberati(c.byte), c.cifra) << c.byte;
    }
    // A caller can pass its own way of writing bytes; the words around the figure stay the same.
    EXPECT_EQ(fraseLiberati(500, [](std::int64_t b) { return std::to_string(b) + " B"; }), "liberati 500 B");
    EXPECT_EQ(fraseNelCestino(3'000'000), "Nel Cestino 3 MB: tornano liberi quando lo svuoti.");
}

// The end's figure is what the disk freed; another figure than the chosen one is said in words.
TEST(FraseLiberati, ScartoDalloSceltoDettoAParole) {
    // The bytes chosen and freed decide whether there is something to say; rimasto picks the
    // reason, files left behind or files changed since the analysis.
    struct Caso {
        std::int64_t scelti, liberati;
        bool rimasto;
        const char* atteso;   // empty: nothing to say
    };
    // The comparison is between printed figures: 93.48 MB prints as 93,5 like the chosen amount
    // and is passed over, while 93.4 is reported. More than chosen has a sentence of its own, and
    // zero freed is put in words.
    const Caso casi[] = {
        {93'500'000, 93'480'000, false, ""},   // the same as printed
        {0, 0, false, ""},
        {93'500'000, 93'400'000, false,
         "Dei 93,5 MB scelti da togliere per sempre, il disco ne ha liberati 93,4 MB: dall'analisi quei file sono cambiati."},
        {93'500'000, 40'000'000, true,
         "Dei 93,5 MB scelti da togliere per sempre, il disco ne ha liberati 40 MB: il resto è rimasto, come dicono le righe "
         "qui sotto."},
        {93'500'000, 0, true,
         "Dei 93,5 MB scelti da togliere per sempre, il disco non ha liberato niente: il resto è rimasto, come dicono le righe "
         "qui sotto."},
        {93'500'000, 93'700'000, false, "Il disco ne ha liberati 93,7 MB, più dei 93,5 MB scelti: dall'analisi quei file sono cresciuti."},
    };
    for (const Caso& c : casi) {
        const auto frase = fraseScartoLiberati(c.scelti, c.liberati, c.rimasto);
        EXPECT_EQ(frase.value_or(""), c.atteso) << c.scelti << " " << c.liberati;
    }
}

TEST(ScriviGigabyte, TabellaDellaDidascalia) {
    // Below 1000 the fraction is cut, so 999.9 stays 999 GB and never shows as 1000. From there on
    // terabytes are rounded to one decimal, with a zero decimal left out: 1049 gives 1 TB, 1050
    // gives 1,1 TB.
    const std::pair<double, const char*> casi[] = {{1, "un gigabyte"},   {0.5, "0 GB"},    {12.7, "12 GB"},
                                                   {999.9, "999 GB"},    {1000, "1 TB"},   {1500, "1,5 TB"},
                                                   {1049, "1 TB"},       {1050, "1,1 TB"}, {2000, "2 TB"}};
    for (auto [gb, atteso] : casi) EXPECT_EQ(scriviGigabyte(gb), atteso) << gb;
}

TEST(CifraCheConta, UnitaEDecimaliDelValoreFinale) {
    EXPECT_EQ(testoCifraCheConta(10, std::nullopt), "…");
    EXPECT_EQ(testoCifraCheConta(266, 532), "266");
    // Unit and decimals come from the final value, so they stay put while the figure counts: 750
    // MB on the way to 1,5 GB is 0.75 GB, shown as 0,8 and not as 750. In the same way 6 MB
    // towards 12,3 reads 6,0, and 3 TB towards 4 reads 3.
    EXPECT_EQ(testoCifraCheConta(750'000'000, 1'500'000'000), "0,8") << "1,5 GB has one decimal";
    EXPECT_EQ(testoCifraCheConta(6'000'000, 12'300'000), "6,0");
    EXPECT_EQ(testoCifraCheConta(-5, 900), "0");
    EXPECT_EQ(testoCifraCheConta(std::numeric_limits<double>::quiet_NaN(), 900), "0");
    EXPECT_EQ(testoCifraCheConta(3e12, 4'000'000'000'000), "3");
}

TEST(FilaPuntini, QuotaSulPuntinoIntero) {
    // 0.34 of 5 dots is 1.7, rounded to 2 dots, so 2 / 5 = 0.4. Shares above 1 are held at 1; NaN
    // and a row without dots give 0.
    EXPECT_DOUBLE_EQ(quotaFilaPuntini(0.34, 5), 0.4);
    EXPECT_DOUBLE_EQ(quotaFilaPuntini(1.5, 5), 1.0);
    EXPECT_DOUBLE_EQ(quotaFilaPuntini(0.49, 1), 0.0);
    EXPECT_DOUBLE_EQ(quotaFilaPuntini(0.5, 1), 1.0);
    EXPECT_DOUBLE_EQ(quotaFilaPuntini(std::nan(""), 5), 0.0);
    EXPECT_DOUBLE_EQ(quotaFilaPuntini(0.5, 0), 0.0);
    // Ten dots of 6 take 60 and the nine gaps between them 29.7, that is 3.3 each, or 0.55 of a
    // diameter.
    EXPECT_NEAR(larghezzaFilaPuntini(10, 6), 89.7, 1e-9);
    EXPECT_DOUBLE_EQ(larghezzaFilaPuntini(0, 6), 0);
}

TEST(TastiConferma, IlTitoloDecideIlTasto) {
    // The default role needs "Sì" with its capital and accent, then a comma or space and more
    // text; "Sì" alone is not enough. Cancel is the exact word, so "Annulla tutto" gets no role.
    const std::pair<const char*, RuoloConferma> casi[] = {
        {"Sì, togli per sempre", RuoloConferma::predefinito}, {"Sì, sposta", RuoloConferma::predefinito},
        {"Sì procedi", RuoloConferma::predefinito},          {"sì, togli", RuoloConferma::nessuno},
        {"Si, togli", RuoloConferma::nessuno},               {"Sìx", RuoloConferma::nessuno},
        {"Sì", RuoloConferma::nessuno},                      {"Annulla", RuoloConferma::annulla},
        {"Annulla tutto", RuoloConferma::nessuno},           {"", RuoloConferma::nessuno},
    };
    for (auto [titolo, ruolo] : casi) EXPECT_EQ(ruoloTastiConferma(titolo), ruolo) << titolo;
}

TEST(FacciaTasto, ColoreERiempimentoPerStato) {
    using C = ColoreFaccia;
    struct Caso {
        StatoFaccia stato;
        SceltaFaccia atteso;
    };
    // Fields not named keep their defaults. Working wins over the hover colour and is always
    // filled with the tint. With tintaSoloSopra the button rests in ink, hovering brings the tint
    // without a fill, and pressing adds the fill.
    const Caso casi[] = {
        {{}, {C::tinta, false}},
        {{.sopra = true}, {C::tinta, true}},
        {{.sopra = true, .conColoreSopra = true}, {C::coloreSopra, true}},
        {{.pieno = true}, {C::tinta, true}},
        {{.tintaSoloSopra = true}, {C::inchiostro, false}},
        {{.sopra = true, .tintaSoloSopra = true}, {C::tinta, false}},
        {{.premuto = true, .tintaSoloSopra = true}, {C::tinta, true}},
        {{.tintaSoloSopra = true, .lavora = true}, {C::tinta, true}},
        {{.sopra = true, .lavora = true, .conColoreSopra = true}, {C::tinta, true}},
    };
    // The row number is printed on failure, to find the case in the table.
    for (std::size_t i = 0; i < std::size(casi); ++i) EXPECT_EQ(sceltaFacciaTasto(casi[i].stato), casi[i].atteso) << i;
}

}  // namespace
}  // namespace velto
