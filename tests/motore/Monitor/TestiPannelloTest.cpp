/*
 * Checks the words, figures and dot counts of the panel as plain functions from values to text or
 * numbers, with no window or running monitor. Memory is counted in powers of two and disks in
 * powers of ten, and the expected strings depend on keeping the two apart. Much of the rest
 * concerns limits: the scale that keeps dots within a maximum, the rounding that makes parts add
 * up to their total, and what is shown when a value is missing, zero or not a number.
 */
#include "motore/Monitor/TestiPannello.h"

#include "piattaforma/Volume.h"

#include <gtest/gtest.h>

#include <cmath>

#include "motore/Formato/FormatoByte.h"
#include "motore/Monitor/MotoreMonitor.h"
#include "motore/Sistema/Utilita.h"

namespace velto {
namespace {

// For memory, whose texts write 2^30 bytes as "GB"; the decimal constant below gives a value that
// falls between its steps.
constexpr std::uint64_t GiB = 1ull << 30;
constexpr std::uint64_t GB = 1'000'000'000;

TEST(TestiPannello, PittogrammiDeiDispositivi) {
    // Matching ignores case and looks inside the name. Where no rule fits, the device gets the
    // plug.
    const std::vector<std::pair<std::string, GenereDispositivo>> usb = {
        {"HD Pro WEBCAM C920", GenereDispositivo::webcam},
        {"USB Audio Headset", GenereDispositivo::cuffie},   // the earlier rule wins
        {"USB Audio Device", GenereDispositivo::scheda},
        {"Logitech USB Keyboard", GenereDispositivo::tastiera},
        {"Optical Mouse", GenereDispositivo::mouse},
        {"SteelSeries Arctis 7", GenereDispositivo::cuffie},
        {"Hub 4 porte", GenereDispositivo::spina},
        {"", GenereDispositivo::spina},
    };
    for (const auto& [nome, atteso] : usb) EXPECT_EQ(genereUsb(nome), atteso) << nome;
    EXPECT_EQ(genereBluetooth("computermouse"), GenereDispositivo::mouse);
    EXPECT_EQ(genereBluetooth("rectangle.and.hand.point.up.left"), GenereDispositivo::trackpad);
    EXPECT_EQ(genereBluetooth("airpodspro"), GenereDispositivo::cuffie);
    EXPECT_EQ(genereBluetooth("Keyboard"), GenereDispositivo::spina) << "symbols compare exactly";
}

TEST(TestiPannello, InternetFigurePuntiEDidascalie) {
    // One dot stands for 25 Mb/s: 312.4 / 25 = 12.496. The 900 of the next line would make 36 dots
    // and is held at 32.
    EXPECT_DOUBLE_EQ(puntiVelocita(312.4, Pannello::puntiReteVista), 12.496);
    EXPECT_DOUBLE_EQ(puntiVelocita(900, Pannello::puntiReteVista), 32);
    EXPECT_DOUBLE_EQ(puntiVelocita(600, Pannello::puntiReteCarta), 24);
    EXPECT_DOUBLE_EQ(puntiVelocita(NAN, Pannello::puntiReteCarta), 0);
    // Zero and negative speeds mean there is no measure, so a dash is shown rather than a 0.
    EXPECT_EQ(cifraVelocita(0), "–");
    EXPECT_EQ(cifraVelocita(-3), "–");
    EXPECT_EQ(cifraVelocita(182), "182");

    LetturaTest l;
    l.fase = FaseTest::download;
    l.download = 312.4;
    const auto [giu, su] = velocitaMostrate(l, RisultatoVelocita{50, 60, 900, {}});
    EXPECT_DOUBLE_EQ(giu, 312.4) << "the live figure wins over the stored one";
    // Only the direction being measured has a cursor: 12.496 dots put it on dot 12, and upload has
    // none.
    EXPECT_EQ(cursoriRete(l, puntiVelocita(giu, 32), 0), std::make_pair(std::optional<int>(12), std::optional<int>()));
    l.fase = FaseTest::preparo;
    // While the test prepares, neither direction has a cursor, even with dots to show.
    EXPECT_EQ(cursoriRete(l, 5, 5), std::make_pair(std::optional<int>(), std::optional<int>()));
    EXPECT_EQ(velocitaMostrate(std::nullopt, std::nullopt), std::make_pair(0.0, 0.0));

    EXPECT_EQ(titoloInternet(true), "Internet · misuro");
    EXPECT_EQ(didascaliaRete(true, std::nullopt), "Mb/s · un puntino ogni 25");
    EXPECT_EQ(didascaliaRete(false, std::nullopt), "Mai misurata");
    // A failed test says why in place of the caption, until the next test starts.
    const std::string manca = testoErroreTest(ErroreTest::senzaStrumento);
    // The error also wins over a stored result; on the next line a running test hides it again.
    EXPECT_EQ(didascaliaRete(false, RisultatoVelocita{1, 1, 0, {}}, manca), manca);
    EXPECT_EQ(didascaliaRete(true, std::nullopt, manca), "Mb/s · un puntino ogni 25");
    // 1000 is the first value called high, 999 still being medium.
    const std::vector<std::pair<double, std::string>> reattivita = {{999, "media"}, {1000, "alta"}, {150, "bassa"}};
    for (const auto& [r, parola] : reattivita)
        EXPECT_EQ(didascaliaRete(false, RisultatoVelocita{1, 1, r, {}}), "Mb/s · reattività " + parola);
}

TEST(TestiPannello, ProcessoreCifraEDidascalia) {
    // A half rounds up. Formatting with "%.0f" would give 12, since it rounds an exact half to the
    // even digit.
    EXPECT_EQ(cifraProcessore(12.5, true), "13");
    // Without a valid reading the figure is a dash, whatever the number says.
    EXPECT_EQ(cifraProcessore(12.5, false), "–");
    EXPECT_EQ(cifraProcessore(NAN, true), "–");
    const VoceApp velto{"v", "Velto", "/Applications/Velto.app", 9, 0, 0};
    const VoceApp nudo{"n", "kworker", std::nullopt, 4, 0, 0};
    EXPECT_EQ(didascaliaProcessore({velto}, 8), "");
    // Velto's own entry is passed over although it uses more, and the next app is named. That one
    // has no path, which does not matter here.
    EXPECT_EQ(didascaliaProcessore({velto, nudo}, 8), "kworker · " + testoPercentuale(4));
    EXPECT_EQ(didascaliaProcessore({}, 16), "");
    // Up to 16 cores each has its own stroke. Beyond that the cores per stroke are rounded up: 17
    // / 16 gives 2, 33 / 16 gives 3.
    EXPECT_EQ(didascaliaProcessore({}, 17), "un tratto ogni 2 core");
    EXPECT_EQ(didascaliaProcessore({}, 24), "un tratto ogni 2 core");
    EXPECT_EQ(didascaliaProcessore({nudo}, 33), "kworker · " + testoPercentuale(4) + " · un tratto ogni 3 core");
}

// Memory is written by the memory formatter as on every other page ("GB" is
// 2^30 bytes): the unit said once when used and total share it.
TEST(TestiPannello, MemoriaFigureScalaEDidascalia) {
    using Cifra = std::pair<std::string, std::string>;
    EXPECT_EQ(scriviMemoriaUsata(8 * GiB, 16 * GiB), Cifra("8", "di 16 GB"));
    EXPECT_EQ(scriviMemoriaUsata(GiB / 2, 16 * GiB), Cifra("512", "MB di 16 GB"));
    EXPECT_EQ(scriviMemoriaUsata(512 * GiB, 1024 * GiB), Cifra("512", "GB di 1 TB"));
    // Four digits before the comma (1000 to 1023.9 MB) would not fit beside the
    // label: the figure takes the next unit, and shares it with the total.
    EXPECT_EQ(scriviMemoriaUsata(1015 * GiB / 1024 + GiB / 2048, 24104 * GiB / 1024), Cifra("0,99", "di 23,54 GB"));
    // Three digits still fit, so this one keeps its own unit.
    EXPECT_EQ(scriviMemoriaUsata(999 * GiB / 1024, 16 * GiB), Cifra("999", "MB di 16 GB"));
    EXPECT_EQ(scriviMemoriaUsata(1000 * GiB, 2048 * GiB), Cifra("0,98", "di 2 TB"));
    // Zero takes the unit of the total instead of reading "0 MB di 16 GB".
    EXPECT_EQ(scriviMemoriaUsata(0, 16 * GiB), Cifra("0", "di 16 GB"));
    EXPECT_EQ(scriviMemoriaUsata(0, 0), Cifra("–", "")) << "an unread total claims no figure";
    EXPECT_EQ(didascaliaMemoria(8 * GiB, 16 * GiB), "Liberi 8 GB");
    // The value of a dot is mentioned only when it is not 1 GB, as with 32 GB here and not with 16
    // above.
    EXPECT_EQ(didascaliaMemoria(8 * GiB, 32 * GiB), "Liberi 24 GB · un puntino, 2\u00a0GB");
    EXPECT_EQ(didascaliaMemoria(20 * GiB, 16 * GiB), "Liberi " + testoByteMemoria(0)) << "used above total frees nothing";
    // Dots come in quarters: 3.1 / 2 = 1.55 gives 1.5, and 4.1 decimal GB are about 3.82 binary
    // ones, giving 3.75.
    EXPECT_DOUBLE_EQ(puntiMemoria(std::uint64_t(3.1 * GiB), 2), 1.5);
    EXPECT_DOUBLE_EQ(puntiMemoria(std::uint64_t(4.1 * GB), 1), 3.75);
    // A scale of 0 gives no dots instead of a division by zero.
    EXPECT_DOUBLE_EQ(puntiMemoria(GiB, 0), 0);
}

TEST(TestiPannello, IntestazioneAccesoDaUnaSettimana) {
    // 604800 s is 7 days of 86400 s, and the limit itself counts. The text further down adds its
    // advice from the same second.
    EXPECT_TRUE(accesoDaMolto(604800.0));
    EXPECT_FALSE(accesoDaMolto(604799.0));
    EXPECT_FALSE(accesoDaMolto(std::nullopt));
    EXPECT_TRUE(testoAccesoDaPannello(604800).ends_with(" · riavvialo"));
    EXPECT_FALSE(testoAccesoDaPannello(604799).ends_with(" · riavvialo"));
}

TEST(TestiPannello, DiscoScalaPuntiERiga) {
    struct Caso {
        std::int64_t totale;
        std::optional<double> massimo;
        double scala;
        int punti;
    };
    // The scale climbs through 1, 2, 5, 10 and so on until the dots fit. For 994.66 GB with at
    // most 260 dots, 2 GB each would need 497, so 5 GB is taken and 199 remain. An empty disk
    // still gets one dot.
    for (const Caso& c : {Caso{500'000'000'000, 260, 2, 250}, Caso{500'000'000'000, std::nullopt, 1, 500},
                          Caso{994'662'584'320, 260, 5, 199}, Caso{2'000'000'000'000, 260, 10, 200},
                          Caso{0, 260, 1, 1}, Caso{9'000'000'000'000'000, 260, 50'000, 180}}) {
        const PuntiDisco d = puntiDisco(c.totale, c.totale / 2, c.massimo);
        EXPECT_DOUBLE_EQ(d.gigabytePerPunto, c.scala) << c.totale;
        EXPECT_EQ(d.totale, c.punti) << c.totale;
    }
    EXPECT_EQ(puntiDisco(100'000'000'000, 200'000'000'000, 260).occupati, 0) << "free above total takes nothing";
    EXPECT_EQ(rigaUsoDisco(500'000'000'000, 200'000'000'000, 260), "Occupati 300 GB di 500 GB · un puntino, 2 GB");
    EXPECT_EQ(rigaUsoDisco(2'000'000'000'000, 500'000'000'000, 260), "Occupati 1,5 TB di 2 TB · un puntino, 10 GB");
    // With no maximum given a bound still applies: 500 dots were accepted above, but 2 TB goes to
    // 5 GB a dot, which makes 400.
    EXPECT_EQ(rigaUsoDisco(1'999'999'999'999, 0, std::nullopt), "Occupati 2 TB di 2 TB · un puntino, 5 GB");
}

// A disk of 271 GB with 37 GB free to the person and 168 GB kept for root (a
// statvfs whose f_bfree is far above f_bavail): free and taken make the total
// on the line and in the dots, the blocks kept for root counted as taken.
TEST(TestiPannello, IlDiscoConBlocchiRiservatiSommaAlTotale) {
    const SpazioVolume v{271'000'000'000, 37'000'000'000, 168'000'000'000};
    // 271 - 37: the 168 GB are not subtracted, so they count as taken.
    EXPECT_EQ(spazioOccupato(v), 234'000'000'000);
    EXPECT_EQ(rigaUsoDisco(v.totale, v.disponibile, 260), "Occupati 234 GB di 271 GB · un puntino, 2 GB");
    const PuntiDisco d = puntiDisco(v.totale, v.disponibile, 260);
    // 37 / 2 = 18.5, rounded to 19.
    EXPECT_EQ(d.totale - d.occupati, 19) << "the empty dots are the 37 GB free, two to a dot, rounded as the figure";
    // Whatever the rounding, the empty dots are the free space's own dots.
    for (const std::int64_t libero : {0LL, 1'000'000'000LL, 36'600'000'000LL, 270'999'999'999LL, 271'000'000'000LL}) {
        // Rounding total and used separately would break this: with 36.6 GB free the used 234.8
        // rounds to 235, and 271 - 235 leaves 36 empty dots instead of 37. The used dots therefore
        // have to follow from the free ones.
        const PuntiDisco p = puntiDisco(271'400'000'000, libero, std::nullopt);
        EXPECT_EQ(p.totale - p.occupati, static_cast<int>(std::round(static_cast<double>(libero) / 1e9))) << libero;
    }
}

TEST(TestiPannello, OffertaDellaPuliziaNominaTreVoci) {
    std::vector<VocePulizia> voci;
    // Four items of 1 MB: the sentence names the first three, but the amount there and on the
    // button covers all four.
    for (const char* t : {"Log vecchi", "Rapporti", "Aggiornatori", "Cache npm"}) voci.push_back({t, t, "", {}, 1'000'000});
    EXPECT_EQ(offertaPulizia(voci), "Trovati " + testoByte(4'000'000) +
                                       " di spazzatura sicura: Log vecchi, Rapporti, Aggiornatori. Si cancellano per "
                                       "sempre e si ricreano da sole quando servono.");
    EXPECT_EQ(tastoEliminaPulizia(voci), "Elimina " + testoByte(4'000'000));
}

TEST(TestiPannello, SceltaAppPuntiEParole) {
    // A dot is a quarter of a GB, so 2.5 GB make 10. The 12 GB of the next line would make 48 and
    // stop at 40.
    EXPECT_DOUBLE_EQ(puntiSceltaApp(std::uint64_t(2.5 * GiB)), 10);
    EXPECT_DOUBLE_EQ(puntiSceltaApp(12 * GiB), 40);
    const AppDaChiudere app{"/a", "Mail", 1, GiB, false};
    AppDaChiudere ferma = app;
    // Only this flag differs, so it alone must switch both the question and the button to forced
    // closing, with its warning about unsaved changes.
    ferma.bloccata = true;
    EXPECT_EQ(domandaSceltaApp(app), "Chiudo Mail? Se c'è qualcosa da salvare, te lo chiede prima.");
    EXPECT_EQ(domandaSceltaApp(ferma), "Mail non risponde: la chiudo forzandola, le modifiche non salvate si perdono.");
    EXPECT_EQ(tastoSceltaApp(app), "Chiudi Mail");
    EXPECT_EQ(tastoSceltaApp(ferma), "Forza chiusura");
}

}  // namespace
}  // namespace velto
