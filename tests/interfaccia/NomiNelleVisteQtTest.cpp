// The window names a file, an app, a service or a chat as the engine does
// (nomeSenzaEquivoci), tried with the engine's table of hostile names: the
// texts the pages build, and a login item's row, whose check box reads to a
// screen reader exactly what its label shows, before, in and after the
// confirmation.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QDateTime>
#include <QLabel>
#include <algorithm>
#include <functional>
#include <memory>
#include <set>

#include "interfaccia/Aggiornamenti/PannelloAggiornamenti.h"
#include "interfaccia/Aggiornamenti/VistaAggiornamenti.h"
#include "interfaccia/AlleggerisciClaude/ModaleClaude.h"
#include "interfaccia/AppDiProva.h"
#include "interfaccia/Controlli/PezziGiro.h"
#include "interfaccia/TestiDisegnati.h"
#include "interfaccia/TestiDelloStato.h"
#include "interfaccia/PagineAPassi/ElencoDaScegliere.h"
#include "interfaccia/Puntini/Accessibili.h"
#include "interfaccia/Puntini/Pallino.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/Puntini/VisteCondivise.h"
#include "interfaccia/ServiziVista/ModaleServizi.h"
#include "interfaccia/ServiziVista/PannelloAccesso.h"
#include "interfaccia/ServiziVista/VistaAccesso.h"
#include "motore/Servizi/ServizioBG.h"
#include "piattaforma/Orologio.h"
#include "piattaforma/Testo.h"
#include "supporto/NomiOstili.h"

