/*
 * Checks how a desktop app is tied to its package, its identifiers and the leftovers it has on
 * disk. The plain tests pass fixed text and names straight to static functions of Disinstalla. The
 * CasaLinux tests instead lay out a fake home and system root, run a separate tool over them
 * through esegui, and search the JSON it prints with appDi and restoDi. Files must be written
 * before esegui is called, because each call starts a new process that reports what it finds at
 * that moment.
 */
#include "motore/Disinstalla/AppDelDesktop.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "piattaforma/Processo.h"
#include "tests/motore/Disinstalla/FixtureDisinstalla.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;

TEST(AppDelDesktop, UscitaDiDpkgConRigheVuoteECampiMancanti) {
    // The second path holds a space, so a line can't be split on blanks. The third is asked for,
    // but the output has no usable owner for it, so it must be missing from the result rather than
    // mapped to an empty name.
    const std::set<std::string> chiesti{"/usr/share/applications/a.desktop", "/usr/share/applications/b c.desktop",
                                        "/usr/share/applications/d.desktop"};
    // From "pkg-a:amd64, pkg-z: ..." only the first owner is kept, without its architecture,
    // giving "pkg-a". The blank line, the diversion, the error message, the path nobody asked for
    // and the line with an empty package name give nothing.
    const auto proprietari = Disinstalla::leggiProprietariDpkg(
        "\n"
        "pkg-a:amd64, pkg-z: /usr/share/applications/a.desktop\n"
        "diversion by x from: /usr/share/applications/d.desktop\n"
        "dpkg-query: no path found matching pattern /usr/share/applications/d.desktop\n"
        "pkg-b: /usr/share/applications/b c.desktop\n"
        "pkg-x: /usr/share/applications/non-chiesto.desktop\n"
        ": /usr/share/applications/d.desktop\n",
        chiesti);
    EXPECT_EQ(proprietari, (std::map<std::string, std::string>{{"/usr/share/applications/a.desktop", "pkg-a"},
                                                                {"/usr/share/applications/b c.desktop", "pkg-b"}}));

    // The columns are name, priority, version and size in KiB, separated by tabs. "rotto" has no
    // other columns and the line starting with a tab has no name, so of the five lines with text
    // three remain: ed, bash and enorme.
    const auto pacchetti = Disinstalla::leggiPacchettiDpkg(
        "ed\toptional\t1.7-2\t120\n\nrotto\n\tsenza\tnome\t1\nbash\trequired\t5.2\t7164\nenorme\toptional\t1\t99999999999999999\n");
    ASSERT_EQ(pacchetti.size(), 3u);
    EXPECT_EQ(pacchetti.at("ed").byte, 120 * 1024);
    EXPECT_EQ(pacchetti.at("ed").versione, "1.7-2");
    // The figure fits in 64 bits, but times 1024 it is about 1.0e20, beyond the 9.2e18 a signed
    // 64-bit integer can hold. The package stays in the map and only its size becomes 0.
    EXPECT_EQ(pacchetti.at("enorme").byte, 0);   // out of range: not believed
    EXPECT_TRUE(Disinstalla::pacchettoIndispensabile("bash", pacchetti.at("bash")));
    // An optional priority is not enough to make a package removable: with no version and no size
    // given, gdm3 is held back by its name. bash above has the priority "required".
    EXPECT_TRUE(Disinstalla::pacchettoIndispensabile("gdm3", {"optional", "", 0}));
    EXPECT_FALSE(Disinstalla::pacchettoIndispensabile("ed", pacchetti.at("ed")));
}

TEST(AppDelDesktop, IdentitaSenzaGliInterpreti) {
    OrigineDesktop o{TipoApp::debian, "org.esempio.Ritocco", "/usr/share/applications/org.esempio.Ritocco.desktop",
                     "ritocco-foto", "/usr/bin/Ritocco"};
    // "ritocco" is the executable's file name in lower case, not the last part of the identifier:
    // the next case changes only the executable and loses it. The identifier passed as second
    // argument is not repeated in the list.
    EXPECT_EQ(Disinstalla::idDellAppDesktop(o, "org.esempio.Ritocco"), (std::vector<std::string>{"ritocco", "ritocco-foto"}));
    o.eseguibile = "/usr/bin/python3";   // a script's interpreter names every script it runs
    EXPECT_EQ(Disinstalla::idDellAppDesktop(o, "org.esempio.Ritocco"), std::vector<std::string>{"ritocco-foto"});
}

