/*
 * Checks the wording of alerts and the free-space limits that trigger the disk one. avvisoDisco
 * returns nothing when there is enough space, otherwise a title, a text and a key that sets the
 * grave case apart. The other functions look up fixed texts by kind of alert.
 */
#include "motore/Avvisi/TestiAvvisi.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

TEST(TestiAvvisi, SoglieDelDisco) {
    struct Caso { std::int64_t libero, totale; std::optional<std::string> titolo; std::string chiave; };
    // Both limits are strict: 499 MB of 10 GB is 4.99% and grave, 500 MB is exactly 5% and is not.
    // A total of zero or less gives no alert, so no share is worked out from it.
    const Caso casi[] = {
        {999'000'000, 10'000'000'000, "Disco quasi pieno", ""},
        {499'000'000, 10'000'000'000, "Disco quasi pieno: restano 499 MB", "grave"},
        {500'000'000, 10'000'000'000, "Disco quasi pieno", ""},   // exactly 5 % is not grave
        {1'000'000'000, 10'000'000'000, std::nullopt, ""},        // exactly 10 %: no alert
        {5, 0, std::nullopt, ""},
        {0, -1, std::nullopt, ""},
    };
    for (const auto& c : casi) {
        const auto a = avvisoDisco(c.libero, c.totale);
        ASSERT_EQ(a.has_value(), c.titolo.has_value()) << c.libero << "/" << c.totale;
        if (!a) continue;
        EXPECT_EQ(a->titolo, *c.titolo);
        EXPECT_EQ(a->chiavePropria, c.chiave);
    }
    EXPECT_EQ(avvisoDisco(400'000'000, 10'000'000'000)->testo,
              "Restano 400 MB liberi su 10 GB. Apri Velto per fare spazio.");
}

TEST(TestiAvvisi, TipiESpiegazioni) {
    EXPECT_EQ(tipoAvvisoDaNome("cestino"), TipoAvviso::cestino);
    // Names are matched with their letter case, and an unknown or empty one gives no kind.
    EXPECT_EQ(tipoAvvisoDaNome("Cestino"), std::nullopt);
    EXPECT_EQ(tipoAvvisoDaNome(""), std::nullopt);
    EXPECT_EQ(spiegazioneAvviso(TipoAvviso::disco), "Sotto il 10% di spazio libero, e di nuovo sotto il 5%.");
    EXPECT_EQ(titoloProva(TipoAvviso::cestino), "Spotify è nel Cestino (prova)");
    EXPECT_EQ(testoProvaFisso(TipoAvviso::caldo), testoCaldoGenerico);
    // An app reaches the Trash in many ways here (a file manager, a command): no dragging is assumed.
    EXPECT_EQ(spiegazioneAvviso(TipoAvviso::cestino),
              "Quando un'app finisce nel Cestino e sul computer restano suoi file per più di 1 MB.");
}

}  // namespace
}  // namespace velto
