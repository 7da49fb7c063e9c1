// The timed log line: its fixed-width prefix, the whole log rewritten after
// each line, and a write that fails leaving the earlier file.
#include "Prove/AnnotaTempo.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <regex>

#include "supporto/Fixture.h"
#include "supporto/InFiglio.h"

namespace velto::Prove {
namespace {

// Checks the timed log from the single line up to the file on disk. The first test fixes the text
// of a line, the second the file after three calls that share one list of lines, and the third
// what the file holds when a write in the middle fails. The list carries the state between calls,
// so a line whose write failed can still reach the file later.
TEST(AnnotaTempo, PrefissoAColonneFisse) {
    EXPECT_EQ(rigaTempo(0.04, 182452224 / 1048576.0, "Velto partita"), "   0.0 s · 174.0 MB · Velto partita");
    // The memory figure is padded to five characters, but 1234.6 needs six and is written whole.
    EXPECT_EQ(rigaTempo(123.46, 1234.56, "x"), " 123.5 s · 1234.6 MB · x");
    EXPECT_EQ(rigaTempo(1.26, -1, "senza memoria"), "   1.3 s ·  -1.0 MB · senza memoria");
}

TEST(AnnotaTempo, OgniRigaRiscriveTuttoIlRegistro) {
    prova::CartellaTemporanea t;
    const auto percorso = (t / "tempi.txt").string();
    std::vector<std::string> registro;
    const auto inizio = std::chrono::steady_clock::now();
    annotaTempo("uno", registro, inizio, percorso);
    annotaTempo("due", registro, inizio, percorso);
    annotaTempo("tre", registro, inizio, percorso);
    const std::string riga = " +\\d+\\.\\d s · +(\\d+\\.\\d|-1\\.0) MB · ";
    EXPECT_TRUE(std::regex_match(prova::leggiFile(percorso), std::regex(riga + "uno\n" + riga + "due\n" + riga + "tre\n")))
        << prova::leggiFile(percorso);
}

// Root writes anywhere: the failing write runs as nobody, in a folder made read-only.
TEST(AnnotaTempo, UnaScritturaFallitaLasciaIlFilePrecedente) {
    prova::CartellaTemporanea t;
    std::filesystem::permissions(t.percorso(), std::filesystem::perms(0755));
    const auto cartella = t / "registro";
    std::filesystem::create_directories(cartella);
    ASSERT_EQ(::chown(cartella.c_str(), 65534, 65534), 0);
    const auto percorso = (cartella / "tempi.txt").string();
    const int esito = prova::inFiglio([&] {
        // The group goes first: once the user is no longer root, the process may not change its
        // group.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) return 2;
        std::vector<std::string> registro;
        const auto inizio = std::chrono::steady_clock::now();
        annotaTempo("prima", registro, inizio, percorso);
        if (::chmod(cartella.c_str(), 0555) != 0) return 3;
        annotaTempo("seconda", registro, inizio, percorso);
        if (prova::leggiFile(percorso).find("seconda") != std::string::npos) return 4;
        if (::chmod(cartella.c_str(), 0755) != 0) return 5;
        // The folder is writable again, so this write must also bring "seconda", which stayed in
        // the list.
        annotaTempo("terza", registro, inizio, percorso);
        const auto testo = prova::leggiFile(percorso);
        return testo.find("seconda") != std::string::npos && testo.find("terza") != std::string::npos ? 0 : 6;
    });
    EXPECT_EQ(esito, 0);
}

}  // namespace
}  // namespace velto::Prove
