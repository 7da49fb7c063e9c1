// The search index's state on the remedies card: what its tool answers, and
// "non esiste qui" where the tool is missing.
#include "motore/Rimedi/StatoSpotlight.h"

#include <gtest/gtest.h>

#include "supporto/Fixture.h"

namespace velto::prova {
namespace {

TEST(StatoSpotlight, DalloStrumentoOSenza) {
    LuoghiDiProva luoghi;
    EXPECT_EQ(testoSpotlight(), "non esiste qui");
    const auto strumento = luoghi.radice() / "usr/bin/mdutil";
    const std::pair<const char*, const char*> casi[] = {
        {"echo 'Indexing enabled.'", "acceso"},
        {"echo 'Indexing disabled.'", "spento"},
        {"echo 'Error: unknown volume'", "non so"},
        {"exit 3", "non so"},
    };
    for (const auto& [corpo, atteso] : casi) {
        scriviStrumentoFinto(strumento, corpo);
        EXPECT_EQ(testoSpotlight(), atteso) << corpo;
    }
}

}  // namespace
}  // namespace velto::prova
