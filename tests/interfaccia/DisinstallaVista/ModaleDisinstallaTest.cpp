// The uninstaller window as a user meets it: apps with icons grouped by
// maker, a search, two apps chosen, their leftovers grouped, the confirmation,
// the work and the outcome; and the window's edge cases. With VELTO_FOTO_PROVE
// set to a folder the pictures of every step, light and dark, are kept there.
#include "interfaccia/DisinstallaVista/ModaleDisinstalla.h"

#include <gtest/gtest.h>

#include <QPainterPath>
#include <QTest>

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>

#include "../AccessibiliDiProva.h"
#include "interfaccia/Puntini/Tinte.h"
#include "interfaccia/TitoliContati.h"
#include "../AppDiProva.h"
#include "../FuochiUditi.h"
#include "../FermateTab.h"
#include "../TestiDisegnati.h"
#include "../PagineDiProva.h"
#include "../../motore/Disinstalla/FixtureDisinstalla.h"
#include "Prove/FotoFerma.h"
#include "interfaccia/DisinstallaVista/ElencoAppDisegnato.h"
#include "interfaccia/Puntini/Accessibili.h"
#include "interfaccia/Puntini/Pallino.h"
#include "interfaccia/Puntini/StileTasto.h"
#include "interfaccia/DisinstallaVista/IconeApp.h"
#include "interfaccia/DisinstallaVista/PaginaDisinstalla.h"
#include "interfaccia/Condivisi/StatoCondiviso.h"
#include "interfaccia/Condivisi/FabbricaPagine.h"
#include "interfaccia/PagineAPassi/ElementiPagina.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Tasti.h"
#include "motore/Formato/FormatoByte.h"
#include "supporto/Fixture.h"

namespace fs = std::filesystem;

