// Names on the quarantine and result screens: shown as the log shows them
// ("\xFF"), so two names that differ only there never look alike, and two
// files of one name in two folders told apart by their paths.
#include "interfaccia/Antivirus/SchermateQuarantena.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>

#include "../AppDiProva.h"
#include "interfaccia/Antivirus/SchermateScansione.h"
#include "interfaccia/TestiDisegnati.h"
#include "motore/AiutanteVelto/AiutanteFinto.h"
#include "motore/Antivirus/Quarantena.h"
#include "motore/Antivirus/TestiQuarantena.h"
#include "piattaforma/Testo.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {

// Every text the screen shows: its labels' and its drawn texts' (their accessible names).
std::set<QString> testiMostrati(const QWidget& w) {
    std::set<QString> t;
    for (const QLabel* l : w.findChildren<QLabel*>()) t.insert(l->text());
    for (const QWidget* x : w.findChildren<QWidget*>())
        if (!x->accessibleName().isEmpty()) t.insert(x->accessibleName());
    return t;
}

bool contiene(const std::set<QString>& testi, const std::string& parte) {
    const QString cercato = QString::fromStdString(parte);
    for (const QString& t : testi)
        if (t.contains(cercato)) return true;
    return false;
}

TEST(SchermateQuarantena, NomiNonUtf8ComeNelRegistro) {
    appDiProva();
    LuoghiDiProva luoghi;
    const std::string uno = "caf\xff\xfe.sh", altro = "caf\xfe\xff.sh";
    ElementoQuarantena a, b;
    a.id = "20261216-031742-a";
    a.originale = (luoghi.casa() / "Downloads" / uno).string();
    b.id = "20261216-031742-b";
    b.originale = (luoghi.casa() / "Downloads" / altro).string();

    const std::unique_ptr<QWidget> elenco(elencoQuarantena({a, b}, DomandaConferma{}, {}));
    const auto nellElenco = testiMostrati(*elenco);
    EXPECT_TRUE(contiene(nellElenco, senzaACapo(uno))) << "as in the log: " << senzaACapo(uno);
    EXPECT_TRUE(contiene(nellElenco, "caf\\xFE\\xFF.sh"));
    EXPECT_TRUE(contiene(nellElenco, "~/Downloads/caf\\xFF\\xFE.sh"));
    EXPECT_FALSE(contiene(nellElenco, "\uFFFD"));

    DatiSpostamento d;
    d.fatta = true;
    d.spostati = {a};
    d.nonSpostati = {altro + ": non c'è più"};
    const std::unique_ptr<QWidget> fatto(resocontoSpostamento(d));
    const auto nelResoconto = testiMostrati(*fatto);
    EXPECT_TRUE(contiene(nelResoconto, "caf\\xFF\\xFE.sh · in quarantena"));
    EXPECT_TRUE(contiene(nelResoconto, "Non spostato, caf\\xFE\\xFF.sh: non c'è più"));
    EXPECT_FALSE(contiene(nelResoconto, "\uFFFD"));
}

// A name that looks like markup and is longer than the column, at the end of
// a move: cut with "…", whole on hover and for the screen reader, and the
// sentence under it keeps the window's width, so nothing runs past its edge.
TEST(SchermateQuarantena, UnNomeLungoNonPortaIlResocontoFuoriDallaFinestra) {
    appDiProva();
    LuoghiDiProva luoghi;
    ElementoQuarantena a;
    a.id = "20261216-031742-a";
    a.originale = (luoghi.casa() / "Downloads/<b>grassetto<span style=\"color:white\">nascosto e ancora molto lungo.com").string();
    DatiSpostamento d;
    d.fatta = true;
    d.spostati = {a};
    QWidget finestra;
    auto* l = new QVBoxLayout(&finestra);
    l->addWidget(resocontoSpostamento(d));
    finestra.resize(420, 400);
    finestra.show();
    QApplication::processEvents();
    EXPECT_EQ(finestra.width(), 420);
    for (const std::string& difetto : testiTagliatiSenzaPuntini(finestra)) ADD_FAILURE() << difetto;
    EXPECT_TRUE(contiene(testiMostrati(finestra), nomeSenzaEquivoci(std::filesystem::path(a.originale).filename().string()) + " · in quarantena"));
    if (const char* cartella = std::getenv("VELTO_FOTO_PROVE"))
        finestra.grab().save(QString::fromUtf8(cartella) + QStringLiteral("/quarantena-nome-lungo.png"));
}

