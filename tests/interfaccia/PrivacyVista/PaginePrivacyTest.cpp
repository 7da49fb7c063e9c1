// The two pages as a new user meets them: a fixture home with Chromium and
// Firefox profiles, a process table where Chrome runs, a test helper.
// With VELTO_FOTO_PROVE set to a folder the pictures are kept there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHashSeed>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <atomic>
#include <cstdlib>
#include <future>
#include <utility>

#include "interfaccia/AccessibiliDiProva.h"
#include "interfaccia/AppDiProva.h"
#include "interfaccia/FermateTab.h"
#include "interfaccia/FuochiUditi.h"
#include "interfaccia/Puntini/CasellaElenco.h"
#include "interfaccia/Puntini/FigurePuntini.h"
#include "interfaccia/Puntini/GuidaTastiera.h"
#include "interfaccia/PagineDiProva.h"
#include "interfaccia/TitoliContati.h"
#include "interfaccia/PrivacyVista/ModalePrivacy.h"
#include "interfaccia/PrivacyVista/ModaleRimedi.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Modale.h"
#include "interfaccia/Puntini/Pallino.h"
#include "motore/AiutanteVelto/AiutanteFinto.h"
#include "motore/AiutanteVelto/ChiamaAiutante.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Privacy/Privacy.h"
#include "piattaforma/TramaAiutante.h"
#include "motore/Rimedi/TestiRimedi.h"
#include "supporto/Fixture.h"
#include "supporto/ProcDiProva.h"

namespace fs = std::filesystem;

