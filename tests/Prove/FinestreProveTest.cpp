// The tours' windows and picture files: the forced scheme, the first page, the
// hidden window buttons, the panel's card, the off-screen render and the
// report lines.
#include "Prove/FinestreProve.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QTest>

#include "Prove/AiutiProve.h"
#include "Prove/CatturaFinestra.h"
#include "Prove/ImmagineFinestra.h"
#include "FotoProva.h"
#include "interfaccia/Puntini/AspettoApp.h"
#include "interfaccia/FinestraGrande/RicordiFinestra.h"
#include "interfaccia/FinestraVetro/FinestraSagomata.h"
#include "interfaccia/Monitor/Monitor.h"
#include "interfaccia/Monitor/PannelloPuntini.h"
#include "AppProve.h"
#include "supporto/Fixture.h"

namespace velto::Prove {
namespace {

// The forced scheme lives for the whole process: each test gives it back.
struct SchemaRimesso {
    // The order matters: applying first would keep the forced scheme, while after the reset the
    // application goes back to its own choice.
    ~SchemaRimesso() {
        schemaForzato().reset();
        AspettoApp::condiviso().applica();
    }
};

TEST(FinestreProve, LaFinestraScuraPartiDallaPrimaPagina) {
    prova::appProve();
    SchemaRimesso rimesso;
    RicordiFinestra::condivisi().voceRicordata = VoceIndice::sicurezza;
    RicordiFinestra::condivisi().apparsoRicordato = true;
    // A QPointer turns null when its object is deleted, which is how the waits below see that a
    // closed window is really gone.
    QPointer<FinestraSagomata> f = apriFinestraProve(true);
    ASSERT_TRUE(f);
    EXPECT_EQ(AspettoApp::condiviso().schema(), Schema::scuro) << "the tour's scheme wins over the setting";
    EXPECT_EQ(f->size(), QSize(larghezzaFinestraProvePunti, altezzaFinestraProvePunti));
    EXPECT_TRUE(f->isVisible());
    for (QAbstractButton* b : f->pulsanti()) {
        // The cast gives null for a button without an opacity effect, so the check after it must
        // stop the test before the opacity is read.
        const auto* e = qobject_cast<QGraphicsOpacityEffect*>(b->graphicsEffect());
        ASSERT_TRUE(e);
        EXPECT_EQ(e->opacity(), 0.0);
    }
    const auto foto = immagineFinestra(f, false);
    ASSERT_TRUE(foto);
    EXPECT_FALSE(prova::fotoVuota(*foto));

    bool visibile = false;
    // The callback may come later, from the event loop, so the test waits for it instead of
    // checking at once.
    rendiVisibile(f, [&] { visibile = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return visibile; }, 30000));

    EXPECT_TRUE(Monitor::condiviso().clienti().contains(clienteProve)) << "an open window keeps the readings on";
    f->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.isNull(); }, 30000)) << "closing releases the window";
    QPointer<FinestraSagomata> chiara = apriFinestraProve(false);
    EXPECT_EQ(AspettoApp::condiviso().schema(), Schema::chiaro) << "the next window opened light turns it back";
    chiara->close();
    // The client may leave the monitor only when both windows are gone, so this wait must come
    // before the last check.
    EXPECT_TRUE(QTest::qWaitFor([&] { return chiara.isNull(); }, 30000));
    EXPECT_FALSE(Monitor::condiviso().clienti().contains(clienteProve)) << "no reading runs on once the windows are gone";
}

TEST(FinestreProve, IlPannelloStaSullaSuaCarta) {
    prova::appProve();
    SchemaRimesso rimesso;
    const PannelloProve p = apriPannelloProve(false);
    ASSERT_TRUE(p.finestra && p.vista);
    EXPECT_EQ(p.vista->parentWidget(), p.finestra);
    EXPECT_GE(p.finestra->height(), p.vista->height());
    EXPECT_GT(p.vista->height(), 0);
    const auto foto = immagineFinestra(p.finestra, true);
    ASSERT_TRUE(foto);
    // With the second argument true the picture is wider than the window by 140 pixels in all, the
    // room around it for the shadow.
    EXPECT_EQ(foto->width(), p.finestra->width() + 140);
    p.finestra->close();
    EXPECT_TRUE(Monitor::condiviso().clienti().contains(clienteProve)) << "a hidden card is still the caller's";
    // Unlike the large window above, the panel is not deleted by closing, so the test must delete
    // it; only that takes its client off the monitor.
    delete p.finestra;
    EXPECT_FALSE(Monitor::condiviso().clienti().contains(clienteProve)) << "the card dropped, its readings stop";
}

TEST(FinestreProve, DisegnoFuoriSchermo) {
    prova::appProve();
    prova::CartellaTemporanea t;
    QWidget vista;
    vista.setFixedSize(100, 50);
    vista.setStyleSheet("background: #3070b0");
    renderizzaPNG(&vista, 2, (t / "vista.png").string());
    const QImage letta = prova::leggiFoto(t / "vista.png");
    EXPECT_EQ(letta.size(), QSize(200, 100)) << "two pixels per point at scale 2";
    // This point lies outside the 100 by 50 of the unscaled view, so it has the right colour only
    // if the drawing itself was enlarged and not just the canvas.
    EXPECT_EQ(QColor(letta.pixel(150, 80)), QColor("#3070b0"));

    // A scale of 0 would give a picture without pixels, so no file may appear.
    renderizzaPNG(&vista, 0, (t / "zero.png").string());
    EXPECT_FALSE(std::filesystem::exists(t / "zero.png"));
    renderizzaPNG(&vista, 1, (t / "manca/vista.png").string());
    EXPECT_FALSE(std::filesystem::exists(t / "manca")) << "no folder is created";
}

TEST(FinestreProve, RigheDelRapporto) {
    prova::CartellaTemporanea t;
    ASSERT_TRUE(scriviRighe({"a", "b"}, t.percorso().string(), "due.md"));
    // This form, with folder and name apart, ends the last line with a line feed too; the form
    // that takes one path writes "a\nb" without it.
    EXPECT_EQ(prova::leggiFile(t / "due.md"), "a\nb\n");
    ASSERT_TRUE(scriviRighe({}, t.percorso().string(), "vuoto.md"));
    EXPECT_EQ(prova::leggiFile(t / "vuoto.md"), "\n") << "an empty report is one line feed";
    // A missing folder makes the write fail, and here the caller is told by the result.
    EXPECT_FALSE(scriviRighe({"a"}, (t / "manca").string(), "x.md"));
}

}  // namespace
}  // namespace velto::Prove
