#include "app/FiltroArgomenti.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "piattaforma/Argomenti.h"
#include "piattaforma/Processo.h"
#include "supporto/Fixture.h"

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
        Caso{"arriviSenzaFile", con({"--controlla-arrivi"}), soloProgramma}),
    [](const ::testing::TestParamInfo<Caso>& caso) { return std::string(caso.param.nome); });

// A child mode asked with any other shape of words than its own is refused
// (its process then ends with status 2): never run on a guess, never taken
// for a window. A list that asks for no child mode is not the gate's to refuse.
TEST(FormaDelFiglio, OgniModoRifiutaUnAltraForma) {
    struct Riga {
        Lista argomenti;
        bool rifiutata;
    };
    const Riga righe[] = {
        {con({"--controlla-arrivi", "extra", "parole"}), true},
        {con({"--controlla-arrivi"}), true},
        {con({"--controlla-arrivi", "/home/a/x", "relativo"}), true},
        {con({"--controlla-arrivi", "/home/a/x y", "/tmp/\xff"}), false},
        {con({"--scansione-antivirus", "--svelta", "x"}), true},
        {con({"--scansione-antivirus", "sconosciuto"}), true},
        {con({"--scansione-antivirus", "profonda", "--svelta"}), false},
        {con({"--scansione-antivirus", "veloce", "--svelta", "--svelta"}), true},
        {con({"--prepara-regole", "--grado", "pippo"}), true},
        {con({"--prepara-regole", "pippo"}), true},
        {con({"--prepara-regole", "0"}), true},
        {con({"--prepara-regole", "4242"}), false},
        {con({"--prepara-regole"}), false},
        {con({"--cerca-regola-lenta", "/home/a/lettera.txt"}), false},
        {con({"--cerca-regola-lenta", "lettera.txt"}), true},
        {con({"--cerca-regola-lenta", "/a", "/b"}), true},
        {con({"--cerca-regola-lenta"}), true},
        // The space children refuse a depth or a folder themselves, saying which.
        {con({"--analisi-figlio", "--grado", "pippo"}), false},
        {con({"--analisi-figlio", "--grado", "profondo"}), false},
        {con({"--analisi-figlio", "extra"}), true},
        {con({"--analisi-figlio", "--svelta"}), true},
        {con({"--verifica-regole"}), true},
        {con({"--verifica-regole", "/tmp/r.yar"}), false},
        {con({"--mappa-figlio"}), true},
        {con({"--mappa-figlio", "/home", "/etc"}), true},
        {con({"--mappa-figlio", "/home"}), false},
        // Not a child mode: the gate cuts these to a window start as before.
        {con({"--dopo-riavvio", "123"}), false},
        {con({"--qualcosa"}), false},
        {con({"profonda", "--scansione-antivirus"}), false},
        {soloProgramma, false},
    };
    for (const Riga& r : righe) {
        std::string come;
        for (const auto& a : r.argomenti) come += a + " ";
        const auto rifiutata = formaDelFiglioRifiutata(r.argomenti);
        EXPECT_EQ(rifiutata.has_value(), r.rifiutata) << come;
        if (rifiutata) {
            EXPECT_NE(rifiutata->find(r.argomenti[1]), std::string::npos) << *rifiutata;
        }
    }
}

// The program itself: the shapes a child mode refuses end it with status 2
// and one line on standard error, with nothing on standard output and no
// window asked for.
TEST(FormaDelFiglio, IlProgrammaEsceConDue) {
    prova::LuoghiDiProva l;
    for (const Lista& a : {Lista{"--controlla-arrivi", "extra", "parole"}, Lista{"--scansione-antivirus", "--svelta", "x"},
                           Lista{"--prepara-regole", "--grado", "pippo"}}) {
        const auto e = prova::eseguiVeltoDiProva(a, l.casa(), l.radice());
        EXPECT_EQ(e.stato, 2) << a[0];
        EXPECT_EQ(e.uscita, "") << a[0];
        EXPECT_NE(e.errore.find(a[0] + ": argomenti che questo modo non prende"), std::string::npos) << e.errore;
        EXPECT_EQ(e.errore.find("schermo"), std::string::npos) << e.errore;
    }
}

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
