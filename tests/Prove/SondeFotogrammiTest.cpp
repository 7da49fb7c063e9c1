// The frame-timing probes run end to end in the harness executable at the
// small time scale (tables and JSON in their formats, the bad inputs), and the
// rows they format from given figures.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <regex>

#include "GiroProve.h"
#include "Prove/AiutiSonde.h"
#include "Prove/CronometroCiclo.h"
#include "Prove/SondaBersaglio.h"
#include "Prove/SondaLetture.h"
#include "Prove/SondaOccupato.h"
#include "Prove/SondaPagine.h"
#include "Prove/StrumentiFotogrammi.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {
namespace fs = std::filesystem;

// Splits the report at each line feed, so a blank line comes back as an empty string and the row
// positions used by the tests below match the file's own lines. Text after the last line feed is
// not returned; it only fails the check at the end. That check is an EXPECT, so the caller still
// gets its rows and goes on.
std::vector<std::string> righeDi(const fs::path& file) {
    std::vector<std::string> righe;
    std::string testo = leggiFile(file), riga;
    for (const char c : testo) {
        if (c != '\n') {
            riga += c;
            continue;
        }
        righe.push_back(riga);
        riga.clear();
    }
    EXPECT_TRUE(riga.empty()) << "the report ends with a line feed";
    return righe;
}

// Cell patterns named by their decimals: n0 takes 12, n1 takes 12.5, n2 takes 12.50. None accepts
// a sign, so a column that may go negative adds its own "-?". They carry no anchors because the
// rows are tested with regex_match, which must consume the whole line.
const std::string n0 = "\\d+", n1 = "\\d+\\.\\d", n2 = "\\d+\\.\\d\\d";

// Two separate runs write into the same folder, which does not exist at first. The second must
// append its row under the first and not repeat the header: two header lines plus two rows make
// four. The row's label comes from VELTO_SONDA and reads "com'è oggi" when the variable is not
// set.
TEST(SondaOccupato, DueGiriUnaIntestazioneEDueRighe) {
    GiroProve g;
    const auto cartella = g.uscite / "nuova/occupato";
    ASSERT_EQ(g.esegui({"--sonda-occupato", cartella.string(), "2"}).stato, 0);
    ASSERT_EQ(g.esegui({"--sonda-occupato", cartella.string(), "2"}, {"VELTO_SONDA=vetro|fermo"}).stato, 0);
    const auto righe = righeDi(cartella / "occupato.md");
    ASSERT_EQ(righe.size(), 4u) << leggiFile(cartella / "occupato.md");
    // The header constant holds both lines with their line feeds, which righeDi has stripped, so
    // they are put back before comparing.
    EXPECT_EQ(righe[0] + "\n" + righe[1] + "\n", Prove::intestazioneOccupato);
    const std::string numeri = " \\| " + n0 + " \\| " + n1 + " \\| " + n0 + " \\| " + n0 + " \\| " + n0 + " \\| " + n0 + " \\|";
    EXPECT_TRUE(std::regex_match(righe[2], std::regex("\\| com'è oggi" + numeri))) << righe[2];
    // After C++ and regex unescaping this expects the text vetro\|fermo: the bar in the label is
    // written with a backslash so that Markdown does not read it as a column border.
    EXPECT_TRUE(std::regex_match(righe[3], std::regex("\\| vetro\\\\\\|fermo" + numeri)))
        << "a \"|\" of the label stays inside its cell: " << righe[3];
}

// Zero seconds is a valid duration, so each run still gets as far as writing its table. The old
// unreadable line must be gone: two header lines and one new row give three.
TEST(SondaOccupato, TabellaIlleggibileONonUtf8) {
    GiroProve g;
    scriviFile(g.uscite / "rotta/occupato.md", "| vecchia \xff\xfe |\n");
    ASSERT_EQ(g.esegui({"--sonda-occupato", (g.uscite / "rotta").string(), "0"}).stato, 0);
    const auto righe = righeDi(g.uscite / "rotta/occupato.md");
    ASSERT_EQ(righe.size(), 3u) << "a table that is not UTF-8 starts anew";
    EXPECT_TRUE(righe[2].starts_with("| com'è oggi | ")) << righe[2];

    // A folder with the table's name makes the file impossible to write, yet the run must still
    // end with 0.
    fs::create_directories(g.uscite / "cartella/occupato.md");
    EXPECT_EQ(g.esegui({"--sonda-occupato", (g.uscite / "cartella").string(), "0"}).stato, 0);
    EXPECT_TRUE(fs::is_empty(g.uscite / "cartella/occupato.md")) << "a folder in the table's place is left alone";
}

