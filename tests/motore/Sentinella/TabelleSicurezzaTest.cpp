// An app bundle's main executable (never a path out of the bundle), and an
// extension's place in the list of malicious ones.
#include <gtest/gtest.h>

#include "motore/Antivirus/CartellaRegole.h"
#include "motore/Sentinella/TabelleSicurezza.h"
#include "motore/Disinstalla/MacDelProprietario.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;

// Writes only the Info.plist, so each test decides whether the executable it names also exists
// under Contents/MacOS.
void pacchetto(const fs::path& app, const std::string& eseguibile) {
    scriviFile(app / "Contents/Info.plist",
               "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleExecutable</key><string>" + eseguibile +
                   "</string></dict></plist>");
}

TEST(TabelleSicurezza, EseguibileDellApp) {
    CartellaTemporanea t;
    pacchetto(t / "Buona.app", "Buona");
    scriviFile(t / "Buona.app/Contents/MacOS/Buona", "x");
    // From Fuga.app/Contents/MacOS the three ".." climb to Contents, Fuga.app and then the
    // temporary folder, so the name lands on the .ssh/id_rsa written next.
    pacchetto(t / "Fuga.app", "../../../.ssh/id_rsa");
    scriviFile(t / ".ssh/id_rsa", "segreto");
    // With this folder and the target both on disk the path really resolves, so a refusal cannot
    // come from a missing file.
    fs::create_directories(t / "Fuga.app/Contents/MacOS");
    pacchetto(t / "Sparita.app", "Sparita");
    // A name that is only ".." means the parent folder, not a file in MacOS.
    pacchetto(t / "Punto.app", "..");
    scriviFile(t / "Rotta.app/Contents/Info.plist", "non un plist");
    EXPECT_EQ(eseguibileDellApp((t / "Buona.app").string()), (t / "Buona.app/Contents/MacOS/Buona").string());
    // Sparita.app names an executable that was never written, and Manca.app does not exist at all.
    for (const char* app : {"Fuga.app", "Sparita.app", "Punto.app", "Rotta.app", "Manca.app"})
        EXPECT_FALSE(eseguibileDellApp((t / app).string())) << app;
}

TEST(TabelleSicurezza, ListaNera) {
    LuoghiDiProva luoghi;
    const std::string malware(32, 'a'), adware(32, 'b'), spia(32, 'c');
    // One entry per line, tab-separated: the 32-character identifier, the category, then a name.
    scriviFile(RegoleAggiornate::fileEstensioni(),
               malware + "\tMalware\tLadro\n" + adware + "\tAdware\tPubblicità\n" + spia + "\tSpyware\tSpia\n");
    const auto m = cercaNellaListaNera(malware);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->categoria, "Malware");
    EXPECT_EQ(m->livello, EsitoArrivo::Livello::pericoloso);
    EXPECT_EQ(cercaNellaListaNera(adware)->livello, EsitoArrivo::Livello::sospetto);
    // Being listed is not enough: the Spyware category gives no result.
    EXPECT_FALSE(cercaNellaListaNera(spia));
    // Identifiers match whole: 31 or 33 letters "a" do not find the entry of 32.
    EXPECT_FALSE(cercaNellaListaNera(malware.substr(1)));
    EXPECT_FALSE(cercaNellaListaNera(malware + "a"));
    // A list handed in is used instead of the file.
    EXPECT_FALSE(cercaNellaListaNera(malware, ListaEstensioniMalevole{}));
}

// Without the owner's certificates this is nobody's own Mac.
TEST(TabelleSicurezza, MacDiAltri) {
    LuoghiDiProva luoghi;
    EXPECT_FALSE(riconosciMacDelProprietario());
    // The PEM markers are right but "xx" is no certificate, so a file merely being there must not
    // count.
    scriviFile(cartellaCertificatiProprietario() / "rotto.pem", "-----BEGIN CERTIFICATE-----\nxx\n-----END CERTIFICATE-----\n");
    EXPECT_FALSE(riconosciMacDelProprietario());
    EXPECT_FALSE(strumentoDelProprietario("/Applications/Velto.app/"));
}

}  // namespace
}  // namespace velto::prova
