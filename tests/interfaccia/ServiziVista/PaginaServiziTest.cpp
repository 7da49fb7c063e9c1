// The services window as a new user meets it, on a fixture machine with
// third-party user and system units, a small package database and autostart
// entries, its fake systemctl switching for real what the next reading sees.
// With VELTO_FOTO_PROVE set to a folder the pictures are kept there.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <unistd.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMouseEvent>
#include <cstdlib>
#include <set>

#include "interfaccia/Puntini/AspettoApp.h"
#include "interfaccia/AccessibiliDiProva.h"
#include "interfaccia/AppDiProva.h"
#include "interfaccia/FermateTab.h"
#include "interfaccia/FuochiUditi.h"
#include "interfaccia/Puntini/GuidaTastiera.h"
#include "interfaccia/PagineDiProva.h"
#include "interfaccia/TitoliContati.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Modale.h"
#include "interfaccia/Puntini/SceltaSchede.h"
#include "interfaccia/ServiziVista/ModaleServizi.h"
#include "motore/AiutanteVelto/AiutanteFinto.h"
#include "motore/AiutanteVelto/ChiamaAiutante.h"
#include "supporto/ServiziDiProva.h"

namespace fs = std::filesystem;

namespace velto {
namespace {

using prova::haTesto;
using prova::tasto;

void fotografa(QWidget& w, const std::string& nome) { prova::fotografa(w, nome, 1000); }

std::vector<std::string> gruppi(const QWidget& w) {
    std::vector<std::pair<int, std::string>> r;
    for (const QWidget* g : w.findChildren<QWidget*>())
        if (g->objectName().startsWith("gruppo:"))
            r.emplace_back(g->mapTo(&w, QPoint(0, 0)).y(), g->objectName().mid(7).toStdString());
    std::sort(r.begin(), r.end());
    std::vector<std::string> nomi;
    for (auto& [y, n] : r) nomi.push_back(n);
    return nomi;
}

void clicca(QWidget* w) {
    ASSERT_NE(w, nullptr);
    QMouseEvent giu(QEvent::MouseButtonPress, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QMouseEvent su(QEvent::MouseButtonRelease, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &giu);
    QCoreApplication::sendEvent(w, &su);
}

// A login item's row shows what it runs on a line of its own, whole for the screen reader.
bool haComando(const QWidget& w, const QString& comando) {
    for (const QWidget* c : w.findChildren<QWidget*>(QStringLiteral("comando")))
        if (c->accessibleName() == comando) return true;
    return false;
}

class PaginaServizi : public ::testing::Test {
protected:
    void SetUp() override {
        prova::appDiProva();
        ::unsetenv("XDG_CONFIG_HOME");
        servizio_->installato = false;
        impostaServizioAiutante(servizio_);
        impostaConnessioneAiutante(ConnessioneAiutante{cartella_ / "aiutante.sock", ::getuid(), [] { return false; }});
        prova::scriviDpkgDiProva(m.l.radice(), {{"cron", "important", {"/lib/systemd/system/cron.service"}},
                                                {"docker.io", "optional", {"/lib/systemd/system/docker.service"}},
                                                {"syncthing", "optional", {"/usr/bin/syncthing"}}});
        for (const char* p : {"/usr/bin/syncthing", "/usr/bin/true", "/usr/sbin/dockerd", "/opt/acme/bin/acme"})
            m.programma(p);
        using U = prova::UnitaDiProva;
        m.aggiungi(U{"cron.service", true, "enabled", 100, "/usr/bin/true", "/lib/systemd/system"});
        m.aggiungi(U{"docker.service", true, "enabled", 200, "/usr/sbin/dockerd", "/lib/systemd/system"});
        m.aggiungi(U{"syncthing.service", false, "enabled", 301, "/usr/bin/syncthing", ""});
        m.aggiungi(U{"syncthing-inotify.service", false, "enabled", 302, "/usr/bin/syncthing", ""});
        m.aggiungi(U{"acme-agent.service", false, "enabled", 303, "/opt/acme/bin/acme", ""});
        m.aggiungi(U{"acme-updater.service", false, "enabled", {}, "/opt/acme/bin/acme", ""});
        m.aggiungi(U{"vecchio-backup.service", false, "disabled", {}, "/usr/bin/true", ""});
        m.aggiungi(U{"syncthing-resume.service", false, "disabled", {}, "/usr/bin/syncthing", ""});
        const fs::path tutti = m.l.radice() / "etc/xdg/autostart";
        prova::scriviFile(tutti / "orologio.desktop",
                          "[Desktop Entry]\nType=Application\nName=Orologio\nExec=/usr/bin/orologio\n");
        prova::scriviFile(m.l.casa() / ".config/autostart/note.desktop",
                          "[Desktop Entry]\nType=Application\nName=Note \"veloci\"\nExec=" + m.l.casa().string() +
                              "/bin/note\n");
    }
    void TearDown() override {
        impostaConnessioneAiutante(std::nullopt);
        impostaServizioAiutante(nullptr);
    }

    prova::MacchinaServizi m;
    prova::CartellaTemporanea cartella_;
    std::shared_ptr<prova::ServizioFinto> servizio_ = std::make_shared<prova::ServizioFinto>();
};

TEST_F(PaginaServizi, ScegliereTreAccesiEDueSpentiESpegnereDavvero) {
    PannelloServizi p;
    PannelloAccesso accesso;
    ModaleServizi pagina(p, accesso, true);
    impostaSchema(&pagina, Schema::chiaro);
    EXPECT_TRUE(haTesto(pagina, QStringLiteral("Servizi in background")));
    pagina.resize(720, 1000);
    pagina.show();   // showing the page opens the panel and reads
    ASSERT_TRUE(prova::aspettaFinche([&] { return p.letti() && !p.leggendo(); }));
    // A unit goes under the owner of its file: the user's own units under the
    // user, whatever program they run; the base system's cron is not offered.
    const auto g = gruppi(pagina);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_TRUE(g[0].starts_with("Il tuo utente")) << g[0];
    EXPECT_EQ(g[1], "Docker.io");
    EXPECT_NE(pagina.findChild<QWidget*>(QStringLiteral("servizi · 4 accesi adesso")), nullptr);
    EXPECT_TRUE(haTesto(pagina, QStringLiteral("Spenti · 2")) ||
                pagina.findChildren<QWidget*>(QStringLiteral("spenti")).size() == 1);
    EXPECT_TRUE(haTesto(pagina, QStringLiteral("e 2 spenti"))) << "the count of 4 adds up to the page's six rows";
    EXPECT_TRUE(prova::titoliCheNonContano(pagina).empty());
    for (const auto& gruppo : g) p.invertiTendina(gruppo);
    prova::smaltisciEventi();
    fotografa(pagina, "servizi-scelta");

    const std::string utente = dominioUtente();
    for (const std::string u : {"syncthing.service", "acme-agent.service", "acme-updater.service",
                                "vecchio-backup.service", "syncthing-resume.service"})
        clicca(pagina.findChild<QWidget*>(QString::fromStdString("servizio:" + utente + "/" + u)));
    ASSERT_TRUE(prova::aspettaFinche([&] { return tasto(pagina, QStringLiteral("Spegni 3, riaccendi 2")) != nullptr; }));
    auto* principale = tasto(pagina, QStringLiteral("Spegni 3, riaccendi 2"));
    ASSERT_NE(principale, nullptr);
    EXPECT_TRUE(principale->isEnabled());
    principale->click();
    ASSERT_EQ(p.passo(), PannelloServizi::Passo::conferma);
    EXPECT_TRUE(haTesto(pagina, QStringLiteral("Riaccendo 2 servizi: Syncthing resume e Vecchio backup.")));
    EXPECT_EQ(pagina.findChild<SceltaSchede*>(), nullptr) << "the tab switch hides while confirming";
    fotografa(pagina, "servizi-conferma");
    tasto(pagina, QStringLiteral("Sì, spegni"))->click();
    EXPECT_EQ(p.passo(), PannelloServizi::Passo::lavoro);
    ASSERT_TRUE(prova::aspettaFinche([&] { return p.passo() == PannelloServizi::Passo::fatta; }));
    ASSERT_TRUE(prova::aspettaFinche([&] { return !p.leggendo(); }));
    fotografa(pagina, "servizi-fatta");
    ASSERT_TRUE(p.esito());
    EXPECT_EQ(p.esito()->fatti, (std::vector<std::string>{"Spento: Acme agent (acme-agent.service)",
                                                          "Spento: Acme updater (acme-updater.service)",
                                                          "Spento: Syncthing (syncthing.service)",
                                                          "Riacceso: Syncthing resume (syncthing-resume.service)",
                                                          "Riacceso: Vecchio backup (vecchio-backup.service)"}));
    EXPECT_TRUE(haTesto(pagina, QStringLiteral("Spento: Syncthing (syncthing.service)")));
    std::size_t spenti = 0;
    for (const auto& s : p.servizi()) spenti += s.spento;
    EXPECT_EQ(spenti, 3u) << "the new reading sees the switched units";
    const std::string registro = prova::leggiFile(m.l.luoghi().registroPulizie());
    EXPECT_NE(registro.find(" · Servizi in background\n\n- Spento: Acme agent (acme-agent.service)\n"),
              std::string::npos)
        << registro;
    // In the window's page «Fatto» goes back to the tool's start, read anew, and stays on the page.
    tasto(pagina, QStringLiteral("Fatto"))->click();
    EXPECT_TRUE(p.aperto());
    EXPECT_EQ(p.passo(), PannelloServizi::Passo::scelta);
    EXPECT_TRUE(prova::aspettaFinche([&] { return !p.leggendo() && p.letti(); }));
}

// The services page shown and active, its list read, with the keyboard on its tabs.
struct PaginaSulleSchede {
    PannelloServizi p;
    PannelloAccesso accesso;
    ModaleServizi pagina{p, accesso, true};
    bool pronta() {
        pagina.resize(720, 1000);
        pagina.show();
        pagina.activateWindow();
        if (!QTest::qWaitForWindowActive(&pagina, 30000) || !prova::aspettaFinche([&] { return p.letti() && !p.leggendo(); }))
            return false;
        pagina.findChild<SceltaSchede*>()->setFocus(Qt::TabFocusReason);
        prova::smaltisciEventi();
        return true;
    }
};

// Right on «In background» opens the other list, which rebuilds the page with
// new tabs: the screen reader hears one word, from the new tabs, and none from
// the old ones that went with the old page.
TEST_F(PaginaServizi, LaFrecciaSulleSchedeDiceUnaParolaSulleSchedeNuove) {
    PaginaSulleSchede s;
    ASSERT_TRUE(s.pronta());
    PannelloServizi& p = s.p;
    prova::FuochiUditi uditi;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    ASSERT_TRUE(prova::aspettaFinche([&] { return p.scheda() == PannelloServizi::Scheda::accesso; }));
    prova::smaltisciEventi();
    ASSERT_EQ(uditi.uditi().size(), 1u) << uditi.elenco();
    EXPECT_EQ(uditi.uditi()[0].nome, QStringLiteral("All'accesso"));
    EXPECT_EQ(uditi.uditi()[0].vista.data(), QApplication::focusWidget()) << uditi.elenco();
}

// The page read again while the keyboard is on its tabs («Li leggo…», then
// the list) is built anew twice: the row of tabs stays the object a screen
// reader is on, says nothing again, and still chooses.
TEST_F(PaginaServizi, LeSchedeRestanoLoStessoOggettoQuandoLaPaginaSiRilegge) {
    PaginaSulleSchede s;
    ASSERT_TRUE(s.pronta());
    PannelloServizi& p = s.p;
    QPointer<SceltaSchede> schede = s.pagina.findChild<SceltaSchede*>();
    prova::FuochiUditi uditi;
    p.leggi(false);
    ASSERT_TRUE(prova::aspettaFinche([&] { return p.letti() && !p.leggendo(); }));
    prova::smaltisciEventi();
    EXPECT_TRUE(uditi.uditi().empty()) << uditi.elenco();
    ASSERT_FALSE(schede.isNull()) << "the tabs the screen reader was on are gone";
    EXPECT_EQ(QApplication::focusWidget(), schede.data());
    EXPECT_EQ(s.pagina.findChildren<SceltaSchede*>().size(), 1);
    QTest::keyClick(schede, Qt::Key_Right);
    EXPECT_TRUE(prova::aspettaFinche([&] { return p.scheda() == PannelloServizi::Scheda::accesso; }));
}

// Left at its choice and come back to, the page reads the services again: one
// installed meanwhile is listed, not the page as the last reading left it.
TEST_F(PaginaServizi, TornataSullaSceltaRileggeIServizi) {
    PaginaSulleSchede s;
    ASSERT_TRUE(s.pronta());
    const auto elencato = [&](const std::string& unita) {
        return std::any_of(s.p.servizi().begin(), s.p.servizi().end(),
                           [&](const ServizioBG& x) { return x.id().find(unita) != std::string::npos; });
    };
    ASSERT_FALSE(elencato("nuovo-arrivo"));
    s.pagina.hide();
    m.aggiungi(prova::UnitaDiProva{"nuovo-arrivo.service", false, "enabled", 304, "/usr/bin/true", ""});
    s.pagina.show();
    EXPECT_TRUE(prova::aspettaFinche([&] { return !s.p.leggendo() && elencato("nuovo-arrivo"); }));
}

TEST_F(PaginaServizi, SistemaSenzaAiutanteSiSaltaConIlMotivo) {
    PannelloServizi p;
    PannelloAccesso accesso;
    ModaleServizi pagina(p, accesso, false);
    pagina.show();
    ASSERT_TRUE(prova::aspettaFinche([&] { return p.letti() && !p.leggendo(); }));
    EXPECT_NE(pagina.findChild<VestitoModale*>(), nullptr);
    EXPECT_NE(tasto(pagina, QStringLiteral("Chiudi")), nullptr);
    p.invertiScelta("system/docker.service");
    p.chiediConferma();
    EXPECT_TRUE(haTesto(pagina, QStringLiteral("È di sistema: lo spegne l'aiutante di sistema di Velto. Se non "
                                               "l'hai ancora approvato, te lo chiedo una volta.")));
    p.conferma();
    ASSERT_TRUE(prova::aspettaFinche([&] { return p.passo() == PannelloServizi::Passo::fatta; }));
    const QString riga =
        QStringLiteral("SALTATO: Docker: non si è spento — serve l'aiutante di sistema (Impostazioni di Velto)");
    EXPECT_TRUE(haTesto(pagina, riga));
    // The app turns dark while the page is shown: the page's own texts follow.
    impostaSchema(&pagina, Schema::scuro);
    emit AspettoApp::condiviso().cambiato();
    ASSERT_TRUE(prova::aspettaFinche([&] {
        for (const QLabel* l : pagina.findChildren<QLabel*>())
            if (l->text() == QStringLiteral("Servizi in background"))
                return l->palette().color(QPalette::WindowText).lightnessF() > 0.5;
        return false;
    }));
    fotografa(pagina, "servizi-saltato-scuro");
    ASSERT_TRUE(prova::aspettaFinche([&] { return !p.leggendo(); }));
}

// What a screen reader heard from an action's key to its end: the action's
// own control while it worked, at most once, then the end's words (`parole`)
// with the keyboard on them, one word for the end.
void sentitaLaFine(const prova::FuochiUditi& uditi, const QString& parole) {
    const auto sulleParole = [&] {
        const auto* f = qobject_cast<QLabel*>(QApplication::focusWidget());
        return f && sonoParoleDellaFine(f) && f->text() == parole;
    };
    EXPECT_TRUE(prova::aspettaFinche(sulleParole)) << uditi.elenco();
    prova::smaltisciEventi();
    const auto& u = uditi.uditi();
    std::size_t dopo = 0;
    while (dopo < u.size() && u[dopo].avanzamento) ++dopo;
    EXPECT_LE(dopo, 1u) << uditi.elenco();
    ASSERT_EQ(u.size(), dopo + 1) << "one end, one word: " << uditi.elenco();
    // Read again in place (the list read after the work), the same words keep
    // the keyboard unheard, and the screen reader is left on them, not on a copy gone since.
    EXPECT_EQ(u.back().nome, parole) << uditi.elenco();
    EXPECT_EQ(uditi.lasciatoAltrove(), "");
}

TEST_F(PaginaServizi, AllAccessoSpegneUnaVoceESiRiaccende) {
    PannelloServizi p;
    PannelloAccesso accesso;
    ModaleServizi pagina(p, accesso, true);
    impostaSchema(&pagina, Schema::chiaro);
    pagina.resize(720, 1000);
    pagina.show();
    ASSERT_TRUE(prova::aspettaFinche([&] { return p.letti() && !p.leggendo(); }));
    tasto(pagina, QStringLiteral("Vai ad All'accesso ›"))->click();
    ASSERT_EQ(p.scheda(), PannelloServizi::Scheda::accesso);
    EXPECT_TRUE(prova::aspettaFinche([&] { return haTesto(pagina, QStringLiteral("App all'accesso")); }));
    EXPECT_TRUE(haTesto(pagina, QStringLiteral("App all'accesso")));
    EXPECT_NE(pagina.findChild<SceltaSchede*>(), nullptr);
    tasto(pagina, QStringLiteral("Leggi"))->click();
    ASSERT_TRUE(prova::aspettaFinche([&] { return accesso.letti() && !accesso.leggendo(); }));
    ASSERT_EQ(accesso.elementi().size(), 2u);
    EXPECT_NE(pagina.findChild<QWidget*>(QStringLiteral("app si aprono da sole all'accesso")), nullptr);
    EXPECT_TRUE(haComando(pagina, QStringLiteral("~/bin/note")));
    fotografa(pagina, "accesso-scelta");
    clicca(pagina.findChild<QWidget*>(QString::fromStdString("elemento:" + accesso.elementi()[1].id())));
    ASSERT_TRUE(prova::aspettaFinche([&] { return tasto(pagina, QStringLiteral("Togli dall'accesso")) != nullptr; }));
    tasto(pagina, QStringLiteral("Togli dall'accesso"))->click();
    EXPECT_TRUE(haTesto(pagina, QStringLiteral("Tolgo dall'accesso Orologio. Non si aprirà più da sola quando accedi; "
                                               "resta installata e la apri quando vuoi.")));
    // Answered from the keyboard: the keyboard waits on the work, then is on «Fatto».
    pagina.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pagina, 30000));
    tasto(pagina, QStringLiteral("Sì, togli"))->setFocus(Qt::TabFocusReason);
    const QString tolta = QStringLiteral("Fatto: Orologio non si apre più da sola. Scritto nel Registro.");
    {
        prova::FuochiUditi uditi;
        QTest::keyClick(tasto(pagina, QStringLiteral("Sì, togli")), Qt::Key_Return);
        ASSERT_TRUE(prova::aspettaFinche([&] { return accesso.passo() == PannelloAccesso::Passo::fatta; }));
        ASSERT_TRUE(prova::aspettaFinche([&] { return !accesso.leggendo(); }));
        EXPECT_TRUE(haTesto(pagina, tolta));
        sentitaLaFine(uditi, tolta);
    }
    EXPECT_EQ(accesso.accesi(), 1u);
    EXPECT_TRUE(fs::exists(m.l.casa() / ".config/autostart/orologio.desktop"));
    fotografa(pagina, "accesso-fatta");
    tasto(pagina, QStringLiteral("Fatto"))->click();
    EXPECT_TRUE(prova::aspettaFinche([&] { return pagina.findChild<QWidget*>(QStringLiteral("app si apre da sola all'accesso")) != nullptr; }));

