// Whether a remedy is offered here: each one needs what it works on and the
// tool it works with on this computer, looked for before anything runs.
#include "motore/Rimedi/DisponibilitaRimedi.h"

#include <gtest/gtest.h>

#include "motore/Rimedi/TestiRimedi.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {

TEST(DisponibilitaRimedi, CiascunoSoloSeQuelloCheGliServeEQui) {
    LuoghiDiProva luoghi;
    // A Linux home: no Mail database, no index tool.
    EXPECT_EQ(motivoNonDisponibile("mail"), std::optional<std::string>(mailNonQui));
    EXPECT_EQ(motivoNonDisponibile("spotlight"), std::optional<std::string>(spotlightNonQui));
    EXPECT_EQ(motivoNonDisponibile("dns"), std::nullopt) << "the helper answers for the DNS cache itself";

    // The database alone is not enough: its tool must be here too.
    scriviFile(luoghi.casa() / "Library/Mail/V10/MailData/Envelope Index", "x");
    EXPECT_EQ(motivoNonDisponibile("mail"), std::optional<std::string>(sqliteNonQui));
    scriviStrumentoFinto(luoghi.radice() / "usr/bin/sqlite3", "exit 0");
    EXPECT_EQ(motivoNonDisponibile("mail"), std::nullopt);

    scriviStrumentoFinto(luoghi.radice() / "usr/bin/mdutil", "exit 0");
    EXPECT_EQ(motivoNonDisponibile("spotlight"), std::nullopt);
}

}  // namespace
}  // namespace velto::prova