namespace velto {
namespace {

using Passo = PannelloDisinstalla::Passo;

// The page rebuilds itself for a new scheme after the current event; a loaded machine needs a while.
void fotografa(QWidget& w, const std::string& nome) {
    prova::fotografaChiaroEScuro(w, "disinstalla-" + nome);
}

using prova::haTesto;
using prova::tasto;

bool contieneTesto(const QWidget& w, const QString& pezzo) {
    for (const QLabel* l : w.findChildren<QLabel*>())
        if (l->text().contains(pezzo)) return true;
    for (const QWidget* c : w.findChildren<QWidget*>())   // the kit's captions are drawn, not labels
        if (c->accessibleName().contains(pezzo)) return true;
    return false;
}


void clicca(QWidget* c, std::optional<QPointF> punto = std::nullopt) {
    ASSERT_NE(c, nullptr);
    if (auto* b = qobject_cast<QAbstractButton*>(c)) {
        b->click();
        prova::smaltisciEventi();
        return;
    }
    const QPointF dove = punto.value_or(QPointF(2, 2));
    QMouseEvent giu(QEvent::MouseButtonPress, dove, c->mapToGlobal(dove), Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent su(QEvent::MouseButtonRelease, dove, c->mapToGlobal(dove), Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(c, &giu);
    QCoreApplication::sendEvent(c, &su);
    prova::smaltisciEventi();
}

// An app of a desktop entry whose icon is a picture in the fixture.
AppDaTogliere app(const fs::path& cartella, const std::string& nome, const std::string& casa, std::int64_t byte,
                  std::optional<QColor> colore) {
    AppDaTogliere a;
    a.nome = nome;
    a.casa = casa;
    a.bid = "org." + casa + "." + std::to_string(std::hash<std::string>{}(nome) % 1000);
    a.byte = byte;
    a.versione = "1.2";
    a.ultimoUso = Momento::adesso();
    OrigineDesktop o;
    o.tipo = TipoApp::flatpakUtente;
    o.idDesktop = a.bid;
    o.fileDesktop = (cartella / (a.bid + ".desktop")).string();
    std::string voce = "[Desktop Entry]\nType=Application\nName=" + nome + "\n";
    if (colore) {
        QImage icona(64, 64, QImage::Format_ARGB32);
        icona.fill(Qt::transparent);
        QPainter p(&icona);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(*colore);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(4, 4, 56, 56), 14, 14);
        p.end();
        const fs::path png = cartella / (a.bid + ".png");
        icona.save(QString::fromStdString(png.string()));
        voce += "Icon=" + png.string() + "\n";
    }
    prova::scriviFile(o.fileDesktop, voce);
    a.percorso = (cartella / ("app-" + a.bid)).string();
    a.desktop = o;
    return a;
}

Resto resto(const std::string& percorso, const std::string& categoria, std::int64_t byte, bool personale = false,
            bool soloNome = false, std::optional<std::string> usatoDa = std::nullopt) {
    Resto r;
    r.percorso = percorso;
    r.categoria = categoria;
    r.byte = byte;
    r.personale = personale;
    r.soloNome = soloNome;
    r.usatoDa = std::move(usatoDa);
    return r;
}

class ModaleDisinstallaProva : public ::testing::Test {
protected:
    void SetUp() override {
        prova::appDiProva();
        // The app's pages, registered by a shell test run earlier, plug the updates tab in: each test here plugs in its own.
        ModaleDisinstalla::impostaSchedaAggiornamenti({});
        decodifichePrima = decodificheSulFiloPrincipale();
        svuotaIconeApp();
        const fs::path c = luoghi.casa() / "voci";
        fs::create_directories(c);
        installate = {app(c, "Pittore", "pittura", 310'000'000, QColor(0xE0, 0x6C, 0x3C)),
                      app(c, "Pittore Pro", "pittura", 820'000'000, QColor(0x3C, 0x8C, 0xE0)),
                      app(c, "Note veloci", "appunti", 12'000'000, QColor(0x5A, 0xB0, 0x5A)),
                      app(c, "Un nome davvero molto lungo per un'app che non finisce mai di dire chi è", "lunghe",
                          4'000'000, std::nullopt),
                      app(c, "Lettore", "suoni", 95'000'000, QColor(0x9A, 0x5A, 0xD0))};
        installate[2].tua = true;
        const std::string casa = luoghi.casa().string();
        resti[installate[0].nome] = {
            resto(casa + "/.cache/pittore/a", "Cache", 40'000'000), resto(casa + "/.cache/pittore/b", "Cache", 20'000'000),
            resto(casa + "/.cache/pittore/c", "Cache", 1'000'000), resto(casa + "/.config/pittore", "Preferenze", 30'000),
            resto(casa + "/.local/share/pittore", "Dati dell'app", 120'000'000, true),
            resto(casa + "/.local/share/Pittura", "Dati dell'app", 2'000'000, false, true),
            resto(casa + "/.config/condiviso", "Preferenze", 10'000, true, false, "Lettore")};
        resti[installate[1].nome] = {resto(casa + "/.cache/pittore-pro", "Cache", 70'000'000)};

        ServiziPannelloDisinstalla s;
        // The work runs on a thread of its own, as in the app, unless the test holds it back.
        s.sfondo = [this](std::function<void()> f) {
            if (trattieni) trattenuti.push_back(std::move(f));
            else std::thread(std::move(f)).detach();
        };
        s.adesso = [] { return ServiziPannelloDisinstalla::Orologio::now(); };
        s.leggiApp = [this] { return installate; };
        s.disegnaIcone = [](const std::vector<AppDaTogliere>& a, double lato) { disegnaIconeApp(a, lato); };
        s.svuotaIcone = [] { svuotaIconeApp(); };
        s.cercaResti = [this](const AppDaTogliere& a, const std::vector<Disinstalla::Pretendente>&) {
            return Disinstallazione{a, resti[a.nome]};
        };
        s.appAperta = [](const std::string&) { return false; };
        s.permesso = [] { return std::optional<bool>(); };
        s.preparaProva = prova::provaComeScelta;
        s.esegui = [this](const std::vector<Disinstalla::ElementoProva>& e, const std::vector<AppDaTogliere>& a) {
            ++rimozioni;
            Disinstalla::Esito esito;
            // The disk gained more than the run removed: others freed space meanwhile.
            esito.prima = 50'000'000'000;
            esito.dopo = 51'200'000'000;
            esito.tolti = 8'192;
            for (const auto& x : a) esito.fatte.push_back("App: " + x.nome);
            for (const auto& x : e) esito.fatte.push_back(x.app + " · " + x.resto.categoria + ": " + x.resto.percorso);
            esito.saltate.push_back("Lettore · Preferenze: ~/.config/condiviso: permesso negato");
            esito.nelCestino = 120'000'000;
            return esito;
        };
        o = std::make_unique<DisinstallaOsservato>(std::move(s));
    }

    void TearDown() override {
        // A reading still on its thread reads this fixture: it ends first.
        EXPECT_TRUE(prova::aspettaFinche([&] { return !p().leggendo(); }));
        prova::smaltisciEventi();
        EXPECT_EQ(decodificheSulFiloPrincipale(), decodifichePrima);   // icons are never decoded on the interface thread
    }

    PannelloDisinstalla& p() { return o->motore(); }

    // Runs the held-back work on its own threads.
    void lasciaAndare() {
        trattieni = false;
        for (auto& f : std::exchange(trattenuti, {})) std::thread(std::move(f)).detach();
    }

    int decodifichePrima = 0;
    prova::LuoghiDiProva luoghi;
    std::vector<AppDaTogliere> installate;
    std::map<std::string, std::vector<Resto>> resti;
    bool trattieni = false;
    std::vector<std::function<void()>> trattenuti;
    std::atomic<int> rimozioni = 0;
    std::unique_ptr<DisinstallaOsservato> o;
};

TEST_F(ModaleDisinstallaProva, DallElencoAlFattoComeUnNuovoUtente) {
    ModaleDisinstalla w(*o, false);
    w.resize(720, 860);
    trattieni = true;   // the reading waits: the header says so
    w.show();
    ASSERT_TRUE(prova::aspettaFinche([&] { return haTesto(w, QStringLiteral("Guardo le app…")); }));
    EXPECT_TRUE(p().aperto());
    EXPECT_TRUE(haTesto(w, QStringLiteral("Guardo le app…")));
    auto* avanti = qobject_cast<TastoPunti*>(tasto(w, QStringLiteral("avanti")));
    ASSERT_NE(avanti, nullptr);
    EXPECT_FALSE(avanti->isEnabled());
    lasciaAndare();
    ASSERT_TRUE(prova::aspettaFinche([&] { return !p().leggendo(); }));
    EXPECT_TRUE(prova::aspettaFinche([&] { return !haTesto(w, QStringLiteral("Guardo le app…")); }));
    EXPECT_FALSE(haTesto(w, QStringLiteral("Guardo le app…")));
    p().elenco().impostaOrdine(Disinstalla::Ordine::sviluppatore);
    prova::smaltisciEventi();
    fotografa(w, "1-elenco");

    auto* cerca = w.findChild<QLineEdit*>(QStringLiteral("cerca"));
    ASSERT_NE(cerca, nullptr);
    cerca->setFocus();
    cerca->setText(QStringLiteral("pitt"));
    emit cerca->textEdited(cerca->text());
    // The list shows the two painters once the screen has taken the search.
    EXPECT_TRUE(prova::aspettaFinche([&] {
        const auto* e = w.findChild<ElencoAppDisegnato*>();
        return e && std::count_if(e->elementi().begin(), e->elementi().end(),
                                  [](const auto& x) { return x.tipo == ElencoAppDisegnato::Tipo::app; }) == 2;
    }));
    EXPECT_EQ(p().elenco().cerca(), "pitt");
    EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("cerca")), cerca);   // typing keeps the field
    fotografa(w, "2-ricerca");

    // Two apps chosen: the button says so and keeps its width.
    avanti = qobject_cast<TastoPunti*>(tasto(w, QStringLiteral("avanti")));
    ASSERT_NE(avanti, nullptr);
    const int larghezza = avanti->width();
    EXPECT_EQ(larghezza, 172);
    EXPECT_EQ(avanti->text(), QStringLiteral("Avanti"));
    p().elenco().impostaSceltaApp({installate[0].percorso});
    EXPECT_EQ(avanti->text(), QStringLiteral("Avanti"));
    p().elenco().impostaSceltaApp({installate[0].percorso, installate[1].percorso});
    EXPECT_EQ(avanti->text(), QStringLiteral("Avanti con 2 app"));
    EXPECT_EQ(avanti->width(), larghezza);
    EXPECT_TRUE(avanti->isEnabled());
    fotografa(w, "3-scelte");

    clicca(tasto(w, QStringLiteral("avanti")));
    ASSERT_TRUE(prova::aspettaFinche([&] { return p().passi().passo() == Passo::resti; }));
    prova::smaltisciEventi();
    EXPECT_TRUE(p().scelta().tendine().empty());
    p().scelta().impostaTendine({installate[0].percorso, installate[0].percorso + "|Cache"});
    ASSERT_TRUE(prova::aspettaFinche([&] { return haTesto(w, QStringLiteral("Cache (3)")); }));
    EXPECT_TRUE(haTesto(w, QStringLiteral("Dati tuoi, non scelti")));
    EXPECT_TRUE(haTesto(w, QStringLiteral("Da controllare, non scelti")));
    EXPECT_TRUE(haTesto(w, QStringLiteral("Cache (3)")));
    EXPECT_TRUE(haTesto(w, QStringLiteral("lo usa anche Lettore")));
    // One form for the home on every line: the app's own path too.
    const auto disegnati = prova::testiDisegnati(w);
    EXPECT_TRUE(std::any_of(disegnati.begin(), disegnati.end(),
                            [](const prova::TestoDisegnato& t) { return t.testo.startsWith(QStringLiteral("~/voci/app-")); }));
    for (const prova::TestoDisegnato& t : disegnati)
        EXPECT_FALSE(t.testo.contains(QString::fromStdString(luoghi.casa().string() + "/"))) << t.testo.toStdString();
    EXPECT_FALSE(contieneTesto(w, QString::fromStdString(luoghi.casa().string() + "/")));
    fotografa(w, "4-resti");

    // Unticking everything disables "Disinstalla".
    const auto app = p().scelta().togliApp();
    const auto scelti = p().scelta().resti();
    p().scelta().impostaTogliApp({});
    p().scelta().impostaResti({});
    EXPECT_TRUE(prova::aspettaFinche([&] { return tasto(w, QStringLiteral("Disinstalla")) && !tasto(w, QStringLiteral("Disinstalla"))->isEnabled(); }));
    EXPECT_FALSE(tasto(w, QStringLiteral("Disinstalla"))->isEnabled());
    p().scelta().impostaTogliApp(app);
    p().scelta().impostaResti(scelti);
    ASSERT_TRUE(prova::aspettaFinche([&] { return tasto(w, QStringLiteral("Disinstalla")) && tasto(w, QStringLiteral("Disinstalla"))->isEnabled(); }));
    clicca(tasto(w, QStringLiteral("Disinstalla")));
    ASSERT_TRUE(prova::aspettaFinche([&] { return p().passi().passo() == Passo::conferma; }));
    ASSERT_TRUE(prova::aspettaFinche([&] { return haTesto(w, QStringLiteral("Pittore: l'app e 4 resti")); }));
    EXPECT_TRUE(haTesto(w, QStringLiteral("Pittore: l'app e 4 resti")));
    EXPECT_TRUE(haTesto(w, QStringLiteral("I dati tuoi di Pittore restano sul computer: se reinstalli l'app li ritrovi.")));
    fotografa(w, "5-conferma");

    QPointer<QAbstractButton> si = tasto(w, QStringLiteral("Sì, togli per sempre"));
    ASSERT_NE(si, nullptr);
    trattieni = true;   // the removal waits so that the work step can be seen
    si->click();
    if (si) si->click();   // a double press removes once
    EXPECT_TRUE(prova::aspettaFinche([&] { return p().passi().passo() == Passo::lavoro && !tasto(w, QStringLiteral("Indietro")); }));
    EXPECT_EQ(p().passi().passo(), Passo::lavoro);
    EXPECT_EQ(tasto(w, QStringLiteral("Indietro")), nullptr);
    EXPECT_EQ(w.findChild<QWidget*>(QStringLiteral("schede")), nullptr);
    fotografa(w, "6-lavoro");
    lasciaAndare();
    ASSERT_TRUE(prova::aspettaFinche([&] { return p().passi().passo() == Passo::fatta; }));
    EXPECT_EQ(rimozioni, 1);
    EXPECT_TRUE(prova::aspettaFinche([&] { return contieneTesto(w, QStringLiteral(" liberi. Scritto nel Registro.")); }));
    EXPECT_TRUE(contieneTesto(w, QStringLiteral("8 KB liberati"))) << "what the run removed, not the disk's 1,2 GB";
    EXPECT_FALSE(contieneTesto(w, QStringLiteral("1,2 GB liberati")));
    // The fake run removed 8 KB of what was chosen to go for good, a line skipped: the end says so in words.
    const auto* scarto = w.findChild<QLabel*>(QStringLiteral("scarto"));
    ASSERT_NE(scarto, nullptr);
    EXPECT_TRUE(scarto->text().contains(QStringLiteral("il disco ne ha liberati 8 KB: il resto è rimasto")))
        << scarto->text().toStdString();
    fotografa(w, "7-fatto");
    clicca(tasto(w, QStringLiteral("Fatto")));
    EXPECT_FALSE(p().aperto());
}

// The uninstaller's list and its leftovers as the keyboard meets them: the
// suite's keyboard rules (FermateTab.h), read on the states this fixture reaches.
TEST_F(ModaleDisinstallaProva, LElencoEIRestiDaTastiera) {
    ModaleDisinstalla w(*o, false);
    w.resize(720, 860);
    w.show();
    ASSERT_TRUE(prova::aspettaFinche([&] { return !p().leggendo(); }));
    ASSERT_TRUE(prova::vistaFerma(w));
    prova::controllaFermate(w, "disinstalla", "its list");
    p().elenco().impostaSceltaApp({installate[0].percorso});
    ASSERT_TRUE(prova::aspettaFinche([&] { return tasto(w, QStringLiteral("avanti")) && tasto(w, QStringLiteral("avanti"))->isEnabled(); }));
    clicca(tasto(w, QStringLiteral("avanti")));
    ASSERT_TRUE(prova::aspettaFinche([&] { return p().passi().passo() == Passo::resti; }));
    p().scelta().impostaTendine({installate[0].percorso, installate[0].percorso + "|Cache"});
    ASSERT_TRUE(prova::aspettaFinche([&] { return haTesto(w, QStringLiteral("Cache (3)")); }));
    ASSERT_TRUE(prova::vistaFerma(w));
    prova::controllaFermate(w, "disinstalla", "its leftovers");
}

// The sort's menu, opened from the keyboard in the dark scheme: drawn dark as
// the page, and a choice there sorts the list.
TEST_F(ModaleDisinstallaProva, IlMenuDellOrdineSegueLoSchemaDellaPagina) {
    ModaleDisinstalla w(*o, false);
    impostaSchema(&w, Schema::scuro);
    w.resize(720, 860);
    w.show();
    ASSERT_TRUE(prova::aspettaFinche([&] { return !p().leggendo(); }));
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 30000));
    QWidget* ordine = w.findChild<QWidget*>(QStringLiteral("menuOrdine"));
    ASSERT_NE(ordine, nullptr);
    const auto prima = p().elenco().ordine();
    QColor fondoMenu;
    QTimer::singleShot(0, &w, [&] {
        prova::aspettaFinche([] { return QApplication::activePopupWidget() != nullptr; });
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        fondoMenu = menu->palette().color(QPalette::Window);
        for (QAction* a : menu->actions())
            if (!a->isChecked()) {
                a->trigger();
                menu->close();
                return;
            }
    });
    ordine->setFocus(Qt::TabFocusReason);
    QTest::keyClick(ordine, Qt::Key_Return);
    EXPECT_EQ(fondoMenu, tintePer(Schema::scuro).fondo);
    EXPECT_NE(p().elenco().ordine(), prima);
    // The rebuilt sort control, named now by the new order, keeps the keyboard,
    // whether or not the window is active again as the list is sorted.
    const auto fuocoSullOrdine = [&] {
        const QWidget* f = w.focusWidget();
        return f && f->objectName() == QStringLiteral("menuOrdine") &&
               f->accessibleName().endsWith(QString::fromUtf8(Disinstalla::etichetta(p().elenco().ordine())));
    };
    EXPECT_TRUE(prova::aspettaFinche(fuocoSullOrdine));
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 30000));
    EXPECT_TRUE(fuocoSullOrdine());
    EXPECT_EQ(QApplication::focusWidget(), w.focusWidget());
}

