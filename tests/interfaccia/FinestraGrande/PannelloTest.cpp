#include <QAbstractButton>
#include <QAccessible>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include "AmbienteGuscio.h"
#include "interfaccia/Condivisi/Aperti.h"
#include "interfaccia/App/Comparsa.h"
#include "interfaccia/App/Cornice.h"
#include "interfaccia/FinestraVetro/FinestraSospesa.h"
#include "interfaccia/Monitor/Monitor.h"
#include "interfaccia/Condivisi/PannelloAvvisi.h"
#include "interfaccia/AppDiProva.h"
#include "interfaccia/FinestraGrande/FinestraGrande.h"
#include "interfaccia/Condivisi/PaginaRichiesta.h"
#include "interfaccia/FinestraVetro/FasciaTrascina.h"
#include "interfaccia/FinestraVetro/FinestraSagomata.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Luoghi.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

using Prova = prova::ProvaGuscio;

TEST_F(Prova, LaCorniceEntraDaDestra) {
    Comparsa comparsa;
    bool aperto = false;
    Cornice cornice(comparsa, 900, [&] { aperto = true; });
    EXPECT_EQ(cornice.width(), 502);
    EXPECT_GE(cornice.rettangoloScheda().left(), 502) << "away, the card waits beyond the window's edge";
    bool finito = false;
    comparsa.muovi(true, animazioneEntrata, [&] { finito = true; });
    EXPECT_TRUE(prova::aspettaFinche([&] { return finito; }));
    EXPECT_TRUE(finito);
    // In, the glass card is as tall as the panel it holds, never past the window.
    EXPECT_EQ(cornice.rettangoloScheda(), QRect(10, 10, 482, std::min(880, cornice.contenuto()->height() + 2)));
    // The footer's "Apri Velto" opens the main window.
    QAbstractButton* apri = nullptr;
    for (auto* b : cornice.contenuto()->findChildren<QAbstractButton*>())
        if (b->text() == QStringLiteral("Apri Velto")) apri = b;
    ASSERT_NE(apri, nullptr);
    apri->click();
    EXPECT_TRUE(aperto);
    comparsa.muovi(false, animazioneUscita);
    EXPECT_TRUE(prova::aspettaFinche([&] { return cornice.rettangoloScheda().left() >= 502; }));
    EXPECT_GE(cornice.rettangoloScheda().left(), 502);
}

TEST_F(Prova, EscapeChiudeEIlTastoNonProsegue) {
    FinestraSospesa f;
    int esc = 0;
    QObject::connect(&f, &FinestraSospesa::esc, [&] { ++esc; });
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&f, &escape);
    EXPECT_EQ(esc, 1);
    EXPECT_TRUE(escape.isAccepted());
    QKeyEvent altro(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(&f, &altro);
    EXPECT_EQ(esc, 1);
}

TEST_F(Prova, InterruttoriDegliAvvisi) {
    prova::CartellaTemporanea c;
    Impostazioni imp(c / "prefs.plist");
    imp.scrivi("avviso.disco", ValoreImpostazione{std::string("no")});   // not a Boolean: on
    imp.scrivi("avviso.caldo", ValoreImpostazione{false});
    PannelloAvvisi p(imp);
    p.alterna(TipoAvviso::memoria);   // before any loading: counts as on, becomes off
    EXPECT_EQ(imp.booleano("avviso.memoria"), false);
    int cambi = 0;
    QObject::connect(&p, &PannelloAvvisi::cambiato, [&] { ++cambi; });
    p.carica();
    EXPECT_TRUE(p.aperto());
    EXPECT_EQ(p.permesse(), true);
    const std::map<TipoAvviso, bool> attesi{{TipoAvviso::memoria, false}, {TipoAvviso::caldo, false},
                                            {TipoAvviso::disco, true},    {TipoAvviso::minaccia, true},
                                            {TipoAvviso::cestino, true}};
    EXPECT_EQ(p.accesi(), attesi);
    EXPECT_EQ(cambi, 1);
    p.carica();
    EXPECT_EQ(cambi, 1) << "nothing changed, nobody told";
    p.alterna(TipoAvviso::disco);
    EXPECT_EQ(imp.booleano("avviso.disco"), false);
}

TEST_F(Prova, PaginaRichiestaAvvisaSoloAlCambio) {
    auto& r = PaginaRichiesta::condivisa();
    int cambi = 0;
    const auto c = QObject::connect(&r, &PaginaRichiesta::voceCambiata, [&] { ++cambi; });
    r.impostaVoce(VoceIndice::spazio);
    r.impostaVoce(VoceIndice::spazio);
    EXPECT_EQ(cambi, 1);
    r.impostaVoce(std::nullopt);
    EXPECT_EQ(cambi, 2);
    QObject::disconnect(c);
}

