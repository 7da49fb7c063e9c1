// The login items' question and outcome agree with how many apps they name.
#include "motore/Servizi/TestiServizi.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

TEST(TestiServizi, LeFrasiDellAccessoSiAccordanoConLeApp) {
    const std::vector<std::string> una{"Obsidian"}, due{"Obsidian", "Orologio"};
    EXPECT_EQ(confermaTogliDallAccesso(una),
              "Tolgo dall'accesso Obsidian. Non si aprirà più da sola quando accendi il computer; resta installata e "
              "la apri quando vuoi.");
    EXPECT_EQ(confermaTogliDallAccesso(due),
              "Tolgo dall'accesso Obsidian e Orologio. Non si apriranno più da sole quando accendi il computer; "
              "restano installate e le apri quando vuoi.");
    EXPECT_EQ(fattoTolteDallAccesso(una), "Fatto: Obsidian non si apre più da sola. Scritto nel Registro.");
    EXPECT_EQ(fattoTolteDallAccesso(due), "Fatto: Obsidian e Orologio non si aprono più da sole. Scritto nel Registro.");
    EXPECT_EQ(titoloLeTolgo(1), "La tolgo…");
    EXPECT_EQ(titoloLeTolgo(2), "Le tolgo…");
}

}  // namespace
}  // namespace velto