TEST(SondaOccupato, RigaDaiTotali) {
    Prove::GiriDelCiclo c;
    c.totale = 1234.4;
    c.massimo = 51.25;
    c.lunghi = 7;
    // 1234.4 over 10 seconds is 123.44, shown as 123. 51.25 is exact in binary, so the tie rounds
    // to the even digit and gives 51.2. Of the last three figures only 3 and 95.6, shown as 96,
    // reach the row; the 80 does not.
    EXPECT_EQ(Prove::rigaOccupato("prova", c, 10, {3, 80, 95.6}), "| prova | 1234 | 51.2 | 7 | 123 | 3 | 96 |");
    EXPECT_EQ(Prove::rigaOccupato("prova", c, 0, {}), "| prova | 1234 | 51.2 | 7 | 0 | 0 | 0 |")
        << "no seconds, no rate";
}

// Zero is accepted, and the runs in these tests that pass "0" depend on it. 1e30 is finite but
// refused, so there is also an upper limit, which lies no lower than 86400.
TEST(SondeFotogrammi, SecondiAccettatiSoloSeFinitiEPositivi) {
    const std::vector<std::pair<std::string, std::optional<double>>> casi = {
        {"0", 0.0},           {"2.5", 2.5},         {"86400", 86400.0},   {"abc", std::nullopt},
        {"nan", std::nullopt}, {"inf", std::nullopt}, {"-5", std::nullopt}, {"1e30", std::nullopt},
        {"", std::nullopt}};
    for (const auto& [testo, atteso] : casi) EXPECT_EQ(Prove::secondiDiSonda(testo), atteso) << testo;
}

TEST(SondaBersaglio, ScriveIlBersaglioETieneLeFinestre) {
    GiroProve g;
    const auto file = g.uscite / "bersaglio.json";
    // Seconds that are no usable number leave the switch alone: the next one in the chain runs.
    const auto e = g.esegui({"--sonda-occupato", (g.uscite / "no").string(), "1e30", "--sonda-bersaglio",
                             file.string(), "0"});
    ASSERT_EQ(e.stato, 0) << e.errore;
    EXPECT_FALSE(fs::exists(g.uscite / "no"));
    const std::string testo = leggiFile(file);
    EXPECT_EQ(testo.find('\n'), std::string::npos) << "one compact line";
    const auto j = nlohmann::json::parse(testo);
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j.size(), 3u);
    // The contains check has to come first: j is const, and reading a missing key of a const JSON
    // object with [] is undefined.
    for (const char* chiave : {"pid", "velto", "sistema"})
        EXPECT_TRUE(j.contains(chiave) && j[chiave].is_number_integer()) << chiave;
    EXPECT_GT(j["pid"].get<long long>(), 0);
    EXPECT_NE(j["velto"], j["sistema"]);
}

// Unlike the table of the busy probe, the target's parent folder is not created when missing.
// Neither bad path turns into a failing exit status.
TEST(SondaBersaglio, BersaglioInCartellaMancanteONomeDiCartella) {
    GiroProve g;
    for (const std::string nome : {"manca/bersaglio.json", "cartella"}) {
        if (nome == "cartella") fs::create_directories(g.uscite / nome);
        EXPECT_EQ(g.esegui({"--sonda-bersaglio", (g.uscite / nome).string(), "0"}).stato, 0) << nome;
    }
    EXPECT_FALSE(fs::exists(g.uscite / "manca"));
    EXPECT_TRUE(fs::is_empty(g.uscite / "cartella"));
    for (const std::string secondi : {"abc", "nan", "inf", "-5", "1e30"})
        EXPECT_FALSE(Prove::secondiDiSonda(secondi)) << secondi;
}