    // Taken off, it stays listed with its way back.
    EXPECT_NE(pagina.findChild<QWidget*>(QStringLiteral("app si apre da sola all'accesso")), nullptr);
    EXPECT_TRUE(haComando(pagina, QStringLiteral("/usr/bin/orologio · tolta dall'accesso")));
    EXPECT_TRUE(haTesto(pagina, QStringLiteral("e 1 tolta dall'accesso"))) << "the count adds up to its two rows";
    fotografa(pagina, "accesso-una-tolta");
    auto* riaccendi = pagina.findChild<QAbstractButton*>(QStringLiteral("riaccendi:orologio.desktop"));
    ASSERT_NE(riaccendi, nullptr);
    EXPECT_EQ(riaccendi->accessibleName(), QStringLiteral("Riaccendi: Orologio")) << "it says which item it turns back on";
    // Its row is no choice any more: no button a press would do nothing on, only «Riaccendi».
    for (const auto& e : accesso.elementi()) {
        if (!e.spento) continue;
        auto* riga = pagina.findChild<QWidget*>(QString::fromStdString("elemento:" + e.id()));
        ASSERT_NE(riga, nullptr);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(riga);
        ASSERT_NE(a, nullptr);
        EXPECT_NE(a->role(), QAccessible::Button) << e.id();
        EXPECT_TRUE(!a->actionInterface() || a->actionInterface()->actionNames().isEmpty()) << e.id();
        EXPECT_FALSE(riga->focusPolicy() & Qt::TabFocus) << e.id();
    }
    // Pressed from the keyboard: it keeps the keyboard while it works, then
    // the outcome is heard, never another item's row.
    riaccendi->setFocus(Qt::TabFocusReason);
    {
        prova::FuochiUditi uditi;
        QTest::keyClick(riaccendi, Qt::Key_Space);
        ASSERT_TRUE(prova::aspettaFinche([&] { return !accesso.rimettendo() && !accesso.leggendo() && accesso.accesi() == 2; }));
        sentitaLaFine(uditi, QStringLiteral("Fatto: Orologio si apre di nuovo all'accesso."));
    }
    EXPECT_EQ(accesso.erroreRimetti(), std::nullopt);
    EXPECT_EQ(accesso.elementi().size(), 2u);
    ASSERT_TRUE(prova::aspettaFinche([&] { return !p.leggendo(); }));
}

// The login items' page with a third item, taken off at login: «Riaccendi» is its way back.
struct PaginaAllAccesso {
    PannelloServizi p;
    PannelloAccesso accesso;
    ModaleServizi pagina{p, accesso, true};
    explicit PaginaAllAccesso(PannelloAccesso::Dipendenze d = PannelloAccesso::diSistema()) : accesso(std::move(d)) {
        p.impostaScheda(PannelloServizi::Scheda::accesso);
        pagina.resize(720, 1000);
        pagina.show();
    }
    bool letta() {
        if (!prova::aspettaFinche([&] { return p.letti() && !p.leggendo(); })) return false;
        accesso.leggi();
        return prova::aspettaFinche([&] { return accesso.letti() && !accesso.leggendo(); });
    }
    ~PaginaAllAccesso() { prova::aspettaFinche([&] { return !p.leggendo() && !accesso.leggendo(); }); }
};

void toltaAllAccesso(prova::MacchinaServizi& m) {
    prova::scriviFile(m.l.casa() / ".config/autostart/meteo.desktop",
                      "[Desktop Entry]\nType=Application\nName=Meteo\nExec=/usr/bin/true\nHidden=true\n");
}

// A put-back that fails, by the way's own answer or by the list read again
// that still has the item off: the keyboard that pressed «Riaccendi» goes to
// the words that say why, as a success goes to «Fatto: …», not back to the
// row's button, and a screen reader hears one word for the end.
TEST_F(PaginaServizi, UnaRiaccensioneFallitaSiSenteSulleParoleCheDiconoPerche) {
    toltaAllAccesso(m);
    const struct {
        const char* come;
        std::function<std::optional<std::string>(const std::string&)> rimetti;
        QString parole;
    } casi[] = {
        {"the way back answers why", [](const std::string&) { return std::optional<std::string>("il file non si scrive"); },
         QStringLiteral("Non si riaccende: Meteo: il file non si scrive")},
        {"done, but the list read again has it off", [](const std::string&) { return std::optional<std::string>(); },
         QStringLiteral("Non si riaccende: Meteo: l'elenco riletto la dà ancora spenta")},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.come);
        PannelloAccesso::Dipendenze d = PannelloAccesso::diSistema();
        d.rimetti = c.rimetti;
        PaginaAllAccesso a(std::move(d));
        ASSERT_TRUE(a.letta());
        auto* riaccendi = a.pagina.findChild<QAbstractButton*>(QStringLiteral("riaccendi:meteo.desktop"));
        ASSERT_NE(riaccendi, nullptr);
        a.pagina.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&a.pagina, 30000));
        riaccendi->setFocus(Qt::TabFocusReason);
        prova::smaltisciEventi();
        prova::FuochiUditi uditi;
        QTest::keyClick(riaccendi, Qt::Key_Space);
        ASSERT_TRUE(prova::aspettaFinche([&] {
            return !a.accesso.rimettendo() && !a.accesso.leggendo() && a.accesso.erroreRimetti();
        }));
        sentitaLaFine(uditi, c.parole);
    }
}

