#include "motore/Monitor/Saluto.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

TEST(Saluto, NomeDalLoginODalNomeCompleto) {
    EXPECT_EQ(Saluto::nomeDa("anna", "Anna  Maria Rossi"), "Anna");
    EXPECT_EQ(Saluto::nomeDa("anna", "   "), std::nullopt);
    EXPECT_EQ(Saluto::nomeDa("anna", ""), std::nullopt);
    EXPECT_EQ(Saluto::nomeDa("zelk", "Studio Zelk"), "zelk");
}

TEST(Saluto, UnNomeDatoPerdeISuoiSpaziEVuotoNonSaluta) {
    Saluto saluto("Anna");
    saluto.usaNome("  Gio \n");
    EXPECT_EQ(saluto.nome(), "Gio");
    saluto.usaNome(" \t");
    EXPECT_EQ(saluto.nome(), std::nullopt);
}

}  // namespace
}  // namespace velto
