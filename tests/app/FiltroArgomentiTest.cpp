#include "app/FiltroArgomenti.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "piattaforma/Argomenti.h"
#include "piattaforma/Processo.h"

namespace velto {
namespace {

using Lista = std::vector<std::string>;

struct Caso {
    const char* nome;
    Lista dentro;
    Lista fuori;
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

class Filtro : public ::testing::TestWithParam<Caso> {};

TEST_P(Filtro, TagliaOTiene) { EXPECT_EQ(filtraArgomenti(GetParam().dentro), GetParam().fuori); }

const Lista soloProgramma{"/opt/velto/bin/Velto"};
Lista con(std::initializer_list<const char*> resto) {
    Lista l = soloProgramma;
    l.insert(l.end(), resto.begin(), resto.end());
    return l;
}

INSTANTIATE_TEST_SUITE_P(
    Tabella, Filtro,
    ::testing::Values(
        Caso{"vuota", {}, {}},
        Caso{"soloProgramma", soloProgramma, soloProgramma},
        Caso{"modoErrato", con({"--analisi-figli"}), soloProgramma},
        Caso{"modoMaiuscolo", con({"--Analisi-figlio"}), soloProgramma},
        Caso{"modoSolo", con({"--analisi-figlio"}), con({"--analisi-figlio"})},
        Caso{"gradoPermesso", con({"--analisi-figlio", "--grado", "profondo"}),
             con({"--analisi-figlio", "--grado", "profondo"})},
        Caso{"opzioneVietata", con({"--analisi-figlio", "--svelta"}), soloProgramma},
        Caso{"scansioneSvelta", con({"--scansione-antivirus", "profonda", "--svelta"}),
             con({"--scansione-antivirus", "profonda", "--svelta"})},
        Caso{"modoInCoda", con({"profonda", "--scansione-antivirus"}), soloProgramma},
        Caso{"dopoRiavvio", con({"--dopo-riavvio", "123", "456"}), con({"--dopo-riavvio", "123", "456"})},
        Caso{"dopoRiavvioConOpzione", con({"--dopo-riavvio", "123", "--svelta"}), soloProgramma},
        Caso{"secondoModoNonEOpzione", con({"--dopo-riavvio", "--analisi-figlio"}), soloProgramma},
        Caso{"provaRegole", con({"--prova-regole"}), soloProgramma},
        Caso{"fotoAiutante", con({"--foto-aiutante", "/tmp"}), soloProgramma},
        Caso{"interruttoreDelleProve", con({"--giro", "x"}), soloProgramma},
        Caso{"provaEsecuzione", con({"--prova-esecuzione", "/tmp/x"}), soloProgramma},
        Caso{"arriviConPercorsi", con({"--controlla-arrivi", "/a b", "c"}), con({"--controlla-arrivi", "/a b", "c"})},
        Caso{"mappa", con({"--mappa-figlio", "/home"}), con({"--mappa-figlio", "/home"})},
        Caso{"trattinoSingolo", con({"--verifica-regole", "-"}), soloProgramma},
        // Each mode takes its own words, no more and no fewer, and each option once.
        Caso{"analisiConParolaInPiu", con({"--analisi-figlio", "--grado", "intermedio", "extra"}), soloProgramma},
        Caso{"analisiConParola", con({"--analisi-figlio", "extra"}), soloProgramma},
        Caso{"gradoDueVolte", con({"--analisi-figlio", "--grado", "leggero", "--grado", "profondo"}), soloProgramma},
        Caso{"gradoSenzaValore", con({"--analisi-figlio", "--grado"}), con({"--analisi-figlio", "--grado"})},
        Caso{"mappaDueCartelle", con({"--mappa-figlio", "/home", "/etc"}), soloProgramma},
        Caso{"mappaSenzaCartella", con({"--mappa-figlio"}), soloProgramma},
        Caso{"scansioneSenzaModo", con({"--scansione-antivirus", "--svelta"}), soloProgramma},
        Caso{"scansioneDueModi", con({"--scansione-antivirus", "veloce", "profonda"}), soloProgramma},
        Caso{"sveltaDueVolte", con({"--scansione-antivirus", "veloce", "--svelta", "--svelta"}), soloProgramma},
        Caso{"regoleSenzaFile", con({"--verifica-regole"}), soloProgramma},
        Caso{"preparaConGenitore", con({"--prepara-regole", "42"}), con({"--prepara-regole", "42"})},
        Caso{"preparaConDue", con({"--prepara-regole", "42", "43"}), soloProgramma},
        Caso{"dopoRiavvioCorto", con({"--dopo-riavvio", "123"}), soloProgramma},
        Caso{"arriviSenzaFile", con({"--controlla-arrivi"}), con({"--controlla-arrivi"})}),
    [](const ::testing::TestParamInfo<Caso>& caso) { return std::string(caso.param.nome); });

TEST(CopiaInterattiva, NessunModoFiglioContaPerLIstanzaUnica) {
    for (const char* modo : {"--mappa-figlio", "--scansione-antivirus", "--controlla-arrivi", "--verifica-regole"})
        EXPECT_FALSE(copiaInterattiva(con({modo, "x"}))) << modo;
    EXPECT_FALSE(copiaInterattiva(con({"--analisi-figlio"})));
    EXPECT_TRUE(copiaInterattiva(soloProgramma));
    EXPECT_TRUE(copiaInterattiva(con({"--dopo-riavvio", "123", "456"}))) << "a relaunched copy is the person's";
    // What the gate cuts to the bare program runs as a window, so it counts.
    EXPECT_TRUE(copiaInterattiva(con({"--scansione-antivirus", "--vietata"})));
    EXPECT_TRUE(copiaInterattiva(con({"--qualcosa"})));
}

TEST(RipulisciAvvio, TogliVariabiliVeltoAncheAiFigli) {
    setenv("VELTO_SONDA", "1", 1);
    setenv("VELTO_APERTURA_REGISTRO", "/tmp/x", 1);
    setenv("velto_minuscolo", "resta", 1);
    setenv("NON_VELTO_", "resta", 1);
    char a0[] = "/opt/velto/bin/Velto";
    char a1[] = "--prova-regole";
    char* argv[] = {a0, a1, nullptr};
    ripulisciAvvio(2, argv);

    EXPECT_EQ(argomentiProcesso(), Lista{"/opt/velto/bin/Velto"});
    EXPECT_EQ(std::getenv("VELTO_SONDA"), nullptr);
    EXPECT_EQ(std::getenv("VELTO_APERTURA_REGISTRO"), nullptr);
    EXPECT_STREQ(std::getenv("velto_minuscolo"), "resta");

    RichiestaProcesso r;
    r.eseguibile = "/usr/bin/env";
    const EsitoProcesso figlio = eseguiProcesso(r);
    EXPECT_EQ(("\n" + figlio.uscita).find("\nVELTO_"), std::string::npos);
    EXPECT_NE(figlio.uscita.find("velto_minuscolo=resta"), std::string::npos);
    EXPECT_NE(figlio.uscita.find("NON_VELTO_=resta"), std::string::npos);
}

}  // namespace
}  // namespace velto
