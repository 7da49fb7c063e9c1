/*
 * Searches a made-up home and system root for what an app leaves behind, and checks how sure each
 * match is. A scan starts from the app's identifiers and names, compares them with entries in the
 * known folders, and yields leftovers marked with category, owner and whether the name alone
 * matched. leggiAppCestinata runs the same kind of search for an app found in the Trash, and
 * returns nothing when there is no reason to announce it. Every test in the fixture begins with
 * two installed apps of one vendor, so that shared helpers can be told apart from the app's own
 * data.
 */
#include "motore/Disinstalla/RicercaResti.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "motore/Disinstalla/CestinoInArrivo.h"
#include "motore/Disinstalla/Identita.h"
#include "motore/Disinstalla/SceltaResti.h"
#include "piattaforma/InfoCestino.h"
#include "piattaforma/Orologio.h"
#include "tests/motore/Disinstalla/FixtureDisinstalla.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;
using Disinstalla::cercaResti;

// The bundle written here has a file name, "Vendor App", that differs from its CFBundleName,
// "VendorApp". Leftovers under either spelling are expected to be found.
class RicercaResti : public ::testing::Test {
protected:
    // Must stay the first member: the paths below are initialised from it, and members are built
    // in order of declaration.
    LuoghiDiProva l;
    fs::path lib = l.casa() / "Library";
    fs::path sis = l.radice() / "Library";
    fs::path bundle = l.radice() / "Applications/Vendor App.app";

    // Describes the app as the caller would pass it. The identifier can be replaced while the
    // bundle on disk keeps its own.
    AppDaTogliere app(const std::string& bid = "com.vendor.app") const {
        AppDaTogliere a;
        a.percorso = bundle.string();
        a.nome = "Vendor App";
        a.bid = bid;
        return a;
    }

    void SetUp() override {
        // The keys are the identifiers of the privileged helpers; the values are their signing
        // requirements and do not show up among the identifiers.
        MappaImpostazioni privilegiati{{"com.vendor.app.privhelper", testoPlist("anchor apple")},
                                       {"org.terzi.tool", testoPlist("anchor apple")}};
        scriviBundle(bundle, {{"CFBundleIdentifier", testoPlist("com.vendor.app")},
                              {"CFBundleName", testoPlist("VendorApp")},
                              {"SMPrivilegedExecutables", ValoreImpostazione{privilegiati}}});
        scriviBundle(bundle / "Contents/Library/LoginItems/Helper.app", "com.vendor.app.helper");
        // A plug-in with a foreign identifier, which must not be taken for one of the app's own.
        scriviBundle(bundle / "Contents/PlugIns/Estraneo.appex", "org.altro.plugin");
        // Another installed app of the same vendor embeds the same helper.
        const fs::path suite = l.radice() / "Applications/Suite.app";
        scriviBundle(suite, "com.vendor.suite");
        scriviBundle(suite / "Contents/Library/LoginItems/Helper.app", "com.vendor.app.helper");
    }
};

TEST_F(RicercaResti, IdentificativiDellAppDelleAnnidateEDeiPrivilegiati) {
    // The list leaves out the main identifier and the foreign plug-in. org.terzi.tool is just as
    // foreign by name but stays, because the app itself declares it as a privileged helper.
    EXPECT_EQ(Disinstalla::idDellApp(bundle.string(), "com.vendor.app"),
              (std::vector<std::string>{"com.vendor.app.helper", "com.vendor.app.privhelper", "org.terzi.tool"}));
    EXPECT_EQ(Disinstalla::idDellApp(bundle.string(), "COM.Vendor.App"), Disinstalla::idDellApp(bundle.string(), "com.vendor.app"));
    // Lower-cased, with empty components skipped, the first two parts remain: "Com..Vendor.App"
    // gives "com.vendor". A single part is returned as it is.
    EXPECT_EQ(Disinstalla::prefissoVenditore("Com..Vendor.App"), "com.vendor");
    EXPECT_EQ(Disinstalla::prefissoVenditore("solo"), "solo");
    const auto installate = Disinstalla::idDelleAppInstallate();
    ASSERT_EQ(installate.size(), 2u);
    // The installed app is named after its file, not after CFBundleName. Its main identifier comes
    // first in the list, ahead of the nested ones.
    EXPECT_EQ(installate[1].nome, "Vendor App");
    EXPECT_EQ(installate[1].id.front(), "com.vendor.app");
}