TEST_F(ModaleDisinstallaProva, ElencoVuotoRicercaSenzaEsitoESchedaAggiornamenti) {
    installate.clear();
    ModaleDisinstalla w(*o, true);
    w.resize(720, 700);
    w.show();
    ASSERT_TRUE(prova::aspettaFinche([&] { return !p().leggendo(); }));
    ASSERT_TRUE(prova::aspettaFinche([&] {
        const auto* e = w.findChild<ElencoAppDisegnato*>();
        return e && e->elementi().size() == 1 && e->elementi()[0].tipo == ElencoAppDisegnato::Tipo::vuoto;
    }));
    auto* elenco = w.findChild<ElencoAppDisegnato*>();
    ASSERT_NE(elenco, nullptr);
    ASSERT_EQ(elenco->elementi().size(), 1u);
    EXPECT_EQ(elenco->elementi()[0].tipo, ElencoAppDisegnato::Tipo::vuoto);
    EXPECT_EQ(tasto(w, QStringLiteral("Chiudi")), nullptr);   // a page has no "Chiudi"
    fotografa(w, "vuoto");

    // Without the updates feature plugged in there is one tab and no chooser; with it, two.
    EXPECT_EQ(w.findChild<QWidget*>(QStringLiteral("schede")), nullptr);
    ModaleDisinstalla::impostaSchedaAggiornamenti([](bool) { return new QLabel(QStringLiteral("aggiornamenti qui")); });
    ModaleDisinstalla conSchede(*o, false);
    conSchede.show();
    ASSERT_TRUE(prova::aspettaFinche([&] { return conSchede.findChild<QWidget*>(QStringLiteral("schede")) != nullptr; }));
    EXPECT_NE(conSchede.findChild<QWidget*>(QStringLiteral("schede")), nullptr);
    EXPECT_NE(tasto(conSchede, QStringLiteral("Chiudi")), nullptr);
    p().impostaScheda(PannelloDisinstalla::Scheda::aggiornamenti);
    ASSERT_TRUE(prova::aspettaFinche([&] { return haTesto(conSchede, QStringLiteral("aggiornamenti qui")); }));
    EXPECT_TRUE(haTesto(conSchede, QStringLiteral("aggiornamenti qui")));
    EXPECT_TRUE(haTesto(conSchede, QStringLiteral("Aggiornamenti")));
    EXPECT_EQ(conSchede.findChild<QWidget*>(QStringLiteral("barraTasti")), nullptr);
    fotografa(conSchede, "scheda-aggiornamenti");
    p().impostaScheda(PannelloDisinstalla::Scheda::togli);
    ModaleDisinstalla::impostaSchedaAggiornamenti({});
}

