/*
 * Checks that Italian words agree with their number: one takes the singular, zero and the larger
 * numbers tried take the plural.
 */
#include "motore/Formato/Conteggio.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

TEST(Conteggio, NumeroEParoleInAccordo) {
    EXPECT_EQ(conteggio(0, "servizio", "servizi"), "0 servizi");
    EXPECT_EQ(conteggio(1, "servizio", "servizi"), "1 servizio");
    EXPECT_EQ(conteggio(2, "servizio", "servizi"), "2 servizi");
    // The optional fourth text replaces the whole phrase at zero, number included; one and three
    // ignore it.
    EXPECT_EQ(conteggio(0, "chat accesa", "chat accese", "nessuna chat accesa"), "nessuna chat accesa");
    EXPECT_EQ(conteggio(1, "chat accesa", "chat accese", "nessuna chat accesa"), "1 chat accesa");
    EXPECT_EQ(conteggio(3, "chat accesa", "chat accese", "nessuna chat accesa"), "3 chat accese");
    EXPECT_EQ(secondoNumero(1, "lo", "li"), "lo");
    EXPECT_EQ(secondoNumero(0, "lo", "li"), "li");
    EXPECT_EQ(secondoNumero(5, "partirà", "partiranno"), "partiranno");
    // For one the number is written as a word, with the article matching the gender.
    EXPECT_EQ(eAltri(1), "e un altro");
    EXPECT_EQ(eAltri(4), "e altri 4");
    EXPECT_EQ(eAltre(1), "e un'altra");
    EXPECT_EQ(eAltre(2), "e altre 2");
}

}  // namespace
}  // namespace velto
