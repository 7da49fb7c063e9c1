/*
 * Pins down the arithmetic of the kit's layouts and dotted fields, then what its scroll fade,
 * pictograms and glyphs show. Sizes are mostly asked straight from sizeHint and heightForWidth,
 * with expected pixels worked out by hand from dot, gap and width. What depends on a widget being
 * laid out, such as the columns in use or whether more waits below, is read only after it is shown
 * and its events have run. Drawings are checked through single pixels of an image, or points of a
 * path.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

#include "interfaccia/AppDiProva.h"
#include "interfaccia/Puntini/CampoElastico.h"
#include "interfaccia/Puntini/CasellaElenco.h"
#include "interfaccia/Puntini/CampoPuntini.h"
#include "interfaccia/Puntini/Disposizioni.h"
#include "interfaccia/Puntini/FigurePuntini.h"
#include "interfaccia/Puntini/Pittogramma.h"
#include "interfaccia/Puntini/ScorreConSfumatura.h"
#include "interfaccia/Puntini/Sonde.h"

namespace velto::prova {
namespace {

class Disposizioni : public ::testing::Test {
protected:
    // Runs before each test body, since Qt cannot build a widget until an application object
    // exists.
    void SetUp() override { appDiProva(); }
};

// Dots of 6 with gaps of 3 make a pitch of 9, so n dots in a row take 9n - 3; the sizes expected
// of these fields follow from that.
CampoElasticoDati elastico(int totale, std::optional<int> ideali = std::nullopt, double crescita = 1) {
    CampoElasticoDati d;
    d.totale = totale, d.diametro = 6, d.spazio = 3, d.ideali = ideali, d.crescita = crescita;
    return d;
}

TEST_F(Disposizioni, CampoElasticoColonneEAltezzePerLarghezza) {
    CampoElastico c(elastico(100));
    EXPECT_TRUE(c.hasHeightForWidth());
    // 303 wide holds (303 + 3) / 9 = 34 columns, so 100 dots need 3 rows: 3 × 9 - 3 = 24 high.
    EXPECT_EQ(c.sizeHint(), QSize(303, 24));
    EXPECT_EQ(c.heightForWidth(303), 24);
    // (90 + 3) / 9 = 10.3 gives 10 columns and 10 rows, 10 × 9 - 3 = 87 high.
    EXPECT_EQ(c.heightForWidth(90), 87);
    EXPECT_EQ(c.heightForWidth(0), 9 * 100 - 3);  // one dot wide, a hundred rows
    c.resize(90, 87);
    c.show();
    smaltisciEventi();
    EXPECT_EQ(c.campoAttuale().colonne, 10);

    // Twenty columns at full size would need 177, so the dots shrink, but no further than 4.8,
    // which is 0.8 of 6. With the gap shrunk alike to 2.4, (90 + 2.4) / 7.2 = 12.8, and 12 columns
    // fit instead of the twenty asked for.
    CampoElastico ideale(elastico(100, 20, 2));
    ideale.resize(90, ideale.heightForWidth(90));
    ideale.show();
    smaltisciEventi();
    EXPECT_DOUBLE_EQ(ideale.campoAttuale().diametro, 4.8);
    EXPECT_EQ(ideale.campoAttuale().colonne, 12);

    CampoElastico vuoto(elastico(0));
    EXPECT_EQ(vuoto.heightForWidth(200), 0);
}

TEST_F(Disposizioni, CampoElasticoCentratoStaNelMezzo) {
    CampoElasticoDati d = elastico(5);
    d.centrato = true;
    CampoElastico c(d);
    c.resize(200, c.heightForWidth(200));
    c.show();
    smaltisciEventi();
    // Five dots take 42, which leaves 158 to share: the field starts at 79.
    EXPECT_DOUBLE_EQ(c.xCampo(), (200 - (5 * 9 - 3)) / 2.0);
}

TEST_F(Disposizioni, ColonneUgualiPoggianoSulFondo) {
    QWidget w;
    auto* l = new ColonneUguali(8, &w);
    std::vector<QWidget*> figli;
    for (int h : {20, 40, 30}) {
        auto* f = new QWidget;
        f->setFixedHeight(h);
        l->addWidget(f);
        figli.push_back(f);
    }
    EXPECT_EQ(l->sizeHint().width(), 900);
    EXPECT_EQ(l->heightForWidth(300), 40);
    // Two gaps of 8 leave 284 for three columns of 94.6667, so the second starts at 94.6667 + 8
    // and the third at twice that.
    EXPECT_NEAR(l->xColonna(1, 300), 102.6667, 1e-4);
    EXPECT_NEAR(l->xColonna(2, 300), 205.3333, 1e-4);
    l->setGeometry(QRect(0, 0, 300, 100));
    // The exact positions are rounded one by one, 102.67 to 103 and 205.33 to 205, and so is the
    // width, 94.67 to 95; the last column still ends at 300.
    const int xs[] = {0, 103, 205};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(figli[i]->geometry().x(), xs[i]);
        // QRect::bottom() is top + height - 1, hence 99 in a rectangle 100 high.
        EXPECT_EQ(figli[i]->geometry().bottom(), 99);  // all on the bottom edge
        EXPECT_EQ(figli[i]->width(), 95);
    }
    ColonneUguali senzaFigli(8);
    EXPECT_EQ(senzaFigli.heightForWidth(300), 0);
}

TEST_F(Disposizioni, AltezzaDaLarghezzaENumeriStrani) {
    // The first function gives the height for a width, the second the ideal width: 120 wide, so 60
    // high.
    DisposizioneAltezza d([](double w) { return w / 2; }, [] { return 120.0; });
    EXPECT_EQ(d.sizeHint(), QSize(120, 60));
    EXPECT_EQ(d.heightForWidth(50), 25);
    EXPECT_EQ(d.heightForWidth(0), 0);
    // Neither NaN nor infinity has a meaningful int value, so they must be caught before the
    // conversion: the first becomes 0, the second Qt's largest widget size.
    DisposizioneAltezza strana([](double) { return std::nan(""); }, [] { return INFINITY; });
    EXPECT_EQ(strana.heightForWidth(50), 0);
    EXPECT_EQ(strana.sizeHint().width(), QWIDGETSIZE_MAX);
    EXPECT_EQ(pixelDaPunti(-4), 0);
    // Fractions round up, so that the last part of a drawing is not cut.
    EXPECT_EQ(pixelDaPunti(17.39), 18);
}

TEST_F(Disposizioni, FileReteAltezzaSeguitaLaLarghezza) {
    FileReteDati dati;
    dati.totale = 20;
    FileRete f(dati);
    EXPECT_TRUE(f.hasHeightForWidth());
    EXPECT_EQ(f.heightForWidth(200), 18);  // 2.4 × 200 / 27.6 = 17.39
    // 2.4 × 4 = 9.6, rounded up to 10; without the clamp the width alone would give 3.48, so 4.
    EXPECT_EQ(f.heightForWidth(40), 10);   // the dot clamps to 4
    EXPECT_EQ(f.sizeHint().width(), int(std::ceil(12.6 * 20 - 3.6)));
}

TEST_F(Disposizioni, CampoPuntiniMisuraFissa) {
    CampoPuntiniDati d;
    d.totale = 7, d.colonne = 3, d.diametro = 6, d.spazio = 4;
    CampoPuntini c(d);
    // Seven dots in 3 columns fill 3 rows, the last with one dot; each side is 3 × 6 + 2 × 4 = 26.
    EXPECT_EQ(c.size(), QSize(26, 26));
    d.totale = 0;
    c.impostaDati(d);
    EXPECT_EQ(c.height(), 0);
    d.totale = -5, d.colonne = 0;
    c.impostaDati(d);
    c.resize(10, 10);
    QImage i(10, 10, QImage::Format_ARGB32);
    c.render(&i);  // nothing to draw, nothing breaks
}

TEST_F(Disposizioni, ScorreConSfumaturaSoloQuandoAltroAttendeSotto) {
    auto alto = [](int h) {
        auto* w = new QWidget;
        w->setMinimumHeight(h);
        return w;
    };
    ScorreConSfumatura corto(alto(50));
    corto.resize(200, 160);
    corto.show();
    // Laid out and still: whether more waits below is known by then.
    ASSERT_TRUE(vistaFerma(corto));
    EXPECT_FALSE(corto.altroSotto());
    EXPECT_EQ(corto.area()->viewport()->graphicsEffect(), nullptr);

    ScorreConSfumatura lungo(alto(1000));
    lungo.resize(200, 160);
    lungo.show();
    // Waits for the answer to turn true, because the scroll range is known only once the content
    // has been laid out.
    EXPECT_TRUE(aspettaFinche([&] { return lungo.altroSotto(); }));

    EXPECT_TRUE(lungo.altroSotto());
    QScrollBar* b = lungo.area()->verticalScrollBar();
    b->setValue(b->maximum());
    EXPECT_FALSE(lungo.altroSotto());
    b->setValue(b->maximum() - 2);  // 2 points left is not "more below"
    EXPECT_FALSE(lungo.altroSotto());
}

// A control reached by the keyboard near the lower edge scrolls clear of the
// fade: a focused tick there would otherwise read at a fraction of its contrast.
TEST_F(Disposizioni, IlFuocoNonStaSottoLaSfumatura) {
    auto* colonna = new QWidget;
    auto* l = new QVBoxLayout(colonna);
    std::vector<QWidget*> righe;
    for (int i = 0; i < 40; ++i) {
        auto* r = new QWidget;
        r->setFixedHeight(30);
        l->addWidget(r);
        righe.push_back(r);
    }
    ScorreConSfumatura lungo(colonna);
    lungo.resize(300, 700);
    lungo.show();
    ASSERT_TRUE(aspettaFinche([&] { return lungo.altroSotto(); }));
    // The fade starts at a fraction of the viewport's height; truncating to int keeps the limit on
    // the strict side.
    const int chiaro = int(lungo.area()->viewport()->height() * inizioSfumatura);
    for (QWidget* r : {righe[20], righe[30]}) {
        mostraNelloScorrimento(r);
        // The row's lower edge in viewport coordinates, which already take in how far the content
        // has scrolled.
        const int fondo = r->mapTo(lungo.area()->viewport(), QPoint(0, r->height())).y();
        EXPECT_LE(fondo, chiaro) << "the row ends at " << fondo << ", in the fade from " << chiaro;
    }
}

TEST_F(Disposizioni, PittogrammaVuotoEStirato) {
    const Inchiostri k = Inchiostri::per(Schema::chiaro);
    QImage i(40, 20, QImage::Format_ARGB32);
    i.fill(Qt::white);
    {
        // The block ends this painter before the pixels are read and the next painter opens: an
        // image takes one at a time.
        QPainter p(&i);
        Pittogramma::disegna(p, Pittogramma::Tipo::mouse, QRectF(0, 0, 0, 0), k);
    }
    EXPECT_EQ(i.pixelColor(20, 10), QColor(Qt::white));
    {
        QPainter p(&i);
        Pittogramma::disegna(p, Pittogramma::Tipo::mouse, QRectF(0, 0, 40, 20), k);
    }
    EXPECT_TRUE(coloreVicino(i.pixelColor(20, 14), k.inchiostro));  // body
    EXPECT_TRUE(coloreVicino(i.pixelColor(20, 5), k.fondo));       // the wheel slot, stretched
    EXPECT_TRUE(coloreVicino(i.pixelColor(6, 10), {1, 1, 1, 1}));  // left of the body, stretched twice as wide
    Pittogramma nulla(Pittogramma::Tipo::disco, 0);
    EXPECT_EQ(nulla.sizeHint(), QSize(0, 0));
}

TEST_F(Disposizioni, GlifiScalatiESpostatiEBuchiPariDispari) {
    for (VoceIndice v : tutteLeVoci) {
        const QRectF piccolo = glifoPerVoce(v, QRectF(0, 0, 18, 18)).pieno.boundingRect();
        const QRectF grande = glifoPerVoce(v, QRectF(10, 20, 36, 36)).pieno.boundingRect();
        // From 18 to 36 the scale is 2 and the origin moves to (10, 20), so a left edge at 3 would
        // land at 10 + 2 × 3 = 16.
        EXPECT_NEAR(grande.left(), 10 + 2 * piccolo.left(), 1e-6);
        EXPECT_NEAR(grande.top(), 20 + 2 * piccolo.top(), 1e-6);
        EXPECT_NEAR(grande.width(), 2 * piccolo.width(), 1e-6);
        EXPECT_EQ(glifoPerVoce(v, QRectF(0, 0, 18, 18)).pieno.fillRule(), Qt::OddEvenFill);
    }
    // Filled with the non-zero rule the holes would be ink: the even-odd rule makes them.
    const std::pair<VoceIndice, QPointF> buchi[] = {{VoceIndice::spazio, {12.8, 9}},
                                                   {VoceIndice::ai, {9, 7.75}},
                                                   {VoceIndice::disinstalla, {9, 9}},
                                                   {VoceIndice::rimedi, {7.7, 7.7}},
                                                   {VoceIndice::privacy, {9, 9}}};
    for (const auto& [voce, punto] : buchi) {
        // The path is a copy, so its fill rule can be changed below. Both checks are needed: a
        // point outside the glyph would also pass the first, and only the second shows that an
        // outline encloses it.
        QPainterPath p = glifoPerVoce(voce, QRectF(0, 0, 18, 18)).pieno;
        EXPECT_FALSE(p.contains(punto)) << int(voce);
        p.setFillRule(Qt::WindingFill);
        EXPECT_TRUE(p.contains(punto)) << int(voce);
    }
    EXPECT_NO_THROW(glifoPerVoce(VoceIndice::generale, QRectF(0, 0, 0, 0)));
}

}  // namespace
}  // namespace velto::prova