TEST_F(RicercaResti, LuoghiDellaLibreriaPerIdentificativoEPerNome) {
    scriviFile(lib / "Preferences/com.vendor.app.plist", "x");
    scriviFile(lib / "Preferences/com.vendor.application.plist", "x");   // not followed by a dot
    scriviFile(lib / "Preferences/com.vendor.app.helper.plist", "x");
    fs::create_symlink(lib / "Preferences/com.vendor.app.plist", lib / "Preferences/com.vendor.app.link.plist");
    fs::create_directories(lib / "Caches/com.vendor.app");
    fileAllocato(lib / "Caches/com.vendor.app/blob", 3 << 20);
    fs::create_directory_symlink(lib / "Caches/com.vendor.app", lib / "Caches/com.vendor.app.collegata");
    fs::create_directories(lib / "Caches/VendorApp");
    fs::create_directories(lib / "Caches/Helper");                       // generic: never by name
    fs::create_directories(lib / "Containers/VendorApp");                // containers: identifiers only
    fs::create_directories(lib / "Application Support/Vendor App");
    // The app's folder may sit one level down, inside a folder named after the vendor.
    fs::create_directories(lib / "Application Support/Vendor/VendorApp");
    // Group containers carry a team prefix, so the identifier has to be recognised after it and
    // not just at the start.
    fs::create_directories(lib / "Group Containers/TEAM123.com.vendor.app");
    scriviFile(lib / "Logs/DiagnosticReports/VendorApp_2024-01-01.ips", "x");

    const auto d = cercaResti(app());
    const Resto* pref = trova(d, lib / "Preferences/com.vendor.app.plist");
    // ASSERT is used where the pointer is read next, because a leftover that was not found comes
    // back as null and would crash the whole program.
    ASSERT_NE(pref, nullptr);
    EXPECT_EQ(pref->categoria, "Preferenze");
    EXPECT_FALSE(pref->soloNome);
    EXPECT_FALSE(pref->root);
    EXPECT_EQ(pref->usatoDa, std::nullopt);
    EXPECT_EQ(trova(d, lib / "Preferences/com.vendor.application.plist"), nullptr);
    ASSERT_NE(trova(d, lib / "Preferences/com.vendor.app.helper.plist"), nullptr);
    // Suite embeds a helper with this identifier, so the file is still listed but names the other
    // app that would lose it.
    EXPECT_EQ(trova(d, lib / "Preferences/com.vendor.app.helper.plist")->usatoDa, "Suite");
    EXPECT_NE(trova(d, lib / "Preferences/com.vendor.app.link.plist"), nullptr);   // a linked plist is admitted
    EXPECT_EQ(trova(d, lib / "Caches/com.vendor.app.collegata"), nullptr);         // a linked folder is not
    ASSERT_NE(trova(d, lib / "Caches/com.vendor.app"), nullptr);
    // A lower bound, since the size on disk may exceed the 3 MiB written.
    EXPECT_GE(trova(d, lib / "Caches/com.vendor.app")->byte, 3 << 20);
    // Matched by name and not by identifier, hence the weaker mark. The folder named after the
    // identifier and this one are separate leftovers of the same app.
    EXPECT_TRUE(trova(d, lib / "Caches/VendorApp")->soloNome);
    EXPECT_EQ(trova(d, lib / "Caches/Helper"), nullptr);
    EXPECT_EQ(trova(d, lib / "Containers/VendorApp"), nullptr);
    const Resto* dati = trova(d, lib / "Application Support/Vendor App");
    ASSERT_NE(dati, nullptr);
    // Application Support holds the person's own data, so the entry is personal as well as matched
    // by name.
    EXPECT_TRUE(dati->personale);
    EXPECT_TRUE(dati->soloNome);
    EXPECT_NE(trova(d, lib / "Application Support/Vendor/VendorApp"), nullptr);
    EXPECT_NE(trova(d, lib / "Group Containers/TEAM123.com.vendor.app"), nullptr);
    EXPECT_EQ(trova(d, lib / "Logs/DiagnosticReports/VendorApp_2024-01-01.ips")->categoria, "Rapporti di crash");

    // Category order, then path order, and each path once.
    EXPECT_TRUE(std::is_sorted(d.resti.begin(), d.resti.end(), [](const Resto& a, const Resto& b) {
        return std::tie(a.categoria, a.percorso) < std::tie(b.categoria, b.percorso);
    }));
    // The insert fails on a path already seen, which catches a folder reached both by identifier
    // and by name.
    std::set<std::string> percorsi;
    for (const auto& r : d.resti) EXPECT_TRUE(percorsi.insert(r.percorso).second) << r.percorso;
}