TEST_F(Prova, LaFinestraGrandeSiApreUnaVoltaESiChiude) {
    auto& imp = Impostazioni::condivise();
    imp.rimuovi("regole.ultimoControllo");
    imp.rimuovi("regole.aggiorna");
    int aggiornamenti = 0;
    FinestraGrande::impostaAggiornaRegole([&] { ++aggiornamenti; });
    int ultimaChiusura = 0;
    Aperti::condivisi().impostaDopoUltimaChiusura([&] { ++ultimaChiusura; });
    {
        FinestraGrande g;
        g.apri();
        ASSERT_NE(g.finestra(), nullptr);
        EXPECT_TRUE(Aperti::condivisi().apertiOra().contains("finestra"));
        EXPECT_TRUE(Monitor::condiviso().clienti().contains("finestra"));
        EXPECT_EQ(aggiornamenti, 1);
        EXPECT_TRUE(imp.reale("regole.ultimoControllo").has_value());
        FinestraSagomata* prima = g.finestra();
        g.apri();
        EXPECT_EQ(g.finestra(), prima) << "a second opening only brings it forward";
        EXPECT_EQ(aggiornamenti, 1);
        EXPECT_EQ(prima->minimumSize(), QSize(1080, 780));
        EXPECT_LE(prima->width(), prima->maximumWidth());
        EXPECT_EQ(prima->pulsanti().size(), 3u);
        ASSERT_NE(prima->fascia(), nullptr);
        EXPECT_TRUE(prima->fascia()->prende(QPoint(293, 132)));
        EXPECT_FALSE(prima->fascia()->prende(QPoint(294, 43)));
        // Seen first, so that hiding it below is a change the controller follows.
        ASSERT_TRUE(prova::aspettaFinche([&] { return prima->windowHandle() && prima->windowHandle()->isExposed(); }));
        // Where the strip lies over a button of the page, the pointer's click is the button's, not a window move.
        const auto tastiSottoLaFascia = [&] {
            std::vector<QAbstractButton*> sotto;
            for (QAbstractButton* b : prima->ospite()->findChildren<QAbstractButton*>()) {
                const QPoint centro = b->mapTo(prima, b->rect().center());
                if (b->isVisible() && b->isEnabled() && prima->fascia()->prende(prima->fascia()->mapFrom(prima, centro)))
                    sotto.push_back(b);
            }
            return sotto;
        };
        ASSERT_TRUE(prova::aspettaFinche([&] { return !tastiSottoLaFascia().empty(); }));
        for (QAbstractButton* b : tastiSottoLaFascia()) {
            int clic = 0;
            const auto c = QObject::connect(b, &QAbstractButton::clicked, [&] { ++clic; });
            QTest::mouseClick(prima->windowHandle(), Qt::LeftButton, {}, b->mapTo(prima, b->rect().center()));
            QObject::disconnect(c);
            EXPECT_EQ(clic, 1) << b->accessibleName().toStdString();
        }
        g.nascondiPulsanti();
        EXPECT_FALSE(g.visibili());
        // Faded out, the round buttons take no click and no screen reader's press.
        for (QAbstractButton* b : prima->pulsanti()) {
            const std::string nome = b->toolTip().toStdString();
            EXPECT_NE(prima->childAt(b->geometry().center()), b) << nome;
            EXPECT_FALSE(b->isEnabled()) << nome;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
            ASSERT_NE(a, nullptr) << nome;
            EXPECT_TRUE(a->state().disabled) << nome;
            EXPECT_FALSE(b->isVisible()) << nome << ": a hidden button stands in a screen reader's tree";
            EXPECT_TRUE(a->state().invisible) << nome;
        }

        // Out of sight, the content goes after the wait and comes back when seen again.
        g.impostaAttesaAlleggerisci(50);
        prima->hide();
        g.aggiornaVisibilita();
        EXPECT_TRUE(g.alleggerimentoInAttesa());
        EXPECT_TRUE(prova::aspettaFinche([&] { return prima->ospite() == nullptr; }));
        prima->show();
        EXPECT_TRUE(prova::aspettaFinche([&] {
            g.aggiornaVisibilita();
            return prima->ospite() != nullptr;
        }));


        prima->close();
        EXPECT_EQ(g.finestra(), nullptr);
        EXPECT_FALSE(Aperti::condivisi().apertiOra().contains("finestra"));
        EXPECT_FALSE(Monitor::condiviso().clienti().contains("finestra"));
        EXPECT_EQ(ultimaChiusura, 1);
        EXPECT_TRUE(g.visibili());
        // The closed window is released before another is opened in its place.
        const QPointer<FinestraSagomata> chiusa(prima);
        ASSERT_TRUE(prova::aspettaFinche([&] { return chiusa.isNull(); }));
        // Opened again the same day: no second rules update.
        g.apri();
        EXPECT_EQ(aggiornamenti, 1);
        EXPECT_TRUE(imp.testo("FinestraVelto2").has_value()) << "size and place are remembered";
        const QPointer<FinestraSagomata> seconda(g.finestra());
        seconda->close();
        // Released on the loop's next turn, while its controller still lives.
        EXPECT_TRUE(prova::aspettaFinche([&] { return seconda.isNull(); }));
    }
    FinestraGrande::impostaAggiornaRegole(nullptr);
    Aperti::condivisi().impostaDopoUltimaChiusura(nullptr);
}