// A login item taken off is no choice: its dot is drawn only, and a screen
// reader meets no check box there that the arrows skip. Each check box of the
// list is a tick the arrows walk, and the item's way back is a stop of its own.
TEST_F(PaginaServizi, UnaVoceToltaAllAccessoNonHaUnaSpuntaCheLeFrecceSaltano) {
    toltaAllAccesso(m);
    PaginaAllAccesso a;
    ASSERT_TRUE(a.letta());
    ASSERT_EQ(a.accesso.elementi().size(), 3u);
    a.pagina.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&a.pagina, 30000));
    // The list read is shown once the view has been built again from it, a moment after the reading.
    std::vector<QWidget*> caselle;
    ASSERT_TRUE(prova::aspettaFinche([&] {
        caselle.clear();
        prova::trovaAccessibile(QAccessible::queryAccessibleInterface(&a.pagina), [&](QAccessibleInterface* i) {
            if (i->role() == QAccessible::CheckBox && i->object() && i->object()->isWidgetType())
                caselle.push_back(static_cast<QWidget*>(i->object()));
            return false;
        });
        return caselle.size() == 2;
    })) << prova::nomiAccessibili(&a.pagina);
    // Down and Up from the tick Tab enters the list on, as far as they go.
    QWidget* primo = nullptr;
    std::string giro;
    for (const prova::FermataTab& f : prova::fermateTab(a.pagina)) {
        giro += "«" + f.nome.toStdString() + "» ";
        if (!primo && f.vista && std::find(caselle.begin(), caselle.end(), f.vista.data()) != caselle.end()) primo = f.vista;
    }
    ASSERT_NE(primo, nullptr) << "Tab met " << giro << "in: " << prova::nomiAccessibili(&a.pagina);
    std::set<QWidget*> raggiunte{primo};
    primo->setFocus(Qt::TabFocusReason);
    for (const Qt::Key freccia : {Qt::Key_Down, Qt::Key_Up})
        for (int i = 0; i < 20 && QApplication::focusWidget(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), freccia);
            prova::smaltisciEventi();
            if (!raggiunte.insert(QApplication::focusWidget()).second) break;
        }
    for (QWidget* c : caselle)
        EXPECT_TRUE(raggiunte.contains(c)) << "a check box «" << c->accessibleName().toStdString()
                                           << "» the arrows never reach, in: " << prova::nomiAccessibili(&a.pagina);
    bool riaccendi = false;
    for (const prova::FermataTab& f : prova::fermateTab(a.pagina))
        riaccendi = riaccendi || f.nome == QStringLiteral("Riaccendi: Meteo");
    EXPECT_TRUE(riaccendi) << "Tab reaches the item's way back";
}

