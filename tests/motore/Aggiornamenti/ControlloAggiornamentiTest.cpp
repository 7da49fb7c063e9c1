// The update check of one bundle, six in flight at most, the order of the
// result, the package managers' versions, and the feed fetched over HTTPS.
#include "motore/Aggiornamenti/ControlloAggiornamenti.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "motore/Aggiornamenti/PacchettiAggiornabili.h"
#include "motore/Aggiornamenti/RichiestaHttps.h"
#include "motore/Aggiornamenti/TestiAggiornamenti.h"
#include "motore/Aggiornamenti/Versioni.h"
#include "motore/Formato/FormatoData.h"
#include "motore/Formato/Lingua.h"
#include "supporto/Fixture.h"
#include "supporto/ServerHttpsDiProva.h"

namespace velto::Aggiornamenti {
namespace {

namespace fs = std::filesystem;

using Fonte = Aggiornamento::Fonte;

// Builds a bundle's property map from literal pairs. Each value is stored as a string, and a
// repeated key keeps its last value.
MappaImpostazioni info(std::initializer_list<std::pair<const char*, const char*>> voci) {
    MappaImpostazioni m;
    for (const auto& [k, v] : voci) m[k] = ValoreImpostazione{std::string(v)};
    return m;
}

// Answers from tables, and remembers what was asked.
struct FontiFinte : FontiAggiornamenti {
    // `store` is keyed by bundle identifier and `canali` by the exact feed address. A key that is
    // absent means the source has nothing for it.
    std::map<std::string, VersioneTrovata> store, canali;
    std::vector<std::string> chieste;
    // Sources can be asked from several threads at once, as controllaPacchetti does below, so both
    // methods take this lock before they touch `chieste`.
    std::mutex lucchetto;
    std::optional<VersioneTrovata> chiediAppStore(const std::string& id) override {
        std::lock_guard l(lucchetto);
        chieste.push_back("store " + id);
        const auto v = store.find(id);
        return v == store.end() ? std::nullopt : std::optional(v->second);
    }
    RispostaCanale leggiCanale(const std::string& url, const std::string&, const std::string&) override {
        std::lock_guard l(lucchetto);
        // Recorded before the lookup, so a request that finds nothing still leaves a trace for the
        // tests that check what was asked.
        chieste.push_back("canale " + url);
        const auto v = canali.find(url);
        // An unknown address counts as reached with nothing usable in it, unless it contains
        // "irraggiungibile", which stands for a site that did not answer. The tests pick the
        // outcome by the address alone.
        if (v == canali.end()) return {url.find("irraggiungibile") == std::string::npos, std::nullopt};
        return {true, v->second};
    }
};

TEST(ControlloAggiornamenti, UnaApp) {
    prova::CartellaTemporanea t;
    const std::string store = (t / "Store.app").string(), sito = (t / "Web.apps.app").string();
    // This receipt is what marks the bundle as a store app; an empty file is enough. It has to
    // exist before controllaApp runs on the bundle.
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

    // The store table has no "it.niente", so the check moves on to the feed. The map gives no
    // version key either, hence the empty installed version.
    a = controllaApp(store, info({{"CFBundleIdentifier", "it.niente"}, {"SUFeedURL", "https://feed/a.xml"}}), f);
    EXPECT_EQ(a.fonte, Fonte::sparkle) << "a store app the store does not answer goes to its feed";
    EXPECT_EQ(a.installata, "");
    EXPECT_TRUE(a.daAggiornare()) << "any version is newer than none";

    // Every ".app" in the file name is removed, not just the final one: "Web.apps.app" loses two
    // and leaves "Webs". An empty short version counts as missing, so the build number 1234 is
    // shown as the installed version.
    a = controllaApp(sito, info({{"CFBundleVersion", "1234"}, {"CFBundleShortVersionString", ""}}), f);
    EXPECT_EQ(a, (Aggiornamento{sito, "Webs", "1234", std::nullopt, Fonte::propria, std::nullopt}));
    EXPECT_FALSE(controllaApp(sito, {}, f).daAggiornare());

    // The checks above have already filled the record, so it is emptied to let the assertion after
    // the loop speak for these addresses alone.
    f.chieste.clear();
    for (const char* feed : {"http://feed/a.xml", "HTTPS://feed/a.xml", "non un indirizzo", "https://"})
        EXPECT_EQ(controllaApp(sito, info({{"SUFeedURL", feed}}), f).fonte, Fonte::propria) << feed;
    EXPECT_TRUE(f.chieste.empty()) << "a feed that is not https is never asked";
    // The store table does hold "it.store" with version 3.0, so getting Fonte::propria shows that
    // the receipt decides and not the identifier.
    EXPECT_EQ(controllaApp(sito, info({{"CFBundleIdentifier", "it.store"}}), f).fonte, Fonte::propria)
        << "without a store receipt the store is not asked";
}

// Each feed asked is counted, and so is each one whose site answered: with no
// network the page can tell that nothing was reached.
TEST(ControlloAggiornamenti, CanaliChiestiERaggiunti) {
    prova::CartellaTemporanea t;
    const std::string app = (t / "Web.app").string();
    FontiFinte f;
    f.canali["https://feed/a.xml"] = {"5.1", std::nullopt};
    ContoCanali canali;
    controllaApp(app, info({{"SUFeedURL", "https://feed/a.xml"}}), f, &canali);
    // This address is not in the table, so the fake source reports the site as reached but with no
    // version.
    controllaApp(app, info({{"SUFeedURL", "https://feed/vuoto.xml"}}), f, &canali);
    // The first number counts the feeds asked, the second those whose site answered. The same
    // counter is passed to each call and adds up across them.
    EXPECT_EQ(canali, (ContoCanali{2, 2})) << "a feed with nothing usable still answered";
    // An unreachable site raises the first count and not the second, taking {2, 2} to {3, 2}. The
    // app falls back to Fonte::propria.
    const auto a = controllaApp(app, info({{"SUFeedURL", "https://irraggiungibile/a.xml"}}), f, &canali);
    EXPECT_EQ(a.fonte, Fonte::propria);
    controllaApp(app, info({{"SUFeedURL", "http://feed/a.xml"}}), f, &canali);
    EXPECT_EQ(canali, (ContoCanali{3, 2})) << "a feed that is not https is never asked, nor counted";
}

// Holds every feed request until the test lets them go.
struct FontiLente : FontiAggiornamenti {
    std::mutex m;
    std::condition_variable cv;
    // All guarded by `m`. `inVolo` is the number of requests inside leggiCanale now, `massimo` the
    // highest that number has been, `totali` every request started so far.
    int inVolo = 0, massimo = 0, totali = 0;
    bool via = false;
    RispostaCanale leggiCanale(const std::string&, const std::string&, const std::string&) override {
        std::unique_lock l(m);
        // The increment comes first so that the request counts itself in the maximum.
        massimo = std::max(massimo, ++inVolo);
        ++totali;
        // The test and the held requests wait on the same condition variable. Waking just one
        // waiter could pick another request and leave the test asleep although its count had been
        // reached.
        cv.notify_all();
        // Waiting releases `m`, which lets further requests in to be counted. Once `via` is true,
        // later requests pass straight through.
        cv.wait(l, [&] { return via; });
        --inVolo;
        return {true, VersioneTrovata{"2", std::nullopt}};
    }
};

TEST(ControlloAggiornamenti, MaiPiuDiSeiInVolo) {
    std::vector<std::pair<std::string, MappaImpostazioni>> app;
    // Nine apps with a feed each: more than six, so that some have to wait for a slot.
    for (int i = 0; i < 9; ++i) app.emplace_back("/A/" + std::to_string(i) + ".app", info({{"SUFeedURL", "https://f/x"}}));
    FontiLente f;
    std::vector<Aggiornamento> esito;
    ContoCanali canali;
    // controllaPacchetti does not return while its requests are held, so it runs on its own thread
    // and leaves this one free to watch and then release them. `esito` and `canali` belong to that
    // thread until the join.
    std::thread controllo([&] { esito = controllaPacchetti(app, f, &canali); });
    {
        std::unique_lock l(f.m);
        // The time limit matters only on failure: if six requests never overlap, the test ends
        // instead of hanging.
        ASSERT_TRUE(f.cv.wait_for(l, std::chrono::seconds(20), [&] { return f.inVolo == 6; }));
        EXPECT_EQ(f.totali, 6) << "the seventh waits for a free slot";
        // Set while holding the lock, so a request that has just found `via` false cannot go to
        // sleep after the wake-up and miss it. The lock is released at the end of this block,
        // before the join, because the requests need it to finish.
        f.via = true;
        f.cv.notify_all();
    }
    controllo.join();
    // The count covers the whole run, including the three requests that took over freed slots.
    EXPECT_EQ(f.massimo, 6);
    EXPECT_EQ(esito.size(), 9u);
    EXPECT_EQ(canali, (ContoCanali{9, 9})) << "every worker's feeds are counted";
}

TEST(ControlloAggiornamenti, OrdineDelRisultato) {
    // The installed version is "1" throughout, so a new version of "1" or none means up to date,
    // while "2" and "3" mean an update.
    const auto voce = [](std::string nome, std::optional<std::string> nuova) {
        return Aggiornamento{"/" + nome, nome, "1", std::move(nuova), Fonte::sparkle, std::nullopt};
    };
    std::vector<Aggiornamento> elenco{voce("Beta", "1"), voce("alpha", "1"), voce("Zeta", "2"),
                                      voce("\xC3\x89lan", "1"), voce("beta", std::nullopt), voce("Alfa", "3")};
    // Alfa and Zeta have updates and come first, by name among themselves. "Beta" and "beta" have
    // the same lowercased name, so the sort must be stable to keep them in input order.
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
    // A missing epoch counts as 0, so "1:1.0" beats "2.0". A tilde sorts before the end of the
    // string, putting "1.0~rc1" below "1.0", while a trailing letter sorts above it and a plus
    // sign above a letter. Digit runs compare as numbers: revision 10 beats 2, and "01" equals
    // "1".
    for (const auto& c : std::vector<Caso>{{"1:1.0", "2.0", true}, {"1.0~rc1", "1.0", false}, {"1.0", "1.0~rc1", true},
                                           {"1.0-2", "1.0-10", false}, {"1.10", "1.9", true}, {"1.0a", "1.0", true},
                                           {"1.0+b1", "1.0a", true}, {"115.6.0esr-1~deb12u1", "115.5.0esr-1~deb12u1", true},
                                           {"2.0", "2.0", false}, {"1.01", "1.1", false}})
        EXPECT_EQ(piuNuovaDebian(c.a, c.b), c.piuNuova) << c.a << " / " << c.b;
    // The last value selects Debian ordering in daAggiornare. The plain comparison would read 1,
    // 1, 0, 1 against 2, 0, 1 and report an update.
    Aggiornamento a{"/x", "x", "1:1.0-1", "2.0-1", Fonte::appStore, std::nullopt, true};
    EXPECT_FALSE(a.daAggiornare()) << "the epoch makes the installed version newer";
}

TEST(ControlloAggiornamenti, FontiPerTesto) {
    // The two functions must stay inverses: a wording changed in one and not in the other breaks
    // the round trip. Text that matches no source gives an empty result.
    for (auto f : {Fonte::sparkle, Fonte::appStore, Fonte::propria}) EXPECT_EQ(fonteDaTesto(testoFonte(f)), f);
    EXPECT_EQ(std::string(testoFonte(Fonte::appStore)), "dal centro software");
    EXPECT_FALSE(fonteDaTesto("dal sito"));
    // A package manager's update names its source.
    Aggiornamento debian{"/d", "d", "1.0", "2.0", Fonte::appStore, std::nullopt, true};
    // Debian and Flatpak updates share Fonte::appStore, and the last value alone tells them apart,
    // so the shown wording cannot be derived from `fonte` by itself.
    Aggiornamento flatpak{"/f", "f", "1.0", "2.0", Fonte::appStore, std::nullopt, false};
    Aggiornamento canale{"/c", "c", "1.0", "2.0", Fonte::sparkle, std::nullopt, false};
    EXPECT_EQ(std::string(testoFonteMostrato(debian)), "da Debian");
    EXPECT_EQ(std::string(testoFonteMostrato(flatpak)), "da Flatpak");
    EXPECT_EQ(std::string(testoFonteMostrato(canale)), "dal suo canale");
}

TEST(PacchettiAggiornabili, UsciteDegliStrumenti) {
    // The warning, the blank lines and "Listing..." yield nothing. A package line gives its name
    // up to the slash, without the architecture suffix, so "libfoo:i386/stable" becomes "libfoo";
    // the second word is the new version. The last line has no such shape and is dropped.
    const auto apt = leggiAptAggiornabili(
        "\nWARNING: apt does not have a stable CLI interface. Use with caution in scripts.\n\nListing...\n"
        "firefox-esr/stable-security 115.6.0esr-1~deb12u1 amd64 [upgradable from: 115.5.0esr-1~deb12u1]\n"
        "libfoo:i386/stable 2.0-1 i386 [upgradable from: 1.9-1]\n"
        "rotta senza versione\n");
    EXPECT_EQ(apt, (std::map<std::string, std::string>{{"firefox-esr", "115.6.0esr-1~deb12u1"}, {"libfoo", "2.0-1"}}));
    // A tab separates identifier and version. An identifier without a tab is kept with an empty
    // version, whereas the two message lines, which lack a tab too, must not be taken for apps.
    const auto flatpak = leggiColonneFlatpak("org.gnome.Maps\t45.1\norg.example.Senza\nerror: qualcosa\nLooking for updates\n");
    EXPECT_EQ(flatpak, (std::map<std::string, std::string>{{"org.gnome.Maps", "45.1"}, {"org.example.Senza", ""}}));
}

AppDaTogliere appDesktop(std::string nome, TipoApp tipo, std::string bid, std::string versione) {
    AppDaTogliere a;
    a.percorso = "/usr/share/applications/" + bid + ".desktop";
    a.nome = std::move(nome);
    // Copied and not moved, because `bid` is needed again for the desktop origin below.
    a.bid = bid;
    a.versione = std::move(versione);
    // The package name is filled in for Debian apps alone, where it equals `bid`; the other kinds
    // leave it empty.
    a.desktop = OrigineDesktop{tipo, bid, a.percorso, tipo == TipoApp::debian ? std::optional(bid) : std::nullopt, {}};
    return a;
}

TEST(PacchettiAggiornabili, RecordDelDesktop) {
    VersioniNote note;
    // This flag says that apt answered. It is separate from the map below, since an answer with no
    // updates is not the same as no answer.
    note.apt = true;
    note.aptNuove = {{"gimp", "2.10.36-1"}};
    note.flatpak = true;
    // The Flatpak app in the list has an empty version of its own, so its installed version has to
    // come from this map.
    note.flatpakInstallate = {{"org.gnome.Maps", "45.0"}};
    note.flatpakNuove = {{"org.gnome.Maps", "45.1"}};
    const std::vector<AppDaTogliere> app{appDesktop("GIMP", TipoApp::debian, "gimp", "2.10.34-1"),
                                         appDesktop("Editor", TipoApp::debian, "editor", "1:3.0-1"),
                                         appDesktop("Mappe", TipoApp::flatpakUtente, "org.gnome.Maps", ""),
                                         appDesktop("Foto", TipoApp::appImage, "foto", "")};
    // One record per app, in input order; the checks below rely on those positions.
    auto r = aggiornamentiDelDesktop(app, note);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_TRUE(r[0].daAggiornare());
    EXPECT_EQ(r[0].novita, "appstream://gimp");
    EXPECT_EQ(r[1].nuova, "1:3.0-1") << "nothing newer known: the installed version again";
    EXPECT_FALSE(r[1].daAggiornare());
    EXPECT_EQ(r[1].fonte, Fonte::appStore);
    EXPECT_EQ(r[2].installata, "45.0");
    EXPECT_TRUE(r[2].daAggiornare());
    // An AppImage belongs to neither package manager, so nothing in the notes applies to it.
    EXPECT_EQ(r[3].fonte, Fonte::propria);

    // The map still lists gimp as upgradable, but with the flag off it is ignored and the app is
    // reported as updating itself.
    note.apt = false;
    EXPECT_EQ(aggiornamentiDelDesktop(app, note)[0].fonte, Fonte::propria) << "apt missing or locked";
}

TEST(PacchettiAggiornabili, StrumentiFintiOMancanti) {
    // Redirects the product's paths to a temporary root, so the tools found are the scripts
    // written below and not those installed on the machine.
    prova::LuoghiDiProva luoghi;
    EXPECT_FALSE(leggiVersioniNote().apt) << "no apt under this root";
    prova::scriviStrumentoFinto(luoghi.radice() / "usr/bin/apt",
                                "echo 'Listing...'; echo 'gimp/stable 3.0-1 amd64 [upgradable from: 2.10-1]'");
    // This tool exists but fails with exit status 1, which must leave its flag false just as a
    // missing tool does.
    prova::scriviStrumentoFinto(luoghi.radice() / "usr/bin/flatpak", "echo 'error: bloccato' >&2; exit 1");
    const auto note = leggiVersioniNote();
    EXPECT_TRUE(note.apt);
    EXPECT_EQ(note.aptNuove.at("gimp"), "3.0-1");
    EXPECT_FALSE(note.flatpak);
}

void conData(const fs::path& file, std::int64_t secondi) {
    // Written first and dated afterwards, because writing sets the modification time to now.
    prova::scriviFile(file, "x");
    fs::last_write_time(file, fs::file_time_type::clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(secondi))));
}

