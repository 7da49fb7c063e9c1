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
    LuoghiDiProva l;
    fs::path sis = l.radice() / "Library";
    fs::path ricevute = l.radice() / "var/db/receipts";
    AppDaTogliere app{(l.radice() / "Applications/Vendor App.app").string(), "Vendor App", "com.vendor.app", "", 0, {},
                      false, false, "", std::nullopt};

    void SetUp() override {
        scriviBundle(app.percorso, {{"CFBundleIdentifier", testoPlist("com.vendor.app")},
                                    {"CFBundleName", testoPlist("VendorApp")}});
        // The installer database: blank lines, a package of another vendor,
        // one that installed only into /Applications and /usr, a path that
        // climbs out of its location, and a "package" that looks like an option.
        scriviStrumentoFinto(l.radice() / "usr/sbin/pkgutil", R"(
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

TEST_F(RicevuteEPlugin, RicevuteDelleDueFormeEFileInstallatiInsieme) {
    fs::create_directories(sis / "Audio/Plug-Ins/Components/VendorApp.component");
    fs::create_directories(sis / "Audio/Plug-Ins/Components/VendorSynth.component");
    fs::create_directories(sis / "Extensions");
    fs::create_directories(l.radice() / "usr/local/bin");
    scriviFile(l.radice() / "usr/local/bin/vendor", "x");

    const auto d = Disinstalla::cercaResti(app);
    // Installed by location (the package lists the bundle's own name) and by
    // path from the volume (Applications/…).
    for (const char* p : {"com.vendor.app.pkg", "com.vendor.vendorsuite"}) {
        const Resto* r = trova(d, ricevute / (std::string(p) + ".plist"));
        ASSERT_NE(r, nullptr) << p;
        EXPECT_TRUE(r->root);
        EXPECT_EQ(r->byte, 0);
        EXPECT_EQ(r->pacchetto, p);
        EXPECT_FALSE(r->soloNome);
        EXPECT_EQ(r->categoria, "Ricevuta d'installazione");
    }
    const Resto* audio = trova(d, sis / "Audio/Plug-Ins/Components/VendorSynth.component");
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->categoria, "Plug-in audio");
    EXPECT_TRUE(audio->soloNome);
    ASSERT_NE(trova(d, ricevute / "com.vendor.vendoraudio.plist"), nullptr);
    EXPECT_TRUE(trova(d, ricevute / "com.vendor.vendoraudio.plist")->soloNome);
    EXPECT_EQ(trova(d, ricevute / "com.vendor.vendorbin.plist"), nullptr);   // /usr and /Applications only
    EXPECT_EQ(trova(d, l.radice() / "usr/local/bin/vendor"), nullptr);
    EXPECT_EQ(trova(d, ricevute / "net.altro.vendor.plist"), nullptr);
    for (const auto& r : d.resti) {
        EXPECT_EQ(r.percorso.find("/../"), std::string::npos) << r.percorso;
        EXPECT_EQ(r.percorso.find("--forget"), std::string::npos) << r.percorso;
    }
}

TEST_F(RicevuteEPlugin, PluginPerIdentificativoPerNomeEMaiDiApple) {
    const fs::path lib = l.casa() / "Library";
    scriviBundle(lib / "Audio/Plug-Ins/HAL/Nome Qualsiasi.driver", "com.vendor.app.hal");
    fs::create_directories(lib / "ColorPickers/VendorApp.colorPicker");
    // The same at the root, the other system's folders: not looked at.
    scriviBundle(sis / "Audio/Plug-Ins/HAL/Nome Qualsiasi.driver", "com.vendor.app.hal");
    fs::create_directories(sis / "ColorPickers/VendorApp.colorPicker");
    // A bundle whose Info.plist sits at its top, the second place read.
    scriviPlistAtomico(l.casa() / "Library/PDF Services/Stampa.pdfservice/Info.plist",
                       ValoreImpostazione{MappaImpostazioni{{"CFBundleIdentifier", testoPlist("com.vendor.app.pdf")}}});
    fs::create_directories(lib / "InputManagers/Safari.bundle");
    fs::remove(l.radice() / "usr/sbin/pkgutil");   // no installer database: the receipt stages find nothing

    const auto d = Disinstalla::cercaResti(app);
    const Resto* hal = trova(d, lib / "Audio/Plug-Ins/HAL/Nome Qualsiasi.driver");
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
    for (const auto& r : d.resti) EXPECT_FALSE(r.percorso.starts_with(sis.string() + "/")) << r.percorso;
    EXPECT_TRUE(std::none_of(d.resti.begin(), d.resti.end(), [](const Resto& r) { return r.pacchetto.has_value(); }));
}

}  // namespace
}  // namespace velto::prova