// The person's agent that starts the app is found by what it starts; the
// other system's daemons and privileged helpers at the root are not looked at.
TEST_F(RicercaResti, AgenteAvviatoDallAppESenzaDemoniNeAiutantiDiSistema) {
    // Neither the file name nor the label resembles the app; the program path is the one link.
    // That path is written without the fixture's root, while app().percorso includes it, and the
    // match has to hold all the same.
    const MappaImpostazioni avvia{
        {"Label", testoPlist("net.nomeestraneo.daemon")},
        {"ProgramArguments", ValoreImpostazione{ListaImpostazioni{testoPlist("/Applications/Vendor App.app/Contents/MacOS/d")}}}};
    scriviPlistAtomico(lib / "LaunchAgents/net.nomeestraneo.daemon.plist", ValoreImpostazione{avvia});
    scriviPlistAtomico(sis / "LaunchDaemons/net.nomeestraneo.daemon.plist", ValoreImpostazione{avvia});
    // This agent bears the app's own identifier and would match by name, so its absence from the
    // result shows that the system folder is left out altogether.
    const MappaImpostazioni agente{{"Label", testoPlist("com.vendor.app.agent")},
                                   {"Program", testoPlist("/Library/PrivilegedHelperTools/strumento")}};
    scriviPlistAtomico(sis / "LaunchAgents/com.vendor.app.agent.plist", ValoreImpostazione{agente});
    scriviFile(sis / "PrivilegedHelperTools/strumento", "x");
    scriviFile(sis / "PrivilegedHelperTools/com.vendor.app.privhelper", "x");
    // The explicit length is needed because the text starts with a zero byte, which would
    // otherwise end the string at once.
    scriviFile(lib / "LaunchAgents/rotto.plist", std::string("\0\1\2", 3));   // unreadable: counts as empty

    const auto d = cercaResti(app());
    const Resto* r = trova(d, lib / "LaunchAgents/net.nomeestraneo.daemon.plist");
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->sistema);
    // Starting the app's own program counts as firm evidence, so the agent is not marked as a
    // match by name.
    EXPECT_FALSE(r->soloNome);
    EXPECT_EQ(r->label, "net.nomeestraneo.daemon");
    EXPECT_EQ(r->categoria, "Servizio all'avvio");
    EXPECT_EQ(trova(d, lib / "LaunchAgents/rotto.plist"), nullptr);
    // The prefix covers the system Library with all that lies in it; the agent in the person's own
    // Library has another prefix and is unaffected.
    for (const auto& resto : d.resti) EXPECT_FALSE(resto.percorso.starts_with(sis.string() + "/")) << resto.percorso;
}

TEST_F(RicercaResti, IdentificativoConCifreEIdentificativoDiUnSoloComponente) {
    fs::create_directories(lib / "Group Containers/TEAM.com.vendor.suite");
    // The identifier ends in digits, and the group container lacks them: "com.vendor.suite2024"
    // without "2024" is "com.vendor.suite". A match reached this way is a guess, so it is marked
    // as by name alone.
    auto conCifre = app("com.vendor.suite2024");
    const auto d = cercaResti(conCifre);
    ASSERT_NE(trova(d, lib / "Group Containers/TEAM.com.vendor.suite"), nullptr);
    EXPECT_TRUE(trova(d, lib / "Group Containers/TEAM.com.vendor.suite")->soloNome);

    // "com" would claim every com.* entry: such entries are by name alone.
    scriviFile(lib / "Preferences/com.qualunque.plist", "x");
    scriviFile(lib / "Preferences/com", "x");
    auto corto = app("com");
    // Neither file name contains "Xy", so both finds below come from the identifier "com".
    corto.nome = "Xy";
    const auto c = cercaResti(corto);
    ASSERT_NE(trova(c, lib / "Preferences/com.qualunque.plist"), nullptr);
    EXPECT_TRUE(trova(c, lib / "Preferences/com.qualunque.plist")->soloNome);
    // An exact match stays a full one, even for an identifier of one component.
    EXPECT_FALSE(trova(c, lib / "Preferences/com")->soloNome);
}

