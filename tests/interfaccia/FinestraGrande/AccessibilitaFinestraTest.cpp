// The main window as a screen reader meets it: the tree Qt's accessibility
// interface builds, walked page by page; the sidebar's entries pressed by
// name; the settings' switches and level read and worked through it.
#include <QAbstractButton>
#include <QApplication>
#include <QAccessible>
#include <QTest>

#include <algorithm>
#include <functional>
#include <string>

#include "AmbienteGuscio.h"
#include "interfaccia/AppDiProva.h"
#include "interfaccia/FermateTab.h"
#include "interfaccia/FuochiUditi.h"
#include "interfaccia/FinestraGrande/BarraIndice.h"
#include "interfaccia/FinestraGrande/FinestraPuntini.h"
#include "interfaccia/FinestraGrande/RicordiFinestra.h"
#include "interfaccia/FinestraVetro/FinestraSagomata.h"
#include "interfaccia/ImpostazioniVista/PaginaImpostazioni.h"
#include "interfaccia/ImpostazioniVista/SceltaAspetto.h"
#include "interfaccia/ImpostazioniVista/VolumePuntini.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/TastiTondi.h"
#include "motore/Finestra/Misure.h"
#include "motore/Finestra/VoceIndice.h"
#include "piattaforma/Impostazioni.h"