// A screen reader finds the two tabs and every app of the list, each named,
// with its state, and pressing them does what a tap does.
TEST_F(ModaleDisinstallaProva, SchedeEAppSiRaggiungonoConIlLettoreDelloSchermo) {
    ModaleDisinstalla::impostaSchedaAggiornamenti([](bool) { return new QLabel(QStringLiteral("aggiornamenti qui")); });
    ModaleDisinstalla w(*o, true);
    w.resize(720, 900);
    w.show();
    ASSERT_TRUE(prova::aspettaFinche([&] { return !p().leggendo(); }));
    std::function<QAccessibleInterface*(QAccessibleInterface*, const QString&, QAccessible::Role, int)> trova =
        [&](QAccessibleInterface* i, const QString& nome, QAccessible::Role ruolo, int fondo) -> QAccessibleInterface* {
        if (!i || fondo > 60) return nullptr;
        if (i->role() == ruolo && i->text(QAccessible::Name) == nome && !i->state().invisible) return i;
        for (int k = 0; k < i->childCount(); ++k)
            if (auto* t = trova(i->child(k), nome, ruolo, fondo + 1)) return t;
        return nullptr;
    };
    auto cerca = [&](const QString& nome, QAccessible::Role ruolo) {
        return trova(QAccessible::queryAccessibleInterface(&w), nome, ruolo, 0);
    };
    auto premi = [](QAccessibleInterface* i) {
        ASSERT_NE(i, nullptr);
        ASSERT_NE(i->actionInterface(), nullptr);
        i->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        prova::smaltisciEventi();
    };
    // The tabs and the list appear once the screen is built from the reading.
    const QString lettore = QString::fromStdString(installate[4].nome + ", " + testoByte(installate[4].byte));
    ASSERT_TRUE(prova::aspettaFinche([&] {
        const QAccessibleInterface* t = cerca(QStringLiteral("Togli app"), QAccessible::PageTab);
        const QAccessibleInterface* r = cerca(lettore, QAccessible::ListItem);
        return t && r && !t->rect().isEmpty() && !r->rect().isEmpty();
    }));

    QAccessibleInterface* togli = cerca(QStringLiteral("Togli app"), QAccessible::PageTab);
    ASSERT_NE(togli, nullptr);
    EXPECT_TRUE(togli->state().selected);
    EXPECT_FALSE(togli->rect().isEmpty());
    ASSERT_NE(cerca(QStringLiteral("Aggiornamenti"), QAccessible::PageTab), nullptr);

    ASSERT_NE(cerca(QStringLiteral("Elenco delle app"), QAccessible::Grouping), nullptr);
    QAccessibleInterface* riga = cerca(lettore, QAccessible::ListItem);
    ASSERT_NE(riga, nullptr);
    EXPECT_FALSE(riga->state().selected);
    EXPECT_FALSE(riga->rect().isEmpty());
    premi(riga);
    EXPECT_TRUE(prova::aspettaFinche([&] { return p().elenco().sceltaApp().contains(installate[4].percorso); }));
    EXPECT_TRUE(prova::aspettaFinche([&] {
        QAccessibleInterface* r = cerca(lettore, QAccessible::ListItem);
        return r && r->state().selected;
    }));
    riga = cerca(lettore, QAccessible::ListItem);
    ASSERT_NE(riga, nullptr);
    EXPECT_TRUE(riga->state().selected);

    premi(cerca(QStringLiteral("Aggiornamenti"), QAccessible::PageTab));
    EXPECT_TRUE(prova::aspettaFinche([&] { return p().scheda() == PannelloDisinstalla::Scheda::aggiornamenti; }));

    p().impostaScheda(PannelloDisinstalla::Scheda::togli);
    ModaleDisinstalla::impostaSchedaAggiornamenti({});
}

