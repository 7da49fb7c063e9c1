/*
 * Builds a small disk under a temporary root and checks which files the whole-disk walk hands to
 * the scan. The fixture moves the home inside that root, then runs the two stages in order: the
 * seal check decides which apps are sealed, and its list goes to the walk, which treats files
 * inside those apps differently. The tests compare the resulting list and counters with files made
 * to qualify by permission, name, place or first bytes, or to miss narrowly. A second case stops
 * the work partway.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "motore/Antivirus/DiscoIntero.h"
#include "motore/Antivirus/SigilliApp.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {
namespace fs = std::filesystem;
using prova::scriviFile;
constexpr long long MiB = 1 << 20;

const AvanzamentoScansione muto = [](std::string_view, std::int64_t, std::int64_t) {};
// 0xFEEDFACF in little-endian order, the magic of a 64-bit Mach-O program; 4 bytes of magic and 19
// of text make the 23.
const std::string machO("\xCF\xFA\xED\xFE" "resto del programma", 23);

void eseguibile(const fs::path& p) { fs::permissions(p, fs::perms::owner_exec, fs::perm_options::add); }

// A data volume with the home inside it, as on a real disk.
class DiscoInteroProva : public ::testing::Test {
protected:
    DiscoInteroProva() {
        Luoghi l = luoghi_.luoghi();
        l.casa = l.radice / "home/u";
        // The old user folders would still point at the previous home, while the first test puts
        // its quarantine under the new home's .local/share.
        for (fs::path* xdg : {&l.datiUtente, &l.configUtente, &l.cacheUtente}) xdg->clear();   // under the moved home
        fs::create_directories(l.casa);
        impostaLuoghi(l);
    }
    fs::path r(const char* p) const { return luoghi_.radice() / p; }
    fs::path c(const char* p) const { return luoghi_.radice() / "home/u" / p; }
    // The seal check, then the walk that skips the first bytes of the sealed apps, as the scan does.
    DiscoIntero percorri(const std::function<bool()>& ferma = [] { return false; }) {
        const std::string casa = luoghi().casa.string();
        // Stands in for the real signature check: no value means the seal holds, a text is the
        // reason it does not. The app's name alone decides, so the tests need no signed bundle.
        const auto verifica = [](const std::string& app) -> std::optional<std::string> {
            if (app.ends_with("Sigillata.app")) return std::nullopt;
            return "senza firma";
        };
        const SigilliApp sigilli = controllaSigilli(casa, verifica, false, ferma, muto);
        appControllate_ = sigilli.controllate;
        return percorriDiscoIntero(casa, sigilli.sigillate, ferma, muto);
    }
    static bool contiene(const std::vector<std::string>& l, const fs::path& p) {
        return std::find(l.begin(), l.end(), p.string()) != l.end();
    }
    prova::LuoghiDiProva luoghi_;
    int appControllate_ = 0;
};

// The same Mach-O bytes under a .jpg name are placed in a sealed app, an open app and Documents:
// the sealed copy must be left out, the other two listed.
TEST_F(DiscoInteroProva, SceltaPerPermessiNomiPostiETesta) {
    scriviFile(r("Applications/Sigillata.app/Contents/MacOS/prog"), "x");
    eseguibile(r("Applications/Sigillata.app/Contents/MacOS/prog"));
    scriviFile(r("Applications/Sigillata.app/Contents/Resources/foto.jpg"), machO);
    scriviFile(r("Applications/Aperta.app/Contents/Resources/foto.jpg"), machO);
    scriviFile(c("Documents/vacanze.jpg"), machO);
    scriviFile(c("Documents/senza-nome"), "#!/bin/sh\necho\n");
    scriviFile(c("Documents/copione.sh"), "echo\n");
    scriviFile(c("Documents/testo.txt"), "solo testo");
    // Starts like a script but is three bytes long: it counts as a file, yet is neither listed nor
    // among the heads read.
    scriviFile(c("Documents/tre"), "#!x");
    scriviFile(c("Documents/pacco.zip"), std::string("PK\x03\x04", 4) + "resto");
    // Downloads lists the small PDF by its place; at 20 MiB this one is not taken that way, so its
    // head is read and shows no program.
    prova::fileAllocato(c("Downloads/grande.bin"), 20 * MiB);
    scriviFile(c("Downloads/piccolo.pdf"), "pdf");
    // At 201 MiB it is still counted as a file, but its head is not read and it is not listed.
    prova::fileAllocato(c("Documents/enorme.bin"), 201 * MiB);
    scriviFile(r("Library/LaunchDaemons/d.plist"), "<plist/>");
    scriviFile(c(".local/share/velto/Quarantena/1/virus"), "x");
    eseguibile(c(".local/share/velto/Quarantena/1/virus"));
    fs::create_symlink(c("Documents/copione.sh"), c("Documents/collegamento.sh"));

    const DiscoIntero disco = percorri();
    const auto& lista = disco.daEsaminare;
    for (const fs::path& dentro : {r("Applications/Sigillata.app/Contents/MacOS/prog"), c("Documents/vacanze.jpg"),
                                   c("Documents/senza-nome"), c("Documents/copione.sh"), c("Downloads/piccolo.pdf"),
                                   r("Library/LaunchDaemons/d.plist"),
                                   r("Applications/Aperta.app/Contents/Resources/foto.jpg")})
        EXPECT_TRUE(contiene(lista, dentro)) << dentro;
    for (const fs::path& fuori : {r("Applications/Sigillata.app/Contents/Resources/foto.jpg"), c("Documents/testo.txt"),
                                  c("Documents/tre"), c("Documents/pacco.zip"), c("Downloads/grande.bin"),
                                  c("Documents/enorme.bin"), c(".local/share/velto/Quarantena/1/virus"),
                                  c("Documents/collegamento.sh")})
        EXPECT_FALSE(contiene(lista, fuori)) << fuori;
    // Both apps count as checked, including the one whose seal was refused.
    EXPECT_EQ(appControllate_, 2);
    EXPECT_EQ(disco.conteggi.file, 13);   // the quarantine is not walked; the link is not a file
    // Read: the open app's picture, the two in Documents, the text, the zip, the big download.
    EXPECT_EQ(disco.conteggi.testeLette, 6);
    EXPECT_EQ(disco.conteggi.archivi, 1);
    // Holds what the first bytes gave away, so copione.sh and the sealed app's executable, listed
    // for other reasons, are absent. Sorted here so that the order of the walk does not matter.
    auto trovati = disco.programmiTrovati;
    std::sort(trovati.begin(), trovati.end());
    EXPECT_EQ(trovati, (std::vector<std::string>{r("Applications/Aperta.app/Contents/Resources/foto.jpg").string(),
                                                 c("Documents/senza-nome").string(),
                                                 c("Documents/vacanze.jpg").string()}));
}

TEST_F(DiscoInteroProva, UnaFermataNelCamminoNonLeggeTeste) {
    scriviFile(c("a/programma"), "x");
    eseguibile(c("a/programma"));
    scriviFile(c("b/vacanze.jpg"), machO);
    int cartelle = 0;
    // The stop comes while the walk is under way.
    const DiscoIntero disco = percorri([&] { return ++cartelle > 4; });
    EXPECT_EQ(disco.conteggi.testeLette, 0);
    EXPECT_FALSE(contiene(disco.daEsaminare, c("b/vacanze.jpg")));
}

}  // namespace
}  // namespace velto
