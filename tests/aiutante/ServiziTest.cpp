#include <gtest/gtest.h>

#include "piattaforma/Impostazioni.h"
#include "SupportoAiutante.h"

namespace velto {
namespace {

namespace fs = std::filesystem;

// A fake tool that writes its arguments, one call per line, and exits with `stato`.
void strumentoCheAnnota(const prova::AiutanteDiProva& f, const std::string& dove, int stato = 0) {
    prova::scriviStrumentoFinto(f / dove, "echo \"$@\" >> \"" + (f / "chiamate.txt").string() + "\"\nexit " +
                                              std::to_string(stato));
}

std::string chiamate(const prova::AiutanteDiProva& f) {
    return fs::exists(f / "chiamate.txt") ? prova::leggiFile(f / "chiamate.txt") : "";
}

TEST(ServiziAiutante, FormaDelleEtichette) {
    const std::string lettere121 = "a" + std::string(120, 'b');
    struct Caso {
        std::string etichetta;
        bool permessa;
    };
    const std::vector<Caso> casi{
        {"com.esempio.demone", true},
        {"ab", false},
        {"abc", true},
        {lettere121, true},
        {lettere121 + "c", false},
        {"com.apple.mdworker", false},
        {"COM.Apple.mdworker", false},
        {"Com.apple.x", false},
        {"com.applex.demone", true},
        {"con spazio", false},
        {"con/barra", false},
        {"-inizia.col.trattino", false},
        {".inizia.col.punto", false},
        {"accentat\xC3\xA0", false},
        {std::string("nul\0lo", 6), false},
        {"", false},
    };
    for (const auto& c : casi) EXPECT_EQ(Aiutante::etichettaPermessa(c.etichetta), c.permessa) << c.etichetta;
    EXPECT_TRUE(Aiutante::pacchettoPermesso("a" + std::string(150, 'b')));
    EXPECT_FALSE(Aiutante::pacchettoPermesso("a" + std::string(151, 'b')));
    EXPECT_FALSE(Aiutante::pacchettoPermesso("com.APPLE.pkg.Safari"));
}

TEST(ServiziAiutante, EtichetteRifiutateNonEseguonoNulla) {
    prova::AiutanteDiProva f;
    f.sistemaVero = true;
    strumentoCheAnnota(f, "bin/launchctl");
    strumentoCheAnnota(f, "usr/sbin/pkgutil");
    auto a = f.aiutante();
    for (const std::string e : {"com.apple.x", "ab", "a b", "a/b", "COM.APPLE.X"}) {
        EXPECT_EQ(a.spegniServizio(e).errore, "servizio non permesso: " + e);
        EXPECT_EQ(a.accendiServizio(e).errore, "servizio non permesso: " + e);
        EXPECT_EQ(a.fermaServizio(e).errore, "servizio non permesso: " + e);
        EXPECT_EQ(a.dimenticaPacchetto(e).errore, "ricevuta non permessa: " + e);
    }
    EXPECT_EQ(chiamate(f), "");
    EXPECT_TRUE(f.registro().empty());
}

TEST(ServiziAiutante, SpegnereDisabilitaAncheUnServizioNonCaricato) {
    prova::AiutanteDiProva f;
    // bootout fails (not loaded), disable works: only disable's outcome is replied.
    prova::scriviStrumentoFinto(f / "bin/launchctl", "echo \"$@\" >> \"" + (f / "chiamate.txt").string() +
                                                         "\"\n[ \"$1\" = bootout ] && exit 3\nexit 0");
    auto a = f.aiutante();
    EXPECT_EQ(a.spegniServizio("org.esempio.demone").errore, std::nullopt);
    EXPECT_EQ(chiamate(f), "bootout system/org.esempio.demone\ndisable system/org.esempio.demone\n");
    EXPECT_EQ(f.registro().back(), "spento system/org.esempio.demone");
}

TEST(ServiziAiutante, AccendereCaricaSoloUnPlistConLaStessaEtichetta) {
    prova::AiutanteDiProva f;
    strumentoCheAnnota(f, "bin/launchctl");
    const fs::path demoni = f / "Library/LaunchDaemons";
    fs::create_directories(demoni);
    ASSERT_TRUE(scriviPlistAtomico(demoni / "org.giusto.plist",
                                   {MappaImpostazioni{{"Label", {std::string("org.giusto")}}}}));
    ASSERT_TRUE(scriviPlistAtomico(demoni / "org.altro.plist",
                                   {MappaImpostazioni{{"Label", {std::string("org.diverso")}}}}));
    auto a = f.aiutante();
    EXPECT_EQ(a.accendiServizio("org.altro").errore, std::nullopt);
    EXPECT_EQ(a.accendiServizio("org.giusto").errore, std::nullopt);
    EXPECT_EQ(chiamate(f), "enable system/org.altro\nenable system/org.giusto\nbootstrap system " +
                               (demoni / "org.giusto.plist").string() + "\n");
    EXPECT_EQ(f.registro().back(), "acceso system/org.giusto");
}

TEST(ServiziAiutante, IlPlistDelServizioNonSiLeggeDaUnTuboNeDaUnCollegamento) {
    prova::AiutanteDiProva f;
    const fs::path demoni = f / "Library/LaunchDaemons";
    fs::create_directories(demoni);
    ASSERT_EQ(mkfifo((demoni / "org.tubo.plist").c_str(), 0644), 0);
    ASSERT_TRUE(scriviPlistAtomico(f / "vero.plist", {MappaImpostazioni{{"Label", {std::string("org.link")}}}}));
    fs::create_symlink(f / "vero.plist", demoni / "org.link.plist");
    const auto a = f.aiutante();
    EXPECT_EQ(a.plistDelServizio("org.tubo"), std::nullopt);
    EXPECT_EQ(a.plistDelServizio("org.link"), std::nullopt);
}

TEST(ServiziAiutante, LanciactlMancanteOFallitoDaIlTestoDelloStrumento) {
    prova::AiutanteDiProva f;
    auto a = f.aiutante();
    const std::string launchctl = (f / "bin/launchctl").string();
    EXPECT_EQ(a.spegniServizio("org.esempio").errore, launchctl + ": No such file or directory");
    EXPECT_EQ(f.registro().back(), "spento system/org.esempio: " + launchctl + ": No such file or directory");
    strumentoCheAnnota(f, "bin/launchctl", 5);
    EXPECT_EQ(a.accendiServizio("org.esempio").errore, launchctl + " è uscito con 5");
}

TEST(ServiziAiutante, FermareRispondeBeneAncheQuandoLaunchctlFallisce) {
    prova::AiutanteDiProva f;
    strumentoCheAnnota(f, "bin/launchctl", 113);
    EXPECT_EQ(f.aiutante().fermaServizio("org.esempio").errore, "solo sul Mac vero");
    EXPECT_EQ(chiamate(f), "");
    f.sistemaVero = true;
    EXPECT_EQ(f.aiutante().fermaServizio("org.esempio").errore, std::nullopt);
    EXPECT_EQ(chiamate(f), "bootout system/org.esempio\n");
    EXPECT_EQ(f.registro().back(), "fermato system/org.esempio (Disinstalla app)");
}

TEST(ServiziAiutante, DimenticareUnaRicevuta) {
    prova::AiutanteDiProva f;
    EXPECT_EQ(f.aiutante().dimenticaPacchetto("org.esempio.pkg").errore, "solo sul Mac vero");
    f.sistemaVero = true;
    const std::string pkgutil = (f / "usr/sbin/pkgutil").string();
    EXPECT_EQ(f.aiutante().dimenticaPacchetto("org.esempio.pkg").errore, pkgutil + ": No such file or directory");
    strumentoCheAnnota(f, "usr/sbin/pkgutil");
    EXPECT_EQ(f.aiutante().dimenticaPacchetto("org.esempio.pkg").errore, std::nullopt);
    EXPECT_EQ(chiamate(f), "--forget org.esempio.pkg\n");
    EXPECT_EQ(f.registro().back(), "dimenticata la ricevuta org.esempio.pkg");
}

}  // namespace
}  // namespace velto
