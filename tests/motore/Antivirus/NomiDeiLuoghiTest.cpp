#include "motore/Antivirus/NomiDeiLuoghi.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <pwd.h>

#include "piattaforma/Testo.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

TEST(NomiDeiLuoghi, NomeVisibileDalPacchettoPiuEsterno) {
    EXPECT_EQ(nomeVisibile("/Applications/Foto.app/Contents/Frameworks/Aiuto.app/Contents/MacOS/aiuto"), "Foto.app");
    EXPECT_EQ(nomeVisibile("/home/u/Downloads/fattura.pdf"), "fattura.pdf");
}

TEST(NomiDeiLuoghi, LuogoCartellaEFrase) {
    prova::LuoghiDiProva l;
    const std::string casa = l.casa().string();
    const std::string radice = l.radice().string();
    const passwd* pw = getpwuid(getuid());
    const std::string volumi = radice + "/media/" + (pw ? pw->pw_name : "");
    struct Caso {
        std::string percorso, luogo, cartella, frase;
    };
    const Caso casi[] = {
        {casa + "/Downloads/a.dmg", "Download", "Download", "in Download"},
        // One folder further down the folder is said: a namesake in Downloads itself reads otherwise.
        {casa + "/Downloads/terza/a.dmg", "~/Downloads/terza", "«terza»", "nella cartella «terza»"},
        // The downloads folder itself is not inside it.
        {casa + "/Downloads", "~", "~", "in ~"},
        {casa + "/Desktop/x", "Scrivania", "Scrivania", "sulla Scrivania"},
        {radice + "/Library/LaunchDaemons/x.plist", "servizi all'avvio", "servizi all'avvio", "fra i servizi all'avvio"},
        {radice + "/Users/Shared/x", "cartella condivisa", "cartella condivisa", "nella cartella condivisa"},
        {volumi + "/Chiavetta/dentro/x", "disco «Chiavetta»", "disco «Chiavetta»", "sul disco «Chiavetta»"},
        {casa + "/.config/chromium/Default/Extensions/abc/1/x.js", "estensioni del browser", "estensioni del browser",
         "fra le estensioni del browser"},
        {casa + "/Documents/Progetti/x.sh", "~/Documents/Progetti", "«Progetti»", "nella cartella «Progetti»"},
        {casa + "/x.sh", "~", "~", "in ~"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.percorso);
        EXPECT_EQ(nomeDelLuogo(c.percorso), c.luogo);
        EXPECT_EQ(cartellaOLuogo(c.percorso), c.cartella);
        EXPECT_EQ(fraseDelLuogo(c.percorso), c.frase);
    }
}

// An Italian desktop: the downloads folder is called as the file manager shows
// it, never by a name no folder of this home has; the desktop stays the Scrivania.
TEST(NomiDeiLuoghi, CartelleDelDesktopItaliano) {
    prova::LuoghiDiProva l;
    const std::string casa = l.casa().string();
    prova::scriviFile(l.casa() / ".config/user-dirs.dirs",
                      "XDG_DOWNLOAD_DIR=\"$HOME/Scaricati\"\nXDG_DESKTOP_DIR=\"$HOME/Scrivania\"\n");
    EXPECT_EQ(nomeDelLuogo(casa + "/Scaricati/a.deb"), "Scaricati");
    EXPECT_EQ(fraseDelLuogo(casa + "/Scaricati/a.deb"), "in Scaricati");
    EXPECT_EQ(nomeCartellaScaricati(), "Scaricati") << "the watchdog's list of watched places says the same";
    EXPECT_EQ(fraseDelLuogo(casa + "/Scrivania/x"), "sulla Scrivania");
    // The English folders, where they are too, are other folders: each is
    // named by its own name, never as the desktop's own.
    prova::scriviFile(l.casa() / "Downloads/a.deb", "");
    EXPECT_EQ(fraseDelLuogo(casa + "/Downloads/a.deb"), "nella cartella «Downloads»");
    prova::scriviFile(l.casa() / "Desktop/x", "");
    EXPECT_EQ(fraseDelLuogo(casa + "/Desktop/x"), "nella cartella «Desktop»");
    EXPECT_EQ(fraseDelLuogo(casa + "/Scrivania/x"), "sulla Scrivania");
}

// The downloads folder's own name is a name from outside: it reads as every
// view writes a name, a real U+202E and a typed "⏎" told apart.
TEST(NomiDeiLuoghi, IlNomeDeiScaricatiComeOgniNome) {
    prova::LuoghiDiProva l;
    for (const std::string cartella : {"Scari\xE2\x80\xAE<b>cati", "Scari\xE2\x8F\x8E<b>cati"}) {
        SCOPED_TRACE(cartella);
        prova::scriviFile(l.casa() / ".config/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/" + cartella + "\"\n");
        EXPECT_EQ(nomeCartellaScaricati(), nomeSenzaEquivoci(cartella));
        EXPECT_NE(nomeCartellaScaricati(), cartella);
        EXPECT_EQ(nomeDelLuogo((l.casa() / cartella / "a.deb").string()), nomeSenzaEquivoci(cartella));
    }
}

}  // namespace
}  // namespace velto
