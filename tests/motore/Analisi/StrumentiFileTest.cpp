/*
 * Tests the file helpers of the analysis: which paths must not be touched, how paths are
 * normalised, and how folders are listed, typed and dated. Most cases build a small tree in a
 * temporary folder and compare the answers with dates set by hand. Clock and reserved folders are
 * settings shared by the whole process, so a test that changes them puts them back.
 */
#include "motore/Analisi/StrumentiFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <fcntl.h>

#include "motore/Analisi/PercorsoIntoccabile.h"
#include "motore/Analisi/PesoPercorso.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using prova::CartellaTemporanea;
using prova::LuoghiDiProva;
using prova::scriviFile;

// Sets access and modification time to the same whole second; with the nofollow flag a link would
// be dated itself, not its target.
void dataFile(const fs::path& p, std::int64_t secondiDal1970) {
    timespec t[2] = {{secondiDal1970, 0}, {secondiDal1970, 0}};
    utimensat(AT_FDCWD, p.c_str(), t, AT_SYMLINK_NOFOLLOW);
}

// Momento counts from a different zero than Unix time, so the difference is taken off before
// comparing.
Momento m(std::int64_t secondiDal1970) { return {static_cast<double>(secondiDal1970) - Momento::differenza1970}; }

TEST(PercorsoIntoccabile, CasiDellElenco) {
    LuoghiDiProva luoghi;
    const std::string casa = luoghi.casa().string();
    const std::string radice = luoghi.radice().string();
    fs::create_directories(luoghi.casa() / "Library/Caches/app");
    fs::create_directory_symlink("/etc", luoghi.casa() / "Library/Caches/traditore");
    // The link may be made before Documents exists, since creating a symlink does not check its
    // target.
    fs::create_directory_symlink(luoghi.casa() / "Documents", luoghi.casa() / "Scorciatoia");
    fs::create_directories(luoghi.casa() / "Documents");

    // Each path is paired with whether it is protected. Names match by whole component: /System is
    // protected and /Systemi is not, WALLETS is (case is ignored) and wallets-vecchi is not. Some
    // folders are protected only as themselves, like Documents, whose letter is free; others with
    // all the listed content, like /usr. Dots are resolved first: Library/Caches/app/../.. is
    // Library, hence true. A relative path counts as protected.
    const std::pair<std::string, bool> casi[] = {
        {"/System/Library/Caches/com.apple.coresymbolicationd", true},
        {"/System/Library/Caches/altro", true},
        {"/System", true},
        {"/Systemi/x", false},
        {casa + "/Library", true},
        {casa + "/Library/", true},
        {casa + "/Library/Caches/app", false},
        {casa + "/Documents/", true},
        {casa + "//Documents/./", true},
        {casa + "/Documents/lettera.txt", false},
        {casa + "/Library/Caches/app/../..", true},
        {"~", true},
        {"~/Downloads", true},
        {"~/Downloads/x.dmg", false},
        {"/", true},
        {casa + "/Pictures/Foto.PhotosLibrary/x", true},
        {casa + "/Soldi/WALLETS", true},
        {casa + "/Soldi/wallets-vecchi", false},
        {casa + "/vm/win.utm/disco", true},
        {casa + "/Pictures/Photos Library.photoslibrary", true},
        {casa + "/.local/share/velto/Quarantena/1", true},
        {casa + "/Desktop/Personale/x", true},
        {casa + "/.claude/projects", true},
        {casa + "/Library/Keychains/login.keychain-db", true},
        {radice + "/Applications", true},
        {radice + "/Applications/Prova.app", false},
        {radice + "/Library", true},
        {radice + "/System/Library", true},
        {"/usr", true},
        {"/usr/share/doc", true},
        {"/etc/passwd", true},
        {"/lib64/ld.so", true},
        {"/var/lib/dpkg", true},
        {"/var/cache/apt", false},
        {"/proc/1", true},
        {"/tmp/qualcosa", false},
        // Protected where it resolves, whatever it is called.
        {casa + "/Library/Caches/traditore/passwd", true},
        {casa + "/Library/Caches/traditore", true},
        {casa + "/Scorciatoia", true},
        {casa + "/Scorciatoia/lettera.txt", false},
        {"relativo/percorso", true},
    };
    for (const auto& [percorso, atteso] : casi) EXPECT_EQ(percorsoIntoccabile(percorso), atteso) << percorso;
}

TEST(PercorsoIntoccabile, Standardizzazione) {
    LuoghiDiProva luoghi;
    EXPECT_EQ(percorsoStandard("~/a//b/./c/"), luoghi.casa().string() + "/a/b/c");
    // The third step up has nothing left to remove and stays at the root.
    EXPECT_EQ(percorsoStandard("/a/b/../../.."), "/");
    EXPECT_EQ(percorsoStandard("/a/../b/"), "/b");
    // Only a bare tilde means the home; one followed by a user name is left as it is.
    EXPECT_EQ(percorsoStandard("~utente/x"), "~utente/x");
}