TEST(SondaTrascina, DueGiriDiNoveVarianti) {
    GiroProve g;
    const auto cartella = g.uscite / "trascina";
    const auto e = g.esegui({"--sonda-trascina", cartella.string()});
    ASSERT_EQ(e.stato, 0) << e.errore;
    const auto righe = righeDi(cartella / "trascina.md");
    // The 28 lines are screen, window, a blank, two header lines, then two rounds of one title and
    // nine variants (5 to 14 and 15 to 24), a blank and two closing notes. Adding a variant shifts
    // every fixed position from 15 on.
    ASSERT_EQ(righe.size(), 28u) << leggiFile(cartella / "trascina.md");
    EXPECT_TRUE(std::regex_match(righe[0], std::regex("Schermo: \\d+×\\d+ a \\d+ Hz, scala \\d+\\.\\d+"))) << righe[0];
    EXPECT_TRUE(std::regex_match(righe[1], std::regex("Finestra: \\d+×\\d+"))) << righe[1];
    EXPECT_EQ(righe[2], "");
    EXPECT_EQ(righe[3], "| variante | fotogrammi/s | in ritardo | p95 ms | peggiore ms | spostamento ms | max ms | "
                        "WindowServer | GPU |");
    EXPECT_EQ(righe[5], "| **giro 1** | | | | | | | | |");
    EXPECT_EQ(righe[15], "| **giro 2** | | | | | | | | |");
    // These are pieces of regular expressions, in the order the rows are printed, hence the
    // escaped parentheses. The sizes of the small and large windows are left open.
    const std::vector<std::string> varianti = {
        "ferma, letture accese", "si muove, com'è oggi", "si muove, letture in pausa", "si muove, senza ombra",
        "si muove, vetro senza maschera", "si muove, vetro dentro la finestra", "si muove, senza vetro",
        "si muove, finestra piccola \\(\\d+×\\d+\\)", "si muove, finestra grande \\(\\d+×\\d+\\)"};
    const std::string numeri = " \\| " + n1 + " \\| " + n0 + " \\| " + n1 + " \\| " + n1 + " \\| " + n2 + " \\| " + n1 +
                               " \\| -?" + n1 + "% \\| " + n0 + "% \\|";
    // 6 and 16 are the first variant rows after each round's title, and the still variant leads
    // both. Movement is the only column with two decimals, so the "0.00" searched for below can
    // match no other cell.
    for (const std::size_t inizio : {6u, 16u}) {
        for (std::size_t v = 0; v < varianti.size(); ++v)
            EXPECT_TRUE(std::regex_match(righe[inizio + v], std::regex("\\| " + varianti[v] + numeri)))
                << righe[inizio + v];
        EXPECT_TRUE(righe[inizio].find(" | 0.00 | 0.0 | ") != std::string::npos)
            << "the still variant moves nothing: " << righe[inizio];
    }
    EXPECT_EQ(righe[25], "");
    EXPECT_TRUE(righe[26].starts_with("Fotogrammi in ritardo: "));
    EXPECT_TRUE(righe[27].starts_with("WindowServer: processore usato"));
}

TEST(SondaPagine, OttoPagineEIlPannello) {
    GiroProve g;
    const auto cartella = g.uscite / "pagine";
    const auto e = g.esegui({"--sonda-pagine", cartella.string()});
    ASSERT_EQ(e.stato, 0) << e.errore;
    const auto righe = righeDi(cartella / "pagine.md");
    // Two header lines, eight pages, the panel's row, a blank and the closing note make 13.
    ASSERT_EQ(righe.size(), 13u) << leggiFile(cartella / "pagine.md");
    EXPECT_EQ(std::vector<std::string>(righe.begin(), righe.begin() + 2), Prove::intestazionePagine());
    const char* pagine[] = {"Spazio",          "Sicurezza", "Prestazioni",  "Spazzatura AI",
                            "Disinstalla app", "Servizi",   "Impostazioni", "Controllo generale"};
    const std::string numeri = " \\| " + n0 + " \\| " + n0 + " \\| " + n0 + " \\| " + n0 + " \\| " + n0 + " \\|";
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_TRUE(std::regex_match(righe[2 + i], std::regex(std::string("\\| ") + pagine[i] + numeri))) << righe[2 + i];
    // The panel has no figures for the first two columns, so they hold a dash and not a zero.
    EXPECT_TRUE(std::regex_match(righe[10], std::regex("\\| widget della barra \\| – \\| – \\| \\d+ \\| \\d+ \\| \\d+ \\|")))
        << righe[10];
    EXPECT_EQ(righe[11], "");
    EXPECT_EQ(righe[12], Prove::rigaSchermoPagine(1000.0 / 60));
}

TEST(SondaPagine, RigheDaiRitardi) {
    // Both limits fit one and a half frames: 16.67 ms gives 25, and 8.33 ms gives 12.5, printed as
    // 12.
    EXPECT_EQ(Prove::rigaSchermoPagine(1000.0 / 60),
              "Schermo a 60 Hz: «in ritardo» vuol dire un intervallo oltre 25 ms. Tempo perso: la somma dei ritardi "
              "oltre il fotogramma.");
    EXPECT_TRUE(Prove::rigaSchermoPagine(1000.0 / 120).starts_with("Schermo a 120 Hz: «in ritardo» vuol dire un intervallo oltre 12 ms."));
    // The first group fills two cells and the second three; the first group's third value is not
    // printed.
    EXPECT_EQ(Prove::rigaPagina("Spazio", {2, 41.6, 0}, {1, 30.2, 13.5}), "| Spazio | 2 | 42 | 1 | 30 | 14 |");
    EXPECT_EQ(Prove::rigaPannello({0, 17, 0}), "| widget della barra | – | – | 0 | 17 | 0 |");
}

