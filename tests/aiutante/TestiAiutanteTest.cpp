// Root's log tells each way polkit's question ended in words of its own.
#include "aiutante/TestiAiutante.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace velto {
namespace {

TEST(TestiAiutanteRadice, OgniRifiutoHaLeSueParoleNelRegistro) {
    using R = RifiutoAiutante;
    std::map<std::string_view, R> viste;
    for (const R r : {R::nonAmministratore, R::nonInstallata, R::altroSpazio, R::tracciata, R::codiceAltrui,
                      R::connessioneCeduta, R::nonAutorizzata, R::respinta, R::senzaAgente, R::senzaPolkit,
                      R::senzaRisposta, R::polkitFermato, R::annullata, R::lasciata}) {
        const auto parole = motivoRifiutoNelRegistro(r);
        EXPECT_TRUE(viste.emplace(parole, r).second) << nomeRifiuto(r) << ": " << parole;
        // Every code travels under a name of its own, read back as itself.
        EXPECT_EQ(rifiutoDaJson(rifiutoInJson(r)), r) << nomeRifiuto(r);
    }
    EXPECT_EQ(motivoRifiutoNelRegistro(R::lasciata).find("mentre si chiedeva la password"),
              std::string_view::npos);
}

}  // namespace
}  // namespace velto
