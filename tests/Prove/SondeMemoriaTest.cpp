// The memory and cost probes: each run end to end in the harness executable on
// a fixture home at a small time scale, plus the pieces that need no process.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <regex>

#include "Prove/ImmagineFinestra.h"
#include "Prove/SondeMemoria.h"
#include "GiroProve.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {
namespace fs = std::filesystem;

// The hidden window drops its content after 0.1 s instead of three minutes.
struct GiroSonde : GiroProve {
    // Hides the base esegui rather than overriding it, so a run gets the short wait only when
    // called on a GiroSonde; through a GiroProve reference the variable would not be passed.
    EsitoEseguibile esegui(std::vector<std::string> argomenti) {
        return GiroProve::esegui(std::move(argomenti), {"VELTO_ATTESA_LEGGERA=0.1"});
    }
};

// One figure with exactly one decimal, or a lone question mark in place of the number and its
// unit. It is spliced into the patterns below, so any change here changes what each of them
// accepts.
const std::string mb = "(\\d+\\.\\d MB|\\?)";

TEST(SondeMemoria, MisuraLeggeraScriveOttoMomenti) {
    GiroSonde g;
    const auto rapporto = g.uscite / "leggera.txt";
    const auto e = g.esegui({"--misura-leggera", rapporto.string()});
    ASSERT_EQ(e.stato, 0) << e.errore;
    // The match covers the whole file: eight lines in this order, with no newline after the last
    // figure. Only the figures are free; the states in brackets, such as "vuota false" on return,
    // are fixed text and so are checked too.
    const std::regex forma("prima della finestra: " + mb + "\naperta, dopo il giro delle pagine: " + mb +
                           "\nnel Dock, prima dell'attesa: " + mb + "\nnel Dock, svuotata \\(true\\): " + mb +
                           "\nsvuotata \\+ pagine libere restituite \\(\\d+ MB\\): " + mb +
                           "\ntornata \\(vuota false, pagina generale\\): " + mb + "\nfinestra chiusa: " + mb +
                           "\nfinestra chiusa \\+ pagine libere restituite: " + mb);
    EXPECT_TRUE(std::regex_match(leggiFile(rapporto), forma)) << leggiFile(rapporto);
    // The report must not leave its ".parziale" companion behind once the run has ended.
    EXPECT_FALSE(fs::exists(rapporto.string() + ".parziale"));
}

TEST(SondeMemoria, SondaLeggeraCreaLaCartellaEScriveRigheEFoto) {
    GiroSonde g;
    // Two levels that the test does not create, so the probe has to make the whole path and not
    // just the last folder.
    const auto cartella = g.uscite / "nuova/dentro";
    const auto e = g.esegui({"--sonda-leggera", cartella.string()});
    ASSERT_EQ(e.stato, 0) << e.errore;
    // The emptied state is pinned on each line, false then true then false, while visibility on
    // the first line may be either. Unlike the eight-moment report, this one ends with a newline.
    const std::regex forma("aperta, pagina sicurezza: " + mb + " · vuota false · visibile (true|false)\n" +
                           "nascosta, dopo l'attesa: " + mb + " · vuota true\n" + "tornata: " + mb +
                           " · vuota false · pagina sicurezza\n");
    EXPECT_TRUE(std::regex_match(leggiFile(cartella / "leggera.txt"), forma)) << leggiFile(cartella / "leggera.txt");
    // QImage is null both when the file is missing and when it cannot be decoded, so this one
    // check covers both.
    const QImage foto(QString::fromStdString((cartella / "tornata.png").string()));
    EXPECT_FALSE(foto.isNull());
}

TEST(SondeMemoria, RapportiInCartelleMancantiONomiDiCartelleNonScrivonoNulla) {
    GiroSonde g;
    const auto mancante = g.uscite / "manca/costi.txt";
    // The exit status stays 0 even though no report can be written, so only the disk shows what
    // happened.
    EXPECT_EQ(g.esegui({"--costo-letture", mancante.string()}).stato, 0);
    // The report's parent folder is not created here, whereas --sonda-leggera does create the
    // folder it is given.
    EXPECT_FALSE(fs::exists(mancante.parent_path()));
    const auto cartella = g.uscite / "una cartella";
    fs::create_directories(cartella);
    EXPECT_EQ(g.esegui({"--costo-letture", cartella.string()}).stato, 0);
    EXPECT_TRUE(fs::is_directory(cartella));
    // A folder already standing under the report's name is kept, and nothing is left inside it.
    EXPECT_TRUE(fs::is_empty(cartella));
}

