/*
 * Checks what Disinstalla::cercaResti offers for one app when folders laid out like the other
 * system's lie under the test root. The fixture writes the app's bundle and a fake installer tool
 * before each test; the test then adds its own folders, runs the search and inspects the returned
 * resti. Everything must be on disk before that call, since the result is compared with what was
 * laid out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "motore/Disinstalla/RicercaResti.h"
#include "tests/motore/Disinstalla/FixtureDisinstalla.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;

class RicevuteEPlugin : public ::testing::Test {
protected:
    // Declared first because the paths below are built from it, and members are initialised in
    // declaration order.
    LuoghiDiProva l;
    fs::path sis = l.radice() / "Library";
    fs::path ricevute = l.radice() / "var/db/receipts";
    // The name here has a space, while the CFBundleName written in SetUp is "VendorApp", the form
    // the plug-in folders use.
    AppDaTogliere app{(l.radice() / "Applications/Vendor App.app").string(), "Vendor App", "com.vendor.app", "", 0, {},
                      false, false, "", std::nullopt};

    void SetUp() override {
        scriviBundle(app.percorso, {{"CFBundleIdentifier", testoPlist("com.vendor.app")},
                                    {"CFBundleName", testoPlist("VendorApp")}});
        // The other system's installer database under the root, answering as
        // it would: it marks that it ran.
        scriviStrumentoFinto(l.radice() / "usr/sbin/pkgutil", R"(
: > "$(dirname "$0")/eseguito"
case "$1" in
--pkgs) printf 'com.vendor.app.pkg\n\ncom.vendor.vendorsuite\ncom.vendor.vendoraudio\ncom.vendor.vendorbin\ncom.vendor.vendorfuga\nnet.altro.vendor\n--forget\n' ;;
--files) case "$2" in
  com.vendor.app.pkg) printf 'Vendor App.app\nVendor App.app/Contents\n' ;;
  com.vendor.vendorsuite) printf 'Applications/Vendor App.app/Contents/Info.plist\n' ;;
  com.vendor.vendoraudio) printf '\nVendorApp.component\nVendorApp.component/Contents\nVendorSynth.component/x\n' ;;
  com.vendor.vendorbin) printf 'usr/local/bin/vendor\nApplications/Other.app\n' ;;
  com.vendor.vendorfuga) printf '../../../etc\n' ;;
  esac ;;
--pkg-info) case "$2" in
  com.vendor.vendoraudio) printf 'package-id: com.vendor.vendoraudio\nlocation: Library/Audio/Plug-Ins/Components\n' ;;
  com.vendor.vendorbin) printf 'location: /\n' ;;
  com.vendor.vendorfuga) printf 'location: Library/Extensions\n' ;;
  esac ;;
esac
)");
    }
};

// No tool of the other system is run here: its receipts and what its
// packages installed beside the app are never offered.
TEST_F(RicevuteEPlugin, NessunaRicevutaENessunoStrumentoDellAltroSistema) {
    // With the fake tool's answers, location Library/Audio/Plug-Ins/Components plus the listed
    // VendorSynth.component/x leads to this folder, so a search that asked the tool would have
    // something real to offer.
    fs::create_directories(sis / "Audio/Plug-Ins/Components/VendorSynth.component");
    fs::create_directories(ricevute);
    scriviFile(ricevute / "com.vendor.app.pkg.plist", "x");
    fs::create_directories(l.radice() / "usr/local/bin");
    scriviFile(l.radice() / "usr/local/bin/vendor", "x");

    const auto d = Disinstalla::cercaResti(app);
    // The script writes this marker before it looks at its arguments, so even a call it has no
    // answer for would leave it.
    EXPECT_FALSE(fs::exists(l.radice() / "usr/sbin/eseguito"));
    for (const auto& r : d.resti) {
        EXPECT_FALSE(r.pacchetto.has_value()) << r.percorso;
        EXPECT_FALSE(r.percorso.starts_with(ricevute.string())) << r.percorso;
        // The slash limits the match to what is inside the folder; a sibling whose name merely
        // begins with Library is not caught.
        EXPECT_FALSE(r.percorso.starts_with(sis.string() + "/")) << r.percorso;
        EXPECT_NE(r.percorso, (l.radice() / "usr/local/bin/vendor").string());
    }
}

TEST_F(RicevuteEPlugin, PluginPerIdentificativoPerNomeEMaiDiApple) {
    const fs::path lib = l.casa() / "Library";
    // The file name has nothing of the app's, so only the identifier, com.vendor.app plus ".hal",
    // can tie it to the app; hence soloNome is false below.
    scriviBundle(lib / "Audio/Plug-Ins/HAL/Nome Qualsiasi.driver", "com.vendor.app.hal");
    // A bare folder with no Info.plist: the name is the only link, so soloNome must be true.
    fs::create_directories(lib / "ColorPickers/VendorApp.colorPicker");
    // The same at the root, the other system's folders: not looked at.
    scriviBundle(sis / "Audio/Plug-Ins/HAL/Nome Qualsiasi.driver", "com.vendor.app.hal");
    fs::create_directories(sis / "ColorPickers/VendorApp.colorPicker");
    // A bundle whose Info.plist sits at its top, the second place read.
    scriviPlistAtomico(l.casa() / "Library/PDF Services/Stampa.pdfservice/Info.plist",
                       ValoreImpostazione{MappaImpostazioni{{"CFBundleIdentifier", testoPlist("com.vendor.app.pdf")}}});
    // Neither an identifier nor its name ties this one to the app.
    fs::create_directories(lib / "InputManagers/Safari.bundle");

    const auto d = Disinstalla::cercaResti(app);
    const Resto* hal = trova(d, lib / "Audio/Plug-Ins/HAL/Nome Qualsiasi.driver");
    // ASSERT rather than EXPECT: it ends the test before a null pointer is read.
    ASSERT_NE(hal, nullptr);
    EXPECT_FALSE(hal->soloNome);
    const Resto* selettore = trova(d, lib / "ColorPickers/VendorApp.colorPicker");
    ASSERT_NE(selettore, nullptr);
    EXPECT_EQ(selettore->categoria, "Selettori di colore");
    EXPECT_TRUE(selettore->soloNome);
    const Resto* pdf = trova(d, l.casa() / "Library/PDF Services/Stampa.pdfservice");
    ASSERT_NE(pdf, nullptr);
    EXPECT_EQ(pdf->categoria, "Servizi PDF");
    EXPECT_EQ(trova(d, lib / "InputManagers/Safari.bundle"), nullptr);
    // The copies at the root match as well as those in the home, so only their place keeps them
    // out.
    for (const auto& r : d.resti) EXPECT_FALSE(r.percorso.starts_with(sis.string() + "/")) << r.percorso;
    EXPECT_TRUE(std::none_of(d.resti.begin(), d.resti.end(), [](const Resto& r) { return r.pacchetto.has_value(); }));
}

}  // namespace
}  // namespace velto::prova