TEST(CorrispondenzaENomi, IdentificativiEParoleDelNome) {
    // One identifier with several components and one with a single component, because a dot after
    // them means different things: "com.v.app.plist" is a full match, "gimp.conf" is by name
    // alone.
    const std::vector<std::string> id{"com.v.app", "gimp"};
    const struct {
        std::string nome;
        Disinstalla::Corrispondenza attesa;
    } casi[] = {
        {"COM.V.APP", Disinstalla::Corrispondenza::piena},
        {"com.v.app.plist", Disinstalla::Corrispondenza::piena},
        {"com.v.application", Disinstalla::Corrispondenza::nessuna},
        {"gimp", Disinstalla::Corrispondenza::piena},
        {"gimp.conf", Disinstalla::Corrispondenza::soloNome},
        {"gimpx", Disinstalla::Corrispondenza::nessuna},
    };
    for (const auto& c : casi) EXPECT_EQ(Disinstalla::corrispondenzaId(c.nome, id), c.attesa) << c.nome;
    // Words are split at spaces and hyphens and lower-cased. "vendor" goes because it is the
    // vendor part of the identifier and "editor" goes as well, while "photo" stays although the
    // identifier contains it.
    EXPECT_EQ(Disinstalla::paroleDelNome("Vendor Photo-Editor 2024", "com.vendor.photo"),
              (std::vector<std::string>{"photo", "2024"}));
    // Here the vendor's word is the whole name, and it is kept so that the list does not end up
    // empty.
    EXPECT_EQ(Disinstalla::paroleDelNome("Vendor", "com.vendor.x"), (std::vector<std::string>{"vendor"}));
}

TEST_F(RicercaResti, AppNelCestinoSoloSopraLaSoglia) {
    const fs::path cestinata = l.casa() / ".local/share/Trash/files/Via.app";
    scriviBundle(cestinata, "org.via.app");
    // 1000000 bytes alone stay under the threshold and nothing is proposed. The second file brings
    // the sum to 1065536, which is enough, so the limit lies between the two.
    fileAllocato(lib / "Caches/org.via.app/blob", 1000000);
    EXPECT_EQ(Disinstalla::leggiAppCestinata(cestinata.string()), std::nullopt);
    fileAllocato(lib / "Caches/org.via.app/blob2", 65536);
    const auto proposta = Disinstalla::leggiAppCestinata(cestinata.string());
    ASSERT_TRUE(proposta);
    EXPECT_EQ(proposta->app.nome, "Via");
    // The bundle is in the Trash already and counts as zero, which leaves the leftovers alone in
    // the proposal's total.
    EXPECT_EQ(proposta->app.byte, 0);
    EXPECT_FALSE(proposta->app.ultimoUso);

    // Still installed under another name, protected, or without identifier: nothing.
    scriviBundle(l.radice() / "Applications/Altro nome.app", "org.via.app");
    // The leftovers are still there and still large enough; the installed copy with the same
    // identifier is what stops the proposal.
    EXPECT_EQ(Disinstalla::leggiAppCestinata(cestinata.string()), std::nullopt);
    scriviBundle(l.casa() / ".local/share/Trash/files/Mela.app", "Com.Apple.Mela");
    EXPECT_EQ(Disinstalla::leggiAppCestinata((l.casa() / ".local/share/Trash/files/Mela.app").string()), std::nullopt);
    EXPECT_EQ(Disinstalla::leggiAppCestinata((l.casa() / "nessuno.app").string()), std::nullopt);
}