// A screen reader chooses with each tick, a group's, a service's and a login
// item's, as a click does: each is a check box named after what it chooses.
TEST_F(PaginaServizi, OgniSpuntaEUnaCasellaCheSceglieComeUnClic) {
    PannelloServizi p;
    PannelloAccesso accesso;
    ModaleServizi pagina(p, accesso, true);
    pagina.resize(720, 1000);
    pagina.show();
    ASSERT_TRUE(prova::aspettaFinche([&] { return p.letti() && !p.leggendo(); }, 20000));
    for (const auto& gruppo : gruppi(pagina)) p.invertiTendina(gruppo);
    auto scelto = [&p](std::string id) { return [&p, id] { return p.scelte().count(id) > 0; }; };
    const struct {
        QString nome;
        std::function<bool()> scelto;
    } casi[] = {
        {"Docker.io", scelto("system/docker.service")},
        {"Syncthing", scelto(dominioUtente() + "/syncthing.service")},
    };
    for (const auto& caso : casi) prova::spuntaSceglie([&] { return &pagina; }, caso.nome, caso.scelto);

    accesso.imposta({{"Orologio", "/usr/bin/orologio", false, "orologio.desktop"}}, {}, PannelloAccesso::Passo::scelta,
                    std::nullopt);
    p.impostaScheda(PannelloServizi::Scheda::accesso);
    const std::string orologio = accesso.elementi().at(0).id();
    prova::spuntaSceglie([&] { return &pagina; }, "Orologio", [&] { return accesso.scelte().count(orologio) > 0; });
    ASSERT_TRUE(prova::aspettaFinche([&] { return !p.leggendo(); }, 20000));
}

