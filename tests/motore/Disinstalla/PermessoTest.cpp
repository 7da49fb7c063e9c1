/*
 * Checks which paths the uninstaller may remove, and which of them the current user is able to
 * remove. A table of paths built on the fixture's home and root goes through restoPermesso row by
 * row. The per-user folders that Darwin hands out are tested through a replaceable lookup
 * function; that function is shared state, so a test that installs one has to take it out again.
 * The last test turns from policy to the file system and looks at the folder around the entry.
 */
#include "motore/Disinstalla/Permesso.h"

#include <gtest/gtest.h>

#include "motore/Disinstalla/Identita.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {

// The test itself creates none of the listed entries, so a verdict cannot depend on their being
// there. The pattern to keep is that a shared folder is refused while an entry inside it may pass:
// .config/autostart gives false, .config/autostart/vendorapp.desktop gives true.
TEST(RestoPermesso, LuoghiProtettiRadiciEComponenti) {
    LuoghiDiProva l;   // its home lies three or more components deep
    const std::string h = l.casa().string();
    const std::string r = l.radice().string();
    const struct {
        std::string percorso;
        bool permesso;
    } casi[] = {
        {h + "/Library/Caches/com.v.app", true},
        {h + "/Library/Caches", false},                         // the folder itself, whatever the home's depth
        {h + "/Library", false},
        {h + "/Library/Keychains/x.db", false},
        {h + "/.local/share/velto/x", false},                  // Velto's own data and cache
        {h + "/.cache/velto/x", false},
        {h + "/Library/Application Support/Velto/x", true},    // an old folder of that name is not Velto's
        {h + "/Library/Application Support/Claude", false},
        {h + "/Documents/app", false},
        {h + "/Library/Application Support/com.apple.TextEdit", false},
        {h + "/Library/Application Support/GROUP.com.apple.x/y", false},
        {h + "/Library/Application Support/Safari", false},
        {h + "/Library/Application Support/Vendor", true},
        {r + "/Library/Application Support/Xcode", false},      // allowed root, Apple's folder
        {r + "/Library/Application Support/Vendor", true},
        {r + "/Library/Caches", false},
        {r + "/Library/Caches/com.v.app", true},
        {r + "/var/db/receipts/com.v.pkg.plist", true},
        {r + "/usr/local/bin/tool", false},                     // no allowed root
        {r + "/System/Library/Caches/x", false},
        {h + "/Library/Caches/com.v.app/../../../Documents", false},   // a tool's path climbing out
        {h + "/Library/Caches/./com.v.app", false},
        {h + "/Library/Caches//com.v.app", false},
        {h + "/Library/Caches/com.v.app/", false},
        {h + "/.config/vendorapp", true},
        {h + "/.config", false},
        {h + "/.config/autostart", false},                      // shared by every app
        {h + "/.config/autostart/vendorapp.desktop", true},
        {h + "/.local/share/applications/vendorapp.desktop", true},
        {h + "/.local/share/Trash/files/x", false},
        {h + "/.local/share/keyrings/login.keyring", false},
        {h + "/.local/share/flatpak/app/org.v.App", false},     // Flatpak's own tool removes it
        {h + "/.var/app", false},
        {h + "/.var/app/org.v.App", true},
        {h + "/.cache/vendorapp", true},
        {h + "/.ssh/id_ed25519", false},
        {"relative/path", false},
    };
    for (const auto& c : casi) EXPECT_EQ(Disinstalla::restoPermesso(c.percorso), c.permesso) << c.percorso;
}

TEST(RestoPermesso, CartelleDelloUtenteSoloQuandoIlSistemaLeDa) {
    LuoghiDiProva l;
    const std::string cache = (l.radice() / "var/folders/ab/cd/C").string();
    EXPECT_FALSE(Disinstalla::restoPermesso(cache + "/com.v.app"));
    // The lambda holds cache by reference, so it must be uninstalled before this test returns; the
    // nullptr below does that.
    Disinstalla::impostaCartellaDarwin([&](int nome) -> std::optional<std::string> {
        if (nome == 65538) return cache + "/";   // the system may give a trailing "/"
        return std::nullopt;
    });
    // The folder comes back without its trailing slash, so a path built from it has no double
    // slash, which restoPermesso refuses.
    EXPECT_EQ(Disinstalla::cartellaDarwin(65538), cache);
    EXPECT_EQ(Disinstalla::cartellaDarwin(65537), std::nullopt);
    EXPECT_TRUE(Disinstalla::restoPermesso(cache + "/com.v.app"));
    Disinstalla::impostaCartellaDarwin(nullptr);
    EXPECT_EQ(Disinstalla::cartellaDarwin(65538), std::nullopt);
}

TEST(RimovibileDaTe, GenitoreECartellaScrivibili) {
    LuoghiDiProva l;
    scriviFile(l.casa() / "dentro/file", "x");
    EXPECT_TRUE(Disinstalla::rimovibileDaTe((l.casa() / "dentro/file").string()));
    // A missing entry still counts as removable, because the folder that would hold it is
    // writable.
    EXPECT_TRUE(Disinstalla::rimovibileDaTe((l.casa() / "dentro/assente").string()));
    // With no slash there is no parent folder to look at, and the answer is no.
    EXPECT_FALSE(Disinstalla::rimovibileDaTe("senza-barra"));
}

}  // namespace
}  // namespace velto::prova
