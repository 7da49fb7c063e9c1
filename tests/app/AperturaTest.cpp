/*
 * Checks how a launch is classified: by hand, at login, a silent restart or a trial copy with
 * options. A table feeds made-up clues straight to decidiApertura and compares both the mode and
 * the detail text, so no real login or parent process is involved. The labels are checked apart.
 * The last test goes through the process-wide path instead, where registraApertura settles the
 * mode from the stored arguments and modoApertura reads it back, so it needs a process with no
 * earlier decision.
 */
#include "app/Apertura.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "piattaforma/Argomenti.h"

namespace velto {
namespace {

struct Caso {
    // Becomes the test's name suffix, so it must be unique in the table and hold just ASCII
    // letters, digits or underscores.
    const char* nome;
    // Filled by position: arguments, systemd unit, parent process, seconds since login; nullopt or
    // {} marks a missing clue.
    IndiziApertura indizi;
    ModoApertura modo;
    const char* dettaglio;
};

// Without this, GoogleTest would print a failing case as raw bytes.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

class Decisione : public ::testing::TestWithParam<Caso> {};

TEST_P(Decisione, ModoEDettaglio) {
    const Apertura a = decidiApertura(GetParam().indizi);
    EXPECT_EQ(a.modo, GetParam().modo);
    EXPECT_EQ(a.dettaglio, GetParam().dettaglio);
}

const std::string autostart = "app-velto@autostart.service";

INSTANTIATE_TEST_SUITE_P(
    Tabella, Decisione,
    ::testing::Values(
        Caso{"aManoDopoLAccesso", {{}, std::nullopt, "gnome-shell", 600.0}, ModoApertura::aMano,
             "evento nessuno da gnome-shell"},
        Caso{"aManoSenzaRegistri", {{}, std::nullopt, "bash", std::nullopt}, ModoApertura::aMano,
             "evento nessuno da bash"},
        Caso{"avvioAutomatico", {{}, autostart, "systemd", 3600.0}, ModoApertura::accensione,
             "avvio automatico all'accesso (app-velto@autostart.service), da systemd"},
        Caso{"trentaSecondiDopoLAccesso", {{}, std::nullopt, "gnome-shell", 30.0}, ModoApertura::accensione,
             "partita 30 s dopo l'accesso"},
        Caso{"appenaSotto60", {{}, std::nullopt, "gnome-shell", 59.6}, ModoApertura::accensione,
             "partita 60 s dopo l'accesso"},
        Caso{"sessantaSecondi", {{}, std::nullopt, "gnome-shell", 60.0}, ModoApertura::aMano,
             "evento nessuno da gnome-shell"},
        Caso{"accessoNelFuturo", {{}, std::nullopt, "gnome-shell", -5.0}, ModoApertura::aMano,
             "evento nessuno da gnome-shell"},
        Caso{"dopoRiavvio", {{"--dopo-riavvio", "4242", "17"}, autostart, "Velto", 10.0},
             ModoApertura::riavvioSilenzioso, "--dopo-riavvio"},
        Caso{"modoFiglioNonApplicato", {{"--scansione-antivirus"}, std::nullopt, "bash", 10.0},
             ModoApertura::copiaDiProva, "--scansione-antivirus"},
        Caso{"primiTreArgomenti", {{"-NSDocumentRevisionsDebugMode", "--a", "b", "c", "d"}, std::nullopt, "bash", {}},
             ModoApertura::copiaDiProva, "--a b c"},
        Caso{"soloArgomentiDiSistema", {{"-NSFoo", "-psn_0_123", "-AppleLanguages"}, std::nullopt, "bash", 600.0},
             ModoApertura::aMano, "evento nessuno da bash"}),
    [](const ::testing::TestParamInfo<Caso>& caso) { return std::string(caso.param.nome); });

TEST(Apertura, EtichetteDelRegistro) {
    EXPECT_STREQ(etichettaApertura(ModoApertura::aMano), "a mano");
    EXPECT_STREQ(etichettaApertura(ModoApertura::accensione), "accensione");
    EXPECT_STREQ(etichettaApertura(ModoApertura::riavvioSilenzioso), "riavvio silenzioso");
    EXPECT_STREQ(etichettaApertura(ModoApertura::copiaDiProva), "copia di prova con opzioni");
}

// Only the first call decides: a second launch handler run after a hand-over keeps the answer.
// The decision is the process's, taken once: it is looked at in a process of
// its own, whatever the launches of earlier tests in this one decided.
TEST(Apertura, DecisaUnaVolta) {
    const std::string stilePrima = GTEST_FLAG_GET(death_test_style);
    // "threadsafe" runs the test binary again for the child, so its statics start fresh; a plain
    // fork would inherit a decision already taken here.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The mode reads as by hand until the first registration; the second, with no options left,
    // must not change it. Expectations failing in the child would not reach the parent, so the
    // result travels as the exit code.
    EXPECT_EXIT(
        {
            impostaArgomentiProcesso({"/opt/velto/bin/Velto", "--dopo-riavvio", "4242", "17"});
            bool giusto = modoApertura() == ModoApertura::aMano;
            registraApertura();
            giusto = giusto && modoApertura() == ModoApertura::riavvioSilenzioso;
            impostaArgomentiProcesso({"/opt/velto/bin/Velto"});
            registraApertura();
            giusto = giusto && modoApertura() == ModoApertura::riavvioSilenzioso;
            std::_Exit(giusto ? 0 : 1);   // the process's statics are not ours to tear down here
        },
        ::testing::ExitedWithCode(0), "");
    // The flag is global to the binary, so later death tests get their style back.
    GTEST_FLAG_SET(death_test_style, stilePrima);
}

}  // namespace
}  // namespace velto