// The text in altro goes in as it is, so one call can add several keys separated by newlines, as
// the Flatpak entry does with X-Flatpak and Exec.
void scriviVoce(const fs::path& p, const std::string& nome, const std::string& altro) {
    scriviFile(p, "[Desktop Entry]\nType=Application\nName=" + nome + "\n" + altro + "\n");
}

// A home and a system root shaped like a Linux desktop's, searched by the
// test tool as a new user would see it.
class CasaLinux : public ::testing::Test {
protected:
    // Must stay the first member: h and r are initialised from it, and appImage from r, in order
    // of declaration.
    LuoghiDiProva l;
    fs::path h = l.casa();
    fs::path r = l.radice();
    // Exec paths are read under the system root, where the AppImage lies.
    std::string appImageSulSistema = "/opt/apps/Zeta-1.0-x86_64.AppImage";
    // The same file as the test process sees it, with the root in front. The tool must report this
    // path although the entry's Exec line leaves the root out.
    std::string appImage = (r / "opt/apps/Zeta-1.0-x86_64.AppImage").string();

    void SetUp() override {
        // A bundle with a nested helper, privileged executables and a leftover in every Library place.
        const fs::path bundle = r / "Applications/Vendor App.app";
        // The key of the inner map, com.vendor.app.priv, is the identifier used for the preference
        // file under the system root further down.
        scriviBundle(bundle, {{"CFBundleIdentifier", testoPlist("com.vendor.app")},
                              {"SMPrivilegedExecutables",
                               ValoreImpostazione{MappaImpostazioni{{"com.vendor.app.priv", testoPlist("x")}}}}});
        scriviBundle(bundle / "Contents/Library/LoginItems/Aiuto.app", "com.vendor.app.aiuto");
        // Fifteen folders here and the two preference files below make the 17 leftovers the bundle
        // test counts. A place added here changes that number.
        for (const char* luogo : {"Application Support", "Caches", "Containers", "Saved Application State", "HTTPStorages",
                                  "WebKit", "Cookies", "Logs", "Application Scripts", "Internet Plug-Ins", "PreferencePanes",
                                  "QuickLook", "Spotlight", "Services", "Screen Savers"})
            fs::create_directories(h / "Library" / luogo / "com.vendor.app");
        scriviFile(h / "Library/Preferences/com.vendor.app.plist", "x");
        // The identifier is followed by one more part before ".plist", so comparing the whole file
        // name with the identifier would miss it.
        scriviFile(h / "Library/Preferences/ByHost/com.vendor.app.ABCD.plist", "x");
        // Decoys named after the nested helper. These eight folders and the preference file after
        // them would bring the count from 17 to 26 if the root's Library were searched too.
        for (const char* luogo : {"Application Support", "Caches", "Logs", "Internet Plug-Ins", "PreferencePanes",
                                  "QuickLook", "Spotlight", "Screen Savers"})
            fs::create_directories(r / "Library" / luogo / "com.vendor.app.aiuto");
        scriviFile(r / "Library/Preferences/com.vendor.app.priv.plist", "x");

        // A user Flatpak, a Debian package's app, an AppImage, and two apps the desktop needs.
        fs::create_directories(h / ".local/share/flatpak/app/org.flat.Lettore/current");
        scriviVoce(h / ".local/share/flatpak/exports/share/applications/org.flat.Lettore.desktop", "Lettore Piatto",
                   "X-Flatpak=org.flat.Lettore\nExec=flatpak run org.flat.Lettore");
        fs::create_directories(h / ".var/app/org.flat.Lettore/config");
        scriviVoce(r / "usr/share/applications/ritocco.desktop", "Ritocco Foto", "Exec=ritocco %U");
        // The two entries to be left out differ in priority: the fake dpkg-query calls gnome-shell
        // optional and coreutils required, so priority alone would not exclude both.
        scriviVoce(r / "usr/share/applications/org.gnome.Shell.desktop", "Shell", "Exec=gnome-shell");
        scriviVoce(r / "usr/share/applications/base.desktop", "Base", "Exec=base");
        // One folder for each way to a match: the package name, the executable's name, and the
        // shown name "Ritocco Foto" without its space.
        fs::create_directories(h / ".config/ritocco-foto");
        fs::create_directories(h / ".config/ritocco");
        fs::create_directories(h / ".config/RitoccoFoto");
        fs::create_directories(h / ".cache/ritocco");
        fs::create_directories(h / ".config/Shell");
        scriviStrumentoFinto(appImage, "exit 0");
        // "Zetaverso" appears in neither the AppImage's file name nor the entry's, so finding the
        // app under that name depends on the Name line.
        scriviVoce(h / ".local/share/applications/appimagekit-zeta.desktop", "Zetaverso", "Exec=" + appImageSulSistema + " %U");
        fs::create_directories(h / ".config/Zetaverso");
        // Its Name says nothing of the app; the Exec line points at the same AppImage, with an
        // argument of its own.
        scriviVoce(h / ".config/autostart/zeta-vassoio.desktop", "Vassoio", "Exec=" + appImageSulSistema + " --tray");
        // Stands in for the package database. -S answers for each path given and ends with a blank
        // line, -W prints a fixed table whatever format is asked for, and -L lists the same files
        // for any package. Two owners are printed for ritocco.desktop, so the reader has to pick
        // the first.
        scriviStrumentoFinto(r / "usr/bin/dpkg-query", R"(
case "$1" in
-S) shift; for p in "$@"; do case "$p" in
  /usr/share/applications/ritocco.desktop) echo "ritocco-foto:amd64, altro: $p" ;;
  /usr/share/applications/org.gnome.Shell.desktop) echo "gnome-shell: $p" ;;
  /usr/share/applications/base.desktop) echo "coreutils: $p" ;;
  *) echo "dpkg-query: no path found matching pattern $p" >&2 ;;
  esac; done; echo ;;
