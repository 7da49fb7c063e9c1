// The check's sounds as the app wires them: the breathing loop follows a
// whole check, and its swell follows the step the controller reports.
#include "interfaccia/Controlli/InstallaControlli.h"

#include <gtest/gtest.h>

#include "motore/Suoni/LettoreSuoni.h"
#include "supporto/SuoniRegistrati.h"

namespace velto {
namespace {

TEST(SuoniDelControllo, IlRespiroSiAccendeESegueLAvanzamento) {
    auto uscita = std::make_shared<prova::UscitaRegistrata>();
    uscita->durata = 3.0;
    prova::TempoAMano tempo;
    AmbienteSuoni ambiente;
    tempo.collega(ambiente);
    ambiente.spenti = [] { return false; };
    ambiente.finestraInVista = [] { return true; };
    ambiente.caso = [] { return 0.9; };
    impostaLettoreSuoni(std::make_shared<LettoreSuoni>(uscita, ambiente));
    ServiziControlli s;
    collegaSuoniDelControllo(s);
    ASSERT_TRUE(s.suona && s.anello && s.segnaAvanzamento);

    s.anello(true);
    EXPECT_TRUE(lettoreSuoni().anelloVoluto());
    EXPECT_EQ(lettoreSuoni().respiriVivi(), 1u) << "the first breath starts at once";
    tempo.avanza(10);   // the loop has settled
    s.segnaAvanzamento(0.3, 0.4);
    EXPECT_NEAR(lettoreSuoni().curva(), 0.65, 1e-6);
    s.segnaAvanzamento(1.0, 0.4);
    EXPECT_NEAR(lettoreSuoni().curva(), 1.0, 1e-6) << "a full step swells the loop";
    s.segnaAvanzamento(std::nullopt, 0.3);
    EXPECT_NEAR(lettoreSuoni().curva(), 0.65, 1e-6) << "without a step the share stands for it";
    s.anello(false);
    EXPECT_FALSE(lettoreSuoni().anelloVoluto());
    EXPECT_EQ(lettoreSuoni().respiriVivi(), 0u);
    impostaLettoreSuoni(nullptr);
}

}  // namespace
}  // namespace velto