// The line after a put-back names the file as every view does, and its folder:
// two files of one name put back one after the other read apart.
TEST(SchermateQuarantena, IlRitornoDiceNomeECartella) {
    appDiProva();
    LuoghiDiProva luoghi;
    const std::string tipico = "typed \\u{202E} and \xE2\x8F\x8E.com", vero = "typed \xE2\x80\xAE and \n.com";
    std::set<QString> detti;
    for (const std::string& originale : {(luoghi.casa() / "Downloads/invoice.com").string(),
                                         (luoghi.casa() / "Downloads/terza/invoice.com").string(),
                                         (luoghi.casa() / "Downloads" / tipico).string(), (luoghi.casa() / "Downloads" / vero).string()}) {
        const std::unique_ptr<QWidget> elenco(elencoQuarantena({}, DomandaConferma{}, {}, esitoRimessoAPosto(originale)));
        auto* esito = elenco->findChild<QWidget*>(QStringLiteral("esitoRimesso"));
        ASSERT_NE(esito, nullptr);
        detti.insert(esito->accessibleName());
        EXPECT_TRUE(esito->accessibleName().startsWith(
            QString::fromStdString(nomeSenzaEquivoci(std::filesystem::path(originale).filename().string()) + " è tornato al suo posto, in ~/Downloads")))
            << esito->accessibleName().toStdString();
    }
    EXPECT_EQ(detti.size(), 4u) << "four files, four lines";
}

// ~/Downloads/invoice.com and ~/Downloads/old/invoice.com: every line and
// every button that names one of them says which, while a file whose name
// no other shares keeps its name alone.
TEST(SchermateQuarantena, DueFileDiUnNomeSiDistinguono) {
    appDiProva();
    LuoghiDiProva luoghi;
    ElementoQuarantena a, b, c;
    a.id = "20261216-031742-a";
    a.originale = (luoghi.casa() / "Downloads/invoice.com").string();
    b.id = "20261216-031742-b";
    b.originale = (luoghi.casa() / "Downloads/old/invoice.com").string();
    c.id = "20261216-031742-c";
    c.originale = (luoghi.casa() / "Downloads/unico.com").string();

    const std::unique_ptr<QWidget> elenco(elencoQuarantena({a, b, c}, DomandaConferma{}, {}));
    const auto nellElenco = testiMostrati(*elenco);
    for (const char* t : {"Rimetti a posto: ~/Downloads/invoice.com", "Rimetti a posto: ~/Downloads/old/invoice.com",
                          "Rimetti a posto: unico.com"})
        EXPECT_TRUE(nellElenco.contains(QString::fromUtf8(t))) << t;
    EXPECT_FALSE(nellElenco.contains(QStringLiteral("Rimetti a posto: invoice.com")));

    // The moved and the one still waiting are one list.
    DatiSpostamento d;
    d.spostati = {a};
    d.scelti = {{a.originale, {{"EICAR", ""}}, 1}, {b.originale, {{"EICAR", ""}}, 1}, {c.originale, {{"EICAR", ""}}, 1}};
    d.spostando = 1;
    const std::unique_ptr<QWidget> inCorso(resocontoSpostamento(d));
    const auto nelResoconto = testiMostrati(*inCorso);
    EXPECT_TRUE(nelResoconto.contains(QStringLiteral("~/Downloads/invoice.com · in quarantena")));
    EXPECT_TRUE(nelResoconto.contains(QStringLiteral("~/Downloads/old/invoice.com")));
    EXPECT_TRUE(nelResoconto.contains(QStringLiteral("unico.com")));
    EXPECT_FALSE(nelResoconto.contains(QStringLiteral("invoice.com · in quarantena")));

    // The result's ticks and their details, for two findings of one headline.
    DatiRisultato r;
    r.esito.trovati = d.scelti;
    const std::unique_ptr<QWidget> risultato(risultatoScansione(r, {}));
    const auto nelRisultato = testiMostrati(*risultato);
    for (const char* t : {"File di prova EICAR (innocuo) · ~/Downloads/invoice.com",
                          "File di prova EICAR (innocuo) · ~/Downloads/old/invoice.com",
                          "File di prova EICAR (innocuo) · unico.com", "Dettagli: ~/Downloads/invoice.com",
                          "Dettagli: ~/Downloads/old/invoice.com", "Dettagli: unico.com"})
        EXPECT_TRUE(nelRisultato.contains(QString::fromUtf8(t))) << t;
    EXPECT_FALSE(nelRisultato.contains(QStringLiteral("Dettagli: invoice.com")));
}