-W) printf 'coreutils\trequired\t9.1\t10\ngnome-shell\toptional\t43\t100\nritocco-foto\toptional\t2.1-1\t2048\n' ;;
-L) printf '/.\n/usr/share/applications/ritocco.desktop\n/usr/bin/ritocco\n' ;;
esac
)");
    }

    nlohmann::json esegui() const {
        RichiestaProcesso richiesta;
        richiesta.eseguibile = VELTO_RESTI_PROVA;
        // Standard error stays apart, since any message mixed into the output would make the JSON
        // unreadable.
        richiesta.erroreInUscita = false;
        // HOME and the root variable point the tool at the folders built by SetUp rather than at
        // those of the machine running the test.
        richiesta.ambiente = std::vector<std::string>{"HOME=" + h.string(), "VELTO_PROVA_RADICE=" + r.string(),
                                                      "PATH=/usr/bin:/bin", "XDG_DATA_DIRS=/usr/share"};
        const EsitoProcesso esito = eseguiProcesso(richiesta);
        EXPECT_EQ(esito.stato, 0);
        return nlohmann::json::parse(esito.uscita);
    }
};

// Gives a pointer into tutte, or null when no app has that name. The caller must keep the JSON in
// a variable for as long as it uses the pointer; a temporary would leave it dangling.
const nlohmann::json* appDi(const nlohmann::json& tutte, const std::string& nome) {
    for (const auto& a : tutte)
        if (a["nome"] == nome) return &a;
    return nullptr;
}

// Compares the whole path as text. The const operator[] can't add a missing key, so each app must
// carry "resti", even if empty. The pointer lives as long as the JSON it came from.
const nlohmann::json* restoDi(const nlohmann::json& app, const fs::path& percorso) {
    for (const auto& r : app["resti"])
        if (r["percorso"] == percorso.string()) return &r;
    return nullptr;
}