// Minimised long enough to drop its content, the window opened again from the
// panel or the menu ("Apri Velto") shows its pages at once, not an empty panel.
TEST_F(Prova, RiapertaDopoEssereStataRidottaRifaIlContenuto) {
    FinestraGrande::impostaAggiornaRegole([] {});
    {
        FinestraGrande g;
        g.apri();
        FinestraSagomata* f = g.finestra();
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(prova::aspettaFinche([&] { return f->windowHandle() && f->windowHandle()->isExposed(); }));
        g.impostaAttesaAlleggerisci(50);
        // Unmapped, as a window manager does with a minimised window (the
        // offscreen platform keeps no minimised state of its own).
        for (const bool ridotta : {false, false}) {
            f->hide();
            g.aggiornaVisibilita();
            ASSERT_TRUE(prova::aspettaFinche([&] { return f->ospite() == nullptr; })) << ridotta;
            g.apri();
            EXPECT_EQ(g.finestra(), f);
            EXPECT_NE(f->ospite(), nullptr) << "the content is back as the window shows " << ridotta;
            EXPECT_FALSE(g.alleggerimentoInAttesa()) << ridotta;
            // Nothing must drop the content now: only a window of several of
            // the 50 ms waits, from the moment the window is seen again, shows it.
            ASSERT_TRUE(prova::aspettaFinche([&] { return f->windowHandle()->isExposed(); })) << ridotta;
            prova::lasciaGirare(200);
            EXPECT_NE(f->ospite(), nullptr) << "and stays while the window is in sight " << ridotta;
        }
        const QPointer<FinestraSagomata> chiusa(f);
        f->close();
        // Released on the loop's next turn, while its controller still lives.
        EXPECT_TRUE(prova::aspettaFinche([&] { return chiusa.isNull(); }));
    }
    FinestraGrande::impostaAggiornaRegole(nullptr);
}

// This system has no global settings domain: a double click on the bar takes
// the default and zooms the window.
TEST_F(Prova, DoppioClicSenzaDominioGlobaleIngrandisce) {
    EXPECT_TRUE(luoghi().preferenzeGlobali().empty());
    FinestraSagomata f(1200, 820), zoom(1200, 820);
    f.show();
    zoom.show();
    prova::smaltisciEventi();
    f.azioneDoppioClic();
    zoom.ingrandisci();
    EXPECT_EQ(f.geometry(), zoom.geometry());
    EXPECT_EQ(f.primaDiIngrandire(), zoom.primaDiIngrandire());
    EXPECT_FALSE(f.isMinimized());
}

}  // namespace
}  // namespace velto

#include "interfaccia/Puntini/AspettoApp.h"

namespace velto {
namespace {

using Prova = prova::ProvaGuscio;

TEST(AspettoDesktop, UscitaDiGsettings) {
    EXPECT_EQ(schemaDaGsettings("'prefer-dark'\n"), true);
    EXPECT_EQ(schemaDaGsettings("'prefer-light'\n"), false);
    EXPECT_EQ(schemaDaGsettings("'default'\n"), false);
    EXPECT_EQ(schemaDaGsettings("No such schema “org.gnome.desktop.interface”\n"), std::nullopt);
    EXPECT_EQ(schemaDaGsettings(""), std::nullopt);
}

TEST_F(Prova, ScuroDalleImpostazioni) {
    auto& imp = Impostazioni::condivise();
    for (const auto& [valore, scuro] : {std::pair{"scuro", true}, {"Scuro", false}, {"chiaro", false}, {"boh", false}}) {
        imp.scrivi("aspetto", ValoreImpostazione{std::string(valore)});
        AspettoApp::condiviso().applica();
        EXPECT_EQ(AspettoApp::condiviso().schema() == Schema::scuro, scuro) << valore;
    }
}

}  // namespace
}  // namespace velto
