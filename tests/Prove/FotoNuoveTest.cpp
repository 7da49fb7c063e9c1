// The two picture series of the newer pages, run by the harness: every file's
// name and size, none blank, the dark picture darker than its light twin, and
// the sample content drawn from the apps installed in the fixture root.
#include <gtest/gtest.h>

#include <QColor>

#include <set>

#include "FotoProva.h"
#include "GiroProve.h"

namespace velto::prova {
namespace {
namespace fs = std::filesystem;

std::set<std::string> fileIn(const fs::path& cartella) {
    std::set<std::string> nomi;
    for (const auto& voce : fs::directory_iterator(cartella)) nomi.insert(voce.path().filename().string());
    return nomi;
}

double lucentezzaMedia(const QImage& foto) {
    double somma = 0;
    for (int y = 0; y < foto.height(); y += 4)
        for (int x = 0; x < foto.width(); x += 4) somma += QColor(foto.pixel(x, y)).lightnessF();
    return somma / ((foto.width() + 3) / 4 * ((foto.height() + 3) / 4));
}

// Each base name in light and dark, of the given size, none blank, the dark one darker.
void controllaCoppie(const fs::path& cartella, const std::vector<std::string>& basi, QSize dimensione) {
    std::set<std::string> attesi;
    for (const auto& b : basi) attesi.insert({b + "-chiaro.png", b + "-scuro.png"});
    ASSERT_EQ(fileIn(cartella), attesi);
    for (const auto& b : basi) {
        const QImage chiara = leggiFoto(cartella / (b + "-chiaro.png")), scura = leggiFoto(cartella / (b + "-scuro.png"));
        EXPECT_EQ(chiara.size(), dimensione) << b;
        EXPECT_EQ(scura.size(), dimensione) << b;
        EXPECT_FALSE(fotoVuota(chiara)) << b;
        EXPECT_FALSE(fotoVuota(scura)) << b;
        EXPECT_LT(lucentezzaMedia(scura), lucentezzaMedia(chiara)) << b;
    }
}

void installaApp(GiroProve& g, const std::string& nome) {
    scriviFile(g.luoghi.radice() / ("Applications/" + nome + ".app/Contents/Info.plist"),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
               "<key>CFBundleIdentifier</key><string>it.esempio." + nome + "</string></dict></plist>");
}

TEST(FotoNuove, OttoFogliDalleAppInstallateInUnaCartellaNuova) {
    GiroProve g;
    // Four login-item names and five update names among them.
    for (const char* nome : {"Arc", "Figma", "Rectangle", "Shottr", "Spotify", "Telegram"}) installaApp(g, nome);
    const auto cartella = g.uscite / "a/b/nuove";
    ASSERT_EQ(g.esegui({"--nuove-foto", cartella.string()}).stato, 0);
    controllaCoppie(cartella, {"rimedi", "accesso", "accesso-permesso", "aggiornamenti"}, QSize(892, 892));
}

TEST(FotoPagineNuove, DieciFotoDellaFinestraConLOmbra) {
    GiroProve g;
    const auto cartella = g.uscite / "pagine";
    ASSERT_EQ(g.esegui({"--foto-pagine-nuove", cartella.string()}).stato, 0);
    controllaCoppie(cartella, {"1-rimedi", "2-servizi", "3-servizi-accesso", "4-disinstalla", "5-privacy"},
                    QSize(1200 + 140, 820 + 140));
}

}  // namespace
}  // namespace velto::prova