TEST_F(PaginaServizi, LeRigheAllAccessoPrendonoLoSchemaDellaFinestra) {
    // The rows are made while the window is being built: they must take its
    // dark scheme, not the application's light one.
    PannelloServizi p;
    PannelloAccesso accesso;
    p.impostaScheda(PannelloServizi::Scheda::accesso);
    accesso.imposta({{"Orologio", "/usr/bin/orologio", false, "orologio.desktop"}}, {}, PannelloAccesso::Passo::scelta,
                    std::nullopt);
    QWidget finestra;
    impostaSchema(&finestra, Schema::scuro);
    new ModaleServizi(p, accesso, true, &finestra);
    const QLabel* nome = nullptr;
    for (const QLabel* l : finestra.findChildren<QLabel*>())
        if (l->text() == QStringLiteral("Orologio")) nome = l;
    ASSERT_NE(nome, nullptr);
    EXPECT_EQ(nome->palette().color(QPalette::WindowText), qColore(Inchiostri::per(Schema::scuro).inchiostro));
}

// An autostart entry whose name turns the order of its letters shows what it
// is made of; the command a person decides on shows its every argument: cut
// to the row, whole under the pointer and for the screen reader.
TEST_F(PaginaServizi, UnaVoceAllAccessoNonSiTraveste) {
    std::string argomenti;
    while (argomenti.size() < 100000) argomenti += " --passo=" + std::to_string(argomenti.size());
    prova::scriviFile(m.l.casa() / ".config/autostart/finta.desktop",
                      "[Desktop Entry]\nType=Application\nName=\xE2\x80\xAEtxt.exe\x07\nExec=/bin/true" + argomenti +
                          "\n");
    const auto letti = ElementiLogin::leggi();
    ASSERT_TRUE(std::holds_alternative<std::vector<ElementoLogin>>(letti));
    PannelloServizi p;
    PannelloAccesso accesso;
    p.impostaScheda(PannelloServizi::Scheda::accesso);
    accesso.imposta(std::get<std::vector<ElementoLogin>>(letti), {}, PannelloAccesso::Passo::scelta, std::nullopt);
    ModaleServizi pagina(p, accesso, true);
    pagina.resize(720, 1000);
    pagina.show();
    EXPECT_TRUE(haTesto(pagina, QStringLiteral("\\u{202E}txt.exe\\x07")));
    for (const QLabel* l : pagina.findChildren<QLabel*>())
        EXPECT_FALSE(l->text().contains(QChar(0x202E)) || l->text().contains(QChar(7))) << l->text().toStdString();
    const QString intero = QStringLiteral("/bin/true") + QString::fromStdString(argomenti);
    ASSERT_TRUE(haComando(pagina, intero));
    QWidget* comando = nullptr;
    for (QWidget* c : pagina.findChildren<QWidget*>(QStringLiteral("comando")))
        if (c->accessibleName() == intero) comando = c;
    ASSERT_NE(comando, nullptr);
    comando->grab();
    EXPECT_LE(comando->width(), pagina.width());
    EXPECT_EQ(comando->toolTip(), intero) << "cut to the row, whole under the pointer";
}