TEST(StrumentiFile, ElencaETipi) {
    CartellaTemporanea t;
    scriviFile(t / "c/uno", "1");
    scriviFile(t / "c/due", "2");
    fs::create_symlink(t / "c", t / "l");
    auto nomi = elencaCartella((t / "c").string());
    std::sort(nomi.begin(), nomi.end());
    EXPECT_EQ(nomi, (std::vector<std::string>{"due", "uno"}));
    EXPECT_TRUE(elencaCartella((t / "c/uno").string()).empty());
    EXPECT_TRUE(elencaCartella((t / "manca").string()).empty());

    // The same folder listed two names a moment ago, so the empty answer comes from this setting.
    // It outlives the test unless cleared.
    impostaCartelleRiservate({(t / "c").string()});
    EXPECT_TRUE(elencaCartella((t / "c").string()).empty());
    impostaCartelleRiservate({});

    EXPECT_TRUE(haTipoFile((t / "c").string(), TipoFile::cartella));
    // The link is judged as a link, even though it points to a folder.
    EXPECT_TRUE(haTipoFile((t / "l").string(), TipoFile::collegamentoSimbolico));
    EXPECT_FALSE(haTipoFile((t / "l").string(), TipoFile::cartella));
    EXPECT_FALSE(haTipoFile((t / "manca").string(), TipoFile::cartella));
}

TEST(StrumentiFile, DateEProfondita) {
    CartellaTemporanea t;
    scriviFile(t / "a/b/c/profondo.txt", "x");
    scriviFile(t / "a/vicino.txt", "x");
    // Dates come after all the files are written, because adding an entry renews its folder's
    // modification time.
    dataFile(t / "a/b/c/profondo.txt", 1700000900);
    dataFile(t / "a/b/c", 1700000100);
    dataFile(t / "a/b", 1700000200);
    dataFile(t / "a/vicino.txt", 1700000300);
    dataFile(t / "a", 1700000000);
    const std::string a = (t / "a").string();
    EXPECT_EQ(dataModifica(a), m(1700000000));
    // The second argument is how many levels down to look. Level 0 sees only the folder (…000),
    // level 1 adds vicino.txt (…300) and b (…200), level 2 adds c (…100) and changes nothing,
    // level 3 reaches profondo.txt (…900).
    EXPECT_EQ(ultimaModifica(a, 0), m(1700000000));
    EXPECT_EQ(ultimaModifica(a, 1), m(1700000300));
    EXPECT_EQ(ultimaModifica(a, 2), m(1700000300));
    EXPECT_EQ(ultimaModifica(a, 3), m(1700000900));
    EXPECT_FALSE(ultimaModifica((t / "manca").string(), 2));
    EXPECT_FALSE(dataPiuRecente({}));
    EXPECT_EQ(dataPiuRecente({m(5), m(9), m(7)}), m(9));
    EXPECT_FALSE(ultimoUsoSpotlight(a));
}

TEST(StrumentiFile, GiorniDa) {
    auto finto = std::make_shared<OrologioFinto>(istanteDaSecondi(1800000000));
    impostaOrologio(finto);
    // Only full days of 86,400 seconds count: 36 hours give 1, and one second short of a day gives
    // 0. A date ahead of the clock gives a negative number.
    EXPECT_EQ(giorniDa(m(1800000000 - 36 * 3600)), 1);
    EXPECT_EQ(giorniDa(m(1800000000 - 86399)), 0);
    EXPECT_EQ(giorniDa(m(1800000000 - 86400)), 1);
    EXPECT_EQ(giorniDa(m(1800000000 + 86400 * 2)), -2);
    EXPECT_FALSE(giorniDa(std::nullopt));
    // The clock is shared, so leaving the fake one would freeze time for the tests that follow.
    impostaOrologio(std::make_shared<OrologioDiSistema>());
}

TEST(StrumentiFile, NomiTuttiCorrispondono) {
    const std::regex ric("^IMG_\\d+");
    // An empty list counts as matching, so a caller that needs at least one name must check for
    // it.
    EXPECT_TRUE(nomiTuttiCorrispondono({}, ric));
    EXPECT_TRUE(nomiTuttiCorrispondono({"/a/IMG_1.jpg", "IMG_22.heic"}, ric));
    // Only the last component is tested: here it is foto.jpg, and the folder IMG_1 does not help.
    EXPECT_FALSE(nomiTuttiCorrispondono({"/a/IMG_1/foto.jpg"}, ric));
    // The pattern may match anywhere in the name; it takes a caret to tie it to the start.
    EXPECT_TRUE(nomiTuttiCorrispondono({"/a/x/copia IMG_3"}, std::regex("IMG_\\d")));
}

}  // namespace
}  // namespace velto