TEST(SondeMemoria, CostoLettureUnaRigaPerLettura) {
    GiroSonde g;
    const auto rapporto = g.uscite / "costi.txt";
    // Seconds that are not a usable number leave the rest probe out: the chain goes on to the next switch.
    const auto e = g.esegui({"--riposo-avvisi", (g.uscite / "riposo.txt").string(), "-5", "--costo-letture",
                             rapporto.string()});
    ASSERT_EQ(e.stato, 0) << e.errore;
    EXPECT_FALSE(fs::exists(g.uscite / "riposo.txt"));
    const std::string v = "\t\\d+\\.\\d\\d ms";
    // Eight readings in a fixed order, each with a tab and a time of two decimals; the last line
    // has no newline.
    EXPECT_TRUE(std::regex_match(leggiFile(rapporto),
                                 std::regex("processore \\(ticchi\\)" + v + "\nprocessi \\(tutti\\)" + v + "\nmemoria" +
                                            v + "\ndisco" + v + "\ndischi esterni" + v + "\nusb" + v + "\nbluetooth" +
                                            v + "\napp aperte \\(NSWorkspace\\)" + v)))
        << leggiFile(rapporto);
}

TEST(SondeMemoria, RiposoConSensoriSpenti) {
    GiroSonde g;
    const auto rapporto = g.uscite / "riposo.txt";
    // The seconds are cut, not rounded: 2.9 must appear as "2 s" in the report, where rounding
    // would give 3. The bare word "spenti" stands before the switch and shows up as the sensors'
    // state on the first line.
    const auto e = g.esegui({"spenti", "--riposo-avvisi", rapporto.string(), "2.9"});
    ASSERT_EQ(e.stato, 0) << e.errore;
    EXPECT_TRUE(std::regex_match(leggiFile(rapporto),
                                 std::regex("sensori: spenti\nprocessore in 2 s: \\d+\\.\\d{4} s\n"
                                            "memoria \\(phys_footprint\\): [0-9.,]+ [KMG]?B")))
        << leggiFile(rapporto);
}

TEST(SondeMemoria, SecondiDiRiposoAccettatiSoloSeFinitiENonNegativi) {
    // "nan", "inf", "-5" and "1e30" all read as numbers and are still refused. The last is finite
    // and positive, so there is an upper bound as well as the two rules in the test's name.
    const std::vector<std::pair<std::string, std::optional<double>>> casi = {
        {"0", 0.0}, {"120.9", 120.9}, {"abc", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt},
        {"-5", std::nullopt}, {"1e30", std::nullopt}, {"", std::nullopt}};
    for (const auto& [testo, atteso] : casi) EXPECT_EQ(Prove::secondiDiRiposo(testo), atteso) << testo;
}

TEST(SondeMemoria, OmbraAllargaLaTelaDi140PixelEPoggiaIlContenutoA70) {
    QImage contenuto(40, 30, QImage::Format_ARGB32_Premultiplied);
    contenuto.fill(Qt::red);
    for (const bool scuro : {false, true}) {
        const QImage tela = Prove::conOmbra(contenuto, scuro);
        // 70 pixels on each side: 40 + 140 = 180 wide and 30 + 140 = 170 high.
        ASSERT_EQ(tela.size(), QSize(180, 170));
        // On the 0 to 255 scale 0.16 gives 40.8, hence 41, and 0.9 gives 229.5, hence 230.
        EXPECT_EQ(tela.pixelColor(0, 0).red(), scuro ? 41 : 230) << "the canvas grey, 0.16 or 0.9";
        EXPECT_EQ(tela.pixelColor(70, 70), QColor(Qt::red));
        // The last content pixel: 70 + 39 across and 70 + 29 down. With the check at (70, 70) it
        // shows that the picture is neither shifted nor scaled.
        EXPECT_EQ(tela.pixelColor(109, 99), QColor(Qt::red));
        EXPECT_NE(tela.pixelColor(69, 69), QColor(Qt::red));
        // Column 90 is the middle of the content and row 105 lies six below its last row, 99. The
        // shadow must darken the canvas in both themes, even from the dark grey of 41.
        EXPECT_LT(tela.pixelColor(90, 105).red(), tela.pixelColor(0, 0).red()) << "a shadow under the window";
    }
}

}  // namespace
}  // namespace velto::prova
