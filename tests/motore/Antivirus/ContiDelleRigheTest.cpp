// A security row's count over its detail lines names what it does not show:
// every row of the hiding places, on a home with more of each than a row
// lists, is read by the words check for a count over its rows.
#include <gtest/gtest.h>

#include <string>

#include "motore/Antivirus/Nascondigli.h"
#include "supporto/Fixture.h"
#include "supporto/ParoleNonVere.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;

TEST(ContiDelleRighe, OgniRigaDeiNascondigliDiceQuelloCheNonMostra) {
    LuoghiDiProva luoghi;
    const fs::path tmp = luoghi.luoghi().diSistema("/private/tmp");
    const std::string elf = std::string("\x7f" "ELF", 4);
    for (int i = 0; i < 41; ++i) {
        scriviFile(tmp / ("p" + std::to_string(i)), elf);
        fs::permissions(tmp / ("p" + std::to_string(i)), fs::perms::owner_all);
    }
    for (int i = 0; i < 40; ++i) fs::create_directories(luoghi.casa() / (".apple-" + std::to_string(i)));
    const auto esito = controllaNascondigli();
    ASSERT_GE(esito.righe.size(), 2u);
    for (const auto& riga : esito.righe) {
        if (const auto difetto = contoOltreLeRighe(riga.valore, riga.dettagli)) ADD_FAILURE() << riga.titolo << ": " << *difetto;
    }
}

}  // namespace
}  // namespace velto::prova
