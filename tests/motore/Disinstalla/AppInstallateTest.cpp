/*
 * Checks which app bundles are found in the Applications folders of a test root and home, and what
 * is read from them. trovaPacchettiApp gives the paths, while leggiAppInstallate gives entries
 * with name, version, maker, size and ownership. Each test writes bundles with a chosen property
 * list and executable, then mostly compares entries by position, so the sorting order matters even
 * where it is not the subject.
 */
#include "motore/Disinstalla/AppInstallate.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "motore/Analisi/PesoPercorso.h"
#include "supporto/Fixture.h"
#include "supporto/ProcessiDiProva.h"
#include "supporto/MachODiProva.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;

// The team appears both in the signature and in the certificate's name. The last argument, 1 <<
// 20, is 1,048,576 bytes, the least size the test of the properties expects.
std::string firmatoDeveloperId() {
    FirmaDiProva f;
    f.team = "ABCDE12345";
    f.cms = cmsDiProva("Developer ID Application: Esempio Software Inc. (ABCDE12345)", "ABCDE12345", "Esempio");
    return machOSottile(cpuX86_64, f, 1 << 20);
}

std::string firmatoAdHoc() {
    FirmaDiProva f;
    // The ad hoc bit of a macOS code signature. No team or certificate is set, so there is no
    // signer to read a maker from.
    f.flag = 0x2;
    return machOSottile(cpuArm64, f);
}

class AppInstallate : public ::testing::Test {
protected:
    LuoghiDiProva luoghi;
    std::string app() const { return (luoghi.radice() / "Applications").string(); }
    std::string appCasa() const { return (luoghi.casa() / "Applications").string(); }
};

TEST_F(AppInstallate, trovaPacchettiInOrdineEUnLivelloSotto) {
    fs::create_directories(app() + "/b.app");
    fs::create_directories(app() + "/Z.app");
    fs::create_directories(app() + "/Utility/Terminale.app");
    // Two folders below Applications, one too deep: it must not appear in the result.
    fs::create_directories(app() + "/Utility/Altro/Profondo.app");
    fs::create_directories(luoghi.radice() / "altrove/Vera.app");
    // A link to a bundle counts and is listed under the link's own path. The link to a plain
    // folder on the next line is not entered, or Vera.app would show up a second time.
    fs::create_symlink(luoghi.radice() / "altrove/Vera.app", app() + "/Collegata.app");
    fs::create_symlink(luoghi.radice() / "altrove", app() + "/Cartella collegata");
    const auto trovati = trovaPacchettiApp();
    // Order is by character code, so the capital Z comes before the small b.
    EXPECT_EQ(trovati, (std::vector<std::string>{app() + "/Collegata.app", app() + "/Utility/Terminale.app",
                                                 app() + "/Z.app", app() + "/b.app"}));

    fs::create_directories(appCasa() + "/Mia.app");
    // By name alone Mia.app would come before Z.app; the home's bundles follow those of the system
    // root.
    EXPECT_EQ(trovaPacchettiApp().back(), appCasa() + "/Mia.app");
}

TEST_F(AppInstallate, leggeVersioneFirmatarioEProprieta) {
    scriviPacchettoApp(app() + "/Editor.app",
                       {{"CFBundleIdentifier", "com.esempio.Editor"}, {"CFBundleShortVersionString", "2.1"}},
                       firmatoDeveloperId());
    scriviPacchettoApp(app() + "/fatta in casa.app", {{"CFBundleIdentifier", "org.casalinga.tool"}}, firmatoAdHoc());
    scriviPacchettoApp(app() + "/Nuda.app", {{"CFBundleIdentifier", "nuda"}},
                       machOSottile(cpuX86_64, std::nullopt));
    const auto lista = leggiAppInstallate();
    ASSERT_EQ(lista.size(), 3u);
    // Here case is ignored, unlike in trovaPacchettiApp: "fatta in casa" comes before "Nuda",
    // though a small f has a higher code than a capital N.
    EXPECT_EQ(lista[0].nome, "Editor");
    EXPECT_EQ(lista[0].versione, "2.1");
    // Taken from the certificate's name, without the "Developer ID Application:" prefix, the
    // "Inc." and the team in brackets.
    EXPECT_EQ(lista[0].casa, "Esempio Software");
    EXPECT_EQ(lista[0].bid, "com.esempio.Editor");
    EXPECT_GE(lista[0].byte, 1 << 20);
    EXPECT_EQ(lista[0].byte, pesaPercorso(lista[0].percorso)->liberabile);
    EXPECT_FALSE(lista[0].ultimoUso);
    EXPECT_FALSE(lista[0].tua);
    EXPECT_EQ(lista[1].nome, "fatta in casa");
    EXPECT_EQ(lista[1].versione, "");
    EXPECT_EQ(lista[1].casa, "Casalinga");   // ad hoc: no signer, so the identifier decides
    // An identifier with a single part is used as it stands, without the capital given to
    // "Casalinga".
    EXPECT_EQ(lista[2].casa, "nuda");
}