TEST(SondaLetture, LettureCronometrateEBuchiDellaFinestra) {
    GiroProve g;
    const auto cartella = g.uscite / "letture";
    const auto e = g.esegui({"--sonda-letture", cartella.string()});
    ASSERT_EQ(e.stato, 0) << e.errore;
    const auto righe = righeDi(cartella / "letture.md");
    // Fourteen lines are fixed; the rows after them, one per long gap, vary with the run and may
    // be none.
    ASSERT_GE(righe.size(), 14u) << leggiFile(cartella / "letture.md");
    EXPECT_EQ(std::vector<std::string>(righe.begin(), righe.begin() + 2), Prove::intestazioneLetture());
    const char* letture[] = {"Processore\\.leggi",   "Processi\\.campiona \\(tutti i processi\\)",
                             "Memoria\\.leggi",      "Disco\\.leggi",
                             "Dispositivi\\.dischi", "Dispositivi\\.usb",
                             "Dispositivi\\.bluetooth", "Disco\\.accesoDa"};
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_TRUE(std::regex_match(righe[2 + i], std::regex(std::string("\\| ") + letture[i] + " \\| 12 \\| " + n2 +
                                                             " \\| " + n2 + " \\| " + n2 + " \\|")))
            << righe[2 + i];
    EXPECT_EQ(righe[10], "");
    EXPECT_TRUE(std::regex_match(righe[11], std::regex("Finestra ferma 40 s, letture accese: \\d+ fotogrammi, \\d+ letture\\.")))
        << righe[11];
    EXPECT_EQ(righe[12], "| a s | intervallo ms | lettura prima, ms |");
    EXPECT_EQ(righe[13], "|---|---|---|");
    for (std::size_t i = 14; i < righe.size(); ++i)
        EXPECT_TRUE(std::regex_match(righe[i], std::regex("\\| -?" + n2 + " \\| " + n1 + " \\| (\\d+|–) \\|"))) << righe[i];
}

TEST(SondaLetture, RigheDaiTempi) {
    // Sorted, the twelve times run 0.25, 0.5, 1, 2, 3, 4, 5 and so on, so index 12 / 2 = 6 holds
    // 5.00, while the mean would be 4.65. The other cells are the largest time and the first call,
    // which needs the times still in call order.
    EXPECT_EQ(Prove::rigaLettura("x", {9, 1, 2, 3, 4, 5, 6, 7, 8, 0.5, 0.25, 10}), "| x | 12 | 5.00 | 10.00 | 9.00 |")
        << "position 6 of the sorted times (not a mean)";
    EXPECT_EQ(Prove::rigaLettura("x", {7, 1, 1}), "| x | 3 | 1.00 | 7.00 | 7.00 |") << "the first call, also the largest";

    // Gaps of 25.0 ms (no row) and 25.1 ms; a gap before any reading; a reading at the very end of a gap.
    const std::vector<double> tempi = {0.0, 0.025, 0.0501, 0.2, 0.25};
    // The second argument is the origin of the clock: a gap starting at 0.025 is shown at 0.525,
    // rounded to 0.53. The last cell counts from the latest reading up to the gap's end, so the
    // gap from 0.2 to 0.25 shows 50. The reading at 0.3 follows every gap and appears only in the
    // total of two.
    const auto coda = Prove::codaLetture(tempi, -0.5, {0.2, 0.3});
    ASSERT_EQ(coda.size(), 7u);
    EXPECT_EQ(coda[0], "");
    EXPECT_EQ(coda[1], "Finestra ferma 40 s, letture accese: 5 fotogrammi, 2 letture.");
    EXPECT_EQ(coda[4], "| 0.53 | 25.1 | – |");
    EXPECT_EQ(coda[5], "| 0.55 | 149.9 | 0 |");
    EXPECT_EQ(coda[6], "| 0.70 | 50.0 | 50 |");
    EXPECT_EQ(Prove::codaLetture({10.0}, 9.5, {}).size(), 4u) << "one frame: the headers and no rows";
}

}  // namespace
}  // namespace velto::prova