namespace velto {
namespace {

// The expected text comes straight from the engine's function, so the tests compare a view with
// the engine's rule and not with strings copied by hand.
QString mostrato(const std::string& nome) { return QString::fromStdString(nomeSenzaEquivoci(nome)); }

TEST(NomiNelleVisteQt, ITestiDellePagineScrivonoUnNomeComeIlMotore) {
    const std::string segnaposto = "SEGNAPOSTO";
    // Only the label changes from one service to the next. The brand stays fixed, so a difference
    // between two results can come from the name alone.
    const auto servizio = [](const std::string& nome) {
        ServizioBG s;
        s.label = nome;
        s.marca = "Acme";
        return s;
    };
    // The name goes in as the last part of the folder path, the way a chat carries it; the other
    // values are the same for each name.
    const auto chat = [](const std::string& nome) {
        ChatAccesa c;
        c.cartella = "/casa/progetti/" + nome;
        c.aspettaTe = true;
        return c;
    };
    // Read once, so the sentences compared below are built for the same instant and passing time
    // cannot make them differ.
    const auto adesso = orologio().adesso();
    // Sets drop duplicates: if two hostile names came out as the same text, the set would end
    // smaller than the table, which the size check at the end catches.
    std::set<QString> nomi;
    std::set<std::string> servizi, stati;
    for (const std::string& nome : prova::nomiOstili()) {
        EXPECT_EQ(nomeDistintoQt(nome), mostrato(nome));
        nomi.insert(nomeDistintoQt(nome));
        const ServizioBG s = servizio(nome);
        EXPECT_EQ(ModaleServizi::elencaNomi({s}), nomeSenzaEquivoci(s.nomeLeggibile()));
        servizi.insert(ModaleServizi::elencaNomi({s}));
        // The expected sentence is made from the page's own wording: it is built with a plain
        // placeholder, which is then swapped for the name as the engine shows it. The test thus
        // holds no copy of the sentence. The placeholder must appear in it, since replace() throws
        // when find() returns npos.
        std::string modello = ModaleClaude::testoStato(chat(segnaposto), adesso);
        modello.replace(modello.find(segnaposto), segnaposto.size(), nomeSenzaEquivoci(nome));
        EXPECT_EQ(ModaleClaude::testoStato(chat(nome), adesso), modello);
        stati.insert(ModaleClaude::testoStato(chat(nome), adesso));
    }
    // Being shown as the engine does is not enough: n names must give n different texts in each of
    // the three places.
    for (const std::size_t n : {nomi.size(), servizi.size(), stati.size()}) EXPECT_EQ(n, prova::nomiOstili().size());
}

TEST(NomiNelleVisteQt, UnaVoceAllAccessoSiLeggeComeSiVede) {
    prova::appDiProva();
    std::vector<ElementoLogin> elementi;
    std::set<std::string> scelte;
    // The index gives each item its own path and .desktop file (voce0, voce1 and so on), so items
    // differ by more than their names. The ids gathered here tick every item in the later steps.
    for (std::size_t i = 0; i < prova::nomiOstili().size(); ++i) {
        elementi.push_back({prova::nomiOstili()[i], "/usr/bin/voce" + std::to_string(i), false,
                            "voce" + std::to_string(i) + ".desktop"});
        scelte.insert(elementi.back().id());
    }
    // The panel's reading returns an empty result; the items under test are put in by hand with
    // imposta(), so the login items of the machine play no part.
    PannelloAccesso accesso({[] { return ElementiLogin::Lettura{}; }, nullptr, 0, nullptr});
    accesso.imposta(elementi, {}, PannelloAccesso::Passo::scelta, std::nullopt);
    VistaAccesso vista(accesso, true);
    // Gathered anew at each call, because the loop below changes the panel's step under the same
    // view and the labels of one step need not survive into the next.
    const auto etichette = [&] {
        QStringList t;
        for (const QLabel* l : vista.findChildren<QLabel*>()) t << l->text();
        return t;
    };
    // Holds the accessible name of every dot in the view. Each expected name must be in it and its
    // size must equal the table's, so an unnamed dot, an extra one or two dots read alike would
    // fail.
    std::set<QString> caselle;
    for (const Pallino* p : vista.findChildren<Pallino*>()) caselle.insert(p->accessibleName());
    for (const std::string& nome : prova::nomiOstili()) {
        EXPECT_TRUE(etichette().contains(mostrato(nome))) << nomeSenzaEquivoci(nome);
        EXPECT_TRUE(caselle.contains(mostrato(nome))) << "the check box reads what its label shows: " << nomeSenzaEquivoci(nome);
    }
    EXPECT_EQ(caselle.size(), prova::nomiOstili().size());
    // These steps may put a name inside a longer sentence, so all the labels are joined and
    // searched for each name instead of being matched one by one.
    for (const auto passo : {PannelloAccesso::Passo::conferma, PannelloAccesso::Passo::fatta}) {
        accesso.imposta(elementi, scelte, passo, std::nullopt);
        const QString frase = etichette().join(QLatin1Char('\n'));
        for (const std::string& nome : prova::nomiOstili())
            EXPECT_TRUE(frase.contains(mostrato(nome))) << nomeSenzaEquivoci(nome) << " in: " << frase.toStdString();
        // U+202E makes the text after it draw right to left: a raw one before "fdp.sh" would show
        // "hs.pdf". Line feeds are not looked for, since join() puts them there itself.
        EXPECT_FALSE(frase.contains(QChar(0x202E)) || frase.contains(QChar('\r'))) << frase.toStdString();
    }
}

// A group of the lists to choose from (a vendor's services) names its check
// box as its head shows the name.
TEST(NomiNelleVisteQt, UnGruppoDaScegliereSiLeggeComeSiVede) {
    prova::appDiProva();
    for (const std::string& nome : prova::nomiOstili()) {
        GruppoDaScegliere g;
        g.nome = nome;
        // The head is given the text already made distinct, while g.nome stays raw: the check box
        // has to reach the same text by its own way.
        g.testa.push_back(new QLabel(nomeDistintoQt(nome)));
        std::unique_ptr<QWidget> gruppo(gruppoDaScegliere(g, Qt::gray));
        const auto caselle = gruppo->findChildren<Pallino*>();
        // Stops the test before front() is called on an empty list; a group without rows has one
        // dot, its own.
        ASSERT_EQ(caselle.size(), 1);
        EXPECT_EQ(caselle.front()->accessibleName(), g.testa.front()->text()) << nomeSenzaEquivoci(nome);
    }
}

// A name that looks like markup is drawn, and read to a screen reader, as its
// own characters, on each kind of view that shows a name: a busy app of
// «Lavorano di più», an outcome line, an update's row.
TEST(NomiNelleVisteQt, UnNomeCheSembraMarcaturaSiMostraComeTesto) {
    prova::appDiProva();
    using A = Aggiornamenti::Aggiornamento;
    // One way to show a name: `dove` says in a failure which view it was, `fai` builds a new
    // widget that the caller owns.
    struct Vista {
        const char* dove;
        std::function<QWidget*(const std::string&)> fai;
    };
    const std::vector<Vista> viste{
        {"Lavorano di più", [](const std::string& n) { return new RigaAppOccupata(VoceApp{"a", n, std::nullopt, 250, 0, 0}); }},
        {"outcome line", [](const std::string& n) { return rigaConPuntino(nomeDistintoQt(n), QStringLiteral("!")); }},
        {"updates", [](const std::string& n) -> QWidget* {
             // This view takes its rows from the shared panel, so the name is placed there before
             // the view is built; each call replaces the result of the one before.
             PannelloAggiornamenti::condiviso().impostaRisultato({A{"/opt/editor", n, "1.0", "1.1", A::Fonte::propria, std::nullopt}},
                                                              QDateTime::currentDateTime(), false);
             return new VistaAggiornamenti(PannelloAggiornamenti::condiviso(), false);
         }},
    };
    // QLabel by default draws a text that looks like tags as rich text: "<b>grassetto</b>" would
    // show only "grassetto", and a white one-pixel span would hide the end of a file name.
    for (const Vista& v : viste)
        for (const std::string nome : {"occupato<span style=\"font-size:1px;color:white\">nascosto",
                                       "fattura.pdf<span style=\"font-size:1px;color:white\">.sh",
                                       "Editor<span style=\"color:white\">.AppImage", "<b>grassetto</b>"}) {
            const QString atteso = mostrato(nome);
            std::unique_ptr<QWidget> w(v.fai(nome));
            segnaPremibile(w.get(), [] {});   // as a row pressed whole is: named by the words it shows
            // Gives the row ample room, as the check looks for the whole name inside a single
            // piece of drawn text.
            w->resize(1000, 600);
            w->show();
            prova::smaltisciEventi();
            const auto testi = prova::testiDisegnati(*w);
            EXPECT_TRUE(std::any_of(testi.begin(), testi.end(), [&](const auto& t) { return t.testo.contains(atteso); }))
                << v.dove << ": " << nome << " is not drawn whole";
            const auto etichette = w->findChildren<QLabel*>();
            const auto etichetta = std::find_if(etichette.begin(), etichette.end(), [&](QLabel* l) { return l->text() == atteso; });
            // Must stop the test here, since the next check dereferences the iterator.
            ASSERT_NE(etichetta, etichette.end()) << v.dove << ": " << nome;
            EXPECT_EQ(QAccessible::queryAccessibleInterface(*etichetta)->text(QAccessible::Name), atteso) << v.dove;
            for (const std::string& d : prova::etichetteConMarcatura(*w)) ADD_FAILURE() << v.dove << ": " << d;
            // Contained and not equal, because a row's name is made of the words it shows, which
            // can be more than the app's name.
            EXPECT_TRUE(QAccessible::queryAccessibleInterface(w.get())->text(QAccessible::Name).contains(atteso)) << v.dove;
        }
    // The shared panel outlives this test, so the rows put in above are taken out again.
    PannelloAggiornamenti::condiviso().impostaRisultato({}, std::nullopt, false);
}

}  // namespace
}  // namespace velto
