// A reason added in parentheses never opens one inside another, and the check
// every view's texts go through finds the punctuation that reads wrong.
#include <gtest/gtest.h>

#include "motore/AiutanteVelto/TestiAiutante.h"
#include "motore/Formato/TraParentesi.h"
#include "supporto/PunteggiaturaStorta.h"

namespace velto {
namespace {

TEST(TraParentesi, UnMotivoConLeSueParentesiSegueUnTrattino) {
    EXPECT_EQ(aggiuntaTraParentesi("password non data"), " (password non data)");
    const std::string conLeSue = "non si è spento" + aggiuntaTraParentesi(serveLAiutante);
    EXPECT_EQ(conLeSue, "non si è spento — serve l'aiutante di sistema (Impostazioni di Velto)");
    EXPECT_TRUE(prova::punteggiaturaStorta(conLeSue).empty());
}

TEST(TraParentesi, LaPunteggiaturaStortaSiTrova) {
    const std::pair<const char*, std::size_t> casi[] = {
        {"Docker: non si è spento (serve l'aiutante di sistema (Impostazioni di Velto))", 1},
        {"Tenute fuori, In uso: un'altra chat può lavorarci., 22,1 MB", 1},
        {"(a (b)) e c., d", 2},
        {"Tool (1).AppImage (2 MB)", 0},   // two in a row, none inside another
        {"Da 10 GB a 12 GB liberi (variazione del disco: +2 GB).", 0},
        {"12,5 MB, poi 3 file.", 0},
        {":) niente di aperto", 0},
    };
    for (const auto& [testo, quante] : casi) EXPECT_EQ(prova::punteggiaturaStorta(testo).size(), quante) << testo;
}

}  // namespace
}  // namespace velto
