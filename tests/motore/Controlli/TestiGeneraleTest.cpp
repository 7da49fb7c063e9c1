/*
 * Checks the decisions behind the general check's screens: which screen a phase belongs to, how
 * far round the tour is, which grade is shown at rest and what its card promises. Most of it is
 * plain values in and out. The card of the deepest grade also depends on the helper service set
 * for the whole process, so the last test installs a fake one and takes it away again.
 */
#include "motore/Controlli/TestiGenerale.h"

#include <gtest/gtest.h>

#include "motore/AiutanteVelto/AiutanteFinto.h"

#include <limits>

namespace velto {
namespace {

TEST(TestiGenerale, LaSchermataSegueFaseERifinitura) {
    struct Caso {
        Fase fase;
        Rifinitura rifinitura;
        const char* identita;
    };
    // Cases with equal identity count as the same screen. Choosing and confirming share
    // "resoconto|scelta", so asking for confirmation does not change screen. Outside the report,
    // rifinitura makes no difference: fatta and scelta both give "riposo".
    for (const Caso& c : {Caso{Fase::di(FaseControllo::sezioni), Rifinitura::fatta, "riposo"},
                          Caso{Fase::di(FaseControllo::spazio), Rifinitura::scelta, "riposo"},
                          Caso{Fase::di(FaseControllo::antivirus), Rifinitura::scelta, "riposo"},
                          Caso{Fase::giro(Sezione::prestazioni), Rifinitura::scelta, "giro|prestazioni"},
                          Caso{Fase::di(FaseControllo::resoconto), Rifinitura::scelta, "resoconto|scelta"},
                          Caso{Fase::di(FaseControllo::resoconto), Rifinitura::conferma, "resoconto|scelta"},
                          Caso{Fase::di(FaseControllo::resoconto), Rifinitura::lavoro, "resoconto|lavoro"},
                          Caso{Fase::di(FaseControllo::resoconto), Rifinitura::fatta, "resoconto|fatta"}})
        EXPECT_EQ(identitaSchermata(c.fase, c.rifinitura), c.identita);
}

TEST(TestiGenerale, TestataEPuntiniDelGiro) {
    EXPECT_EQ(etichettaGiro(GradoControllo::intermedio, Sezione::prestazioni), "Controllo generale · Intermedio · 3 di 3");
    EXPECT_EQ(etichettaGiro(GradoControllo::profondo, Sezione::spazio), "Controllo generale · Profondissimo · 1 di 3");
    StatoControllo inCorso;
    inCorso.caso = StatoControllo::Caso::inCorso;
    inCorso.avanzamento = 0.4;
    // Prestazioni is the third of three sections: two whole ones plus 0.4 of its own, (2 + 0.4) /
    // 3 = 0.8.
    EXPECT_DOUBLE_EQ(quotaGiro(Sezione::prestazioni, inCorso), 0.8);
    EXPECT_DOUBLE_EQ(quotaGiro(Sezione::spazio, StatoControllo{}), 1.0 / 3);   // no state counts as whole
    inCorso.avanzamento = std::numeric_limits<double>::quiet_NaN();
    // A progress that is not a number counts as 0, so only the section before this one is counted:
    // (1 + 0) / 3.
    EXPECT_DOUBLE_EQ(quotaGiro(Sezione::sicurezza, inCorso), 1.0 / 3);
}

TEST(TestiGenerale, GradiARiposo) {
    // A choice made now comes first, then the saved text, then intermedio. The saved text must
    // match exactly: "Profondo" with a capital is not recognised and falls back.
    EXPECT_EQ(gradoMostrato(std::nullopt, std::nullopt), GradoControllo::intermedio);
    EXPECT_EQ(gradoMostrato(std::nullopt, "profondo"), GradoControllo::profondo);
    EXPECT_EQ(gradoMostrato(std::nullopt, "Profondo"), GradoControllo::intermedio);
    EXPECT_EQ(gradoMostrato(GradoControllo::leggero, "profondo"), GradoControllo::leggero);
    EXPECT_EQ(schedaGrado(GradoControllo::leggero).puntini, 3);
    EXPECT_EQ(schedaGrado(GradoControllo::intermedio).puntini, 16);
    EXPECT_EQ(schedaGrado(GradoControllo::profondo).titolo, "Profondissimo");
}

// The password is promised only to a person who can give it.
TEST(TestiGenerale, IlProfondissimoPrometteLaPasswordSoloAUnAmministratore) {
    const auto servizio = std::make_shared<prova::ServizioFinto>();
    // The service is shared by the whole process. The test keeps its own pointer so it can switch
    // amministratore between calls, and schedaGrado must give the new answer each time.
    impostaServizioAiutante(servizio);
    for (const bool amministratore : {true, false}) {
        servizio->amministratore = amministratore;
        EXPECT_EQ(schedaGrado(GradoControllo::profondo).descrizione.find("password") != std::string_view::npos,
                  amministratore);
    }
    // Taken away again so that tests running later in this process do not find the fake.
    impostaServizioAiutante(nullptr);
}

}  // namespace
}  // namespace velto