std::int64_t secondiDi(const std::optional<Orologio::Istante>& t) {
    // -1 stands for "no time", a value the tests never use as a real one, so a missing time shows
    // up as a mismatch.
    return t ? std::chrono::duration_cast<std::chrono::seconds>(t->time_since_epoch()).count() : -1;
}

// When the local lists were last refreshed: the newest of apt's list files and
// its success stamp, and of Flatpak's appstream stamps (system and user); a
// tool with no lists under the root has no time.
TEST(PacchettiAggiornabili, QuandoSonoStatiAggiornatiGliElenchi) {
    prova::LuoghiDiProva luoghi;
    EXPECT_FALSE(quandoElenchiApt());
    EXPECT_FALSE(quandoElenchiFlatpak());
    const fs::path apt = luoghi.radice() / "var/lib/apt";
    conData(apt / "lists/deb.debian.org_debian_dists_bookworm_InRelease", 1'700'000'000);
    // Dated later than the list file, so the result would jump to 1,800,000,000 if the lock were
    // counted.
    conData(apt / "lists/lock", 1'800'000'000);   // every apt run takes it: no refresh
    EXPECT_EQ(secondiDi(quandoElenchiApt()), 1'700'000'000);
    conData(apt / "periodic/update-success-stamp", 1'700'500'000);
    EXPECT_EQ(secondiDi(quandoElenchiApt()), 1'700'500'000);

    conData(luoghi.radice() / "var/lib/flatpak/appstream/flathub/x86_64/.timestamp", 1'690'000'000);
    // The user's stamp is newer than the system one above, so the result must be the larger of the
    // two and not the first found.
    conData(luoghi.luoghi().cartellaDati() / "flatpak/appstream/fedora/x86_64/.timestamp", 1'695'000'000);
    EXPECT_EQ(secondiDi(quandoElenchiFlatpak()), 1'695'000'000);

    // Just apt gets a script. The Flatpak stamps are still on disk, yet their time is not
    // reported, because a time goes with a tool that answered.
    prova::scriviStrumentoFinto(luoghi.radice() / "usr/bin/apt", "echo 'Listing...'");
    const auto note = leggiVersioniNote();
    EXPECT_EQ(secondiDi(note.aptAggiornati), 1'700'500'000);
    EXPECT_FALSE(note.flatpakAggiornati) << "flatpak did not answer";
}

// The page's words follow what was read: the usual sentence only when every
// feed asked answered; the lists' refresh times; what the network gave.
TEST(TestiAggiornamenti, QuelloCheHoLettoEQuandoEraAggiornato) {
    // Fixes language and time zone so that the sentences and dates do not depend on the machine.
    // The last line of the test undoes it, since the setting outlives the test.
    impostaLingua(Lingua{"it_IT", "Europe/Rome"});
    const auto dicembre = std::chrono::system_clock::time_point(std::chrono::seconds(1'765'000'000));
    // The values run: Debian lists read, their time, Flatpak lists read, their time, then feeds
    // asked and answered. With zero feeds asked none is missing, so the usual sentence applies.
    FontiLette soloDebian{true, dicembre, false, std::nullopt, {}};
    EXPECT_EQ(messaggioNienteDiNuovo(soloDebian), tutteAggiornate);
    const std::string letto = testoFontiLette(soloDebian);
    // The date is formatted by the product's own function, so this pins the sentence and leaves
    // the date format free to change.
    EXPECT_TRUE(letto.starts_with("Velto ha letto gli elenchi di Debian (aggiornati il " + dataAbbreviataEOra(dicembre) +
                                  "), senza scaricarli di nuovo.")) << letto;
    EXPECT_NE(letto.find("Velto non ha chiesto niente in rete"), std::string::npos) << letto;

    // Debian was read but has no known time, Flatpak has one, and none of the three feeds asked
    // answered.
    FontiLette senzaRete{true, std::nullopt, true, dicembre, {3, 0}};
    EXPECT_NE(messaggioNienteDiNuovo(senzaRete), tutteAggiornate) << "no site answered: not a full check";
    const std::string offline = testoFontiLette(senzaRete);
    EXPECT_NE(offline.find("elenchi di Debian (non si sa quando sono stati aggiornati) e quelli di Flatpak (aggiornati il"),
              std::string::npos) << offline;
    EXPECT_NE(offline.find("Nessuno dei 3 siti delle app con un loro canale ha risposto"), std::string::npos) << offline;
    EXPECT_EQ(messaggioNienteDiNuovo(FontiLette{}), "Velto non ha potuto controllare niente.");
    // The number shown is the difference, 5 - 4 = 1, and takes the singular verb; the next case
    // gives 5 - 3 = 2 and the plural.
    EXPECT_NE(testoFontiLette(FontiLette{false, std::nullopt, false, std::nullopt, {5, 4}})
                  .find("1 dei 5 siti delle app con un loro canale non ha risposto."),
              std::string::npos);
    EXPECT_NE(testoFontiLette(FontiLette{false, std::nullopt, false, std::nullopt, {5, 3}})
                  .find("2 dei 5 siti delle app con un loro canale non hanno risposto."),
              std::string::npos);
    impostaLingua(std::nullopt);
}

// The feed of a bundle read from a local HTTPS stand-in.
class CanaleInRete : public ::testing::Test {
protected:
    void SetUp() override {
        // `server` is a member of the fixture and so is already built here; its certificate and
        // connections can be handed to the client.
        auto rete = std::make_shared<ReteAggiornamenti>();
        rete->certificatiCA = server.certificatoCA();
        rete->collegaA = server.collegamenti();
        // Short limits, so that a request left without an answer fails within seconds instead of
        // stalling the tests.
        rete->attesaRichiestaSecondi = 2;
        rete->attesaRisorsaSecondi = 3;
        // The 100 KB body of /enorme.xml is chosen to exceed this 64 KB cap.
        rete->massimoByte = 64 * 1024;
        impostaReteAggiornamenti(rete);
    }
    // The network settings are shared by the whole process. They are reset while `server` still
    // exists, since members are destroyed after TearDown.
    void TearDown() override { impostaReteAggiornamenti(nullptr); }
    prova::ServerHttpsDiProva server{{"feed.esempio.it", "altro.esempio.it"}};
};

// The notes link names feed.esempio.it whatever host serves the feed, so the redirected case
// expects that same link.
std::string feedCon(const std::string& versione) {
    return "<?xml version=\"1.0\"?><rss xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">"
           "<channel><item><sparkle:version>" + versione + "</sparkle:version>"
           "<sparkle:releaseNotesLink>https://feed.esempio.it/note</sparkle:releaseNotesLink></item></channel></rss>";
}

TEST_F(CanaleInRete, VersioneRifiutiERinvii) {
    server.imposta("feed.esempio.it", "/a.xml", {200, feedCon("2.5")});
    // The body is a valid feed with a higher version, so the refusal can come from the 404 status
    // alone.
    server.imposta("feed.esempio.it", "/manca.xml", {404, feedCon("9.0")});
    server.imposta("feed.esempio.it", "/giro.xml", {302, "", "https://altro.esempio.it/b.xml"});
    server.imposta("altro.esempio.it", "/b.xml", {200, feedCon("3.0")});
    // The target differs from that of /giro.xml in its scheme alone, which isolates the rule that
    // a redirect may not leave https.
    server.imposta("feed.esempio.it", "/chiaro.xml", {302, "", "http://altro.esempio.it/b.xml"});
    server.imposta("feed.esempio.it", "/enorme.xml", {200, std::string(100 * 1024, 'x')});
    server.imposta("feed.esempio.it", "/muto.xml", {200, "", "", true});
    auto& fonti = fontiDelProdotto();
    EXPECT_EQ(fonti.leggiCanale("https://feed.esempio.it/a.xml", "2.0", "").trovata,
              (VersioneTrovata{"2.5", "https://feed.esempio.it/note"}));
    // The redirect leads to another host and is followed: version 3.0 exists just in /b.xml there.
    EXPECT_EQ(fonti.leggiCanale("https://feed.esempio.it/giro.xml", "2.0", "").trovata,
              (VersioneTrovata{"3.0", "https://feed.esempio.it/note"}));
    for (const char* rifiutato : {"/manca.xml", "/chiaro.xml", "/enorme.xml", "/muto.xml"})
        EXPECT_FALSE(fonti.leggiCanale(std::string("https://feed.esempio.it") + rifiutato, "2.0", "").trovata) << rifiutato;
    // A refusal still reached the site; a transport failure or a redirect to
    // plain http did not, and the page will say so.
    EXPECT_TRUE(fonti.leggiCanale("https://feed.esempio.it/manca.xml", "2.0", "").raggiunto);
    EXPECT_FALSE(fonti.leggiCanale("https://feed.esempio.it/chiaro.xml", "2.0", "").raggiunto);
    // The server was not given this host name, so the connection itself fails and the site counts
    // as not reached.
    EXPECT_FALSE(fonti.leggiCanale("https://nessuno.esempio.it/a.xml", "2.0", "").raggiunto);
    // Plain http is refused by the request function too, independently of the check controllaApp
    // makes on the feed address.
    EXPECT_FALSE(richiediHttps("http://feed.esempio.it/a.xml"));
    EXPECT_FALSE(fonti.chiediAppStore("it.qualcosa")) << "no store serves bundles here";
}

}  // namespace
}  // namespace velto::Aggiornamenti