TEST_F(CasaLinux, OgniTipoDiAppConIRestiNeiLuoghiGiusti) {
    const auto tutte = esegui();
    EXPECT_EQ(appDi(tutte, "Shell"), nullptr);   // the desktop's shell is never offered
    EXPECT_EQ(appDi(tutte, "Base"), nullptr);    // nor a package of the base system

    const auto* bundle = appDi(tutte, "Vendor App");
    ASSERT_NE(bundle, nullptr);
    // Only the person's own places: the other system's folders at the root are not looked at.
    EXPECT_EQ((*bundle)["resti"].size(), 17u);
    for (const auto& resto : (*bundle)["resti"]) {
        EXPECT_FALSE(resto["soloNome"]) << resto["percorso"];
        // The slash at the end keeps out a sibling folder whose name merely begins like the
        // home's.
        EXPECT_TRUE(resto["percorso"].get<std::string>().starts_with(h.string() + "/")) << resto["percorso"];
    }

    const auto* flatpak = appDi(tutte, "Lettore Piatto");
    ASSERT_NE(flatpak, nullptr);
    EXPECT_EQ((*flatpak)["tipo"], "flatpak-utente");
    const auto* contenitore = restoDi(*flatpak, h / ".var/app/org.flat.Lettore");
    ASSERT_NE(contenitore, nullptr);
    EXPECT_FALSE((*contenitore)["soloNome"]);
    EXPECT_TRUE((*contenitore)["personale"]);

    const auto* debian = appDi(tutte, "Ritocco Foto");
    ASSERT_NE(debian, nullptr);
    EXPECT_EQ((*debian)["tipo"], "debian");
    EXPECT_EQ((*debian)["debian"], "ritocco-foto");
    // The table gives 2048 KiB, which must arrive as 2,097,152 bytes.
    EXPECT_EQ((*debian)["byte"], 2048 * 1024);
    for (const char* firmo : {".config/ritocco-foto", ".config/ritocco", ".cache/ritocco"}) {
        const auto* resto = restoDi(*debian, h / firmo);
        ASSERT_NE(resto, nullptr) << firmo;
        EXPECT_FALSE((*resto)["soloNome"]) << firmo;
    }
    // Only the shown name leads to this folder, a weaker tie than the package or executable name,
    // so it is reported but marked with soloNome.
    const auto* perNome = restoDi(*debian, h / ".config/RitoccoFoto");
    ASSERT_NE(perNome, nullptr);
    EXPECT_TRUE((*perNome)["soloNome"]);
    EXPECT_EQ(restoDi(*debian, r / "usr/share/applications/ritocco.desktop"), nullptr);   // the package's own

    const auto* zeta = appDi(tutte, "Zetaverso");
    ASSERT_NE(zeta, nullptr);
    EXPECT_EQ((*zeta)["tipo"], "appimage");
    EXPECT_EQ((*zeta)["percorso"], appImage);
    // Unlike the Debian entry above, this one belongs to no package, so it counts among the
    // leftovers.
    ASSERT_NE(restoDi(*zeta, h / ".local/share/applications/appimagekit-zeta.desktop"), nullptr);
    ASSERT_NE(restoDi(*zeta, h / ".config/Zetaverso"), nullptr);
    const auto* avvio = restoDi(*zeta, h / ".config/autostart/zeta-vassoio.desktop");
    ASSERT_NE(avvio, nullptr);
    EXPECT_EQ((*avvio)["categoria"], "Avvio all'accesso");
    // The label is the file name without ".desktop", not the entry's Name, which is "Vassoio".
    EXPECT_EQ((*avvio)["label"], "zeta-vassoio");
    EXPECT_FALSE((*avvio)["soloNome"]);
}