// A finding's path that turns the order of its text, rings a bell or breaks a
// line shows what it is made of, on one line, as the log shows it.
TEST(SchermateQuarantena, UnPercorsoNonSiTraveste) {
    appDiProva();
    LuoghiDiProva luoghi;
    ElementoQuarantena a, b;
    a.id = "20261216-031742-a";
    a.originale = (luoghi.casa() / "Downloads" / "\xE2\x80\xAEtxt.exe\x07").string();
    b.id = "20261216-031742-b";
    b.originale = (luoghi.casa() / "Downloads" / "riga\nnuova.sh").string();
    const std::unique_ptr<QWidget> elenco(elencoQuarantena({a, b}, DomandaConferma{}, {}));
    const auto testi = testiMostrati(*elenco);
    EXPECT_TRUE(contiene(testi, "~/Downloads/\\u{202E}txt.exe\\x07"));
    EXPECT_TRUE(contiene(testi, "~/Downloads/riga⏎nuova.sh"));
    for (const char* nascosto : {"\xE2\x80\xAE", "\x07", "\n"}) EXPECT_FALSE(contiene(testi, nascosto));
}

// The list claims "senza permesso di partire" only for what the disk shows
// without it: an item that kept its run bits (another user's, whose mode
// Velto could not change) is marked, with the command that takes them away.
TEST(SchermateQuarantena, NonDiceToltoUnPermessoRimasto) {
    prova::ComeAmministratore amministratore(true);
    appDiProva();
    LuoghiDiProva luoghi;
    ElementoQuarantena fermo, eseguibile;
    fermo.id = "20261216-031742-fermo.sh";
    fermo.originale = (luoghi.casa() / "Downloads/fermo.sh").string();
    eseguibile.id = "20261216-031742-eicar.com";
    eseguibile.originale = (luoghi.casa() / "Downloads/eicar.com").string();
    scriviFile(fermo.percorsoInQuarantena(), "x");
    std::filesystem::permissions(fermo.percorsoInQuarantena(), std::filesystem::perms(0600));
    const auto mostrati = [&] { return testiMostrati(*std::unique_ptr<QWidget>(elencoQuarantena({fermo, eseguibile}, DomandaConferma{}, {}))); };

    scriviFile(eseguibile.percorsoInQuarantena(), "x");
    std::filesystem::permissions(eseguibile.percorsoInQuarantena(), std::filesystem::perms(0600));
    EXPECT_TRUE(contiene(mostrati(), ", senza permesso di partire."));

    std::filesystem::permissions(eseguibile.percorsoInQuarantena(), std::filesystem::perms(0755));
    const auto testi = mostrati();
    EXPECT_FALSE(contiene(testi, "senza permesso di partire"));
    EXPECT_TRUE(contiene(testi, "Uno ha ancora il permesso di partire: è segnato qui sotto."));
    EXPECT_TRUE(contiene(testi, "Ha ancora il permesso di partire: non è tuo, e Velto non può toglierglielo. Puoi "
                                "toglierlo tu, dal Terminale: sudo chmod 600 -- '" +
                                    eseguibile.percorsoInQuarantena() + "'"));
}

// A move to root cut short before its answer leaves an entry listed in case
// root holds the item: its row says the move was interrupted; one root
// answered for does not.
TEST(SchermateQuarantena, UnoSpostamentoInterrottoSiDice) {
    appDiProva();
    LuoghiDiProva luoghi;
    ElementoQuarantena interrotto, tenuto;
    interrotto.id = "20261216-031742-a";
    interrotto.originale = "/opt/app/bin/strumento";
    interrotto.allaRadice = true;
    tenuto.id = "20261216-031742-b";
    tenuto.originale = "/opt/app/bin/altro";
    tenuto.aiutante = "1797391062-ab";
    for (const auto& [e, segnato] : {std::pair{interrotto, true}, std::pair{tenuto, false}}) {
        const std::unique_ptr<QWidget> elenco(elencoQuarantena({e}, DomandaConferma{}, {}));
        EXPECT_EQ(contiene(testiMostrati(*elenco), notaSpostamentoInterrotto), segnato) << e.originale;
    }
}

}  // namespace
}  // namespace velto::prova
