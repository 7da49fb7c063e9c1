/*
 * Checks the list of steps, which builds rows only for a window around the step at work and counts
 * the others in words, and the final summary with its coloured dots. The first test tries the
 * window computation alone; the others build widgets, feed them made-up steps and read back what
 * they show. Rows and labels are found by object name, so renaming one in the views breaks these
 * tests even if the page looks the same. Colours are read from the centre pixel of a grabbed dot.
 */
#include "interfaccia/PagineAPassi/ElencoPassi.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <cstdlib>

#include "interfaccia/AppDiProva.h"
#include "interfaccia/Controlli/VistaRiassunto.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/PagineAPassi/PezziSpazio.h"
#include "interfaccia/Puntini/ConTempo.h"

namespace velto {
namespace {

using Stato = PassoVelto::Stato;

// Builds n steps: the first `fatte` done, the next one working if asked, the rest waiting.
// lineeDi(3, 1, true) gives fatto, inCorso, attesa. With fatte equal to n no index is left to be
// working, whatever the flag says.
std::vector<PassoVelto> lineeDi(std::size_t n, std::size_t fatte, bool unaInCorso) {
    std::vector<PassoVelto> v;
    for (std::size_t i = 0; i < n; ++i) {
        const Stato s = i < fatte ? Stato::fatto : (i == fatte && unaInCorso ? Stato::inCorso : Stato::attesa);
        v.push_back({"p" + std::to_string(i), Sezione::spazio, "Cache " + std::to_string(i), "12 MB", s, ""});
    }
    return v;
}

// An empty string stands for a label that is missing, hidden or blank alike. isVisibleTo() asks
// whether the label would show if `w` did, so this also works on a list that was never shown.
QString testoDi(const QWidget& w, const char* nome) {
    const auto* l = w.findChild<QLabel*>(nome);
    return l && l->isVisibleTo(&w) ? l->text() : QString();
}

// Counts the rows really built, at any depth and even if hidden, which is what proves that a long
// list stays cheap.
int righeMostrate(const QWidget& w) {
    int n = 0;
    for (const QWidget* c : w.findChildren<QWidget*>())
        if (c->objectName().startsWith("passo:")) ++n;
    return n;
}

TEST(ElencoPassi, FinestraAttornoAlPassoInCorso) {
    struct Caso {
        std::size_t n, fatte;
        bool inCorso;
        std::size_t massimo;
        // The first line shown, the one past the last, and whether the clock has to run.
        FinestraPassi attesa;
    };
    const std::vector<Caso> casi = {
        {0, 0, false, 5, {0, 0, false}},
        {20, 10, true, 5, {8, 13, true}},    // two finished lines above the working one
        {20, 19, true, 5, {15, 20, true}},   // near the end the window stops at the last line
        {20, 7, false, 5, {4, 9, true}},     // none working: the last line no longer waiting
        {20, 0, false, 5, {0, 5, true}},     // all waiting
        {20, 20, false, 5, {15, 20, false}}, // all done: the clock stops
        {3, 1, true, 5, {0, 3, true}},       // room for every line
    };
    for (const auto& c : casi) EXPECT_EQ(finestraPassi(lineeDi(c.n, c.fatte, c.inCorso), c.massimo), c.attesa) << c.n << "/" << c.fatte;
    EXPECT_DOUBLE_EQ(pulsazionePasso(0), 0.7);
}

TEST(ElencoPassi, ContiPrimaEDopoESoloLeRigheDellaFinestra) {
    prova::appDiProva();
    // Window 8 to 13 of 20: eight lines stand before it and 20 - 13 = 7 after it.
    ElencoPassi e(lineeDi(20, 10, true), 5);
    EXPECT_EQ(righeMostrate(e), 5);
    EXPECT_EQ(testoDi(e, "prima"), "8 passi già fatti");
    EXPECT_EQ(testoDi(e, "dopo"), "e altri 7 dopo");

    // A list of hundreds of lines still builds a handful of rows.
    e.impostaPassi(lineeDi(500, 1, true));
    EXPECT_EQ(righeMostrate(e), 5);
    EXPECT_EQ(testoDi(e, "prima"), "");   // nothing before the first line
    e.impostaPassi(lineeDi(500, 3, true));
    EXPECT_EQ(testoDi(e, "prima"), "1 passo già fatto");
    EXPECT_EQ(testoDi(e, "dopo"), "e altri 494 dopo");
    // Again the window is 1 to 6, now of 7 lines: the single line left tries the singular of the
    // closing count.
    e.impostaPassi(lineeDi(7, 3, true));
    EXPECT_EQ(testoDi(e, "dopo"), "e un altro dopo");

    // Emptying a list that had rows must clear the rows and both counts and stop the clock.
    e.impostaPassi({});
    EXPECT_EQ(righeMostrate(e), 0);
    EXPECT_EQ(testoDi(e, "prima"), "");
    EXPECT_EQ(testoDi(e, "dopo"), "");
    EXPECT_FALSE(e.tempo()->attivo());
}

TEST(ElencoPassi, UnaVoceSaltataMostraAnelloENota) {
    prova::appDiProva();
    auto linee = lineeDi(3, 1, true);
    linee[2].stato = Stato::saltato;
    linee[2].nota = "l'app è ancora aperta";
    // Room for 14 with 3 lines: every row is built, so each can be looked up by its id.
    ElencoPassi e(linee, 14);
    e.resize(420, 200);
    e.show();
    const auto* riga = e.findChild<QWidget*>("passo:p2");
    ASSERT_TRUE(riga);
    EXPECT_EQ(testoDi(*riga, "nota"), "l'app è ancora aperta");
    EXPECT_EQ(testoDi(*e.findChild<QWidget*>("passo:p0"), "nota"), "");
    EXPECT_EQ(riga->findChild<PallinoPasso*>()->stato(), Stato::saltato);
    EXPECT_TRUE(e.tempo()->attivo());

    // Updated in place: the same rows, the new states.
    linee[1].stato = Stato::fatto;
    // Taken before the update, so the comparison after it shows that the row is the same object
    // and not a new one with the same name.
    auto* primaRiga = e.findChild<QWidget*>("passo:p1");
    e.impostaPassi(linee);
    EXPECT_EQ(e.findChild<QWidget*>("passo:p1"), primaRiga);
    EXPECT_EQ(primaRiga->findChild<PallinoPasso*>()->stato(), Stato::fatto);
    // The states are now fatto, fatto and saltato: nothing works or waits, and a skipped step does
    // not keep the clock alive.
    EXPECT_FALSE(e.tempo()->attivo());

    // Pictures for a person to look at, saved only when the variable names a folder; nothing is
    // checked on them.
    if (const char* cartella = std::getenv("VELTO_FOTO_PROVE")) {
        prova::smaltisciEventi();
        e.grab().toImage().save(QString::fromUtf8(cartella) + "/elenco-passi.png");
        VistaRiassunto v({{Sezione::spazio, {{"Liberati 1,2 GB di disco. Scritto nel Registro di Velto."}}},
                          {Sezione::prestazioni, {{"Chiuse Gimp: circa 800 MB di memoria."}, {"A riposo: Blender. Si risvegliano quando le riapri."}}}});
        v.resize(460, 220);
        v.grab().toImage().save(QString::fromUtf8(cartella) + "/riassunto.png");
    }
}

// A section passed with no rows and one never passed are treated alike: neither gets a widget.
TEST(VistaRiassunto, SoloLeSezioniConRighe) {
    prova::appDiProva();
    VistaRiassunto v({{Sezione::prestazioni, {{"A riposo: Blender. Si risvegliano quando le riapri."}}},
                      {Sezione::sicurezza, {}}});
    EXPECT_TRUE(v.findChild<QWidget*>("prestazioni"));
    EXPECT_FALSE(v.findChild<QWidget*>("sicurezza"));
    EXPECT_FALSE(v.findChild<QWidget*>("spazio"));
}

// A step that ended with part of it left behind is never drawn with the green of one done whole.
TEST(ElencoPassi, UnPassoFattoInParteNonEVerde) {
    prova::appDiProva();
    auto linee = lineeDi(2, 2, false);
    linee[1].stato = Stato::inParte;
    ElencoPassi e(linee, 14);
    e.resize(420, 200);
    e.show();
    // The expected inks are asked of the widget itself, so the comparison uses the colours that go
    // with the way it is drawn.
    const Inchiostri k = inchiostriDi(&e);
    const auto centro = [&](const char* nome) {
        const QImage im = e.findChild<QWidget*>(nome)->findChild<PallinoPasso*>()->grab().toImage();
        return im.pixelColor(im.width() / 2, im.height() / 2);
    };
    // The step done whole is the control: it shows that the sampled pixel does carry the dot's
    // colour.
    EXPECT_EQ(centro("passo:p0"), qColore(k.verde));
    EXPECT_EQ(centro("passo:p1"), qColore(k.segnale));
}

// A threat that could not be moved, or an item removed only in part, never
// gets the green dot of a thing done.
TEST(VistaRiassunto, UnaMancanzaNonEVerde) {
    prova::appDiProva();
    using T = RigaFinale::Tipo;
    // One row for each kind. The rows are looked up below by the name of their kind, so a second
    // row of the same kind would make the lookup ambiguous.
    VistaRiassunto v({{Sezione::sicurezza,
                       {{"In quarantena: ~/Scaricati/a.sh", T::fatto},
                        {"Si rimettono a posto da Sicurezza › Quarantena.", T::nota},
                        {"Non spostato, /opt/b: non si è spostato (password non data)", T::nonFatto}}},
                      {Sezione::spazio, {{"Una voce tolta in parte: Miniature · 1,2 MB · eliminato in parte: …", T::inParte}}}});
    v.resize(460, 200);
    const Inchiostri k = inchiostriDi(&v);
    const auto centro = [&](const char* nome) {
        auto* riga = v.findChild<QWidget*>(nome);
        // EXPECT and not ASSERT, since this lambda returns a value and a fatal assertion needs a
        // void function. A missing row or dot gives an invalid colour, so the comparison fails
        // without a null being dereferenced.
        EXPECT_TRUE(riga) << nome;
        auto* bollino = riga ? riga->findChild<Bollino*>() : nullptr;
        if (!bollino) return QColor();
        const QImage im = bollino->grab().toImage();
        return im.pixelColor(im.width() / 2, im.height() / 2);
    };
    EXPECT_EQ(centro("fatto"), qColore(k.verde));
    // A note reports neither success nor failure, so it gets grey, apart from both the green and
    // the signal colour.
    EXPECT_EQ(centro("nota"), qColore(k.grigio));
    EXPECT_EQ(centro("nonFatto"), qColore(k.segnale));
    EXPECT_EQ(centro("inParte"), qColore(k.segnale));
}

}  // namespace
}  // namespace velto