// An AppImage thrown in the Trash (`gio trash` writes the record, then moves
// the file): its data found by its name, the entry its integration left, the
// announcement said; an update that left a newer copy where it lay, or a name
// that could be anyone's, announces nothing.
TEST_F(RicercaResti, AppImageNelCestinoConIResti) {
    const fs::path t = l.casa() / ".local/share/Trash";
    const fs::path prima = l.casa() / "App Linux/Obsidian-1.5.3.AppImage";
    const fs::path cestinata = t / "files/Obsidian-1.5.3.AppImage";
    scriviFile(cestinata, "ELF");
    // The record keeps the path the file had before it was thrown away. The desktop entry and any
    // newer copy can be connected to the trashed file through that path.
    scriviFile(t / "info/Obsidian-1.5.3.AppImage.trashinfo", contenutoInfoCestino(prima.string(), orologio().adesso()));
    fileAllocato(l.casa() / ".config/obsidian/Cache/blob", 3 << 20);
    const fs::path voce = l.casa() / ".local/share/applications/appimagekit-obsidian.desktop";
    // The path contains a space, so Exec has to quote it, and the "%U" after it is not part of the
    // program.
    scriviFile(voce, "[Desktop Entry]\nType=Application\nName=Obsidian\nExec=\"" + prima.string() + "\" %U\n");
    // An unrelated folder beside the app's data; the count of two below shows that it is not
    // picked up.
    fs::create_directories(l.casa() / ".config/altro");

    const auto proposta = Disinstalla::leggiAppCestinata(cestinata.string());
    ASSERT_TRUE(proposta);
    EXPECT_EQ(proposta->app.nome, "Obsidian");
    ASSERT_EQ(proposta->resti.size(), 2u);
    const Resto* dati = trova(*proposta, l.casa() / ".config/obsidian");
    ASSERT_NE(dati, nullptr);
    EXPECT_FALSE(dati->soloNome) << "the name is the AppImage's own, as when the uninstaller removes it";
    EXPECT_NE(trova(*proposta, voce), nullptr);
    const auto annuncio = testiAnnuncioCestino({*proposta});
    EXPECT_EQ(annuncio.titolo, "Obsidian è nel Cestino");
    EXPECT_TRUE(annuncio.testo.starts_with("Ha lasciato 2 resti, ")) << annuncio.testo;

    // The new version lies in the folder named by the Trash record. 1.5.3 and 1.6.0 share the name
    // left once the version is removed, so the app still counts as present.
    scriviFile(prima.parent_path() / "Obsidian-1.6.0.AppImage", "ELF");
    EXPECT_EQ(Disinstalla::leggiAppCestinata(cestinata.string()), std::nullopt) << "updated, not removed";

    const fs::path comune = t / "files/Editor-2.0.AppImage";
    scriviFile(comune, "ELF");
    // 3 MiB is well above the threshold, so the refusal cannot be due to size.
    fileAllocato(l.casa() / ".config/editor/blob", 3 << 20);
    EXPECT_EQ(Disinstalla::leggiAppCestinata(comune.string()), std::nullopt) << "a generic name is anyone's";
}

// The desktop's name wins over the file's: the app the uninstaller lists as
// «Gestore Fatture» is announced by that name once its file is in the Trash.
TEST_F(RicercaResti, UnAppImageNelCestinoSiChiamaComeLaSuaVoce) {
    const fs::path t = l.casa() / ".local/share/Trash";
    const fs::path prima = l.casa() / "Applicazioni/Gestore-Fatture-2.1-x86_64.AppImage";
    const fs::path cestinata = t / "files/Gestore-Fatture-2.1-x86_64.AppImage";
    scriviFile(cestinata, "ELF");
    scriviFile(t / "info/Gestore-Fatture-2.1-x86_64.AppImage.trashinfo",
               contenutoInfoCestino(prima.string(), orologio().adesso()));
    // The data folder follows the file name with its hyphen, not the desktop name with its space.
    // Both names must stay in use: one for searching, the other for what the person reads.
    fileAllocato(l.casa() / ".config/Gestore-Fatture/archivio.db", 3 << 20);
    scriviFile(l.casa() / ".local/share/applications/appimagekit-gestore-fatture.desktop",
               "[Desktop Entry]\nType=Application\nName=Gestore Fatture\nExec=" + prima.string() + "\n");
    const auto proposta = Disinstalla::leggiAppCestinata(cestinata.string());
    ASSERT_TRUE(proposta);
    EXPECT_EQ(proposta->app.nome, "Gestore Fatture");
    EXPECT_NE(trova(*proposta, l.casa() / ".config/Gestore-Fatture"), nullptr) << "found by the file's name still";
    EXPECT_EQ(testiAnnuncioCestino({*proposta}).titolo, "Gestore Fatture è nel Cestino");
}

