/*
 * Checks how a login and a full name yield the name to greet with, and that blank text leaves
 * nobody to greet.
 */
#include "motore/Monitor/Saluto.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

TEST(Saluto, NomeDalLoginODalNomeCompleto) {
    EXPECT_EQ(Saluto::nomeDa("anna", "Anna  Maria Rossi"), "Anna");
    EXPECT_EQ(Saluto::nomeDa("anna", "   "), std::nullopt);
    EXPECT_EQ(Saluto::nomeDa("anna", ""), std::nullopt);
    // The first word is not taken blindly: here the login wins over Studio.
    EXPECT_EQ(Saluto::nomeDa("zelk", "Studio Zelk"), "zelk");
}

TEST(Saluto, UnNomeDatoPerdeISuoiSpaziEVuotoNonSaluta) {
    EXPECT_EQ(Saluto("Anna").nome(), "Anna");
    EXPECT_EQ(Saluto("  Gio \n").nome(), "Gio");
    EXPECT_EQ(Saluto(" \t").nome(), std::nullopt);
    EXPECT_EQ(Saluto(std::nullopt).nome(), std::nullopt);
}

}  // namespace
}  // namespace velto
