/*
 * Checks the small shared pieces of the interface one by one: fonts, work handed to the main
 * thread, path icons, the cross-fade on a change of look, opening a section, the two kinds of dot
 * and the inherited colour scheme. The tests share a fixture that gets the test application ready
 * before each body, since widgets and fonts need one. Where an effect ends later, as a queued call
 * or a fade does, the test asserts the starting state first and then waits with aspettaFinche for
 * the final one.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontDatabase>
#include <QThread>

#include <thread>

#include "interfaccia/AppDiProva.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/Condivisi/PaginaRichiesta.h"
#include "interfaccia/Puntini/ApriPagina.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/Dissolvenza.h"
#include "motore/Sistema/EsecutorePrincipale.h"
#include "interfaccia/Puntini/IconaPercorso.h"
#include "interfaccia/Puntini/Pallino.h"
#include "interfaccia/Puntini/Sonde.h"
#include "interfaccia/Puntini/Tondino.h"

namespace velto::prova {
namespace {

class Kit : public ::testing::Test {
protected:
    void SetUp() override { appDiProva(); }
};

TEST_F(Kit, CarattereJostDa22PuntiSistemaSotto) {
    // 22 is the smallest size that gets Jost. Sizes go in as points of the design and come out
    // multiplied by 0.75, so 22 becomes 16.5.
    const QFont grande = carattere(QStringLiteral("Bold"), 22);
    EXPECT_DOUBLE_EQ(grande.pointSizeF(), 22 * 0.75);
    if (QFontDatabase::hasFamily(QStringLiteral("Jost"))) {
        // QFontInfo tells which face was really matched, while QFont only repeats what was asked
        // for.
        EXPECT_EQ(QFontInfo(grande).family(), QStringLiteral("Jost"));
        EXPECT_EQ(QFontInfo(grande).weight(), QFont::Bold);
    } else {
        // The typeface is optional: without it the system's face stands in, at the same weight.
        EXPECT_EQ(grande.family(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
        EXPECT_EQ(grande.weight(), QFont::Bold);
    }
    // Just under the limit the system face takes over and the size is adjusted too: 21.9 counts as
    // 20.5, 12.5 as 12, and 9 grows to 10, each then multiplied by 0.75.
    const QFont bold = carattere(QStringLiteral("Bold"), 21.9);
    EXPECT_NE(bold.family(), QStringLiteral("Jost"));
    EXPECT_EQ(bold.weight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(bold.pointSizeF(), 20.5 * 0.75);
    const QFont medio = carattere(QStringLiteral("Medium"), 12.5);
    EXPECT_EQ(medio.weight(), QFont::Normal);
    EXPECT_DOUBLE_EQ(medio.pointSizeF(), 12 * 0.75);
    const QFont semi = carattere(QStringLiteral("Semi"), 9);
    EXPECT_EQ(semi.weight(), QFont::DemiBold);
    EXPECT_DOUBLE_EQ(semi.pointSizeF(), 10 * 0.75);
}

TEST_F(Kit, EseguiSulPrincipaleSubitoOInCoda) {
    int volte = 0;
    eseguiSulPrincipale([&] { ++volte; });
    EXPECT_EQ(volte, 1);  // on the main thread: at once

    QThread* principale = QThread::currentThread();
    QThread* dove = nullptr;
    std::thread altro([&] { eseguiSulPrincipale([&] { dove = QThread::currentThread(); }); });
    // The join blocks this thread without turning its event loop, so the queued call cannot have
    // run when dove is checked next.
    altro.join();
    EXPECT_EQ(dove, nullptr);  // queued, the caller did not wait
    EXPECT_TRUE(aspettaFinche([&] { return dove != nullptr; }));
    EXPECT_EQ(dove, principale);
}

TEST_F(Kit, IconaUnaVoltaPerPercorsoELatoIntero) {
    const QImage a = iconaDelPercorso("/tmp", 32);
    ASSERT_FALSE(a.isNull());
    // Pictures hold two pixels for each point of the side: 32 gives 64.
    EXPECT_EQ(a.width(), 64);
    // Equal cache keys mean the same stored picture, not merely equal pixels. A side of 32.6 must
    // share the entry of 32, so the fraction is cut off and not rounded to 33.
    EXPECT_EQ(iconaDelPercorso("/tmp", 32).cacheKey(), a.cacheKey());
    EXPECT_EQ(iconaDelPercorso("/tmp", 32.6).cacheKey(), a.cacheKey());
    EXPECT_NE(iconaDelPercorso("/tmp", 16).cacheKey(), a.cacheKey());
    EXPECT_FALSE(iconaDelPercorso("/non/esiste", 16).isNull());
    // Sides that cannot be a picture's size give a null image. NaN, infinity and 1e12 also have no
    // valid conversion to int, so they must be refused before one.
    for (double lato : {0.0, -3.0, std::nan(""), double(INFINITY), 1e12}) EXPECT_TRUE(iconaDelPercorso("/tmp", lato).isNull());
    QImage daAltroFilo;
    std::thread altro([&] { daAltroFilo = iconaDelPercorso("/usr", 24); });
    altro.join();
    EXPECT_EQ(daAltroFilo.width(), 48);
}

TEST_F(Kit, DissolvenzaSoloSulleFinestreVisibili) {
    // With no window on screen the change still runs and its result is handed back, while the fade
    // reports zero windows.
    EXPECT_EQ(cambiaAspettoConDissolvenza([] { return 7; }), 7);
    EXPECT_EQ(avviaDissolvenza(), 0);
    QWidget finestra;
    finestra.resize(120, 80);
    finestra.show();
    ASSERT_TRUE(aspettaFinche([&] { return finestra.isVisible(); }));
    bool cambiato = false;
    cambiaAspettoConDissolvenza([&] { cambiato = true; });
    EXPECT_TRUE(cambiato);
    // The window has no children of its own, so the single one found is the overlay, which must
    // also remove itself when the fade ends.
    EXPECT_EQ(finestra.findChildren<QWidget*>().size(), 1);  // the fading picture
    EXPECT_TRUE(aspettaFinche([&] { return finestra.findChildren<QWidget*>().isEmpty(); }));
}

TEST_F(Kit, ApriPaginaSezioneLaPrimaVoltaAvvisaLaSecondaNo) {
    Controlli controlli;
    int allInizio = 0, avvisi = 0;
    QObject::connect(&controlli, &Controlli::sezioneAllInizio, [&](Sezione s) {
        EXPECT_EQ(s, Sezione::sicurezza);
        ++allInizio;
    });
    PaginaRichiesta& pagina = PaginaRichiesta::condivisa();
    // The page is shared by the whole process, so an entry left by another test is cleared first,
    // before the counter is connected.
    pagina.impostaVoce(std::nullopt);
    auto c = QObject::connect(&pagina, &PaginaRichiesta::voceCambiata, [&] { ++avvisi; });
    EXPECT_FALSE(apriPaginaSezione(Sezione::sicurezza, controlli));
    EXPECT_EQ(pagina.voce(), VoceIndice::sicurezza);
    EXPECT_TRUE(apriPaginaSezione(Sezione::sicurezza, controlli));
    // The second request finds the section already open: no further change is announced, but the
    // return to the top is signalled both times.
    EXPECT_EQ(avvisi, 1);
    EXPECT_EQ(allInizio, 2);
    // The shared page outlives this test, and the connected lambda refers to a local counter.
    QObject::disconnect(c);
}

TEST_F(Kit, PallinoPassaDalVecchioColoreAlNuovoSenzaSalti) {
    QWidget radice;
    impostaSchema(&radice, Schema::scuro);
    auto* p = new Pallino(Pallino::Stato::vuoto, &radice);
    const Inchiostri k = Inchiostri::per(Schema::scuro);
    EXPECT_EQ(p->accessibleName(), QStringLiteral("non scelto"));
    p->impostaStato(Pallino::Stato::pieno);
    EXPECT_EQ(p->coloreAttuale(), k.vuoto);  // the fade starts where it was
    // The accessible name changes at once, while the colour is still at the start of its fade.
    EXPECT_EQ(p->accessibleName(), QStringLiteral("scelto"));
    EXPECT_TRUE(aspettaFinche([&] { return p->coloreAttuale() == k.inchiostro; }));
    p->impostaStato(Pallino::Stato::mezzo);
    EXPECT_EQ(p->accessibleName(), QStringLiteral("scelto in parte"));
    EXPECT_EQ(Pallino::coloreDi(Pallino::Stato::mezzo, k), mescolaColori(k.inchiostro, k.vuoto, 0.45));
}

TEST_F(Kit, TondinoOttoPuntiInMezzoAlSuoQuadrato) {
    const QColor verde(52, 199, 89);
    for (const int lato : {8, 30}) {
        SCOPED_TRACE(lato);
        Tondino t(verde, lato);
        EXPECT_EQ(t.size(), QSize(lato, lato));
        QImage foto(lato, lato, QImage::Format_ARGB32_Premultiplied);
        foto.fill(Qt::transparent);
        // DrawChildren alone leaves out the widget's background, so what the dot does not paint
        // stays transparent.
        t.render(&foto, QPoint(), QRegion(), QWidget::DrawChildren);
        const double mezzo = lato / 2.0;
        EXPECT_EQ(pixelInPunti(foto, mezzo, mezzo), verde);
        EXPECT_EQ(pixelInPunti(foto, mezzo - 3, mezzo), verde) << "8 points across";
        EXPECT_EQ(pixelInPunti(foto, mezzo + 2.5, mezzo), verde);
        EXPECT_EQ(pixelInPunti(foto, mezzo - 2, mezzo - 2), verde);
        EXPECT_EQ(pixelInPunti(foto, 0, 0).alpha(), 0) << "a round dot, not a square";
        // In a square of 8 the dot touches the edges and these probes would fall outside the
        // picture. In one of 30 it spans 11 to 19, and the probes land on pixels 10 and 19.
        if (lato > 10) {
            EXPECT_EQ(pixelInPunti(foto, mezzo - 5, mezzo).alpha(), 0) << "no wider than 8 points";
            EXPECT_EQ(pixelInPunti(foto, mezzo + 4.5, mezzo).alpha(), 0);
        }
    }
}

TEST_F(Kit, SchemaDalPiuVicinoAntenato) {
    QWidget radice;
    // Declared after its parent, the child is destroyed first and detaches itself, so the parent
    // never tries to delete an object on the stack.
    QWidget figlio(&radice);
    impostaSchema(&radice, Schema::scuro);
    EXPECT_EQ(schemaDi(&figlio), Schema::scuro);
    impostaSchema(&figlio, Schema::chiaro);
    EXPECT_EQ(schemaDi(&figlio), Schema::chiaro);
    EXPECT_EQ(inchiostriDi(&radice).fondo, Colore::da8bit(14, 14, 14));
}

}  // namespace
}  // namespace velto::prova
