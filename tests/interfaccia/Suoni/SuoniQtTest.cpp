/*
 * Checks sound files, audio output, window visibility and desktop preferences, mixing real files
 * and windows with a fake gsettings command. The sound tests measure WAV files and ask the output
 * for sounds, accepting a machine without an audio device. The preference tests share state that
 * outlives each of them: fissaPreferenzeDesktop fixes the answers for reduced motion and system
 * sounds, and empty values return to what the desktop says. Those tests therefore clear the values
 * before they read the desktop and again when they finish.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include "interfaccia/AppDiProva.h"
#include "interfaccia/Suoni/PreferenzeDesktop.h"
#include "interfaccia/Suoni/SuoniQt.h"
#include "motore/Suoni/Suono.h"
#include "piattaforma/Luoghi.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {

TEST(SuoniQt, OgniSuonoDelCatalogoEUnWavInstallato) {
    for (const std::string& nome : tuttiIFileSuono()) {
        const auto file = luoghi().risorse / cartellaSuoni / (nome + "." + estensioneSuoni);
        const auto durata = durataWav(file);
        ASSERT_TRUE(durata) << file;
        EXPECT_GT(*durata, 0.01) << nome;
        // The welcome sound lasts about 7.3 seconds and gets a limit of its own; the other sounds
        // must stay under 3.5.
        EXPECT_LT(*durata, nome == "benvenuto" ? 7.5 : 3.5) << nome;
    }
    EXPECT_NEAR(*durataWav(luoghi().risorse / cartellaSuoni / "benvenuto.wav"), 7.3, 0.01);
}

TEST(SuoniQt, FileMancantiOGuastiNonSuonano) {
    CartellaTemporanea c;
    scriviFile(c / "vuoto.wav", "");
    using namespace std::string_literals;
    // The s suffix keeps the zero bytes; as a plain C string the text would stop at the first one.
    // This file ends right after the name of its format block.
    scriviFile(c / "corto.wav", "RIFF\x10\0\0\0WAVEfmt "s);
    // At 12 + 40 = 52 bytes it is not short, so it has to be refused for what it contains.
    scriviFile(c / "testo.wav", "RIFF____WAVE"s + std::string(40, 'x'));
    // A compressed format (0x55) in a well-formed header: not PCM, not ours.
    const std::string compresso = "RIFF\x24\0\0\0WAVEfmt \x10\0\0\0"s + "\x55\0\x01\0\x22\x56\0\0\x44\xac\0\0\x02\0\x10\0"s +
                                  "data\x04\0\0\0abcd"s;
    scriviFile(c / "mp3.wav", compresso);
    for (const char* f : {"manca.wav", "vuoto.wav", "corto.wav", "testo.wav", "mp3.wav"})
        EXPECT_FALSE(durataWav(c / f)) << f;
}

TEST(SuoniQt, SenzaUscitaAudioSilenzioSubito) {
    appDiProva();
    UscitaSuoniQt uscita;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 20; ++i) {
        auto s = uscita.crea("non-esiste");
        EXPECT_EQ(s, nullptr);
    }
    auto vero = uscita.crea("clic-1");
    if (vero) {
        EXPECT_GT(vero->durata(), 0);   // a machine with a sound card makes a real one
    }
    // Twenty-one calls: a wait for a device at each, even of half a second, would pass ten seconds.
    EXPECT_LT(t.elapsed(), 10000) << "no audio device means silence, never a wait";
}

TEST(SuoniQt, UnaFinestraRidottaNonEInVista) {
    appDiProva();
    QWidget finestra;
    finestra.setWindowTitle(QStringLiteral("Velto"));
    finestra.resize(200, 100);
    finestra.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&finestra, 30000));
    EXPECT_TRUE(finestraInVista());
    finestra.showMinimized();
    // Minimizing goes through the window system and may take effect later, so the change is waited
    // for.
    EXPECT_TRUE(aspettaFinche([] { return !finestraInVista(); }));
    QWidget strumento(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    strumento.show();
    EXPECT_FALSE(finestraDelleNostre(&strumento)) << "a frameless tool window is none of the app's windows";
}

TEST(PreferenzeDesktop, RispostaDiGsettings) {
    EXPECT_EQ(booleanoDaGsettings("true\n"), true);
    EXPECT_EQ(booleanoDaGsettings("  false "), false);
    // Spaces and line ends around the word are accepted, quotes are not: a quoted answer is a
    // string, not a boolean.
    EXPECT_EQ(booleanoDaGsettings("'true'"), std::nullopt);
    EXPECT_EQ(booleanoDaGsettings(""), std::nullopt);
    EXPECT_EQ(booleanoDaGsettings("No such schema"), std::nullopt);
}

TEST(PreferenzeDesktop, SenzaStrumentoValgonoIPredefiniti) {
    // The fixture root has no gsettings: motion on, system sounds on.
    fissaPreferenzeDesktop(std::nullopt, std::nullopt);
    EXPECT_FALSE(menoMotoDesktop());
    EXPECT_TRUE(suoniDiSistemaAccesi());
    fissaPreferenzeDesktop(true, false);
    EXPECT_TRUE(menoMotoDesktop());
    EXPECT_FALSE(suoniDiSistemaAccesi());
    fissaPreferenzeDesktop(std::nullopt, std::nullopt);
}

TEST(PreferenzeDesktop, LeChiaviDiGnome) {
    LuoghiDiProva luoghiProva;
    // The script answers by its third argument, the key in "gsettings get schema key", and fails
    // for other keys. Both answers are false but read in opposite ways: animations off means less
    // motion is true, event sounds off means system sounds are false.
    scriviStrumentoFinto(luoghiProva.radice() / "usr/bin/gsettings",
                         "case \"$3\" in enable-animations) echo false;; event-sounds) echo false;; *) exit 1;; esac");
    fissaPreferenzeDesktop(std::nullopt, std::nullopt);
    EXPECT_TRUE(menoMotoDesktop());
    EXPECT_FALSE(suoniDiSistemaAccesi());
    fissaPreferenzeDesktop(std::nullopt, std::nullopt);
}

}  // namespace
}  // namespace velto::prova
