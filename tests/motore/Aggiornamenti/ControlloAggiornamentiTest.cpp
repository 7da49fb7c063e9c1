// The update check of one bundle, six in flight at most, the order of the
// result, the package managers' versions, and the feed fetched over HTTPS.
#include "motore/Aggiornamenti/ControlloAggiornamenti.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "motore/Aggiornamenti/PacchettiAggiornabili.h"
#include "motore/Aggiornamenti/RichiestaHttps.h"
#include "motore/Aggiornamenti/Versioni.h"
#include "supporto/Fixture.h"
#include "supporto/ServerHttpsDiProva.h"

namespace velto::Aggiornamenti {
namespace {

using Fonte = Aggiornamento::Fonte;

MappaImpostazioni info(std::initializer_list<std::pair<const char*, const char*>> voci) {
    MappaImpostazioni m;
    for (const auto& [k, v] : voci) m[k] = ValoreImpostazione{std::string(v)};
    return m;
}

// Answers from tables, and remembers what was asked.
struct FontiFinte : FontiAggiornamenti {
    std::map<std::string, VersioneTrovata> store, canali;
    std::vector<std::string> chieste;
    std::mutex lucchetto;
    std::optional<VersioneTrovata> chiediAppStore(const std::string& id) override {
        std::lock_guard l(lucchetto);
        chieste.push_back("store " + id);
        const auto v = store.find(id);
        return v == store.end() ? std::nullopt : std::optional(v->second);
    }
    std::optional<VersioneTrovata> leggiCanale(const std::string& url, const std::string&, const std::string&) override {
        std::lock_guard l(lucchetto);
        chieste.push_back("canale " + url);
        const auto v = canali.find(url);
        return v == canali.end() ? std::nullopt : std::optional(v->second);
    }
};

TEST(ControlloAggiornamenti, UnaApp) {
    prova::CartellaTemporanea t;
    const std::string store = (t / "Store.app").string(), sito = (t / "Web.apps.app").string();
    prova::scriviFile(store + "/Contents/_MASReceipt/receipt", "");
    FontiFinte f;
    f.store["it.store"] = {"3.0", "https://negozio/app"};
    f.store["it.vecchia"] = {"0.9", std::nullopt};
    f.canali["https://feed/a.xml"] = {"5.1", "https://feed/note"};

    auto a = controllaApp(store, info({{"CFBundleIdentifier", "it.store"}, {"CFBundleShortVersionString", "2.0"}}), f);
    EXPECT_EQ(a, (Aggiornamento{store, "Store", "2.0", "3.0", Fonte::appStore, "https://negozio/app"}));
    EXPECT_TRUE(a.daAggiornare());

    a = controllaApp(store, info({{"CFBundleIdentifier", "it.vecchia"}, {"CFBundleShortVersionString", "1.0"}}), f);
    EXPECT_EQ(a.nuova, "0.9") << "an older answer is kept as it came";
    EXPECT_FALSE(a.daAggiornare());

    a = controllaApp(store, info({{"CFBundleIdentifier", "it.niente"}, {"SUFeedURL", "https://feed/a.xml"}}), f);
    EXPECT_EQ(a.fonte, Fonte::sparkle) << "a store app the store does not answer goes to its feed";
    EXPECT_EQ(a.installata, "");
    EXPECT_TRUE(a.daAggiornare()) << "any version is newer than none";

    a = controllaApp(sito, info({{"CFBundleVersion", "1234"}, {"CFBundleShortVersionString", ""}}), f);
    EXPECT_EQ(a, (Aggiornamento{sito, "Webs", "1234", std::nullopt, Fonte::propria, std::nullopt}));
    EXPECT_FALSE(controllaApp(sito, {}, f).daAggiornare());

    f.chieste.clear();
    for (const char* feed : {"http://feed/a.xml", "HTTPS://feed/a.xml", "non un indirizzo", "https://"})
        EXPECT_EQ(controllaApp(sito, info({{"SUFeedURL", feed}}), f).fonte, Fonte::propria) << feed;
    EXPECT_TRUE(f.chieste.empty()) << "a feed that is not https is never asked";
    EXPECT_EQ(controllaApp(sito, info({{"CFBundleIdentifier", "it.store"}}), f).fonte, Fonte::propria)
        << "without a store receipt the store is not asked";
}

// Holds every feed request until the test lets them go.
struct FontiLente : FontiAggiornamenti {
    std::mutex m;
    std::condition_variable cv;
    int inVolo = 0, massimo = 0, totali = 0;
    bool via = false;
    std::optional<VersioneTrovata> leggiCanale(const std::string&, const std::string&, const std::string&) override {
        std::unique_lock l(m);
        massimo = std::max(massimo, ++inVolo);
        ++totali;
        cv.notify_all();
        cv.wait(l, [&] { return via; });
        --inVolo;
        return VersioneTrovata{"2", std::nullopt};
    }
};

TEST(ControlloAggiornamenti, MaiPiuDiSeiInVolo) {
    std::vector<std::pair<std::string, MappaImpostazioni>> app;
    for (int i = 0; i < 9; ++i) app.emplace_back("/A/" + std::to_string(i) + ".app", info({{"SUFeedURL", "https://f/x"}}));
    FontiLente f;
    std::vector<Aggiornamento> esito;
    std::thread controllo([&] { esito = controllaPacchetti(app, f); });
    {
        std::unique_lock l(f.m);
        ASSERT_TRUE(f.cv.wait_for(l, std::chrono::seconds(20), [&] { return f.inVolo == 6; }));
        EXPECT_EQ(f.totali, 6) << "the seventh waits for a free slot";
        f.via = true;
        f.cv.notify_all();
    }
    controllo.join();
    EXPECT_EQ(f.massimo, 6);
    EXPECT_EQ(esito.size(), 9u);
}

TEST(ControlloAggiornamenti, OrdineDelRisultato) {
    const auto voce = [](std::string nome, std::optional<std::string> nuova) {
        return Aggiornamento{"/" + nome, nome, "1", std::move(nuova), Fonte::sparkle, std::nullopt};
    };
    std::vector<Aggiornamento> elenco{voce("Beta", "1"), voce("alpha", "1"), voce("Zeta", "2"),
                                      voce("\xC3\x89lan", "1"), voce("beta", std::nullopt), voce("Alfa", "3")};
    ordinaAggiornamenti(elenco);
    std::vector<std::string> nomi;
    for (const auto& a : elenco) nomi.push_back(a.nome);
    EXPECT_EQ(nomi, (std::vector<std::string>{"Alfa", "Zeta", "alpha", "Beta", "beta", "\xC3\x89lan"}))
        << "newer first; then by lowercased name, ties in the order they finished";
}

TEST(ControlloAggiornamenti, VersioniDebian) {
    struct Caso {
        const char *a, *b;
        bool piuNuova;
    };
    for (const auto& c : std::vector<Caso>{{"1:1.0", "2.0", true}, {"1.0~rc1", "1.0", false}, {"1.0", "1.0~rc1", true},
                                           {"1.0-2", "1.0-10", false}, {"1.10", "1.9", true}, {"1.0a", "1.0", true},
                                           {"1.0+b1", "1.0a", true}, {"115.6.0esr-1~deb12u1", "115.5.0esr-1~deb12u1", true},
                                           {"2.0", "2.0", false}, {"1.01", "1.1", false}})
        EXPECT_EQ(piuNuovaDebian(c.a, c.b), c.piuNuova) << c.a << " / " << c.b;
    Aggiornamento a{"/x", "x", "1:1.0-1", "2.0-1", Fonte::appStore, std::nullopt, true};
    EXPECT_FALSE(a.daAggiornare()) << "the epoch makes the installed version newer";
}

TEST(ControlloAggiornamenti, FontiPerTesto) {
    for (auto f : {Fonte::sparkle, Fonte::appStore, Fonte::propria}) EXPECT_EQ(fonteDaTesto(testoFonte(f)), f);
    EXPECT_EQ(std::string(testoFonte(Fonte::appStore)), "dal centro software");
    EXPECT_FALSE(fonteDaTesto("dal sito"));
    // A package manager's update names its source.
    Aggiornamento debian{"/d", "d", "1.0", "2.0", Fonte::appStore, std::nullopt, true};
    Aggiornamento flatpak{"/f", "f", "1.0", "2.0", Fonte::appStore, std::nullopt, false};
    Aggiornamento canale{"/c", "c", "1.0", "2.0", Fonte::sparkle, std::nullopt, false};
    EXPECT_EQ(std::string(testoFonteMostrato(debian)), "da Debian");
    EXPECT_EQ(std::string(testoFonteMostrato(flatpak)), "da Flatpak");
    EXPECT_EQ(std::string(testoFonteMostrato(canale)), "dal suo canale");
}

TEST(PacchettiAggiornabili, UsciteDegliStrumenti) {
    const auto apt = leggiAptAggiornabili(
        "\nWARNING: apt does not have a stable CLI interface. Use with caution in scripts.\n\nListing...\n"
        "firefox-esr/stable-security 115.6.0esr-1~deb12u1 amd64 [upgradable from: 115.5.0esr-1~deb12u1]\n"
        "libfoo:i386/stable 2.0-1 i386 [upgradable from: 1.9-1]\n"
        "rotta senza versione\n");
    EXPECT_EQ(apt, (std::map<std::string, std::string>{{"firefox-esr", "115.6.0esr-1~deb12u1"}, {"libfoo", "2.0-1"}}));
    const auto flatpak = leggiColonneFlatpak("org.gnome.Maps\t45.1\norg.example.Senza\nerror: qualcosa\nLooking for updates\n");
    EXPECT_EQ(flatpak, (std::map<std::string, std::string>{{"org.gnome.Maps", "45.1"}, {"org.example.Senza", ""}}));
}

AppDaTogliere appDesktop(std::string nome, TipoApp tipo, std::string bid, std::string versione) {
    AppDaTogliere a;
    a.percorso = "/usr/share/applications/" + bid + ".desktop";
    a.nome = std::move(nome);
    a.bid = bid;
    a.versione = std::move(versione);
    a.desktop = OrigineDesktop{tipo, bid, a.percorso, tipo == TipoApp::debian ? std::optional(bid) : std::nullopt, {}};
    return a;
}

TEST(PacchettiAggiornabili, RecordDelDesktop) {
    VersioniNote note;
    note.apt = true;
    note.aptNuove = {{"gimp", "2.10.36-1"}};
    note.flatpak = true;
    note.flatpakInstallate = {{"org.gnome.Maps", "45.0"}};
    note.flatpakNuove = {{"org.gnome.Maps", "45.1"}};
    const std::vector<AppDaTogliere> app{appDesktop("GIMP", TipoApp::debian, "gimp", "2.10.34-1"),
                                         appDesktop("Editor", TipoApp::debian, "editor", "1:3.0-1"),
                                         appDesktop("Mappe", TipoApp::flatpakUtente, "org.gnome.Maps", ""),
                                         appDesktop("Foto", TipoApp::appImage, "foto", "")};
    auto r = aggiornamentiDelDesktop(app, note);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_TRUE(r[0].daAggiornare());
    EXPECT_EQ(r[0].novita, "appstream://gimp");
    EXPECT_EQ(r[1].nuova, "1:3.0-1") << "nothing newer known: the installed version again";
    EXPECT_FALSE(r[1].daAggiornare());
    EXPECT_EQ(r[1].fonte, Fonte::appStore);
    EXPECT_EQ(r[2].installata, "45.0");
    EXPECT_TRUE(r[2].daAggiornare());
    EXPECT_EQ(r[3].fonte, Fonte::propria);

    note.apt = false;
    EXPECT_EQ(aggiornamentiDelDesktop(app, note)[0].fonte, Fonte::propria) << "apt missing or locked";
}

TEST(PacchettiAggiornabili, StrumentiFintiOMancanti) {
    prova::LuoghiDiProva luoghi;
    EXPECT_FALSE(leggiVersioniNote().apt) << "no apt under this root";
    prova::scriviStrumentoFinto(luoghi.radice() / "usr/bin/apt",
                                "echo 'Listing...'; echo 'gimp/stable 3.0-1 amd64 [upgradable from: 2.10-1]'");
    prova::scriviStrumentoFinto(luoghi.radice() / "usr/bin/flatpak", "echo 'error: bloccato' >&2; exit 1");
    const auto note = leggiVersioniNote();
    EXPECT_TRUE(note.apt);
    EXPECT_EQ(note.aptNuove.at("gimp"), "3.0-1");
    EXPECT_FALSE(note.flatpak);
}

// The feed of a bundle read from a local HTTPS stand-in.
class CanaleInRete : public ::testing::Test {
protected:
    void SetUp() override {
        auto rete = std::make_shared<ReteAggiornamenti>();
        rete->certificatiCA = server.certificatoCA();
        rete->collegaA = server.collegamenti();
        rete->attesaRichiestaSecondi = 2;
        rete->attesaRisorsaSecondi = 3;
        rete->massimoByte = 64 * 1024;
        impostaReteAggiornamenti(rete);
    }
    void TearDown() override { impostaReteAggiornamenti(nullptr); }
    prova::ServerHttpsDiProva server{{"feed.esempio.it", "altro.esempio.it"}};
};

std::string feedCon(const std::string& versione) {
    return "<?xml version=\"1.0\"?><rss xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">"
           "<channel><item><sparkle:version>" + versione + "</sparkle:version>"
           "<sparkle:releaseNotesLink>https://feed.esempio.it/note</sparkle:releaseNotesLink></item></channel></rss>";
}

TEST_F(CanaleInRete, VersioneRifiutiERinvii) {
    server.imposta("feed.esempio.it", "/a.xml", {200, feedCon("2.5")});
    server.imposta("feed.esempio.it", "/manca.xml", {404, feedCon("9.0")});
    server.imposta("feed.esempio.it", "/giro.xml", {302, "", "https://altro.esempio.it/b.xml"});
    server.imposta("altro.esempio.it", "/b.xml", {200, feedCon("3.0")});
    server.imposta("feed.esempio.it", "/chiaro.xml", {302, "", "http://altro.esempio.it/b.xml"});
    server.imposta("feed.esempio.it", "/enorme.xml", {200, std::string(100 * 1024, 'x')});
    server.imposta("feed.esempio.it", "/muto.xml", {200, "", "", true});
    auto& fonti = fontiDelProdotto();
    EXPECT_EQ(fonti.leggiCanale("https://feed.esempio.it/a.xml", "2.0", ""),
              (VersioneTrovata{"2.5", "https://feed.esempio.it/note"}));
    EXPECT_EQ(fonti.leggiCanale("https://feed.esempio.it/giro.xml", "2.0", ""), (VersioneTrovata{"3.0", "https://feed.esempio.it/note"}));
    for (const char* rifiutato : {"/manca.xml", "/chiaro.xml", "/enorme.xml", "/muto.xml"})
        EXPECT_FALSE(fonti.leggiCanale(std::string("https://feed.esempio.it") + rifiutato, "2.0", "")) << rifiutato;
    EXPECT_FALSE(richiediHttps("http://feed.esempio.it/a.xml"));
    EXPECT_FALSE(fonti.chiediAppStore("it.qualcosa")) << "no store serves bundles here";
}

}  // namespace
}  // namespace velto::Aggiornamenti
