#include "motore/Monitor/PuliziaRapida.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "motore/Formato/Lingua.h"
#include "motore/Monitor/TestiPannello.h"
#include "piattaforma/Orologio.h"
#include "supporto/Fixture.h"
#include "supporto/InFiglio.h"

namespace velto {
namespace {

namespace fs = std::filesystem;

// 2026-12-16 04:17:42 in Rome.
const Orologio::Istante adesso = istanteDaSecondi(1797391062);

class PuliziaRapida : public ::testing::Test {
protected:
    void SetUp() override {
        impostaOrologio(std::make_shared<OrologioFinto>(adesso));
        impostaLingua(Lingua{"it_IT", "Europe/Rome"});
    }
    void TearDown() override {
        impostaOrologio(nullptr);
        impostaLingua(std::nullopt);
    }
    fs::path casa() const { return luoghi_.casa(); }
    std::string registro() const { return prova::leggiFile(luoghi_.luoghi().registroPulizie()); }

    prova::LuoghiDiProva luoghi_;
};

TEST_F(PuliziaRapida, SezioneDelRegistro) {
    prova::scriviFile(luoghi_.luoghi().registroPulizie(), "# Registro delle pulizie di Velto\n\nprima\n");
    const VocePulizia log{"log", "Log delle app più vecchi di 7 giorni (3 file)", "", {}, 4'200'000};
    const VocePulizia brew{"dev-homebrew", "Cache di Homebrew", "", {}, 1'234'567'890};
    const VocePulizia pip{"dev-pip", "Cache di pip", "", {}, 7'000'000};
    const VocePulizia yarn{"dev-yarn", "Cache di Yarn", "", {}, 5'000'000};
    // Whole (with what its deletions freed, not the size found), nothing left
    // to delete (skipped: it is no longer there), in part (one line with what
    // went and what stayed), and nothing gone (skipped).
    const Verdetto v = scriviRegistroPuliziaRapida({{brew, 1, {}, 1'234'567'890},
                                                    {log, 0, {}, 0},
                                                    {pip, 2, {"http", "wheels"}, 3'000'000},
                                                    {yarn, 0, {"yarn"}, 0}},
                                                   12'345'678'901, 13'580'246'791, 1'237'567'890);
    EXPECT_EQ(v, Verdetto::inParte);
    EXPECT_EQ(registro(),
              prova::leggiFile(fs::path(VELTO_CARTELLA_DATI_PROVE) / "Registro" / "pulizia-rapida.md"));
}

TEST_F(PuliziaRapida, RegistroNuovoHaLIntestazione) {
    scriviRegistroPuliziaRapida({}, 0, 0, 0);
    EXPECT_TRUE(registro().starts_with("# Registro delle pulizie di Velto\n\nOgni riga è un'azione fatta dopo la "
                                       "tua doppia conferma.\n\n## "));
    EXPECT_NE(registro().find(" · pulizia rapida leggera dal pannello\n\nNiente liberato. Lo spazio libero resta "), std::string::npos);
}

TEST_F(PuliziaRapida, CancellaSoloCioCheESicuroNelFrattempo) {
    const fs::path cache = casa() / "Library/Caches";
    prova::fileAllocato(cache / "Homebrew/a/b.bin", 1'000'000);
    prova::fileAllocato(cache / "pip/c.bin", 1'000'000);
    prova::fileAllocato(casa() / "Library/Logs/vecchio.log", 1'000'000);
    prova::fileAllocato(casa() / "Documents/tesi.pdf", 1'000'000);
    prova::fileAllocato(casa() / "Library/Logs/Claude/x.log", 1'000'000);
    // Between the search and the clean: pip becomes a link to the documents, a log goes.
    fs::remove_all(cache / "pip");
    fs::create_directory_symlink(casa() / "Documents", cache / "pip");
    const VocePulizia cache2{"dev", "Cache", "", {(cache / "Homebrew").string(), (cache / "pip").string()}, 5};
    const VocePulizia log{"log", "Log", "",
                          {(casa() / "Library/Logs/vecchio.log").string(), (casa() / "Library/Logs/sparito.log").string(),
                           (casa() / "Library/Logs/Claude/x.log").string(), (casa() / "Documents/tesi.pdf").string()},
                          5};
    // A link put where a cache was, and a path reached through one, alone in
    // their item: skipped, and told so while they are there.
    fs::create_directory_symlink(casa() / "Documents", cache / "yarn");
    const VocePulizia yarn{"dev-yarn", "Cache di Yarn", "", {(cache / "yarn").string(), (cache / "pip/tesi.pdf").string()}, 5};
    const EsitoPulizia esito = eseguiPuliziaRapida({cache2, log, yarn});
    // What stays is said with why, never as gone.
    EXPECT_EQ(esito.saltate, (std::vector<std::string>{"Cache: pip: è un collegamento, Velto non lo segue",
                                                       "Log: x.log: percorso protetto", "Log: tesi.pdf: percorso protetto",
                                                       "Cache di Yarn: yarn: è un collegamento, Velto non lo segue",
                                                       "Cache di Yarn: tesi.pdf: il percorso passa per un collegamento"}));
    EXPECT_EQ(esito.verdetto, Verdetto::inParte);
    EXPECT_FALSE(fs::exists(cache / "Homebrew"));
    EXPECT_FALSE(fs::exists(casa() / "Library/Logs/vecchio.log"));
    EXPECT_TRUE(fs::is_symlink(cache / "pip"));
    EXPECT_TRUE(fs::is_symlink(cache / "yarn"));
    EXPECT_TRUE(fs::exists(casa() / "Documents/tesi.pdf"));
    EXPECT_TRUE(fs::exists(casa() / "Library/Logs/Claude/x.log"));
    EXPECT_GT(esito.prima, 0);   // the home's volume is read
    // The blocks of what went (the Homebrew file and the old log), not the
    // change of the free space, which other programs move meanwhile.
    EXPECT_GE(esito.liberati, 2'000'000);
    EXPECT_LT(esito.liberati, 2'100'000);
    // Each row gives what its deletions freed, never the 5 bytes the search had found.
    const std::string r = registro();
    EXPECT_NE(r.find("- Cache · 1 MB · eliminato in parte: 1 elemento via, 1 elemento saltato: pip: è un collegamento, "
                     "Velto non lo segue\n- Log · 1 MB · eliminato in parte: 1 elemento via, 2 elementi saltati: x.log: "
                     "percorso protetto; tesi.pdf: percorso protetto\n"),
              std::string::npos)
        << r;
    EXPECT_NE(r.find("- SALTATA: Cache di Yarn: yarn: è un collegamento, Velto non lo segue\n"), std::string::npos) << r;
    EXPECT_EQ(r.find("non c'è più"), std::string::npos) << r;
}

// Everything found had gone before the clean: nothing is told as deleted,
// neither in the log nor on the card, and the run does not read as done.
TEST_F(PuliziaRapida, TuttoSparitoNonÈFatto) {
    const VocePulizia log{"log", "Log", "", {(casa() / "Library/Logs/sparito.log").string()}, 5};
    const EsitoPulizia esito = eseguiPuliziaRapida({log});
    EXPECT_EQ(esito.verdetto, Verdetto::nonFatto);
    EXPECT_EQ(rigaFinePuliziaRapida(esito), "Non fatto: niente è andato via · non c'era più niente · scritto nel Registro di Velto");
    EXPECT_NE(registro().find("- SALTATA: Log: non c'è più\n"), std::string::npos) << registro();
    EXPECT_EQ(registro().find("eliminato"), std::string::npos) << registro();
}

// The card's end follows the one rule for every run's end, and names what stayed.
TEST(FinePuliziaRapida, DiceComeÈAndata) {
    const std::string registro = " · scritto nel Registro di Velto";
    const std::vector<std::pair<EsitoPulizia, std::string>> casi{
        {{1'500'000, 0, 0, {}, Verdetto::fatto}, "Fatto: liberati 1,5 MB" + registro},
        {{0, 0, 0, {}, Verdetto::fatto}, "Fatto: niente liberato" + registro},
        {{1'000'000, 0, 0, {"Cache di Yarn: yarn non si è cancellato"}, Verdetto::inParte},
         "Fatto in parte: liberati 1 MB · Cache di Yarn: yarn non si è cancellato" + registro},
        {{1'000'000, 0, 0, {"a", "b", "c"}, Verdetto::inParte},
         "Fatto in parte: liberati 1 MB · 3 elementi non si sono cancellati" + registro},
        {{1'000'000, 0, 0, {}, Verdetto::inParte}, "Fatto in parte: liberati 1 MB · una parte non c'era più" + registro},
        {{0, 0, 0, {"Cache di Yarn: yarn non si è cancellato"}, Verdetto::nonFatto},
         "Non fatto: niente è andato via · Cache di Yarn: yarn non si è cancellato" + registro},
    };
    for (const auto& [esito, riga] : casi) EXPECT_EQ(rigaFinePuliziaRapida(esito), riga);
}

TEST_F(PuliziaRapida, UnaCartellaCheNonSiTogliePortaUnaRigaSaltata) {
    // Run as nobody, whose own folder of caches holds a folder it cannot empty.
    const fs::path cache = casa() / "Library/Caches";
    prova::fileAllocato(cache / "yarn/bloccata/x.bin", 10);
    fs::permissions(casa(), fs::perms::all);
    for (const auto& p : {casa() / "Library", cache, cache / "yarn"}) ASSERT_EQ(::chown(p.c_str(), 65534, 65534), 0);
    const VocePulizia voce{"dev-yarn", "Cache di Yarn", "", {(cache / "yarn").string()}, 10};
    const int stato = prova::inFiglio([&] {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) return 2;
        const auto esito = eseguiPuliziaRapida({voce});
        return esito.saltate == std::vector<std::string>{"Cache di Yarn: yarn non si è cancellato"} &&
                       esito.verdetto == Verdetto::nonFatto
                   ? 0
                   : 1;
    });
    EXPECT_EQ(stato, 0);
}

}  // namespace
}  // namespace velto