// Among the leftovers a screen reader chooses with each tick, the app's own,
// a group's and a single leftover's, as a click does: each is a check box
// named after its row.
TEST_F(ModaleDisinstallaProva, OgniSpuntaDeiRestiEUnaCasellaCheSceglieComeUnClic) {
    ModaleDisinstalla w(*o, false);
    w.resize(720, 860);
    w.show();
    ASSERT_TRUE(prova::aspettaFinche([&] { return !p().leggendo(); }));
    const std::string pittore = installate[0].percorso;
    p().elenco().impostaSceltaApp({pittore});
    prova::smaltisciEventi();
    clicca(tasto(w, QStringLiteral("avanti")));
    ASSERT_TRUE(prova::aspettaFinche([&] { return p().passi().passo() == Passo::resti; }));
    p().scelta().impostaTendine({pittore, pittore + "|Cache"});
    prova::smaltisciEventi();
    const std::string casa = luoghi.casa().string();
    auto restoScelto = [&](const char* coda) {
        return [this, percorso = casa + coda] { return p().scelta().resti().contains(percorso); };
    };
    const struct {
        QString nome;
        std::function<bool()> scelto;
    } casi[] = {
        {"L'app", [&] { return p().scelta().togliApp().contains(pittore); }},
        {"Cache (3)",
         [&] {
             return restoScelto("/.cache/pittore/a")() && restoScelto("/.cache/pittore/b")() &&
                    restoScelto("/.cache/pittore/c")();
         }},
        {"b", restoScelto("/.cache/pittore/b")},
    };
    for (const auto& caso : casi) prova::spuntaSceglie([&] { return &w; }, caso.nome, caso.scelto);
}