namespace velto {
namespace {

class Accessibilita : public prova::ProvaConPagine {
protected:
    Accessibilita() : ProvaConPagine(registraPaginaImpostazioni) {}
};

// The first element under `radice` (itself included) that `adatto` accepts.
QAccessibleInterface* trova(QAccessibleInterface* radice, const std::function<bool(QAccessibleInterface*)>& adatto,
                            int profondita = 0) {
    if (!radice || profondita > 60) return nullptr;
    if (adatto(radice)) return radice;
    for (int i = 0; i < radice->childCount(); ++i)
        if (QAccessibleInterface* t = trova(radice->child(i), adatto, profondita + 1)) return t;
    return nullptr;
}

QAccessibleInterface* perNome(QAccessibleInterface* radice, const QString& nome, QAccessible::Role ruolo) {
    return trova(radice, [&](QAccessibleInterface* i) {
        return i->role() == ruolo && i->text(QAccessible::Name) == nome && !i->state().invisible;
    });
}

void premi(QAccessibleInterface* i) {
    ASSERT_NE(i->actionInterface(), nullptr) << i->text(QAccessible::Name).toStdString();
    ASSERT_TRUE(i->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    i->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

struct Finestra {
    FinestraSagomata sagoma{static_cast<int>(misure::larghezzaMinimaPunti), static_cast<int>(misure::altezzaMinimaPunti)};
    FinestraPuntini* contenuto = new FinestraPuntini;
    Finestra() {
        sagoma.ospita(contenuto);
        sagoma.show();
        prova::smaltisciEventi();
    }
    QAccessibleInterface* albero() { return QAccessible::queryAccessibleInterface(&sagoma); }
};

TEST_F(Accessibilita, OgniPaginaSiRaggiungePremendoLaSuaVoce) {
    Finestra f;
    for (const char* nome : {"Chiudi", "Riduci", "Ingrandisci"})
        EXPECT_NE(perNome(f.albero(), nome, QAccessible::Button), nullptr) << nome;
    // From the last page back to the first, each entry pressed by its name.
    for (auto v = std::rbegin(tutteLeVoci); v != std::rend(tutteLeVoci); ++v) {
        const QString nome = QString::fromUtf8(titoloVoce(*v).data());
        QAccessibleInterface* voce = perNome(f.albero(), nome, QAccessible::PageTab);
        ASSERT_NE(voce, nullptr) << nome.toStdString();
        EXPECT_FALSE(voce->rect().isEmpty());
        premi(voce);
        EXPECT_EQ(f.contenuto->voce(), *v) << nome.toStdString();
        EXPECT_TRUE(voce->state().selected) << nome.toStdString();
        ASSERT_TRUE(prova::aspettaFinche([&] { return prova::finestraFerma(f.sagoma, *f.contenuto); }));
        // The page itself is on the tree below the window, with named elements.
        const int nominati = [&] {
            int n = 0;
            trova(f.albero(), [&](QAccessibleInterface* i) {
                if (!i->text(QAccessible::Name).isEmpty() && !i->state().invisible) ++n;
                return false;
            });
            return n;
        }();
        EXPECT_GT(nominati, 14) << nome.toStdString();
    }
    // While a check runs the other entries refuse: the tree says so and a press changes nothing.
    f.contenuto->barra()->impostaFerma(true);
    QAccessibleInterface* spazio = perNome(f.albero(), QString::fromUtf8(titoloVoce(VoceIndice::spazio).data()),
                                           QAccessible::PageTab);
    ASSERT_NE(spazio, nullptr);
    EXPECT_TRUE(spazio->state().disabled);
    f.contenuto->barra()->impostaFerma(false);
}

// Tab from a page's control reaches the sidebar, which shows its focus on an
// entry; the arrows move it and Return, Enter or Space open that entry's page.
TEST_F(Accessibilita, IlTabDallaPaginaArrivaAllIndiceEUnTastoApreLaVoce) {
    Finestra f;
    f.sagoma.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.sagoma, 30000));
    f.contenuto->scegliVoce(VoceIndice::impostazioni);
    // The page fading out still holds buttons, which go when it ends.
    ASSERT_TRUE(prova::aspettaFinche([&] { return prova::finestraFerma(f.sagoma, *f.contenuto); }));
    BarraIndice* barra = f.contenuto->barra();
    QAbstractButton* inPagina = nullptr;
    for (QAbstractButton* b : f.contenuto->findChildren<QAbstractButton*>())
        if (!inPagina && !barra->isAncestorOf(b) && b->isVisible() && b->isEnabled() && (b->focusPolicy() & Qt::TabFocus))
            inPagina = b;
    ASSERT_NE(inPagina, nullptr);
    inPagina->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(inPagina->hasFocus());
    for (int i = 0; i < 200 && !barra->hasFocus() && QApplication::focusWidget(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(barra->hasFocus()) << "Tab from the page reaches the sidebar";
    EXPECT_EQ(barra->voceAFuoco(), VoceIndice::impostazioni) << "the focus starts on the page shown";
    const QString nomeFuoco = QString::fromUtf8(titoloVoce(VoceIndice::impostazioni).data());
    QAccessibleInterface* aFuoco = perNome(f.albero(), nomeFuoco, QAccessible::PageTab);
    ASSERT_NE(aFuoco, nullptr);
    EXPECT_TRUE(aFuoco->state().focused);

    const struct {
        Qt::Key freccia, scelta;
        VoceIndice pagina;
    } casi[] = {
        {Qt::Key_Up, Qt::Key_Return, VoceIndice::privacy},
        {Qt::Key_Up, Qt::Key_Space, VoceIndice::rimedi},
        {Qt::Key_Down, Qt::Key_Enter, VoceIndice::privacy},
        // Back on a page of the window: privacy's panel holds its controls apart.
        {Qt::Key_Down, Qt::Key_Space, VoceIndice::impostazioni},
        // Home and End reach the first and the last entry.
        {Qt::Key_Home, Qt::Key_Return, VoceIndice::generale},
        {Qt::Key_End, Qt::Key_Return, VoceIndice::impostazioni},
    };
    for (const auto& caso : casi) {
        barra->setFocus(Qt::BacktabFocusReason);   // back to the sidebar, on the page shown
        QTest::keyClick(barra, caso.freccia);
        EXPECT_EQ(barra->voceAFuoco(), caso.pagina);
        QTest::keyClick(barra, caso.scelta);
        EXPECT_EQ(f.contenuto->voce(), caso.pagina) << titoloVoce(caso.pagina);
        ASSERT_TRUE(prova::aspettaFinche([&] { return prova::finestraFerma(f.sagoma, *f.contenuto); }));
        // Chosen from the keyboard, a page with a control of its own takes the keyboard with it.
        bool haControlli = false;
        for (QWidget* w : f.contenuto->contenuto()->findChildren<QWidget*>())
            haControlli = haControlli || (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus));
        if (haControlli) {
            EXPECT_TRUE(prova::aspettaFinche([&] {
                const QWidget* w = QApplication::focusWidget();
                return w && f.contenuto->contenuto()->isAncestorOf(w) && w->isVisible();
            })) << titoloVoce(caso.pagina);
        }
    }
    barra->setFocus(Qt::TabFocusReason);
    // The entry with the focus is marked: the picture changes when the bar loses the focus.
    const QRect voce = barra->rettangoloVoce(barra->voceAFuoco());
    const QImage con = barra->grab(voce).toImage();
    // Another control of the window takes the focus.
    QWidget* altrove = nullptr;
    for (QWidget* w : f.sagoma.findChildren<QWidget*>())
        if (!altrove && w != barra && !barra->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus))
            altrove = w;
    ASSERT_NE(altrove, nullptr);
    altrove->setFocus(Qt::TabFocusReason);
    ASSERT_FALSE(barra->hasFocus());
    EXPECT_NE(barra->grab(voce).toImage(), con);
}

// The window opens with the keyboard on its page's first control; the title
// buttons, shown only under the mouse, never take it, and the keyboard is
// never left on a control that does not show when the page changes.
TEST_F(Accessibilita, IlFuocoStaSempreSuUnControlloDellaPaginaCheSiVede) {
    const VoceIndice ricordata = RicordiFinestra::condivisi().voceRicordata;
    RicordiFinestra::condivisi().voceRicordata = VoceIndice::impostazioni;
    Finestra f;
    RicordiFinestra::condivisi().voceRicordata = ricordata;
    for (QAbstractButton* b : f.sagoma.pulsanti()) EXPECT_EQ(b->focusPolicy(), Qt::NoFocus) << b->toolTip().toStdString();
    f.sagoma.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.sagoma, 30000));
    EXPECT_TRUE(prova::aspettaFinche([&f] {
        QWidget* w = QApplication::focusWidget();
        return w && f.contenuto->contenuto() && f.contenuto->contenuto()->isAncestorOf(w) && w->isVisible();
    })) << (QApplication::focusWidget() ? QApplication::focusWidget()->accessibleName().toStdString() : "none");
    // The settings open on their first setting: one Space never quits Velto.
    EXPECT_NE(QApplication::focusWidget()->objectName(), "Esci");
    f.contenuto->scegliVoce(VoceIndice::generale);
    ASSERT_TRUE(prova::aspettaFinche([&] { return prova::finestraFerma(f.sagoma, *f.contenuto); }));
    QWidget* w = QApplication::focusWidget();
    EXPECT_TRUE(!w || w->isVisible()) << w->accessibleName().toStdString();
}

