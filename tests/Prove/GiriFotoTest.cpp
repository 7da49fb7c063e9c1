// The photo tours run end to end in the harness executable on fixture homes:
// the names, sizes and content of their pictures, the uninstaller's listing,
// a rerun over old pictures, and the folders they cannot use.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <regex>
#include <set>

#include "../motore/Disinstalla/FixtureDisinstalla.h"
#include "FotoProva.h"
#include "GiroProve.h"
#include "Prove/RestiFoto.h"
#include "motore/Monitor/TestiPannello.h"

namespace velto::prova {
namespace {
namespace fs = std::filesystem;

std::set<std::string> nomiIn(const fs::path& cartella) {
    std::set<std::string> nomi;
    for (const auto& voce : fs::directory_iterator(cartella)) nomi.insert(voce.path().filename().string());
    return nomi;
}

// The average lightness (0…255) of a grid of pixels: dark pictures sit well below light ones.
double luce(const QImage& foto) {
    double somma = 0;
    int n = 0;
    for (int y = 0; y < foto.height(); y += 7)
        for (int x = 0; x < foto.width(); x += 7, ++n) somma += QColor(foto.pixel(x, y)).lightness();
    return n ? somma / n : 0;
}

QImage foto(const fs::path& file) { return leggiFoto(file); }

// Every named picture exists, has the size and shows something.
void fotoGiuste(const fs::path& cartella, const std::vector<std::string>& nomi, QSize dimensione) {
    for (const auto& nome : nomi) {
        const QImage f = foto(cartella / nome);
        ASSERT_FALSE(f.isNull()) << nome;
        EXPECT_EQ(f.size(), dimensione) << nome;
        EXPECT_FALSE(fotoVuota(f)) << nome;
    }
}

void piuScura(const fs::path& cartella, const std::string& chiara, const std::string& scura) {
    EXPECT_LT(luce(foto(cartella / scura)) + 40, luce(foto(cartella / chiara))) << scura << " against " << chiara;
}

TEST(GiriFoto, GiroScriveLeSediciFotoESostituisceLeVecchie) {
    GiroProve g;
    const auto cartella = g.uscite / "giro";
    scriviFile(cartella / "1-sezioni.png", "una foto di prima");
    ASSERT_EQ(g.esegui({"--giro", cartella.string()}).stato, 0);
    const std::vector<std::string> nomi{
        "1-sezioni.png",       "2-giro-spazio.png",  "3-giro-sicurezza.png",  "4-giro-prestazioni.png",
        "5-resoconto.png",     "6-resoconto-scuro.png", "7-conferma.png",     "7a-chiudi.png",
        "7a-chiudi-scuro.png", "7a-chiudi-meta.png", "7b-lavoro.png",         "7b-lavoro-scuro.png",
        "8-spazio.png",        "8-spazio-scuro.png", "9-spazio-conferma.png", "9b-spazio-lavoro.png"};
    EXPECT_EQ(nomiIn(cartella), std::set<std::string>(nomi.begin(), nomi.end()));
    fotoGiuste(cartella, nomi, QSize(1200, 820));
    piuScura(cartella, "5-resoconto.png", "6-resoconto-scuro.png");
    piuScura(cartella, "8-spazio.png", "8-spazio-scuro.png");
    piuScura(cartella, "7a-chiudi.png", "7a-chiudi-scuro.png");
    // The sheet's veil darkens the window behind it.
    EXPECT_LT(luce(foto(cartella / "7a-chiudi.png")), luce(foto(cartella / "7-conferma.png")));
}

TEST(GiriFoto, PuntiniDueFotoAUnoVirgolaQuattroPerPunto) {
    GiroProve g;
    const auto cartella = g.uscite / "puntini";
    ASSERT_EQ(g.esegui({"--puntini", cartella.string()}).stato, 0);
    EXPECT_EQ(nomiIn(cartella), (std::set<std::string>{"puntini-chiaro.png", "puntini-scuro.png"}));
    for (const char* nome : {"puntini-chiaro.png", "puntini-scuro.png"}) {
        const QImage f = foto(cartella / nome);
        // Margins of 40, the panel, 36 between, the window of 1200 × 820.
        EXPECT_EQ(f.width(), qRound((40 + Pannello::larghezza + 36 + 1200 + 40) * 1.4)) << nome;
        EXPECT_GE(f.height(), qRound((40 + 820 + 40) * 1.4)) << nome;
        EXPECT_FALSE(fotoVuota(f)) << nome;
    }
    piuScura(cartella, "puntini-chiaro.png", "puntini-scuro.png");
}

// Three bundles of one vendor written in two cases, one of a vendor of its own,
// and leftovers of the first in the home's library.
struct AppDiProva {
    fs::path app;
    explicit AppDiProva(GiroProve& g) : app(g.luoghi.radice() / "Applications") {
        scriviBundle(app / "Acrobat.app", "com.adobe.acrobat");
        scriviBundle(app / "Bridge.app", "com.ADOBE.bridge");
        scriviBundle(app / "Lightroom.app", "com.adobe.lightroom");
        scriviBundle(app / "Zeta.app", "zeta");
        const fs::path lib = g.luoghi.casa() / "Library";
        scriviFile(lib / "Application Support/com.adobe.acrobat/documento.txt", "dati");
        scriviFile(lib / "Caches/com.adobe.acrobat/cache.bin", std::string(4096, 'c'));
        scriviFile(lib / "Preferences/com.adobe.lightroom.plist", "x");
    }
};

TEST(GiriFoto, DisinstallaFotoElencoPerCasaEUndiciFoto) {
    GiroProve g;
    AppDiProva app(g);
    const auto cartella = g.uscite / "disinstalla";
    ASSERT_EQ(g.esegui({"--disinstalla-foto", cartella.string()}).stato, 0);
    const std::string elenco = leggiFile(cartella / "case.txt");
    // "Bridge" is written "ADOBE" but joins the group named as its first app writes it.
    EXPECT_TRUE(std::regex_match(elenco, std::regex("elenco: \\d+\\.\\d\\d s · 4 app · tue 0\n"
                                                    "squadre del Mac: \n"
                                                    "Adobe\t3\tAcrobat, Bridge, Lightroom\n"
                                                    "zeta\t1\tZeta")))
        << elenco;
    std::vector<std::string> nomi;
    for (const char* radice : {"alfabetico", "peso", "uso", "sviluppatore", "tue-aperte"})
        for (const char* parola : {"-chiaro.png", "-scuro.png"}) nomi.push_back(std::string(radice) + parola);
    nomi.push_back("sviluppatore-due-scelte-chiaro.png");
    std::set<std::string> attesi(nomi.begin(), nomi.end());
    attesi.insert("case.txt");
    EXPECT_EQ(nomiIn(cartella), attesi);
    fotoGiuste(cartella, nomi, QSize(892, 832));
    piuScura(cartella, "alfabetico-chiaro.png", "alfabetico-scuro.png");
    // Two of the "Adobe" apps are ticked in the last picture only.
    EXPECT_NE(foto(cartella / "sviluppatore-due-scelte-chiaro.png"), foto(cartella / "sviluppatore-chiaro.png"));
}

TEST(GiriFoto, DisinstallaFotoSenzaAppEConScuroAlPostoDellaCartella) {
    GiroProve g;
    g.cartellaDiLavoro = g.uscite.percorso();
    // "scuro" is a word option elsewhere; here it is simply the folder's name.
    ASSERT_EQ(g.esegui({"--disinstalla-foto", "scuro"}).stato, 0);
    const auto cartella = g.uscite / "scuro";
    EXPECT_TRUE(std::regex_match(leggiFile(cartella / "case.txt"),
                                 std::regex("elenco: \\d+\\.\\d\\d s · 0 app · tue 0\nsquadre del Mac: ")))
        << leggiFile(cartella / "case.txt");
    fotoGiuste(cartella, {"alfabetico-chiaro.png", "sviluppatore-due-scelte-chiaro.png"}, QSize(892, 832));
    EXPECT_EQ(nomiIn(cartella).size(), 12u);
}

TEST(GiriFoto, RestiFotoQuattroFotoDelleAppScelte) {
    GiroProve g;
    AppDiProva app(g);
    const auto cartella = g.uscite / "resti";
    ASSERT_EQ(g.esegui({"--resti-foto", cartella.string(), (app.app / "Acrobat.app").string(), "/non/esiste.app"}).stato,
              0);
    const std::vector<std::string> nomi{"resti-chiaro.png", "resti-scuro.png", "riepilogo-come-parte-chiaro.png",
                                        "riepilogo-con-dati-tuoi-chiaro.png"};
    EXPECT_EQ(nomiIn(cartella), std::set<std::string>(nomi.begin(), nomi.end()));
    fotoGiuste(cartella, nomi, QSize(892, 1232));
    piuScura(cartella, "resti-chiaro.png", "resti-scuro.png");
    // The personal data chosen too: the summary changes.
    EXPECT_NE(foto(cartella / "riepilogo-come-parte-chiaro.png"), foto(cartella / "riepilogo-con-dati-tuoi-chiaro.png"));
}

TEST(GiriFoto, AppSceltePerPercorsoNellOrdineDellElencoUnaVoltaSola) {
    std::vector<AppDaTogliere> installate(3);
    installate[0].percorso = "/Applications/A.app";
    installate[1].percorso = "/Applications/B.app";
    installate[2].percorso = "/Applications/C.app";
    const auto scelte = Prove::appScelte(
        installate, {"/Applications/B.app", "/Applications/A.app", "/Applications/B.app", "/Applications/X.app"});
    ASSERT_EQ(scelte.size(), 2u);
    EXPECT_EQ(scelte[0].percorso, "/Applications/A.app");
    EXPECT_EQ(scelte[1].percorso, "/Applications/B.app");
}

TEST(GiriFoto, CartellaInutilizzabileNessunFileEdEsitoZero) {
    GiroProve g;
    // A regular file where a folder should be: nothing can be made below it, not even by root.
    const auto file = g.uscite / "un file";
    scriviFile(file, "x");
    const auto cartella = (file / "foto").string();
    for (const auto& argomenti : std::vector<std::vector<std::string>>{{"--giro", cartella},
                                                                       {"--puntini", cartella},
                                                                       {"--disinstalla-foto", cartella},
                                                                       {"--resti-foto", cartella, "/Applications/X.app"}}) {
        EXPECT_EQ(g.esegui(argomenti).stato, 0) << argomenti[0];
        EXPECT_EQ(nomiIn(g.uscite.percorso()), std::set<std::string>{"un file"}) << argomenti[0];
        EXPECT_EQ(leggiFile(file), "x");
    }
}

}  // namespace
}  // namespace velto::prova
