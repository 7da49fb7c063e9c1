// The window names a file, an app, a service or a chat as the engine does
// (nomeSenzaEquivoci), tried with the engine's table of hostile names: the
// texts the pages build, and a login item's row, whose check box reads to a
// screen reader exactly what its label shows, before, in and after the
// confirmation.
#include <gtest/gtest.h>

#include <QLabel>
#include <memory>
#include <set>

#include "interfaccia/AlleggerisciClaude/ModaleClaude.h"
#include "interfaccia/AppDiProva.h"
#include "interfaccia/PagineAPassi/ElencoDaScegliere.h"
#include "interfaccia/Puntini/Pallino.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/ServiziVista/ModaleServizi.h"
#include "interfaccia/ServiziVista/PannelloAccesso.h"
#include "interfaccia/ServiziVista/VistaAccesso.h"
#include "motore/Servizi/ServizioBG.h"
#include "piattaforma/Orologio.h"
#include "piattaforma/Testo.h"
#include "supporto/NomiOstili.h"

namespace velto {
namespace {

QString mostrato(const std::string& nome) { return QString::fromStdString(nomeSenzaEquivoci(nome)); }

TEST(NomiNelleVisteQt, ITestiDellePagineScrivonoUnNomeComeIlMotore) {
    const std::string segnaposto = "SEGNAPOSTO";
    const auto servizio = [](const std::string& nome) {
        ServizioBG s;
        s.label = nome;
        s.marca = "Acme";
        return s;
    };
    const auto chat = [](const std::string& nome) {
        ChatAccesa c;
        c.cartella = "/casa/progetti/" + nome;
        c.aspettaTe = true;
        return c;
    };
    const auto adesso = orologio().adesso();
    std::set<QString> nomi;
    std::set<std::string> servizi, stati;
    for (const std::string& nome : prova::nomiOstili()) {
        EXPECT_EQ(nomeDistintoQt(nome), mostrato(nome));
        nomi.insert(nomeDistintoQt(nome));
        const ServizioBG s = servizio(nome);
        EXPECT_EQ(ModaleServizi::elencaNomi({s}), nomeSenzaEquivoci(s.nomeLeggibile()));
        servizi.insert(ModaleServizi::elencaNomi({s}));
        std::string modello = ModaleClaude::testoStato(chat(segnaposto), adesso);
        modello.replace(modello.find(segnaposto), segnaposto.size(), nomeSenzaEquivoci(nome));
        EXPECT_EQ(ModaleClaude::testoStato(chat(nome), adesso), modello);
        stati.insert(ModaleClaude::testoStato(chat(nome), adesso));
    }
    for (const std::size_t n : {nomi.size(), servizi.size(), stati.size()}) EXPECT_EQ(n, prova::nomiOstili().size());
}

TEST(NomiNelleVisteQt, UnaVoceAllAccessoSiLeggeComeSiVede) {
    prova::appDiProva();
    std::vector<ElementoLogin> elementi;
    std::set<std::string> scelte;
    for (std::size_t i = 0; i < prova::nomiOstili().size(); ++i) {
        elementi.push_back({prova::nomiOstili()[i], "/usr/bin/voce" + std::to_string(i), false,
                            "voce" + std::to_string(i) + ".desktop"});
        scelte.insert(elementi.back().id());
    }
    PannelloAccesso accesso({[] { return ElementiLogin::Lettura{}; }, nullptr, 0, nullptr});
    accesso.imposta(elementi, {}, PannelloAccesso::Passo::scelta, std::nullopt);
    VistaAccesso vista(accesso, true);
    const auto etichette = [&] {
        QStringList t;
        for (const QLabel* l : vista.findChildren<QLabel*>()) t << l->text();
        return t;
    };
    std::set<QString> caselle;
    for (const Pallino* p : vista.findChildren<Pallino*>()) caselle.insert(p->accessibleName());
    for (const std::string& nome : prova::nomiOstili()) {
        EXPECT_TRUE(etichette().contains(mostrato(nome))) << nomeSenzaEquivoci(nome);
        EXPECT_TRUE(caselle.contains(mostrato(nome))) << "the check box reads what its label shows: " << nomeSenzaEquivoci(nome);
    }
    EXPECT_EQ(caselle.size(), prova::nomiOstili().size());
    for (const auto passo : {PannelloAccesso::Passo::conferma, PannelloAccesso::Passo::fatta}) {
        accesso.imposta(elementi, scelte, passo, std::nullopt);
        const QString frase = etichette().join(QLatin1Char('\n'));
        for (const std::string& nome : prova::nomiOstili())
            EXPECT_TRUE(frase.contains(mostrato(nome))) << nomeSenzaEquivoci(nome) << " in: " << frase.toStdString();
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
        g.testa.push_back(new QLabel(nomeDistintoQt(nome)));
        std::unique_ptr<QWidget> gruppo(gruppoDaScegliere(g, Qt::gray));
        const auto caselle = gruppo->findChildren<Pallino*>();
        ASSERT_EQ(caselle.size(), 1);
        EXPECT_EQ(caselle.front()->accessibleName(), g.testa.front()->text()) << nomeSenzaEquivoci(nome);
    }
}

}  // namespace
}  // namespace velto