// "chromium.AppImage" names a well-known app, and nothing more: thrown in the
// Trash without an entry of its own, the cache of that name is offered
// unticked, and the browser's profile (history, cookies, saved passwords)
// not at all. Its desktop integration, once found, says which app it is.
TEST_F(RicercaResti, UnAppImageConIlNomeDiUnBrowserNonNePrendeIlProfilo) {
    const fs::path t = l.casa() / ".local/share/Trash";
    const fs::path prima = l.casa() / "Scaricati/chromium.AppImage";
    const fs::path cestinata = t / "files/chromium.AppImage";
    scriviFile(cestinata, "ELF");
    scriviFile(t / "info/chromium.AppImage.trashinfo", contenutoInfoCestino(prima.string(), orologio().adesso()));
    // Cache and profile bear the same name but weigh differently: a cache can be rebuilt, a
    // profile cannot. The cache holds 3 MiB, enough by itself to pass the threshold, so the first
    // proposal does not depend on the profile.
    const fs::path cache = l.casa() / ".cache/chromium";
    const fs::path profilo = l.casa() / ".config/chromium";
    fileAllocato(cache / "Default/Cache/data_1", 3 << 20);
    for (const char* f : {"Local State", "Default/History", "Default/Cookies", "Default/Login Data"})
        fileAllocato(profilo / f, 1 << 20);

    const auto soloNome = Disinstalla::leggiAppCestinata(cestinata.string());
    ASSERT_TRUE(soloNome);
    ASSERT_EQ(soloNome->resti.size(), 1u);
    EXPECT_EQ(soloNome->resti[0].percorso, cache.string());
    EXPECT_TRUE(soloNome->resti[0].soloNome) << "a name is no identity";
    // The default choice leaves out leftovers matched by name alone, and this proposal has no
    // others.
    EXPECT_TRUE(SceltaResti::sceltaPredefinita({*soloNome}).empty()) << "nothing is chosen for the person";

    const fs::path voce = l.casa() / ".local/share/applications/appimagekit_0a1b2c-Chromium.desktop";
    // Exec names the path stored in the Trash record, which ties the entry to this file. Nothing
    // else changes between the two calls, so the profile's appearance and the firmer marks below
    // come from this entry.
    scriviFile(voce, "[Desktop Entry]\nType=Application\nName=Chromium\nExec=" + prima.string() + " %U\n");
    const auto integrata = Disinstalla::leggiAppCestinata(cestinata.string());
    ASSERT_TRUE(integrata);
    for (const fs::path& p : {cache, profilo, voce}) {
        const Resto* r = trova(*integrata, p);
        ASSERT_NE(r, nullptr) << p;
        EXPECT_FALSE(r->soloNome) << p;
    }
}

// Protection follows from either argument. The identifier is compared without regard to case, and
// a path under /System is enough whatever the identifier.
TEST(AppProtetta, MeleVeltoESistema) {
    EXPECT_TRUE(Disinstalla::appProtetta("Com.Apple.Safari", "/Applications/Safari.app"));
    EXPECT_TRUE(Disinstalla::appProtetta("com.zelk.velto", "/Applications/Velto.app"));
    EXPECT_TRUE(Disinstalla::appProtetta("com.anthropic.claude", "/Applications/Claude.app"));
    EXPECT_TRUE(Disinstalla::appProtetta("org.x", "/System/Applications/X.app"));
    // A longer last component is a different identifier: "veltox" merely begins like the protected
    // one and must stay removable.
    EXPECT_FALSE(Disinstalla::appProtetta("com.zelk.veltox", "/Applications/X.app"));
}

}  // namespace
}  // namespace velto::prova