TEST_F(AppInstallate, lasciaFuoriPlistRottiEAppEscluse) {
    scriviPacchettoApp(app() + "/Senza.app", {{"CFBundleName", "x"}}, "");
    scriviPacchettoApp(app() + "/Vuoto.app", {{"CFBundleIdentifier", ""}}, "");
    scriviFile(app() + "/Rotto.app/Contents/Info.plist", "<plist><dict><key>CFBundle");
    // Eight bytes of binary header and three of junk make the length of 11: it looks like a binary
    // property list but has no content.
    scriviFile(app() + "/Binario.app/Contents/Info.plist", std::string("bplist00\xff\xfe\x01", 11));
    // Well formed, but its top level is an array, so there is no key to look up.
    scriviFile(app() + "/Lista.app/Contents/Info.plist",
               "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>a</string></array></plist>");
    fs::create_directories(app() + "/Manca.app");
    // The capitals show that the identifier is compared without regard to case.
    scriviPacchettoApp(app() + "/Safari.app", {{"CFBundleIdentifier", "COM.APPLE.Safari"}}, "");
    scriviPacchettoApp(app() + "/Claude.app", {{"CFBundleIdentifier", "com.anthropic.claudefordesktop"}}, "");
    scriviPacchettoApp(app() + "/Velto.app", {{"CFBundleIdentifier", "com.zelk.velto"}}, "");
    // Shares the first two parts with the excluded identifier above and still stays, so the
    // exclusion does not cover the whole prefix.
    scriviPacchettoApp(app() + "/Resta.app", {{"CFBundleIdentifier", "com.zelk.altro"}}, "");
    const auto lista = leggiAppInstallate();
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0].nome, "Resta");
    EXPECT_FALSE(lista[0].tua);   // our own identifier prefix counts only on our development machine

    ProprietarioApp proprietario;
    proprietario.macDelProprietario = true;
    EXPECT_TRUE(leggiAppInstallate(proprietario)[0].tua);
}

TEST_F(AppInstallate, tuaDalPortachiaviEOrdineStabile) {
    scriviPacchettoApp(app() + "/alfa.app", {{"CFBundleIdentifier", "a.b.uno"}}, firmatoDeveloperId());
    // Equal to "alfa" once case is ignored, so the tie keeps the order of discovery, root before
    // home. A comparison by character code would put this one first.
    scriviPacchettoApp(appCasa() + "/Alfa.app", {{"CFBundleIdentifier", "a.b.due"}}, "");
    scriviPacchettoApp(app() + "/Beta.app", {{"CFBundleIdentifier", "a.b.tre"}}, "");
    ProprietarioApp proprietario;
    // Only the first bundle is signed by this team. The other two have no signature to match, so
    // they are not marked as the person's own.
    proprietario.teamDelPortachiavi = {"ABCDE12345"};
    const auto lista = leggiAppInstallate(proprietario);
    ASSERT_EQ(lista.size(), 3u);
    EXPECT_EQ(lista[0].bid, "a.b.uno");
    EXPECT_TRUE(lista[0].tua);
    EXPECT_EQ(lista[1].bid, "a.b.due");
    EXPECT_FALSE(lista[1].tua);
    EXPECT_EQ(lista[2].nome, "Beta");
}

TEST_F(AppInstallate, diSistemaSoloSeDiRootENonScrivibile) {
    scriviPacchettoApp(app() + "/Mia.app", {{"CFBundleIdentifier", "x.y.mia"}}, "");
    const bool root = ::geteuid() == 0;
    auto lista = leggiAppInstallate();
    ASSERT_EQ(lista.size(), 1u);
    // As root every path is writable; as a user, a bundle of one's own is too.
    EXPECT_FALSE(lista[0].diSistema);
    if (!root) GTEST_SKIP() << "serve root per un pacchetto di root";
    // A root-owned bundle seen by an ordinary user: checked in a child that drops to nobody.
    ::chmod(luoghi.radice().c_str(), 0755);
    ::chmod(luoghi.radice().parent_path().c_str(), 0755);
    // The same bundle gave false to root above, so the answer depends on who asks as well as on
    // who owns it. The 0755 modes let the other user enter the folders and reach the bundle.
    EXPECT_TRUE(comeNessuno([] {
        const auto dentro = leggiAppInstallate();
        return dentro.size() == 1 && dentro[0].diSistema;
    }));
}

}  // namespace
}  // namespace velto::prova
