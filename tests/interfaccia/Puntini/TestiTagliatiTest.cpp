// Every view of the kit that draws a text shorter than it is: given too little
// room for a long text it ends the text in "…", says it whole under the
// pointer and to a screen reader (the shared check of drawn texts), and with
// room enough draws it whole and keeps no tooltip of its own.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "interfaccia/Antivirus/SchermateQuarantena.h"
#include "interfaccia/AppDiProva.h"
#include "interfaccia/Monitor/SceltaApp.h"
#include "interfaccia/Monitor/SeguiMonitor.h"
#include "interfaccia/PagineAPassi/PezziSpazio.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/FigurePuntini.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/TestoTinto.h"
#include "interfaccia/Puntini/TitoloStretto.h"
#include "interfaccia/Puntini/VisteCondivise.h"
#include "interfaccia/TestiDisegnati.h"
#include "motore/Monitor/StatoMonitor.h"

namespace velto::prova {
namespace {

const QString lungo = QStringLiteral("Malware per Linux: Programma che mina criptovalute di nascosto · elaboratore_di_lunghi_nomi");

struct Caso {
    const char* nome;
    std::function<QWidget*()> fai;
    // The view that says the text (a row's button, for a row); none: the view itself.
    std::function<QWidget*(QWidget*)> chi = {};
    QString intero = lungo;   // what it says whole
};

const QString percorsoLungo =
    QStringLiteral("~/Scaricati/cartelle/annidate/molto/in/fondo/typed-\\\\u{202E}-and-\\u{23CE}.com");

QAbstractButton* bottoneCheDice(QWidget* w, const QString& testo) {
    for (auto* b : w->findChildren<QAbstractButton*>())
        if (b->accessibleName() == testo) return b;
    return nullptr;
}

QAbstractButton* bottoneDetto(QWidget* w) { return bottoneCheDice(w, lungo); }

bool tagliato(QWidget& w) {
    for (const TestoDisegnato& t : testiDisegnati(w))
        if (t.testo.contains(QChar(0x2026))) return true;
    return false;
}

std::vector<Caso> casi() {
    return {
        {"Etichetta", [] { return new Etichetta(lungo); }},
        {"Didascalia di una riga", [] { return new Didascalia(lungo, 1); }},
        {"Didascalia di due righe", [] { return new Didascalia(lungo + u' ' + lungo, 2); }, {}, lungo + u' ' + lungo},
        {"TestoTinto", [] { return new TestoTinto(lungo, carattere(QStringLiteral("Semi"), 14), tintaInchiostro); }},
        {"testoUnaRiga", [] { return testoUnaRiga(lungo, "Semi", 14, tintaInchiostro, Qt::ElideMiddle); }},
        {"TitoloStretto", [] { return new TitoloStretto(lungo, carattere(QStringLiteral("Bold"), 24), tintaInchiostro, 0.8); }},
        {"TastoPunti", [] { return new TastoPunti(lungo); }},
        {"TastoGrande", [] { return new TastoGrande(lungo, std::nullopt, 200); }},
        {"RigaPallino", [] { return new RigaPallino(false, lungo, QStringLiteral("in Download"), [] {}); }, bottoneDetto},
        {"valore di RigaPallino",
         [] { return new RigaPallino(false, QStringLiteral("EICAR"), percorsoLungo, [] {}); },
         [](QWidget* w) { return bottoneCheDice(w, percorsoLungo); }, percorsoLungo},
        {"testoPercorso", [] { return testoPercorso(lungo, 1, 12); }},
        {"RigaSceltaApp", [] { return new RigaSceltaApp(AppDaChiudere{"/x", lungo.toStdString(), 0, 1 << 30, false}, false); }},
        {"RigaDispositivo", [] { return new RigaDispositivo(GenereDispositivo::disco, lungo, 16, 8); }},
        {"Cifra", [] { return new Cifra(QStringLiteral("1.015,6"), QStringLiteral("MB di 23,54 GB ") + lungo, 22); }, {},
         QStringLiteral("1.015,6 MB di 23,54 GB ") + lungo},
    };
}

class TestiTagliati : public ::testing::Test {
protected:
    void SetUp() override { appDiProva(); }
};

TEST_F(TestiTagliati, OgniVistaCheTagliaLoDiceIntero) {
    for (const Caso& c : casi()) {
        SCOPED_TRACE(c.nome);
        std::unique_ptr<QWidget> w(c.fai());
        w->setFixedSize(200, w->hasHeightForWidth() ? w->heightForWidth(200) : std::max(w->sizeHint().height(), 20));
        ASSERT_TRUE(tagliato(*w)) << "the text does not fit 200 points: it is cut with \"…\"";
        for (const std::string& d : difettiDeiTesti(*w)) ADD_FAILURE() << d;
        QWidget* detto = c.chi ? c.chi(w.get()) : w.get();
        ASSERT_NE(detto, nullptr);
        EXPECT_EQ(detto->toolTip(), c.intero);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(detto)->text(QAccessible::Name), c.intero);

        // Given its whole width it is whole, and the tooltip it had goes.
        w->setFixedSize(std::max(w->sizeHint().width(), 2000), std::max(w->sizeHint().height(), 20));
        EXPECT_FALSE(tagliato(*w));
        if (c.nome != std::string("RigaDispositivo")) {   // that one always says its name
            EXPECT_EQ(detto->toolTip(), QString());
        }
    }
}

// The audit's rule: a text its view or the window cuts across with no "…" is
// a fault; the same text cut with "…" is not.
TEST_F(TestiTagliati, UnTestoTagliatoSenzaPuntiniSiVede) {
    QWidget finestra;
    finestra.resize(200, 40);
    auto* etichetta = new QLabel(lungo, &finestra);
    etichetta->setTextFormat(Qt::PlainText);
    etichetta->setGeometry(0, 0, 900, 40);
    finestra.show();
    EXPECT_FALSE(testiTagliatiSenzaPuntini(finestra).empty()) << "cut by the window's edge";
    etichetta->setGeometry(0, 0, 200, 40);
    EXPECT_FALSE(testiTagliatiSenzaPuntini(finestra).empty()) << "cut by its own view";
    delete etichetta;
    auto* tagliato = testoUnaRiga(lungo, "Semi", 14, tintaInchiostro, Qt::ElideRight, &finestra);
    tagliato->setGeometry(0, 0, 200, 40);
    tagliato->show();
    EXPECT_TRUE(testiTagliatiSenzaPuntini(finestra).empty());
}

// A path too long for a row's value column loses its start, never the file's name.
TEST_F(TestiTagliati, UnPercorsoNellaColonnaPerdeLInizio) {
    RigaPallino r(false, QStringLiteral("EICAR"), percorsoLungo, [] {});
    r.setFixedSize(260, r.sizeHint().height());
    bool visto = false;
    for (const TestoDisegnato& t : testiDisegnati(r))
        if (t.testo.startsWith(QChar(0x2026))) {
            visto = true;
            EXPECT_TRUE(percorsoLungo.endsWith(t.testo.mid(1))) << t.testo.toStdString();
            EXPECT_LE(t.inchiostro.left(), t.scatola.right());
            EXPECT_GE(t.riga.left() + 0.5, t.scatola.left()) << "drawn past the column's left edge";
        }
    EXPECT_TRUE(visto);
}

// A tooltip set from outside says something of its own: cutting the text does not replace it.
TEST_F(TestiTagliati, UnSuggerimentoDatoDaFuoriResta) {
    TestoTinto t(lungo, carattere(QStringLiteral("Semi"), 14), tintaInchiostro);
    t.setToolTip(QStringLiteral("Apre la cartella"));
    t.setFixedSize(120, t.sizeHint().height());
    t.grab();
    EXPECT_EQ(t.toolTip(), QStringLiteral("Apre la cartella"));
    t.setFixedSize(4000, t.sizeHint().height());
    t.grab();
    EXPECT_EQ(t.toolTip(), QStringLiteral("Apre la cartella"));
}

// A figure squeezed by its row is drawn smaller, down to four fifths, before
// its unit loses anything: a little short of room, it stays whole.
TEST_F(TestiTagliati, UnaCifraStrettaSiRimpicciolisceInveceDiPerdereLUnita) {
    Cifra c(QStringLiteral("1,12"), QStringLiteral("di 23,54 GB"), 22);
    const int intera = c.sizeHint().width();
    c.setFixedSize(intera * 9 / 10, c.sizeHint().height());
    EXPECT_NEAR(c.scala(), 0.9, 0.02);
    EXPECT_FALSE(tagliato(c));
    EXPECT_TRUE(difettiDeiTesti(c).empty());
    EXPECT_EQ(c.toolTip(), QString());
}

}  // namespace
}  // namespace velto::prova
