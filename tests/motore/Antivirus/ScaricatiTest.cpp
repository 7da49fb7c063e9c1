// Installers and scripts of the last thirty days in Downloads and on the
// Desktop: how deep each place is walked, where each file came from, and the
// downloads that lost their quarantine mark.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>

#include "motore/Antivirus/Scaricati.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;
using Livello = ControlloMac::Livello;

void conData(const fs::path& p, double giorniFa) {
    const auto quando = fs::file_time_type::clock::now() - std::chrono::seconds(static_cast<long>(giorniFa * 86400));
    fs::last_write_time(p, quando);
}

// Addresses and quarantine marks kept in the test instead of on the files.
struct FontiFinte {
    std::map<std::string, std::vector<std::string>> indirizzi;
    std::map<std::string, std::int64_t> segni;
    FontiProvenienza fonti() const {
        return {[this](const std::string& p) {
                    const auto it = indirizzi.find(p);
                    return it == indirizzi.end() ? std::vector<std::string>{} : it->second;
                },
                [this](const std::string& p) -> std::optional<std::int64_t> {
                    const auto it = segni.find(p);
                    return it == segni.end() ? 0 : it->second;
                }};
    }
};

TEST(Scaricati, ProfonditaETipi) {
    LuoghiDiProva luoghi;
    const fs::path s = luoghi.casa() / "Downloads", d = luoghi.casa() / "Desktop";
    EXPECT_EQ(controllaScaricati().front().valore, "nessuno");
    for (const char* f : {"sotto/ieri.pkg", "sotto/giu/profondo.pkg", "Immagine.DMG", "vecchio.dmg", "foto.jpg",
                          "pacchetto.deb"})
        scriviFile(s / f, "x");
    fs::create_directories(s / "Prova.APP/Contents");
    scriviFile(s / "Prova.APP/Contents/dentro.sh", "x");
    scriviFile(d / "disco.dmg", "x");
    scriviFile(d / "cartella/nascosto.dmg", "x");
    conData(s / "vecchio.dmg", 31);
    conData(s / "sotto/ieri.pkg", 1);
    const auto righe = controllaScaricati(FontiFinte{}.fonti());
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].livello, Livello::info);
    EXPECT_EQ(righe[0].valore, "5");
    std::vector<std::string> nomi;
    for (const auto& r : righe[0].dettagli) nomi.push_back(r.substr(0, r.find(" · ")));
    // Newest first; the day-old package last.
    EXPECT_EQ(nomi.back(), "~/Downloads/sotto/ieri.pkg");
    std::sort(nomi.begin(), nomi.end());
    EXPECT_EQ(nomi, (std::vector<std::string>{"~/Desktop/disco.dmg", "~/Downloads/Immagine.DMG", "~/Downloads/Prova.APP",
                                              "~/Downloads/pacchetto.deb", "~/Downloads/sotto/ieri.pkg"}));
    // No address on the file: where it came from is not known, and the line says only that.
    EXPECT_TRUE(righe[0].dettagli[0].ends_with(" · senza sito di provenienza"));
}

TEST(Scaricati, CopioniDaInternetESegnoPerso) {
    LuoghiDiProva luoghi;
    const fs::path s = luoghi.casa() / "Downloads";
    scriviFile(s / "installa.sh", "#!/bin/sh\n");
    scriviFile(s / "mio.sh", "#!/bin/sh\n");
    scriviFile(s / "app.dmg", "x");
    FontiFinte finte;
    finte.indirizzi[(s / "installa.sh").string()] = {"non un indirizzo", "https://cattivo.example/x/installa.sh"};
    finte.indirizzi[(s / "app.dmg").string()] = {"https://buono.example/app.dmg"};
    finte.segni[(s / "app.dmg").string()] = 61;
    const auto righe = controllaScaricati(finte.fonti());
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[0].livello, Livello::attenzione);
    EXPECT_TRUE(righe[0].spiegazione.ends_with(" C'è un copione scaricato da internet: guardalo bene."));
    EXPECT_EQ(righe[1].titolo, "Scaricati senza il segno di provenienza");
    EXPECT_EQ(righe[1].dettagli, std::vector<std::string>{"~/Downloads/installa.sh · da cattivo.example"});

    // Where the system marks no download, a missing mark says nothing.
    FontiProvenienza senzaSegni = finte.fonti();
    senzaSegni.segno = [](const std::string&) { return std::nullopt; };
    EXPECT_EQ(controllaScaricati(senzaSegni).size(), 1u);
}

TEST(Scaricati, QuarantaRighe) {
    LuoghiDiProva luoghi;
    for (int i = 0; i < 45; ++i) scriviFile(luoghi.casa() / ("Downloads/f" + std::to_string(i) + ".pkg"), "x");
    const auto riga = controllaScaricati(FontiFinte{}.fonti()).front();
    EXPECT_EQ(riga.valore, "45");
    EXPECT_EQ(riga.dettagli.size(), 40u);
}

// Odd entries are judged by name and date only: nothing is opened, no link is followed.
TEST(Scaricati, VociStrane) {
    LuoghiDiProva luoghi;
    const fs::path s = luoghi.casa() / "Downloads";
    fs::create_directories(s);
    ::mkfifo((s / "tubo.sh").c_str(), 0600);
    fs::create_symlink("giro.dmg", s / "giro.dmg");
    fs::create_directory_symlink(s, s / "anello");
    scriviFile(s / "vero.pkg", "x");
    const auto righe = controllaScaricati(FontiFinte{}.fonti());
    std::vector<std::string> nomi;
    for (const auto& r : righe[0].dettagli) nomi.push_back(r.substr(0, r.find(" · ")));
    std::sort(nomi.begin(), nomi.end());
    EXPECT_EQ(nomi, (std::vector<std::string>{"~/Downloads/giro.dmg", "~/Downloads/tubo.sh", "~/Downloads/vero.pkg"}));
}

// The address that Linux browsers and wget write on the file itself.
TEST(Scaricati, IndirizzoScrittoSulFile) {
    CartellaTemporanea t;
    scriviFile(t / "f.sh", "x");
    const std::string url = "https://esempio.org/f.sh";
    if (::setxattr((t / "f.sh").c_str(), "user.xdg.origin.url", url.data(), url.size(), 0) != 0)
        GTEST_SKIP() << "questo file system non tiene attributi utente";
    EXPECT_EQ(sitoDiProvenienza((t / "f.sh").string()), "esempio.org");
    EXPECT_EQ(sitoDiProvenienza((t / "manca").string()), std::nullopt);
}

}  // namespace
}  // namespace velto::prova
