/*
 * Checks the decision whether the app may restart itself now, should try again later or should
 * stop trying. Each test starts from a state that passes and spoils one condition, then reads the
 * outcome, the delay, the attempt count and the trace text from valutaRiavvio. The reason to wait
 * is worked out separately by motivoPerAspettare, whose texts are of the kind the state carries in
 * its motivo field.
 */
#include "motore/Avvio/DecisioneRiavvio.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

using Esito = DecisioneRiavvio::Esito;
constexpr double adesso = 1'765'000'000;

// One byte over the threshold is the smallest footprint that goes on to a restart, so a test that
// gets another outcome owes it to the field it changed.
StatoControlloRiavvio pronto() {
    StatoControlloRiavvio s;
    s.permesso = true;
    s.improntaByte = misure::sogliaImprontaByte + 1;
    s.adesso = adesso;
    return s;
}

TEST(DecisioneRiavvio, SogliaDellImpronta) {
    auto s = pronto();
    // 26,214,400 is 25 × 1024 × 1024: the threshold itself still stops, and one byte more prepares
    // the restart.
    s.improntaByte = 26'214'400;
    auto d = valutaRiavvio(s);
    EXPECT_EQ(d.esito, Esito::fermati);
    EXPECT_EQ(d.traccia, "memoria 25 MB: non serve");
    s.improntaByte = 26'214'401;
    EXPECT_EQ(valutaRiavvio(s).esito, Esito::prepara);   // "riavvio.ultimo" absent: the spacing passes
    s.improntaByte = 0;                                   // unreadable
    EXPECT_EQ(valutaRiavvio(s).esito, Esito::fermati);
}

TEST(DecisioneRiavvio, NienteSeApertoNonPermessoOGiaInCorso) {
    // Each round spoils one field: something open, already in progress, then permission withdrawn,
    // which is why the value assigned is false just for i = 2.
    for (int i = 0; i < 3; ++i) {
        auto s = pronto();
        (i == 0 ? s.qualcosaAperto : i == 1 ? s.inCorso : s.permesso) = i != 2;
        const auto d = valutaRiavvio(s);
        EXPECT_EQ(d.esito, Esito::fermati);
        EXPECT_TRUE(d.traccia.empty());
    }
}

TEST(DecisioneRiavvio, SpaziaturaDalloScorso) {
    auto s = pronto();
    // The wait is what is left of 600 s plus one second: 600 - 300 + 1 = 301. For a last restart
    // in the future the elapsed time counts as zero, giving 601.
    s.ultimoRiavvio = adesso - 300;
    auto d = valutaRiavvio(s);
    EXPECT_EQ(d.esito, Esito::riprova);
    EXPECT_DOUBLE_EQ(d.traSecondi, 301);
    EXPECT_EQ(d.traccia, "ultimo riavvio 300 s fa: aspetto");
    // A clock set back a day waits no longer than the spacing.
    s.ultimoRiavvio = adesso + 86400;
    EXPECT_DOUBLE_EQ(valutaRiavvio(s).traSecondi, 601);
}

TEST(DecisioneRiavvio, RinviiFinoAlQuindicesimo) {
    auto s = pronto();
    s.motivo = "una finestra aperta";
    // The count includes the present try: 13 becomes 14 and waits 120 s, 14 becomes 15 and gives
    // up.
    s.tentativi = 13;
    auto d = valutaRiavvio(s);
    EXPECT_EQ(d.esito, Esito::riprova);
    EXPECT_DOUBLE_EQ(d.traSecondi, 120);
    EXPECT_EQ(d.tentativi, 14);
    EXPECT_EQ(d.traccia, "non ora: una finestra aperta (tentativo 14)");
    s.tentativi = 14;
    d = valutaRiavvio(s);
    EXPECT_EQ(d.esito, Esito::fermati);
    EXPECT_EQ(d.tentativi, 15);
}

// Conditions pile up from the weakest to the strongest and none is cleared, so each new text
// proves that its condition outranks those set before it.
TEST(DecisioneRiavvio, OrdineDeiMotivi) {
    EXPECT_EQ(motivoPerAspettare({}), std::nullopt);
    CondizioniRiavvio c;
    c.mouseSullaBarra = true;
    EXPECT_EQ(motivoPerAspettare(c), "il mouse sul pannello in alto dello schermo");
    c.finestraVisibile = true;
    EXPECT_EQ(motivoPerAspettare(c), "una finestra aperta");
    c.processiFigli = 1;
    EXPECT_EQ(motivoPerAspettare(c), "un processo a parte al lavoro");
    c.antivirus = FaseAntivirus::sposto;
    EXPECT_EQ(motivoPerAspettare(c), "la scansione o la quarantena");
    c.lavoroMonitor = Lavoro::confermaPulizia;   // waiting for a confirmation is no work
    EXPECT_EQ(motivoPerAspettare(c), "la scansione o la quarantena");
    c.lavoroMonitor = Lavoro::pulisco;
    EXPECT_EQ(motivoPerAspettare(c), "un lavoro del pannello");
    c.rifSpazio = Rifinitura::lavoro;
    EXPECT_EQ(motivoPerAspettare(c), "un controllo o una pulizia");
}

}  // namespace
}  // namespace velto
