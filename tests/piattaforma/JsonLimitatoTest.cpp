// JSON from outside read with the shared nesting limit.
#include <gtest/gtest.h>

#include <string>

#include "piattaforma/JsonLimitato.h"
#include "piattaforma/LimitiLettura.h"

namespace velto {
namespace {

std::string annidato(std::size_t livelli, char apri, char chiudi) {
    return std::string(livelli, apri) + std::string(livelli, chiudi);
}

TEST(JsonLimitato, AnnidamentoAlLimiteEOltre) {
    EXPECT_FALSE(jsonLimitato(annidato(annidamentoMassimo, '[', ']')).is_discarded());
    EXPECT_TRUE(jsonLimitato(annidato(annidamentoMassimo + 1, '[', ']')).is_discarded());
    std::string oggetti;
    for (std::size_t i = 0; i < annidamentoMassimo; ++i) oggetti += "{\"a\":";
    EXPECT_FALSE(jsonLimitato(oggetti + "1" + std::string(annidamentoMassimo, '}')).is_discarded());
    EXPECT_TRUE(jsonLimitato("[" + oggetti + "1" + std::string(annidamentoMassimo, '}') + "]").is_discarded());
    // A million levels (unclosed): refused as they are read, without building them.
    EXPECT_TRUE(jsonLimitato(std::string(1'000'000, '[')).is_discarded());
    EXPECT_TRUE(jsonLimitato("[1,").is_discarded());
    EXPECT_EQ(jsonLimitato("{\"a\":[1,2]}")["a"][1], 2);
}

}  // namespace
}  // namespace velto