// A screen reader hears the window open with one word, on its page's first
// stop: not first on the sidebar's button of the tray panel, which stands
// first in the Tab order and is still one of Tab's stops.
TEST_F(Accessibilita, LaFinestraSiApreConUnaParolaSullaPrimaFermataDellaPagina) {
    const VoceIndice ricordata = RicordiFinestra::condivisi().voceRicordata;
    RicordiFinestra::condivisi().voceRicordata = VoceIndice::impostazioni;
    prova::FuochiUditi uditi;
    Finestra f;
    RicordiFinestra::condivisi().voceRicordata = ricordata;
    f.sagoma.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.sagoma, 30000));
    QWidget* pagina = f.contenuto->contenuto();
    ASSERT_NE(pagina, nullptr);
    ASSERT_TRUE(prova::aspettaFinche([&] {
        QWidget* w = QApplication::focusWidget();
        return w && pagina->isAncestorOf(w) && prova::finestraFerma(f.sagoma, *f.contenuto);
    })) << uditi.elenco();
    ASSERT_EQ(uditi.uditi().size(), 1u) << uditi.elenco();
    EXPECT_EQ(uditi.uditi().front().vista, QApplication::focusWidget()) << uditi.elenco();
    const std::vector<prova::FermataTab> fermate = prova::fermateTab(*pagina);
    ASSERT_FALSE(fermate.empty());
    const auto prima = std::min_element(fermate.begin(), fermate.end(), [](const auto& a, const auto& b) {
        return a.luogo.top() != b.luogo.top() ? a.luogo.top() < b.luogo.top() : a.luogo.left() < b.luogo.left();
    });
    EXPECT_EQ(prima->vista, QApplication::focusWidget()) << "the page's first stop is «" << prima->nome.toStdString() << "»";

    QWidget* tastoPannello = f.contenuto->barra()->tastoPannello();
    bool raggiunto = false;
    for (int i = 0; i < 200 && !raggiunto && QApplication::focusWidget(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        prova::smaltisciEventi();
        raggiunto = QApplication::focusWidget() == tastoPannello;
    }
    EXPECT_TRUE(raggiunto) << "Tab never reaches the button of the tray panel";
}