namespace velto {
namespace {

using prova::haTesto;
using prova::tasto;
using prova::fotografa;

// The panel's services with the process table a fixture: Chrome's program is
// in it until the test takes it out, and nothing else that runs on the machine counts.
struct BrowserDiProva {
    PannelloPrivacy::Servizi servizi() const {
        auto s = PannelloPrivacy::serviziDiSistema();
        s.aperto = Privacy::browserApertoIn(TabellaProcessi(proc.percorso()));
        s.pulisci = [aperto = s.aperto](const std::vector<VocePrivacy>& v) { return Privacy::lavoroDiPulizia(v, aperto); };
        return s;
    }
    void apri() const { prova::scriviProcesso(proc.percorso(), {.pid = 4321, .eseguibile = "/opt/google/chrome/chrome"}); }
    void chiudi() const { fs::remove_all(proc / "4321"); }
    prova::CartellaTemporanea proc;
};

// A home with the traces of Debian's chromium and firefox-esr profiles.
void copiaCasaConTracce(const prova::LuoghiDiProva& luoghi) {
    fs::copy(fs::path(VELTO_CARTELLA_DATI_PROVE) / "Privacy/casa", luoghi.casa(), fs::copy_options::recursive);
}

// The page at the size a person meets it, in a window that has the keyboard.
bool mostraAttiva(QWidget& pagina) {
    pagina.resize(720, 900);
    pagina.show();
    pagina.activateWindow();
    return QTest::qWaitForWindowActive(&pagina, 30000);
}

// A home without traces says zero in words, as every size writes it.
TEST(PaginaPrivacy, SenzaTracceLoZeroSiDiceInParole) {
    prova::appDiProva();
    prova::LuoghiDiProva luoghi;
    BrowserDiProva browser;
    PannelloPrivacy p(browser.servizi());
    ModalePrivacy pagina(p, true);
    pagina.resize(720, 900);
    pagina.show();
    ASSERT_TRUE(prova::aspettaFinche([&] { return p.letti() && !p.leggendo(); }));
    auto* cifra = pagina.findChild<Cifra*>(QStringLiteral("di tracce in nessun posto"));
    ASSERT_NE(cifra, nullptr);
    EXPECT_EQ(cifra->numero(), QStringLiteral("Zero KB"));
}

// Two browsers of 3,34 MB and 2,04 MB under «5,4 MB di tracce»: each alone would
// read «3,3 MB», and a reader would add 5,3; rounded together they make 5,4.
TEST(PaginaPrivacy, IGruppiSommanoLaCifraSopra) {
    prova::appDiProva();
    const auto traccia = [](const std::string& gruppo, std::int64_t byte) {
        VocePrivacy v;
        v.gruppo = gruppo;
        v.tipo = VocePrivacy::Tipo::cookie;
        v.titolo = Privacy::testi(gruppo, v.tipo).first;
        v.percorsi = {"/x/" + gruppo};
        v.byte = byte;
        return v;
    };
    const std::vector<VocePrivacy> disco{traccia("Chromium", 3'340'000), traccia("Firefox", 2'040'000)};
    PannelloPrivacy p({[&] { return disco; }, [](const std::string&) { return false; },
                       [](const std::vector<VocePrivacy>&) { return Privacy::Esito{}; }, 0});
    ModalePrivacy pagina(p, true);
    pagina.resize(720, 900);
    pagina.show();
    ASSERT_TRUE(prova::aspettaFinche([&] { return p.letti() && !p.leggendo(); }));
    auto* cifra = pagina.findChild<Cifra*>(QStringLiteral("di tracce in 2 posti"));
    ASSERT_NE(cifra, nullptr);
    EXPECT_EQ(cifra->numero(), QStringLiteral("5,4 MB"));
    EXPECT_TRUE(haTesto(pagina, QStringLiteral("3,4 MB")));
    EXPECT_TRUE(haTesto(pagina, QStringLiteral("2 MB")));
    for (const std::string& d : prova::titoliCheNonContano(pagina)) ADD_FAILURE() << d;
}

// Profile files made by Debian's chromium and firefox-esr (the Firefox
// databases compacted), also standing for Chrome's profile, which has the same layout.
TEST(PaginaPrivacy, TracceVereChromeApertoEPuliziaRegistrata) {
    prova::appDiProva();
    prova::LuoghiDiProva luoghi;
    copiaCasaConTracce(luoghi);
    const fs::path chromium = luoghi.casa() / ".config/chromium/Default";
    const fs::path chrome = luoghi.casa() / ".config/google-chrome/Default";
    const fs::path firefox = luoghi.casa() / ".config/mozilla/firefox/mjjcj5l1.default-esr";
    fs::create_directories(chrome);
    fs::copy(chromium, chrome, fs::copy_options::recursive);
    BrowserDiProva browser;
    browser.apri();

    PannelloPrivacy p(browser.servizi());
    ModalePrivacy pagina(p, true);
    impostaSchema(&pagina, Schema::chiaro);
    pagina.resize(720, 900);
    pagina.show();   // showing the page opens the panel and reads
    ASSERT_TRUE(prova::aspettaFinche([&] { return p.letti() && !p.leggendo(); }));
    EXPECT_TRUE(haTesto(pagina, QStringLiteral("Chrome è aperto: chiudilo per sceglierlo (i suoi file sono in uso).")));
    EXPECT_FALSE(haTesto(pagina, QStringLiteral("Chromium è aperto: chiudilo per sceglierlo (i suoi file sono in uso).")));
    EXPECT_NE(pagina.findChild<QWidget*>(QStringLiteral("Chiudi Chrome ›")), nullptr);
    EXPECT_NE(pagina.findChild<QWidget*>(QStringLiteral("di tracce in 3 posti")), nullptr);
    EXPECT_FALSE(pagina.findChild<QWidget*>(QStringLiteral("pallino:Chrome"))->isEnabled());
    p.invertiGruppo("Chrome");
    EXPECT_TRUE(p.scelte().empty()) << "a running browser's traces cannot be chosen";
    fotografa(pagina, "privacy-scelta-chrome-aperto");

    browser.chiudi();
    p.aggiornaAperti();
    p.invertiGruppo("Firefox");
    p.invertiScelta("Chrome|cookie");
    p.invertiScelta("Chromium|cronologia");
    // Chrome opens again while the page is up: its tick waits aside, said so, and comes back when it closes.
    browser.apri();
    p.aggiornaAperti();
    EXPECT_EQ(p.vociScelte().size(), 3u);
    EXPECT_EQ(p.sospese(), std::set<std::string>{"Chrome|cookie"});
    EXPECT_TRUE(prova::aspettaFinche([&] {
        return haTesto(pagina, QStringLiteral("Chrome è aperto: Velto ha messo da parte la tua scelta, torna quando lo chiudi "
                                              "(i suoi file sono in uso)."));
    }));
    browser.chiudi();
    p.aggiornaAperti();
    EXPECT_TRUE(p.sospese().empty());
    std::int64_t scelti = 0;
    for (const auto& v : p.vociScelte()) scelti += v.byte;
    ASSERT_EQ(p.vociScelte().size(), 4u);
    EXPECT_NE(tasto(pagina, QString::fromStdString("Togli " + testoByte(scelti))), nullptr)
        << "the button names what it frees";
    for (const char* g : {"Chrome", "Chromium", "Firefox"}) p.invertiTendina(g);
    fotografa(pagina, "privacy-scelta");
    p.continua();
    ASSERT_TRUE(prova::aspettaFinche([&] { return p.passo() == PannelloPrivacy::Passo::conferma; }));
    EXPECT_TRUE(haTesto(pagina, QStringLiteral("Con i cookie esci dai siti: dovrai rientrare con la tua password.")));
    fotografa(pagina, "privacy-riepilogo");
    tasto(pagina, QStringLiteral("Sì, togli per sempre"))->click();
    ASSERT_TRUE(prova::aspettaFinche([&] { return p.passo() == PannelloPrivacy::Passo::fatta; }));
    fotografa(pagina, "privacy-fatta");
    for (const fs::path& via : {chrome / "Cookies", chromium / "History", chromium / "Top Sites", firefox / "cookies.sqlite",
                                firefox / "webappsstore.sqlite", firefox / "storage/default"})
        EXPECT_FALSE(fs::exists(via)) << via;
    for (const fs::path& resta : {chrome / "History", chrome / "Login Data", chromium / "Cookies", chromium / "Login Data",
                                  firefox / "places.sqlite"})
        EXPECT_TRUE(fs::exists(resta)) << resta << ": only the chosen traces go, passwords and bookmarks stay";
    const std::string registro = prova::leggiFile(luoghi.luoghi().registroPulizie());
    EXPECT_NE(registro.find(" · Privacy\n\n- Chrome · Cookie · "), std::string::npos) << registro;
    EXPECT_NE(registro.find("- Firefox · Dati dei siti · "), std::string::npos) << registro;
    ASSERT_TRUE(prova::aspettaFinche([&] { return !p.leggendo(); }));
    // Above the end lines the figure is what went, not the traces read afresh since.
    ASSERT_TRUE(p.esito() && p.esito()->byte > 0);
    auto* tolte = pagina.findChild<Cifra*>(QStringLiteral("di tracce tolte"));
    ASSERT_NE(tolte, nullptr);
    EXPECT_TRUE(tolte->isVisibleTo(&pagina));
    EXPECT_EQ(tolte->numero().toStdString(), testoByte(p.esito()->byte));
    for (const QWidget* w : pagina.findChildren<QWidget*>())
        EXPECT_FALSE(w->objectName().startsWith(QStringLiteral("di tracce in "))) << w->objectName().toStdString();
    p.chiudi();
}

// The end's figure is what went: when the disk took less than was chosen,
// the end says so in words beside it, and says nothing when the two agree.
TEST(PaginaPrivacy, LaFineDiceQuandoSeNeVaMenoDelloScelto) {
    prova::appDiProva();
    prova::LuoghiDiProva luoghi;
    copiaCasaConTracce(luoghi);
    for (const bool meno : {true, false}) {
        BrowserDiProva browser;
        auto servizi = browser.servizi();
        servizi.pulisci = [meno](const std::vector<VocePrivacy>& v) {
            Privacy::Esito e;
            for (const auto& x : v) {
                e.fatte.push_back(x.id());
                e.byte += meno ? x.byte / 2 : x.byte;
            }
            return e;
        };
        PannelloPrivacy p(servizi);
        ModalePrivacy pagina(p, true);
        pagina.resize(720, 900);
        pagina.show();
        ASSERT_TRUE(prova::aspettaFinche([&] { return p.letti() && !p.leggendo(); }));
        p.invertiGruppo("Firefox");
        ASSERT_FALSE(p.vociScelte().empty());
        p.continua();
        ASSERT_TRUE(prova::aspettaFinche([&] { return p.passo() == PannelloPrivacy::Passo::conferma; }));
        tasto(pagina, QStringLiteral("Sì, togli per sempre"))->click();
        ASSERT_TRUE(prova::aspettaFinche([&] { return p.passo() == PannelloPrivacy::Passo::fatta && !p.leggendo(); }));
        prova::smaltisciEventi();
        const auto* scarto = pagina.findChild<QLabel*>(QStringLiteral("scarto"));
        if (!meno) {
            EXPECT_EQ(scarto, nullptr) << "what went is what was chosen";
            continue;
        }
        ASSERT_NE(scarto, nullptr);
        EXPECT_TRUE(scarto->text().startsWith(QString::fromStdString("Dei " + testoByte(p.byteScelti()) + " scelti")))
            << scarto->text().toStdString();
        EXPECT_TRUE(scarto->text().contains(QString::fromStdString(testoByte(p.esito()->byte))));
    }
}

// A screen reader chooses with each tick, a group's and a trace's, as a
// click does: each is a check box named after what it chooses.
TEST(PaginaPrivacy, OgniSpuntaEUnaCasellaCheSceglieComeUnClic) {
    prova::appDiProva();
    prova::LuoghiDiProva luoghi;
    copiaCasaConTracce(luoghi);
    BrowserDiProva browser;
    PannelloPrivacy p(browser.servizi());
    ModalePrivacy pagina(p, true);
    pagina.resize(720, 900);
    pagina.show();
    ASSERT_TRUE(prova::aspettaFinche([&] { return p.letti() && !p.leggendo(); }));
    p.invertiTendina("Chromium");
    auto tutte = [&p](const std::string& gruppo) {
        return [&p, gruppo] {
            std::size_t scelte = 0, quante = 0;
            for (const VocePrivacy& v : p.voci())
                if (v.gruppo == gruppo) quante += 1, scelte += p.scelte().count(v.id());
            return quante > 0 && scelte == quante;
        };
    };
    auto una = [&p](std::string id) { return [&p, id] { return p.scelte().count(id) > 0; }; };
    const struct {
        const char* gruppo;
        QString nome;
        std::function<bool()> scelto;
    } casi[] = {
        {"Firefox", "Firefox", tutte("Firefox")},
        {"Chromium", "Cookie", una("Chromium|cookie")},
    };
    for (const auto& caso : casi)
        prova::spuntaSceglie([&] { return pagina.findChild<QWidget*>(QString("gruppo:") + caso.gruppo); }, caso.nome,
                             caso.scelto);
    ASSERT_TRUE(prova::aspettaFinche([&] { return !p.leggendo(); }));
    p.chiudi();
}

// A browser's row opened and closed by the keyboard: the page is built anew
// around it, and the keyboard lands on the new row's head with one word a
// screen reader hears, never in silence on an object it has not met.
TEST(PaginaPrivacy, UnaRigaApertaDaTastieraSiSenteSullaSuaTestaNuova) {
    prova::appDiProva();
    prova::LuoghiDiProva luoghi;
    copiaCasaConTracce(luoghi);
    BrowserDiProva browser;
    PannelloPrivacy p(browser.servizi());
    ModalePrivacy pagina(p, true);
    ASSERT_TRUE(mostraAttiva(pagina));
    ASSERT_TRUE(prova::aspettaFinche([&] { return p.letti() && !p.leggendo(); }));
    for (const char* volta : {"opened", "closed"}) {
        SCOPED_TRACE(volta);
        QPointer<QWidget> testa = pagina.findChild<QWidget*>(QStringLiteral("testa:Firefox"));
        ASSERT_TRUE(testa);
        testa->setFocus(Qt::TabFocusReason);
        prova::smaltisciEventi();
        const bool aperto = p.tendine().count("Firefox") > 0;
        prova::FuochiUditi uditi;
        QTest::keyClick(testa, Qt::Key_Return);
        ASSERT_TRUE(prova::aspettaFinche([&] {
            return (p.tendine().count("Firefox") > 0) != aperto && pagina.findChild<QWidget*>(QStringLiteral("testa:Firefox")) != testa;
        })) << "the row did not " << (aperto ? "close" : "open");
        ASSERT_TRUE(prova::aspettaFinche([&] {
            QWidget* f = QApplication::focusWidget();
            return f && f->objectName() == QStringLiteral("testa:Firefox");
        }));
        prova::smaltisciEventi();
        EXPECT_EQ(uditi.uditi().size(), 1u) << uditi.elenco();
        EXPECT_EQ(uditi.lasciatoAltrove(), "") << uditi.elenco();
    }
}

// A page handed the keyboard while it still reads waits on its reading's
// words, and once read opens on its first choice, heard with its headline.
// The ticks kept through the rebuilds rejoin the chain in the order a hash
// gave them: each round draws that order afresh.
TEST(PaginaPrivacy, AppenaLettaSiApreSullaPrimaSceltaColSuoTitolo) {
    prova::appDiProva();
    prova::LuoghiDiProva luoghi;
    copiaCasaConTracce(luoghi);
    BrowserDiProva browser;
    for (int giro = 0; giro < 6; ++giro) {
        SCOPED_TRACE(giro);
        QHashSeed::resetRandomGlobalSeed();
        auto servizi = browser.servizi();
        // The reading waits until the round lets it go.
        std::promise<void> via;
        servizi.leggi = [leggi = servizi.leggi, lasciataAndare = via.get_future().share()] {
            lasciataAndare.wait();
            return leggi();
        };
        PannelloPrivacy p(servizi);
        ModalePrivacy pagina(p, true);
        // Let go before the panel goes, which waits for its reading, even when an assertion ends the round early.
        bool andata = false;
        const auto lascia = [&] {
            if (!std::exchange(andata, true)) via.set_value();
        };
        const auto allaFine = qScopeGuard(lascia);
        ASSERT_TRUE(mostraAttiva(pagina));
        fuocoDovutoA(&pagina);
        ASSERT_TRUE(prova::aspettaFinche([] {
            return QApplication::focusWidget() && diceComeVaUnCompito(QApplication::focusWidget());
        })) << "the reading's words do not hold the keyboard";
        lascia();
        ASSERT_TRUE(prova::aspettaFinche([&] { return p.letti() && !p.leggendo(); }));
        ASSERT_TRUE(prova::aspettaFinche([] {
            QWidget* f = QApplication::focusWidget();
            return f && casellaDi(f);
        }));
        prova::smaltisciEventi();
        QWidget* f = QApplication::focusWidget();
        EXPECT_EQ(f->accessibleName().toStdString(), "Chromium");
        EXPECT_EQ(f->accessibleDescription().toStdString(), "336 KB di tracce in 2 posti");
        p.chiudi();
    }
}

// Left at its choice and come back to, the page reads the browsers again:
// the traces a browser left meanwhile are there, those gone are not.
TEST(PaginaPrivacy, TornataSullaSceltaRileggeLeTracce) {
    prova::appDiProva();
    prova::LuoghiDiProva luoghi;
    copiaCasaConTracce(luoghi);
    const fs::path firefox = luoghi.casa() / ".config/mozilla";
    const fs::path altrove = luoghi.casa() / "firefox-da-parte";
    fs::rename(firefox, altrove);
    BrowserDiProva browser;
    PannelloPrivacy p(browser.servizi());
    ModalePrivacy pagina(p, true);
    const auto gruppi = [&] {
        std::string g;
        for (const auto& [nome, voci] : p.gruppi()) g += (g.empty() ? "" : " ") + nome;
        return g;
    };
    pagina.show();
    ASSERT_TRUE(prova::aspettaFinche([&] { return p.letti() && !p.leggendo(); }));
    EXPECT_EQ(gruppi(), "Chromium");
    pagina.hide();
    fs::rename(altrove, firefox);
    fs::remove_all(luoghi.casa() / ".config/chromium");
    pagina.show();
    EXPECT_TRUE(prova::aspettaFinche([&] { return !p.leggendo() && gruppi() == "Firefox"; })) << gruppi();
    p.chiudi();
}

// A choice lasts while the page's data is the same: the page left and built
// again (as the window does) keeps the ticks, in the panel and on screen, of
// the traces the new reading still finds, and drops the tick of one gone.
TEST(PaginaPrivacy, LeSpunteRestanoQuandoLaPaginaSiRicostruisce) {
    prova::appDiProva();
    const auto traccia = [](const std::string& gruppo, VocePrivacy::Tipo tipo) {
        VocePrivacy v;
        v.gruppo = gruppo;
        v.bundle = "org." + gruppo;
        v.tipo = tipo;
        v.titolo = Privacy::testi(gruppo, tipo).first;
        v.percorsi = {"/x/" + gruppo};
        v.byte = 1000;
        return v;
    };
    std::vector<VocePrivacy> disco{traccia("Chromium", VocePrivacy::Tipo::cronologia),
                                   traccia("Chromium", VocePrivacy::Tipo::cookie),
                                   traccia("Firefox", VocePrivacy::Tipo::cookie)};
    std::atomic<int> letture{0};
    PannelloPrivacy p({[&] {
                           ++letture;
                           return disco;
                       },
                       [](const std::string&) { return false; },
                       [](const std::vector<VocePrivacy>&) { return Privacy::Esito{}; }, 0});
    const auto spuntata = [](const QWidget& pagina, const std::string& id) {
        const auto* riga = pagina.findChild<QWidget*>(QString::fromStdString("traccia:" + id));
        const auto* pallino = riga ? riga->findChild<Pallino*>() : nullptr;
        return pallino && pallino->stato() == Pallino::Stato::pieno;
    };
    {
        ModalePrivacy pagina(p, true);
        pagina.resize(720, 900);
        pagina.show();
        ASSERT_TRUE(prova::aspettaFinche([&] { return p.letti() && !p.leggendo(); }));
        p.invertiTendina("Chromium");
        p.invertiScelta("Chromium|cronologia");
        p.invertiGruppo("Firefox");
        ASSERT_EQ(p.scelte().size(), 2u);
        p.chiudi();   // the page is left
    }
    disco.pop_back();   // Firefox's cookies are gone by the next reading
    ModalePrivacy pagina(p, true);
    pagina.resize(720, 900);
    pagina.show();
    ASSERT_TRUE(prova::aspettaFinche([&] { return letture == 2 && !p.leggendo(); }));
    EXPECT_EQ(p.scelte(), std::set<std::string>{"Chromium|cronologia"});
    EXPECT_TRUE(spuntata(pagina, "Chromium|cronologia"));
    EXPECT_FALSE(spuntata(pagina, "Chromium|cookie"));
    EXPECT_EQ(p.vociScelte().size(), 1u);
    p.chiudi();
}

class PaginaRimedi : public ::testing::Test {
protected:
    void SetUp() override {
        prova::appDiProva();
        // systemd-resolved keeps the cache here, so the DNS remedy can run.
        fs::create_directories(luoghi_.luoghi().diSistema(cartellaResolved));
        impostaServizioAiutante(servizio_);
        impostaConnessioneAiutante(ConnessioneAiutante{presa(), ::getuid(), [] { return aiutanteDisponibile(); }});
    }
    void TearDown() override {
        impostaConnessioneAiutante(std::nullopt);
        impostaServizioAiutante(nullptr);
    }
    fs::path presa() const { return cartella_ / "aiutante.sock"; }
    QString rimedio(ModaleRimedi& pagina, const QString& carta, const QString& titolo) {
        tasto(*pagina.findChild<QWidget*>(carta), titolo)->click();
        tasto(*pagina.findChild<QWidget*>(carta), QStringLiteral("Sì, fallo"))->click();
        EXPECT_TRUE(prova::aspettaFinche([&] { return !p_.alLavoro(); }));
        // The card shows the outcome in place of the question.
        EXPECT_TRUE(prova::aspettaFinche([&] {
            const QWidget* c = pagina.findChild<QWidget*>(carta);
            const auto* s = c ? c->findChild<QLabel*>(QStringLiteral("stato")) : nullptr;
            return s && s->text() != QStringLiteral("Lo faccio al tuo sì.");
        }));
        const auto* stato = pagina.findChild<QWidget*>(carta)->findChild<QLabel*>(QStringLiteral("stato"));
        return stato ? stato->text() : QString();
    }