// An AppImage integrated the usual way: its entry and icons carry the
// integration's names, its windows a class of their own, and an Electron app
// keeps its data in "~/.config/<name>-desktop".
TEST_F(CasaLinux, AppImageIntegrataConIDatiELeIcone) {
    scriviStrumentoFinto(r / "opt/apps/Quaderno-2.13.11-x86_64.AppImage", "exit 0");
    scriviVoce(h / ".local/share/applications/appimagekit-quaderno.desktop", "Quaderno",
               "Exec=/opt/apps/Quaderno-2.13.11-x86_64.AppImage %U\nIcon=appimagekit-quaderno\nStartupWMClass=QuadernoApp");
    scriviFile(h / ".config/quaderno-desktop/database.sqlite", std::string(4096, 'x'));
    fs::create_directories(h / ".config/QuadernoApp");
    // The third icon has a different shape from the Icon key: underscores, and a code before the
    // name. The fourth lies in the same folder and must not be taken along with it.
    for (const char* icona : {"256x256/apps/appimagekit-quaderno.png", "scalable/apps/appimagekit-quaderno.svg",
                              "48x48/apps/appimagekit_0a1b2c_quaderno.png", "48x48/apps/altra.png"})
        scriviFile(h / ".local/share/icons/hicolor" / icona, "x");
    const auto tutte = esegui();
    const auto* app = appDi(tutte, "Quaderno");
    ASSERT_NE(app, nullptr);
    for (const char* firmo : {".config/quaderno-desktop", ".config/QuadernoApp",
                              ".local/share/icons/hicolor/256x256/apps/appimagekit-quaderno.png",
                              ".local/share/icons/hicolor/scalable/apps/appimagekit-quaderno.svg",
                              ".local/share/icons/hicolor/48x48/apps/appimagekit_0a1b2c_quaderno.png"}) {
        const auto* resto = restoDi(*app, h / firmo);
        ASSERT_NE(resto, nullptr) << firmo;
        EXPECT_FALSE((*resto)["soloNome"]) << firmo;
    }
    EXPECT_EQ(restoDi(*app, h / ".local/share/icons/hicolor/48x48/apps/altra.png"), nullptr);
}

TEST(AppDelDesktop, NomiDellIntegrazione) {
    // After "appimagekit-" the rest is the name. After "appimagekit_" a first part is dropped up
    // to the next dash or underscore, so "senzanome", with nothing after it, yields no name.
    // Results are in lower case, and a name without the prefix gives an empty string.
    const std::vector<std::pair<std::string, std::string>> casi{
        {"appimagekit-joplin", "joplin"},
        {"appimagekit_5b7e3c1f-Joplin", "joplin"},
        {"appimagekit_5b7e3c1f_joplin", "joplin"},
        {"appimagekit_senzanome", ""},
        {"org.esempio.App", ""}};
    for (const auto& [nome, atteso] : casi) EXPECT_EQ(Disinstalla::nomeDellIntegrazione(nome), atteso) << nome;
    OrigineDesktop o{TipoApp::appImage, "appimagekit-joplin", "/h/.local/share/applications/appimagekit-joplin.desktop",
                     std::nullopt, "/h/Applications/Joplin-2.13.11-x86_64.AppImage"};
    o.classeFinestra = "Joplin";
    // The integration's name and the window class both become "joplin", listed once. The file name
    // follows whole, with version and extension, in lower case.
    EXPECT_EQ(Disinstalla::idDellAppDesktop(o, "appimagekit-joplin"),
              (std::vector<std::string>{"joplin", "joplin-2.13.11-x86_64.appimage"}));
}

TEST(AppDelDesktop, NomeDellAppImageDalSuoFile) {
    // The name ends where a version, system or architecture begins: "balenaEtcher-V1.18.11-x64"
    // gives "balenaEtcher". The extension matches in either case, an underscore inside the name
    // becomes a dash, and "1.0" leaves nothing, hence the empty string.
    const std::vector<std::pair<std::string, std::string>> casi{
        {"/h/Applications/Obsidian-1.5.3.AppImage", "Obsidian"},
        {"Joplin-2.13.11-x86_64.AppImage", "Joplin"},
        {"balenaEtcher-V1.18.11-x64.appimage", "balenaEtcher"},
        {"Quaderno_Note-linux-arm64.AppImage", "Quaderno-Note"},
        {"1.0.AppImage", ""}};
    for (const auto& [file, atteso] : casi) EXPECT_EQ(Disinstalla::nomeMostratoDellAppImage(file), atteso) << file;
}

}  // namespace
}  // namespace velto::prova