// Opened again from the tray panel, whose button had the keyboard: the new
// window's keyboard is on its page, not on the sidebar.
TEST_F(Accessibilita, LaFinestraRiapertaDalPannelloHaIlFuocoSullaPagina) {
    QWidget pannello;
    auto* apri = new TastoPunti(QStringLiteral("Apri Velto"), {}, &pannello);
    pannello.show();
    pannello.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pannello, 30000));
    apri->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), apri);
    const VoceIndice ricordata = RicordiFinestra::condivisi().voceRicordata;
    RicordiFinestra::condivisi().voceRicordata = VoceIndice::impostazioni;
    Finestra f;
    RicordiFinestra::condivisi().voceRicordata = ricordata;

    f.sagoma.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.sagoma, 30000));
    EXPECT_TRUE(prova::aspettaFinche([&f] {
        QWidget* w = QApplication::focusWidget();
        return w && f.contenuto->contenuto() && f.contenuto->contenuto()->isAncestorOf(w) && w->isVisible();
    })) << (QApplication::focusWidget() ? QApplication::focusWidget()->accessibleName().toStdString() : "none");
}

TEST_F(Accessibilita, InterruttoriAspettoEVolumeDelleImpostazioni) {
    Finestra f;
    f.contenuto->scegliVoce(VoceIndice::impostazioni);
    ASSERT_TRUE(prova::aspettaFinche([&] { return prova::finestraFerma(f.sagoma, *f.contenuto); }));

    QAccessibleInterface* radice = f.albero();

    // A switch is a check box with its state; pressing it turns it over.
    const QString nome = QStringLiteral("Suoni di Velto");
    QAccessibleInterface* interruttore = perNome(radice, nome, QAccessible::CheckBox);
    ASSERT_NE(interruttore, nullptr) << [&] {
        std::string nomi;
        trova(radice, [&](QAccessibleInterface* i) {
            nomi += i->text(QAccessible::Name).toStdString() + "/" + std::to_string(i->role()) + " ";
            return false;
        });
        return nomi;
    }();
    EXPECT_TRUE(interruttore->state().checkable);
    const bool prima = interruttore->state().checked;
    premi(interruttore);
    // The page rebuilds from the setting: wait for the new state, not for a fixed time.
    EXPECT_TRUE(prova::aspettaFinche([&] {
        QAccessibleInterface* d = perNome(f.albero(), nome, QAccessible::CheckBox);
        return d && d->state().checked != prima;
    }));
    QAccessibleInterface* dopo = perNome(f.albero(), nome, QAccessible::CheckBox);
    ASSERT_NE(dopo, nullptr);
    EXPECT_NE(dopo->state().checked, prima);
    Impostazioni::condivise().rimuovi("suoni.spenti");
    // The page rebuilds from the setting again: wait for the rebuilt tree.
    EXPECT_TRUE(prova::aspettaFinche([&] {
        QAccessibleInterface* d = perNome(f.albero(), nome, QAccessible::CheckBox);
        return d && d->state().checked == prima && perNome(f.albero(), "Aspetto di Velto", QAccessible::Grouping);
    }));

    // The appearance control is one element holding its three options.
    QAccessibleInterface* aspetto = perNome(radice, "Aspetto di Velto", QAccessible::Grouping);
    ASSERT_NE(aspetto, nullptr);
    QAccessibleInterface* scuro = perNome(aspetto, "Scuro", QAccessible::RadioButton);
    ASSERT_NE(scuro, nullptr);
    EXPECT_FALSE(scuro->state().checked);
    premi(scuro);
    prova::aspettaFinche([] { return Impostazioni::condivise().testo("aspetto") == "scuro"; });
    EXPECT_EQ(Impostazioni::condivise().testo("aspetto"), "scuro");
    EXPECT_TRUE(scuro->state().checked);

    // The volume is one adjustable element with its value in words.
    Impostazioni::condivise().scrivi("suoni.volume", ValoreImpostazione{0.8});
    prova::aspettaFinche([&] {
        QAccessibleInterface* v = perNome(radice, "Volume dei suoni di Velto", QAccessible::Slider);
        return v && v->text(QAccessible::Value) == "80 per cento";
    });
    QAccessibleInterface* volume = perNome(radice, "Volume dei suoni di Velto", QAccessible::Slider);
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->childCount(), 0) << "the dots are not elements";
    EXPECT_EQ(volume->text(QAccessible::Value), "80 per cento");
    ASSERT_NE(volume->valueInterface(), nullptr);
    EXPECT_EQ(volume->valueInterface()->currentValue().toInt(), 80);
    for (int i = 0; i < 5; ++i) volume->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(VolumePuntini::volume(), 1.0) << "clamped at the top";
    volume->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(volume->text(QAccessible::Value), "95 per cento");
    Impostazioni::condivise().rimuovi("suoni.volume");
}

}  // namespace
}  // namespace velto
