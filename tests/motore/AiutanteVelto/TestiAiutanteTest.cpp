// What Velto says of polkit's answers and of the password it asks: each way
// a request can end has words of its own, and the settings say what polkit
// said it will do with the password.
#include "motore/AiutanteVelto/TestiAiutante.h"

#include <gtest/gtest.h>

#include "piattaforma/UnitaAiutante.h"

#include <map>
#include <string>

namespace velto {
namespace {

using R = RifiutoAiutante;

TEST(TestiAiutante, OgniFineDellaDomandaHaLeSueParole) {
    std::map<std::string, R> viste;
    for (const R r : {R::nonAutorizzata, R::respinta, R::senzaAgente, R::senzaPolkit, R::senzaRisposta, R::polkitFermato,
                      R::annullata, R::lasciata, R::nonAmministratore, R::tracciata}) {
        const std::string parole = motivoDelRifiuto(r);
        EXPECT_FALSE(parole.empty()) << nomeRifiuto(r);
        EXPECT_TRUE(viste.emplace(parole, r).second) << nomeRifiuto(r) << " says what " << nomeRifiuto(viste[parole])
                                                     << " says: " << parole;
    }
    // A dismissed dialog is a password not given, as every root path says it.
    EXPECT_TRUE(motivoDelRifiuto(R::respinta).starts_with(motivoPasswordNonData));
    EXPECT_NE(motivoDelRifiuto(R::polkitFermato).find("si è fermato"), std::string::npos);
    EXPECT_EQ(motivoDelRifiuto(R::lasciata).find("mentre si chiedeva la password"), std::string::npos);
}

TEST(TestiAiutante, LeImpostazioniDiconoCheCosaFaPolkitDellaPassword) {
    const std::string tenuta = notaImpostazioniAiutante(true), ogniVolta = notaImpostazioniAiutante(false),
                      nonDetto = notaImpostazioniAiutante(std::nullopt);
    EXPECT_NE(tenuta.find("per qualche minuto non la chiede di nuovo a questa Velto"), std::string::npos) << tenuta;
    EXPECT_NE(tenuta.find("poi la chiede ancora"), std::string::npos) << tenuta;
    EXPECT_NE(ogniVolta.find("a ogni richiesta"), std::string::npos) << ogniVolta;
    EXPECT_EQ(ogniVolta.find("qualche minuto"), std::string::npos) << ogniVolta;
    EXPECT_NE(nonDetto.find("in una sessione attiva"), std::string::npos) << nonDetto;
    // Root reads only the listening ports here, never the login items of every user.
    for (const std::string& t : {tenuta, ogniVolta, nonDetto, std::string(paragrafoSpiegaAiutante)}) {
        EXPECT_EQ(t.find("all'accesso"), std::string::npos) << t;
        EXPECT_NE(t.find("aspettano connessioni dalla rete"), std::string::npos) << t;
    }
    EXPECT_STRNE(notaPasswordResta, notaPasswordOgniVolta);
    EXPECT_NE(std::string(notaPasswordResta).find("questa Velto"), std::string::npos);
}

}  // namespace
}  // namespace velto