// An entry meant for another desktop never starts in this session: the count
// leaves it out and says it apart, its row says why and offers no tick, and an
// Exec line's quoting that only holds a word together is not shown.
TEST_F(PaginaServizi, UnaVoceDiUnAltroDesktopNonSiContaENonSiSceglie) {
    const char* prima = std::getenv("XDG_CURRENT_DESKTOP");
    const std::optional<std::string> desktop = prima ? std::optional<std::string>(prima) : std::nullopt;
    ::setenv("XDG_CURRENT_DESKTOP", "XFCE", 1);
    const fs::path tutti = m.l.radice() / "etc/xdg/autostart";
    prova::scriviFile(tutti / "orca-autostart.desktop",
                      "[Desktop Entry]\nType=Application\nName=Lettore schermo Orca\nExec=orca\nOnlyShowIn=GNOME;MATE;\n");
    prova::scriviFile(tutti / "velto.desktop",
                      "[Desktop Entry]\nType=Application\nName=Velto\nExec=\"/opt/velto/bin/Velto\" --vassoio\n");
    const auto letti = ElementiLogin::leggi();
    if (desktop) ::setenv("XDG_CURRENT_DESKTOP", desktop->c_str(), 1);
    else ::unsetenv("XDG_CURRENT_DESKTOP");
    ASSERT_TRUE(std::holds_alternative<std::vector<ElementoLogin>>(letti));
    PannelloServizi p;
    PannelloAccesso accesso;
    p.impostaScheda(PannelloServizi::Scheda::accesso);
    accesso.imposta(std::get<std::vector<ElementoLogin>>(letti), {}, PannelloAccesso::Passo::scelta, std::nullopt);
    ModaleServizi pagina(p, accesso, true);
    pagina.resize(720, 1000);
    pagina.show();
    ASSERT_EQ(accesso.elementi().size(), 4u);
    EXPECT_EQ(accesso.accesi(), 3u);
    EXPECT_NE(pagina.findChild<QWidget*>(QStringLiteral("app si aprono da sole all'accesso")), nullptr);
    EXPECT_TRUE(haTesto(pagina, QStringLiteral("e 1 che non parte su questo desktop"))) << "the count adds up to its four rows";
    EXPECT_TRUE(haComando(pagina, QStringLiteral("orca · non parte su questo desktop")));
    EXPECT_TRUE(haComando(pagina, QStringLiteral("/opt/velto/bin/Velto --vassoio")));
    const auto orca = std::find_if(accesso.elementi().begin(), accesso.elementi().end(),
                                   [](const ElementoLogin& e) { return e.altroDesktop; });
    ASSERT_NE(orca, accesso.elementi().end());
    EXPECT_EQ(orca->nome, "Lettore schermo Orca");
    QWidget* riga = pagina.findChild<QWidget*>(QString::fromStdString("elemento:" + orca->id()));
    ASSERT_NE(riga, nullptr);
    EXPECT_EQ(riga->focusPolicy(), Qt::NoFocus) << "no tick the arrows would reach";
    accesso.invertiScelta(orca->id());
    EXPECT_TRUE(accesso.scelte().empty()) << "nothing to take off an entry that starts nothing here";
}

}  // namespace
}  // namespace velto

#include "interfaccia/Condivisi/StatoCondiviso.h"
#include "interfaccia/FinestraGrande/AmbienteGuscio.h"
#include "interfaccia/Condivisi/FabbricaPagine.h"
#include "interfaccia/FinestraGrande/FinestraPuntini.h"
#include "interfaccia/ServiziVista/PagineServizi.h"

namespace velto {
namespace {

// The main window shows the page once it is registered, as the app does at start.
class PaginaServiziRegistrata : public prova::ProvaConPagine {
protected:
    PaginaServiziRegistrata() : prova::ProvaConPagine(registraPagineServizi) {}
};

TEST_F(PaginaServiziRegistrata, ServiziInBackgroundNonEPiuUnaPaginaVuota) {
    FinestraPuntini f;
    f.resize(1200, 820);
    f.scegliVoce(VoceIndice::servizi);
    EXPECT_NE(qobject_cast<ModaleServizi*>(f.contenuto()), nullptr);
    f.show();
    ASSERT_TRUE(prova::aspettaFinche([&] { return !f.inDissolvenza(); }));
    prova::fotografa(f, "servizi-nella-finestra", 820);
}

}  // namespace
}  // namespace velto
