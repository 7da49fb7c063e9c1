// A window captured at one pixel per point, and the silent failures.
#include "Prove/CatturaFinestra.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <filesystem>

#include "AppProve.h"
#include "Prove/VistaFerma.h"
#include "supporto/Fixture.h"

namespace velto::Prove {
namespace {

// Checks that a shown window becomes a picture of its own size in points, and that the picture
// survives being saved and read back. The cases that cannot work, a hidden window, a null one and
// a missing folder, must pass without a picture or a file.
TEST(CatturaFinestra, FinestraEFile) {
    prova::appProve();
    QWidget finestra;
    finestra.setStyleSheet("background: #3070b0");
    finestra.resize(300, 200);
    EXPECT_FALSE(catturaFinestra(&finestra)) << "a hidden window has no picture";
    EXPECT_FALSE(catturaFinestra(nullptr));
    finestra.show();
    // The window must have handled its pending events before the capture.
    ASSERT_TRUE(Prove::codaSmaltita(30000));
    const auto immagine = catturaFinestra(&finestra);
    ASSERT_TRUE(immagine);
    EXPECT_EQ(immagine->size(), QSize(300, 200));

    prova::CartellaTemporanea t;
    salvaPNG(*immagine, t.percorso().string(), "finestra.png");
    salvaPNG(*immagine, t.percorso().string(), "finestra.png");   // the second replaces the first
    QImage letta(QString::fromStdString((t / "finestra.png").string()));
    EXPECT_EQ(letta.size(), QSize(300, 200));
    // The missing folder is not created, and the call reports nothing, so the absent file is the
    // only sign.
    salvaPNG(*immagine, (t / "manca").string(), "x.png");
    EXPECT_FALSE(std::filesystem::exists(t / "manca/x.png"));
}

}  // namespace
}  // namespace velto::Prove