// The total over the leftovers and the rows under it add up as printed: an
// app of 12,04 MB with 12 KB and 4 KB of leftovers reads «12,1 MB» on its row
// under «12,1 MB da togliere», not «12 MB»; folded, the counts still agree.
TEST_F(ModaleDisinstallaProva, IRestiSommanoAlTotaleComeStampati) {
    installate[4].byte = 12'040'000;
    const std::string casa = luoghi.casa().string();
    resti[installate[4].nome] = {resto(casa + "/.config/lettore/a", "Preferenze", 6'000),
                                 resto(casa + "/.config/lettore/b", "Preferenze", 6'000),
                                 resto(casa + "/.cache/lettore", "Cache", 4'000)};
    ModaleDisinstalla w(*o, false);
    w.resize(720, 860);
    w.show();
    ASSERT_TRUE(prova::aspettaFinche([&] { return !p().leggendo(); }));
    const std::string lettore = installate[4].percorso;
    p().elenco().impostaSceltaApp({lettore});
    prova::smaltisciEventi();
    clicca(tasto(w, QStringLiteral("avanti")));
    ASSERT_TRUE(prova::aspettaFinche([&] { return p().passi().passo() == Passo::resti; }));
    ASSERT_EQ(Disinstalla::totaleScelto(p().scelta().trovate(), p().scelta().togliApp(), p().scelta().resti()), 12'056'000);
    p().scelta().impostaTendine({lettore});
    prova::smaltisciEventi();
    EXPECT_TRUE(haTesto(w, QStringLiteral("12,1 MB")));
    EXPECT_FALSE(haTesto(w, QStringLiteral("12 MB"))) << "the app's row rounds with the total it is under";
    EXPECT_TRUE(haTesto(w, QStringLiteral("12 KB")));
    for (const std::string& d : prova::titoliCheNonContano(w)) ADD_FAILURE() << d;
    p().scelta().impostaTendine({});
    prova::smaltisciEventi();
    for (const std::string& d : prova::titoliCheNonContano(w)) ADD_FAILURE() << "folded: " << d;
}

// The confirmation's apps add up, as printed, to «… da togliere» over them:
// 12,04 MB and 4,04 MB under «16,1 MB» do not both read as whole megabytes.
TEST_F(ModaleDisinstallaProva, LeAppDellaConfermaSommanoAlTotaleComeStampate) {
    installate[3].byte = 4'040'000;
    installate[4].byte = 12'040'000;
    ModaleDisinstalla w(*o, false);
    w.resize(720, 860);
    w.show();
    ASSERT_TRUE(prova::aspettaFinche([&] { return !p().leggendo(); }));
    p().elenco().impostaSceltaApp({installate[3].percorso, installate[4].percorso});
    prova::smaltisciEventi();
    clicca(tasto(w, QStringLiteral("avanti")));
    ASSERT_TRUE(prova::aspettaFinche([&] { return p().passi().passo() == Passo::resti; }));
    ASSERT_TRUE(prova::aspettaFinche([&] { return tasto(w, QStringLiteral("Disinstalla")) && tasto(w, QStringLiteral("Disinstalla"))->isEnabled(); }));
    clicca(tasto(w, QStringLiteral("Disinstalla")));
    ASSERT_TRUE(prova::aspettaFinche([&] { return p().passi().passo() == Passo::conferma && p().passi().prova(); }));
    prova::smaltisciEventi();
    EXPECT_FALSE(haTesto(w, QStringLiteral("12 MB")) && haTesto(w, QStringLiteral("4 MB")))
        << "one of the two rounds up with the total";
    for (const std::string& d : prova::titoliCheNonContano(w)) ADD_FAILURE() << d;
}

// The app list from the keyboard: the arrows walk the rows that can be
// chosen, Space chooses the row the keyboard is on as a tap does, and the
// button's title follows; the row stays the list's element a screen reader knows.
TEST_F(ModaleDisinstallaProva, LaTastieraSceglieLeAppDellElenco) {
    ModaleDisinstalla w(*o, false);
    w.resize(720, 860);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 30000));
    ASSERT_TRUE(prova::aspettaFinche([&] { return !p().leggendo(); }));
    // The list fills in a queued rebuild after the reading, which may put a new
    // list in the old one's place: the keys go to the shown list with apps in it.
    QPointer<ElencoAppDisegnato> elenco;
    ASSERT_TRUE(prova::aspettaFinche([&] {
        for (auto* l : w.findChildren<ElencoAppDisegnato*>()) {
            const auto& e = l->elementi();
            if (l->isVisible() && std::any_of(e.begin(), e.end(), [](const auto& r) { return r.tipo == ElencoAppDisegnato::Tipo::app; }))
                elenco = l;
        }
        return !elenco.isNull();
    }));
    elenco->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(prova::aspettaFinche([&] { return elenco->hasFocus(); }));
    auto rigaAFuoco = [&]() -> const ElencoAppDisegnato::Elemento* {
        QAccessibleInterface* v = QAccessible::queryAccessibleInterface(elenco);
        if (!v) return nullptr;
        const int primo = v->childCount() - int(elenco->elementi().size());
        for (int i = std::max(primo, 0); i < v->childCount(); ++i)
            if (QAccessibleInterface* figlio = v->child(i); figlio && figlio->state().focused)
                return &elenco->elementi().at(std::size_t(i - primo));
        return nullptr;
    };
    for (int i = 0; i < 10 && !(rigaAFuoco() && rigaAFuoco()->tipo == ElencoAppDisegnato::Tipo::app); ++i)
        QTest::keyClick(elenco, Qt::Key_Down);
    const ElencoAppDisegnato::Elemento* riga = rigaAFuoco();
    ASSERT_TRUE(riga && riga->app);
    const std::string percorso = riga->app->percorso;
    const QString nomeRiga = QString::fromStdString(riga->app->nome);
    // A screen reader hears the row it pressed turn ticked.
    std::vector<QString> spuntate;
    statoElementoAnnunciato = [&](const QString& nome, QAccessible::State cambiato) {
        if (cambiato.checked) spuntate.push_back(nome);
    };
    QTest::keyClick(elenco, Qt::Key_Space);
    EXPECT_TRUE(p().elenco().sceltaApp().contains(percorso));
    EXPECT_TRUE(prova::aspettaFinche([&] { return !spuntate.empty(); }));
    statoElementoAnnunciato = nullptr;
    ASSERT_EQ(spuntate.size(), 1u);
    EXPECT_TRUE(spuntate.front().startsWith(nomeRiga)) << spuntate.front().toStdString();
    QAccessibleInterface* vista = QAccessible::queryAccessibleInterface(elenco);
    bool spuntata = false;
    for (int i = 0; vista && i < vista->childCount(); ++i)
        if (QAccessibleInterface* r = vista->child(i); r && r->text(QAccessible::Name) == spuntate.front())
            spuntata = r->state().checkable && r->state().checked && r->state().selected;
    EXPECT_TRUE(spuntata) << "the row says it is ticked, in the state the change names";
    EXPECT_TRUE(prova::aspettaFinche([&] { return rigaAFuoco() && rigaAFuoco()->app && rigaAFuoco()->app->percorso == percorso; }));
    // The ring round the row leaves its round tick whole, inside its strokes and in the list's sight.
    dimenticaAnello(elenco);
    elenco->grab();
    const std::optional<AnelloFuoco> anello = anelloDisegnato(elenco);
    ASSERT_TRUE(anello);
    const QRectF quadro = rigaAFuoco()->quadro;
    const QRectF spunta(quadro.left() + (latoAreaPallino - latoPallino) / 2, quadro.center().y() - latoPallino / 2, latoPallino, latoPallino);
    EXPECT_TRUE(dentroDellAnello(*anello).contains(spunta))
        << "tick " << spunta.left() << "," << spunta.top() << " ring from " << anello->bordo.left() << "," << anello->bordo.top();
    EXPECT_TRUE(QRectF(elenco->rect()).contains(anello->bordo));
    QTest::keyClick(elenco, Qt::Key_Down);
    ASSERT_TRUE(rigaAFuoco() && rigaAFuoco()->app);
    EXPECT_NE(rigaAFuoco()->app->percorso, percorso);
    QTest::keyClick(elenco, Qt::Key_Space);
    EXPECT_EQ(p().elenco().sceltaApp().size(), 2u);
    EXPECT_TRUE(prova::aspettaFinche([&] {
        const auto* avanti = tasto(w, QStringLiteral("avanti"));
        return avanti && avanti->text() == "Avanti con 2 app";
    }));
}

TEST_F(ModaleDisinstallaProva, CinquecentoAppConIconeEDodiciScelte) {
    const fs::path c = luoghi.casa() / "molte";
    fs::create_directories(c);
    installate.clear();
    std::set<std::string> scelte;
    for (int i = 0; i < 500; ++i) {
        installate.push_back(app(c, "App " + std::to_string(i), "casa" + std::to_string(i % 40), 1000 + i,
                                 i % 7 ? std::optional(QColor::fromHsv(i * 37 % 360, 160, 220)) : std::nullopt));
        if (i < 12) scelte.insert(installate.back().percorso);
    }
    ModaleDisinstalla w(*o, false);
    w.resize(720, 860);
    w.show();
    ASSERT_TRUE(prova::aspettaFinche([&] { return !p().leggendo(); }));
    p().elenco().impostaSceltaApp(scelte);
    ASSERT_TRUE(prova::aspettaFinche([&] {
        const auto* e = w.findChild<ElencoAppDisegnato*>();
        return tasto(w, QStringLiteral("avanti")) && e && e->elementi().size() == 500u;
    }));
    auto* avanti = tasto(w, QStringLiteral("avanti"));
    EXPECT_EQ(avanti->text(), QStringLiteral("Avanti con 12 app"));
    EXPECT_EQ(avanti->width(), 172);
    auto* elenco = w.findChild<ElencoAppDisegnato*>();
    EXPECT_EQ(elenco->elementi().size(), 500u);
    // Clicking a row unticks it.
    const auto& prima = elenco->elementi().front();
    clicca(elenco, prima.quadro.center());
    EXPECT_EQ(p().elenco().sceltaApp().size(), 11u);
    fotografa(w, "500");
}

TEST_F(ModaleDisinstallaProva, PerUnaFotoIRestiStannoInteriEConfermaSenzaNulla) {
    ModaleDisinstalla w(*o, false);
    std::vector<Disinstallazione> trovate{{installate[0], resti[installate[0].nome]}};
    p().apri();   // open, and its reading done, before the leftovers are staged
    ASSERT_TRUE(prova::aspettaFinche([&] { return !p().leggendo(); }));
    prova::mettiAiResti(p(), installate, trovate);
    prova::smaltisciEventi();
    w.resize(720, 1100);
    w.show();
    ASSERT_TRUE(prova::aspettaFinche([&] { return haTesto(w, QStringLiteral("Dati tuoi, non scelti")); }));
    Prove::fermaPerLaFoto(w);
    const auto* elenco = w.findChild<QScrollArea*>();
    ASSERT_NE(elenco, nullptr);
    EXPECT_GE(elenco->height(), elenco->widget()->sizeHint().height()) << "the picture shows every leftover";
    EXPECT_TRUE(haTesto(w, QStringLiteral("Dati tuoi, non scelti")));   // the found app starts unfolded
    fotografa(w, "foto-resti");
    p().scelta().impostaTogliApp({});
    p().scelta().impostaResti({});
    prova::mettiAiResti(p(), installate, {});
    p().vaiAllaConferma();
    ASSERT_TRUE(prova::aspettaFinche([&] { return tasto(w, QStringLiteral("Sì, togli")) != nullptr; }));

    // An empty plan neither removes for good nor moves to the Trash: its yes says only "togli", and is off.
    ASSERT_NE(tasto(w, QStringLiteral("Sì, togli")), nullptr);
    EXPECT_FALSE(tasto(w, QStringLiteral("Sì, togli"))->isEnabled());
}

}  // namespace
}  // namespace velto

