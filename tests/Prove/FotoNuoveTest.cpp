// The picture series of the newer pages and of the network panels, run by the
// harness: every file's name and size, none blank, the dark picture darker than
// its light twin, and the sample content drawn from the apps installed in the
// fixture root.
#include <gtest/gtest.h>

#include <QColor>

#include <optional>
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

std::set<std::string> coppie(const std::vector<std::string>& basi) {
    std::set<std::string> nomi;
    for (const auto& b : basi) nomi.insert({b + "-chiaro.png", b + "-scuro.png"});
    return nomi;
}

// Each base name in light and dark, of the given size (else of one size), none
// blank, the dark one darker.
void controllaCoppie(const fs::path& cartella, const std::vector<std::string>& basi, std::optional<QSize> dimensione) {
    for (const auto& b : basi) {
        const QImage chiara = leggiFoto(cartella / (b + "-chiaro.png")), scura = leggiFoto(cartella / (b + "-scuro.png"));
        EXPECT_EQ(chiara.size(), dimensione.value_or(chiara.size())) << b;
        EXPECT_EQ(scura.size(), chiara.size()) << b;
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
    const auto esito = g.esegui({"--nuove-foto", cartella.string()});
    ASSERT_EQ(esito.stato, 0) << esito.errore;
    const std::vector<std::string> basi{"rimedi", "accesso", "accesso-permesso", "aggiornamenti"};
    ASSERT_EQ(fileIn(cartella), coppie(basi));
    controllaCoppie(cartella, basi, QSize(892, 892));
    for (const auto& nome : coppie(basi))
        EXPECT_FALSE(fotoVuota(leggiFoto(cartella / nome).copy(66, 66, 760, 760))) << nome << ": the sheet has content";
}

TEST(FotoPagineNuove, DieciFotoDellaFinestraConLOmbra) {
    GiroProve g;
    const auto cartella = g.uscite / "pagine";
    const auto esito = g.esegui({"--foto-pagine-nuove", cartella.string()});
    ASSERT_EQ(esito.stato, 0) << esito.errore;
    const std::vector<std::string> basi{"1-rimedi", "2-servizi", "3-servizi-accesso", "4-disinstalla", "5-privacy"};
    ASSERT_EQ(fileIn(cartella), coppie(basi));
    controllaCoppie(cartella, basi, QSize(1200 + 140, 820 + 140));
}

TEST(FotoRete, DodiciFotoADoppiaScala) {
    GiroProve g;
    const auto cartella = g.uscite / "rete";
    ASSERT_EQ(g.esegui({"--rete-foto", cartella.string()}).stato, 0);
    std::set<std::string> attesi;
    for (const char* stato : {"ferma", "misura"}) {
        const std::string s = stato;
        const std::vector<std::string> pannello{"pannello-" + s}, stretta{"finestra-1000-" + s}, larga{"finestra-1600-" + s};
        for (const auto& nomi : {coppie(pannello), coppie(stretta), coppie(larga)}) attesi.insert(nomi.begin(), nomi.end());
        // The panel follows its own height; the two panels side by side are 1000
        // and 1600 points wide inside 36 points of margin.
        controllaCoppie(cartella, pannello, std::nullopt);
        controllaCoppie(cartella, stretta, std::nullopt);
        controllaCoppie(cartella, larga, std::nullopt);
        EXPECT_EQ(leggiFoto(cartella / ("finestra-1000-" + s + "-chiaro.png")).width(), 2 * 1072);
        EXPECT_EQ(leggiFoto(cartella / ("finestra-1600-" + s + "-chiaro.png")).width(), 2 * 1672);
        EXPECT_EQ(leggiFoto(cartella / ("pannello-" + s + "-chiaro.png")).width() % 2, 0) << "twice its size in points";
    }
    EXPECT_EQ(fileIn(cartella), attesi);
}

}  // namespace
}  // namespace velto::prova