    prova::LuoghiDiProva luoghi_;
    prova::CartellaTemporanea cartella_;
    std::shared_ptr<prova::ServizioFinto> servizio_ = [] {
        auto s = std::make_shared<prova::ServizioFinto>();
        s->imposta(StatoServizio::abilitato);
        return s;
    }();
    PannelloRimedi p_;
};

// Shown on its own the page sits in the app's modal card and offers "Chiudi";
// inside the main window it has neither.
TEST(PaginaPrivacy, DaSolaStaNellaSchedaModaleConChiudi) {
    prova::appDiProva();
    // Shown for its picture, the sheet opens its panel: the panel reads nothing of this machine.
    PannelloPrivacy p({[] { return std::vector<VocePrivacy>{}; }, [](const std::string&) { return false; },
                       [](const std::vector<VocePrivacy>&) { return Privacy::Esito{}; }, 0});
    ModalePrivacy foglio(p, false);
    ModalePrivacy pagina(p, true);
    EXPECT_NE(foglio.findChild<VestitoModale*>(), nullptr);
    EXPECT_NE(tasto(foglio, QStringLiteral("Chiudi")), nullptr);
    EXPECT_EQ(pagina.findChild<VestitoModale*>(), nullptr);
    EXPECT_EQ(tasto(pagina, QStringLiteral("Chiudi")), nullptr);
    impostaSchema(&foglio, Schema::scuro);
    fotografa(foglio, "privacy-foglio");
}

TEST_F(PaginaRimedi, DNSConLAiutanteESenza) {
    prova::AiutanteFinto aiutante(presa(), [](int fd, const nlohmann::json&, prova::AiutanteFinto&) {
        scriviTrama(fd, nlohmann::json::object(), std::chrono::seconds(2));
    });
    ModaleRimedi pagina(p_, true, [] { return std::optional<double>(8 * 86400.0); });
    impostaSchema(&pagina, Schema::chiaro);
    pagina.resize(720, 900);
    pagina.show();
    ASSERT_TRUE(prova::aspettaFinche([&] { return pagina.findChild<QWidget*>(QStringLiteral("carta:dns")) != nullptr; }));
    EXPECT_NE(pagina.findChild<QWidget*>(QStringLiteral("consiglio")), nullptr);
    fotografa(pagina, "rimedi");
    EXPECT_EQ(rimedio(pagina, QStringLiteral("carta:dns"), QStringLiteral("Svuota")),
              QStringLiteral("Cache DNS svuotata: il sistema la rifà da solo, sito per sito."));
    fotografa(pagina, "rimedi-dns-fatto");

    servizio_->installato = false;
    EXPECT_EQ(rimedio(pagina, QStringLiteral("carta:dns"), QStringLiteral("Svuota")),
              QStringLiteral("Non fatto: serve l'aiutante di sistema (Impostazioni di Velto)."));
    fotografa(pagina, "rimedi-senza-aiutante");
    p_.chiudi();
}

// «Svuota» by the keyboard: while the remedy works the keyboard waits on its
// card's title, at its end it goes to what it did, the next card one Tab away;
// never on nothing, never on another card's button on the way.
TEST_F(PaginaRimedi, DopoSvuotaLaTastieraVaAlleParoleDellaFine) {
    prova::AiutanteFinto aiutante(presa(), [](int fd, const nlohmann::json&, prova::AiutanteFinto&) {
        scriviTrama(fd, nlohmann::json::object(), std::chrono::seconds(2));
    });
    ModaleRimedi pagina(p_, true, [] { return std::optional<double>(); });
    ASSERT_TRUE(mostraAttiva(pagina));
    const auto carta = [&] { return pagina.findChild<QWidget*>(QStringLiteral("carta:dns")); };
    const auto fuocoSu = [&](const QString& nome) {
        QAbstractButton* b = tasto(*carta(), nome);
        if (b) b->setFocus(Qt::TabFocusReason);
        prova::smaltisciEventi();
        return b != nullptr && QApplication::focusWidget() == b;
    };
    // The page settles its own first focus after it shows: the keyboard is
    // put on «Svuota» once that is done, not raced against it.
    ASSERT_TRUE(prova::aspettaFinche([&] { return carta() && fuocoSu(QStringLiteral("Svuota")); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The question in place of the button, with the keyboard on it.
    ASSERT_TRUE(prova::aspettaFinche([&] {
        return tasto(*carta(), QStringLiteral("Sì, fallo")) && carta()->isAncestorOf(QApplication::focusWidget());
    }));
    ASSERT_TRUE(prova::vistaFerma(pagina));
    const QString titolo = carta()->findChild<QLabel*>(QStringLiteral("titolo"))->text();
    ASSERT_TRUE(fuocoSu(QStringLiteral("Sì, fallo")));
    prova::FuochiUditi uditi;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(prova::aspettaFinche([&] { return !p_.alLavoro(); }));
    const auto sulleParole = [] {
        QWidget* f = QApplication::focusWidget();
        return f && sonoParoleDellaFine(f) && f->objectName() == QStringLiteral("stato");
    };
    EXPECT_TRUE(prova::aspettaFinche(sulleParole)) << uditi.elenco();
    prova::smaltisciEventi();
    ASSERT_TRUE(sulleParole()) << uditi.elenco();
    EXPECT_TRUE(carta()->isAncestorOf(QApplication::focusWidget()));
    // Heard: the card's title while it worked, at most once, then its outcome, and nothing else.
    const auto& u = uditi.uditi();
    ASSERT_FALSE(u.empty());
    EXPECT_EQ(u.back().vista.data(), QApplication::focusWidget()) << uditi.elenco();
    EXPECT_LE(u.size(), 2u) << uditi.elenco();
    for (std::size_t i = 0; i + 1 < u.size(); ++i)
        EXPECT_EQ(u[i].nome, titolo) << uditi.elenco();
    prova::controllaFermate(pagina, "rimedi", "after «Svuota»");
    p_.chiudi();
}

// A remedy is offered only where it can run. Where it cannot (the DNS cache
// without systemd-resolved), its card says why in place of its button, so
// nothing is asked, the helper is never called and no password comes. The
// other system's mail and search-index repairs are no card at all.
TEST_F(PaginaRimedi, SoloDovePuoFunzionareAltrimentiLaCartaDiceIlPerche) {
    std::atomic<int> chiamate{0};
    prova::AiutanteFinto aiutante(presa(), [&](int fd, const nlohmann::json&, prova::AiutanteFinto&) {
        ++chiamate;
        scriviTrama(fd, nlohmann::json::object(), std::chrono::seconds(2));
    });
    for (const bool conResolved : {true, false}) {
        SCOPED_TRACE(conResolved ? "with systemd-resolved" : "without systemd-resolved");
        if (!conResolved) fs::remove_all(luoghi_.luoghi().diSistema(cartellaResolved));
        ModaleRimedi pagina(p_, true, [] { return std::optional<double>(); });
        pagina.resize(720, 900);
        pagina.show();
        const auto carta = [&] { return pagina.findChild<QWidget*>(QStringLiteral("carta:dns")); };
        ASSERT_TRUE(prova::aspettaFinche([&] { return carta() != nullptr; }));
        const auto* motivo = carta()->findChild<QLabel*>(QStringLiteral("nonQui"));
        QAbstractButton* svuota = tasto(*carta(), QStringLiteral("Svuota"));
        EXPECT_EQ(p_.nonDisponibile(PannelloRimedi::Rimedio::dns).has_value(), !conResolved);
        if (conResolved) {
            EXPECT_EQ(motivo, nullptr);
            ASSERT_NE(svuota, nullptr);
            EXPECT_TRUE(svuota->isEnabled());
        } else {
            ASSERT_NE(motivo, nullptr);
            EXPECT_EQ(motivo->text(), QString::fromUtf8(dnsNonQui));
            EXPECT_TRUE(carta()->findChildren<QAbstractButton*>().empty()) << "no button to press";
            fotografa(pagina, "rimedi-dns-non-qui");
            p_.chiedi(PannelloRimedi::Rimedio::dns);
            p_.conferma(PannelloRimedi::Rimedio::dns);
            prova::smaltisciEventi();
            EXPECT_EQ(p_.stato(PannelloRimedi::Rimedio::dns).caso, PannelloRimedi::Stato::Caso::fermo) << "never asked";
            EXPECT_EQ(tasto(pagina, QStringLiteral("Sì, fallo")), nullptr);
        }
        for (const QLabel* l : pagina.findChildren<QLabel*>())
            for (const QString& parola : {QStringLiteral("Mail"), QStringLiteral("Spotlight")})
                EXPECT_FALSE(l->text().contains(parola, Qt::CaseInsensitive)) << l->text().toStdString();
        p_.chiudi();
    }
    EXPECT_EQ(chiamate, 0) << "the helper is never called while nothing was confirmed";
}

}  // namespace
}  // namespace velto

#include "interfaccia/Condivisi/StatoCondiviso.h"
#include "interfaccia/FinestraGrande/AmbienteGuscio.h"
#include "interfaccia/Condivisi/FabbricaPagine.h"
#include "interfaccia/FinestraGrande/FinestraPuntini.h"
#include "interfaccia/PrivacyVista/PaginePrivacy.h"

namespace velto {
namespace {

// The main window shows the two pages once they are registered, as the app does at start.
class PagineRegistrate : public prova::ProvaConPagine {
protected:
    PagineRegistrate() : prova::ProvaConPagine(registraPaginePrivacy) {}
};

TEST_F(PagineRegistrate, PrivacyERimediNonSonoPiuPagineVuote) {
    FinestraPuntini f;
    f.scegliVoce(VoceIndice::privacy);
    EXPECT_NE(qobject_cast<ModalePrivacy*>(f.contenuto()), nullptr);
    f.scegliVoce(VoceIndice::rimedi);
    EXPECT_NE(qobject_cast<ModaleRimedi*>(f.contenuto()), nullptr);
}

}  // namespace
}  // namespace velto