namespace velto {
namespace {

TEST_F(ModaleDisinstallaProva, IconeDaVoceDesktopDaPacchettoOSegnaposto) {
    // A desktop entry's picture; none for an entry without Icon= or with a theme name nobody has.
    EXPECT_FALSE(decodificaIconaApp(installate[0], 40).isNull());
    EXPECT_EQ(decodificaIconaApp(installate[0], 40).width(), 80);
    EXPECT_TRUE(decodificaIconaApp(installate[3], 40).isNull());
    AppDaTogliere senzaTema = installate[3];
    prova::scriviFile(senzaTema.desktop->fileDesktop, "[Desktop Entry]\nType=Application\nIcon=velto-nessun-tema-ha-questa\n");
    EXPECT_TRUE(decodificaIconaApp(senzaTema, 40).isNull());
    // A bundle's icon file named by its Info.plist, a missing one, and a name that tries to leave the bundle.
    const fs::path bundle = luoghi.casa() / "Applications/Pittore.app";
    prova::scriviBundle(bundle, MappaImpostazioni{{"CFBundleIdentifier", prova::testoPlist("org.pittura.pittore")},
                                                  {"CFBundleIconFile", prova::testoPlist("Icona.png")}});
    fs::create_directories(bundle / "Contents/Resources");
    QImage png(16, 16, QImage::Format_ARGB32);
    png.fill(Qt::red);
    png.save(QString::fromStdString((bundle / "Contents/Resources/Icona.png").string()));
    AppDaTogliere pacchetto;
    pacchetto.percorso = bundle.string();
    EXPECT_FALSE(decodificaIconaApp(pacchetto, 30).isNull());
    prova::scriviBundle(bundle, MappaImpostazioni{{"CFBundleIconFile", prova::testoPlist("../../Resources/Icona.png")}});
    EXPECT_TRUE(decodificaIconaApp(pacchetto, 30).isNull());
    EXPECT_TRUE(decodificaIconaApp(pacchetto, 0).isNull());
    decodifichePrima = decodificheSulFiloPrincipale();   // this test decodes here on purpose
}

TEST(PaginaDisinstalla, LaVoceDellIndiceApreLaFinestraDelDisinstallatore) {
    prova::appDiProva();
    auto& fabbrica = FabbricaPagine::condivisa();
    const auto paginaPrima = fabbrica.pagine[VoceIndice::disinstalla];
    const AzioniPagine azioniPrima = StatoCondiviso::condiviso().azioni();
    registraPaginaDisinstalla();
    std::unique_ptr<QWidget> pagina(fabbrica.pagina(VoceIndice::disinstalla, true));
    EXPECT_NE(qobject_cast<ModaleDisinstalla*>(pagina.get()), nullptr);
    EXPECT_TRUE(ModaleDisinstalla::conAggiornamenti()) << "the updates tab comes with the page";
    pagina.reset();
    ModaleDisinstalla::impostaSchedaAggiornamenti({});
    fabbrica.pagine[VoceIndice::disinstalla] = paginaPrima;
    StatoCondiviso::condiviso().impostaAzioni(azioniPrima);
}

// The sort's menu from the keyboard: it opens on the order in use, drawn with
// the ring and told as the focus; each arrow moves the ring and is heard once;
// Return chooses, Escape closes back to the sort's control and chooses nothing.
TEST_F(ModaleDisinstallaProva, IlMenuDellOrdineMostraEDiceLaVoceDellaTastiera) {
    ModaleDisinstalla w(*o, false);
    w.resize(720, 860);
    w.show();
    ASSERT_TRUE(prova::aspettaFinche([&] { return !p().leggendo(); }));
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 30000));
    const auto etichetta = [](Disinstalla::Ordine o) { return QString::fromUtf8(Disinstalla::etichetta(o)); };
    const auto inUso = p().elenco().ordine();
    const QString seconda = etichetta(Disinstalla::tuttiGliOrdini[1]);
    ASSERT_EQ(inUso, Disinstalla::tuttiGliOrdini[0]);
    // What the open menu showed and said, read inside its own event loop.
    struct Visto {
        QString voce, aFuoco, ring;
        std::vector<QString> uditi;
        std::vector<QString> dopo;   // the words heard of the sort's control once the menu closed
    };
    const auto apri = [&](Qt::Key chiude) {
        Visto v;
        QWidget* ordine = w.findChild<QWidget*>(QStringLiteral("menuOrdine"));
        ordine->setFocus(Qt::TabFocusReason);
        prova::FuochiUditi uditi;
        // A timer, not a posted call: the menu's own posted work runs while this one waits inside the menu's loop.
        QTimer::singleShot(1, &w, [&] {
            QMenu* menu = nullptr;
            if (!prova::aspettaFinche([&] {
                    menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                    return menu && menu->activeAction();
                }))
                return;
            prova::smaltisciEventi();
            const auto leggi = [&] {
                v.voce = menu->activeAction()->text();
                QAccessibleInterface* i = QAccessible::queryAccessibleInterface(menu);
                for (int k = 0; i && k < i->childCount(); ++k)
                    if (i->child(k)->state().focused) v.aFuoco = i->child(k)->text(QAccessible::Name);
                dimenticaAnello(menu);
                menu->grab();
                const auto anello = anelloDisegnato(menu);
                v.ring = anello && anello->bordo.intersects(QRectF(menu->actionGeometry(menu->activeAction())))
                             ? menu->activeAction()->text()
                             : QString();
            };
            leggi();
            const Visto allApertura = v;
            QTest::keyClick(menu, Qt::Key_Down);
            prova::smaltisciEventi();
            leggi();
            EXPECT_EQ(allApertura.voce, etichetta(inUso)) << "it opens on the order in use";
            EXPECT_EQ(allApertura.aFuoco, etichetta(inUso)) << "and says it as the focus";
            EXPECT_EQ(allApertura.ring, etichetta(inUso)) << "and draws the ring round it";
            for (const auto& u : uditi.uditi())
                if (u.elemento >= 0) v.uditi.push_back(u.nome);
            QTest::keyClick(menu, chiude);
        });
        QTest::keyClick(ordine, Qt::Key_Space);
        prova::aspettaFinche([&] {
            const QWidget* f = QApplication::focusWidget();
            return f && f->objectName() == QStringLiteral("menuOrdine") &&
                   f->accessibleName().endsWith(etichetta(p().elenco().ordine()));
        });
        prova::smaltisciEventi();
        for (const auto& u : uditi.uditi())
            if (u.elemento < 0 && u.nome.startsWith(QStringLiteral("Ordina: "))) v.dopo.push_back(u.nome);
        return v;
    };
    const Visto chiuso = apri(Qt::Key_Escape);
    EXPECT_EQ(chiuso.voce, seconda) << "Down moves the keyboard to the next order";
    EXPECT_EQ(chiuso.aFuoco, seconda);
    EXPECT_EQ(chiuso.ring, seconda);
    EXPECT_EQ(chiuso.uditi, (std::vector<QString>{etichetta(inUso), seconda})) << "one word on opening, one for the arrow";
    EXPECT_EQ(p().elenco().ordine(), inUso) << "Escape chooses nothing";
    const auto fuocoSullOrdine = [&] {
        const QWidget* f = QApplication::focusWidget();
        return f && f->objectName() == QStringLiteral("menuOrdine");
    };
    EXPECT_TRUE(prova::aspettaFinche(fuocoSullOrdine)) << "Escape gives the keyboard back to the sort's control";
    const Visto scelto = apri(Qt::Key_Return);
    EXPECT_EQ(p().elenco().ordine(), Disinstalla::tuttiGliOrdini[1]) << "Return chooses the order the keyboard is on";
    // The sort's control rebuilt by the choice is heard once, by its new name: never first by the old one.
    ASSERT_FALSE(scelto.dopo.empty());
    for (const QString& d : scelto.dopo) EXPECT_TRUE(d.endsWith(seconda)) << d.toStdString();
    EXPECT_TRUE(prova::aspettaFinche(fuocoSullOrdine));
}
}  // namespace
}  // namespace velto
