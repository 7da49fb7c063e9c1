// The audit's rule of headlines that count their page's list, on a small page:
// a headline that states what its rows do not show is a fault, one that
// agrees is not, and a list kept on another screen leaves its headline be.
#include <gtest/gtest.h>

#include <QVBoxLayout>

#include <functional>
#include <string>
#include <vector>

#include "interfaccia/AppDiProva.h"
#include "interfaccia/Puntini/ContoInPagina.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/VisteCondivise.h"
#include "interfaccia/TitoliContati.h"

namespace velto::prova {
namespace {

// A page with a headline and a list of `righe` rows, each of `byte` bytes, the first `spuntate` ticked.
struct PaginaDiProva {
    QWidget pagina;
    Etichetta* titolo = new Etichetta(QStringLiteral("Titolo"));
    QWidget* elenco = new QWidget;
    std::vector<RigaPallino*> righe;

    PaginaDiProva(int quante, int spuntate, std::int64_t byte) {
        auto* l = new QVBoxLayout(&pagina);
        l->addWidget(titolo);
        l->addWidget(elenco);
        auto* le = new QVBoxLayout(elenco);
        for (int i = 0; i < quante; ++i) {
            auto* r = new RigaPallino(i < spuntate, QString("File %1").arg(i), QStringLiteral("~/Scaricati"), [] {});
            segnaRiga(r, QStringLiteral("trovati"), byte);
            le->addWidget(r);
            righe.push_back(r);
        }
        pagina.resize(500, 400);
        pagina.show();
        smaltisciEventi();
    }
};

struct Caso {
    const char* cosa;
    int righe, spuntate;
    ContoDelTitolo conto;
    bool difetto;
    std::function<void(PaginaDiProva&)> poi = {};
};

TEST(ContoInPagina, UnTitoloCheNonContaLaSuaListaSiVede) {
    appDiProva();
    const QString t = QStringLiteral("trovati");
    const std::vector<Caso> casi{
        {"as many as the rows", 3, 0, {t, 3}, false},
        {"one more than the rows", 2, 0, {t, 3}, true},
        {"one fewer than the rows", 3, 0, {t, 2}, true},
        {"the rows' bytes", 2, 0, {t, 2000, true}, false},
        {"more bytes than the rows hold", 2, 0, {t, 181'300, true}, true},
        {"the ticked ones", 3, 2, {t, 2, false, true}, false},
        {"every row, only some ticked", 3, 1, {t, 3, false, true}, true},
        {"the ticked ones' bytes", 3, 1, {t, 1000, true, true}, false},
        // «1 da togliere» beside a list that shows nothing.
        {"one, its list shown empty", 0, 0, {t, 1}, true, [](PaginaDiProva& p) { segnaElenco(p.elenco, QStringLiteral("trovati")); }},
        {"one, its list on another screen", 0, 0, {t, 1}, false},
        {"a row hidden does not count", 3, 0, {t, 3}, true, [](PaginaDiProva& p) { p.righe[0]->hide(); }},
        {"a row that stands for two more", 2, 0, {t, 4}, false, [](PaginaDiProva& p) {
             auto* altri = new Etichetta(QStringLiteral("e altri 2 nei Dettagli"), std::nullopt, p.elenco);
             segnaRiga(altri, QStringLiteral("trovati"), 0, 2, 1);
             altri->show();
         }},
        {"the ticked among rows that stand for more", 1, 1, {t, 2, false, true}, false, [](PaginaDiProva& p) {
             auto* altri = new Etichetta(QStringLiteral("e altri 2 nei Dettagli"), std::nullopt, p.elenco);
             segnaRiga(altri, QStringLiteral("trovati"), 0, 2, 1);
             altri->show();
         }},
        {"the rows of another list", 2, 0, {QStringLiteral("quarantena"), 2}, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        PaginaDiProva p(c.righe, c.spuntate, 1000);
        if (c.poi) c.poi(p);
        segnaTitolo(p.titolo, c.conto);
        smaltisciEventi();
        const std::vector<std::string> difetti = titoliCheNonContano(p.pagina);
        EXPECT_EQ(!difetti.empty(), c.difetto) << (difetti.empty() ? std::string() : difetti.front());
    }
}

// The headline's figure follows its words: once they state no count its mark goes, and so does the fault.
TEST(ContoInPagina, UnTitoloSenzaCifraNonSiConta) {
    appDiProva();
    PaginaDiProva p(2, 0, 1000);
    segnaTitolo(p.titolo, ContoDelTitolo{QStringLiteral("trovati"), 5});
    ASSERT_FALSE(titoliCheNonContano(p.pagina).empty());
    EXPECT_NE(titoliCheNonContano(p.pagina).front().find("claims 5 things of «trovati», the page lists 2"), std::string::npos);
    segnaTitolo(p.titolo, std::nullopt);
    EXPECT_TRUE(titoliCheNonContano(p.pagina).empty());
}

// Rows that print their figures (3,34 MB and 2,04 MB) under a headline that prints its own.
struct CifreDiProva {
    const char* cosa;
    QString titolo;                  // what the headline shows, and is marked with unless `titoloSegnato`
    std::vector<QString> stampate;   // what each row shows
    std::vector<QString> segnate;    // the figure each row is marked with
    bool difetto;
    QString titoloSegnato = {};
};

TEST(ContoInPagina, LeCifreStampateSiSommano) {
    appDiProva();
    const QString t = QStringLiteral("tracce");
    const std::vector<CifreDiProva> casi{
        {"rounded together", "5,4 MB", {"3,4 MB", "2 MB"}, {"3,4 MB", "2 MB"}, false},
        // Each rounded alone: a reader adds 5,3 under 5,4.
        {"rounded one by one", "5,4 MB", {"3,3 MB", "2 MB"}, {"3,3 MB", "2 MB"}, true},
        {"a row in a finer unit", "2,1 MB", {"2,1 MB", "40 KB"}, {"2,1 MB", "40 KB"}, false},
        {"a row that does not show its figure", "5,4 MB", {"3,4 MB", "2 MB"}, {"3,4 MB", "2,1 MB"}, true},
        {"a headline that does not show its figure", "5,4 MB", {"3,4 MB", "2 MB"}, {"3,4 MB", "2 MB"}, true, "5,5 MB"},
    };
    for (const CifreDiProva& c : casi) {
        SCOPED_TRACE(c.cosa);
        QWidget pagina;
        auto* l = new QVBoxLayout(&pagina);
        auto* titolo = new Etichetta(c.titolo + QStringLiteral(" di tracce"));
        l->addWidget(titolo);
        const std::int64_t byte[] = {3'340'000, 2'040'000};
        for (std::size_t i = 0; i < c.stampate.size(); ++i) {
            auto* r = new Etichetta(QStringLiteral("Firefox ") + c.stampate[i]);
            segnaRiga(r, t, byte[i]);
            segnaCifraRiga(r, c.segnate[i]);
            l->addWidget(r);
        }
        segnaTitolo(titolo, ContoDelTitolo{t, byte[0] + byte[1], true, false, c.titoloSegnato.isEmpty() ? c.titolo : c.titoloSegnato});
        pagina.show();
        smaltisciEventi();
        const std::vector<std::string> difetti = titoliCheNonContano(pagina);
        EXPECT_EQ(!difetti.empty(), c.difetto) << (difetti.empty() ? std::string() : difetti.front());
    }
}

}  // namespace
}  // namespace velto::prova
