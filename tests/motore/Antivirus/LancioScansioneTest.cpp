#include "motore/Antivirus/LancioScansione.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <thread>

#include "motore/Antivirus/RegoleDiProva.h"
#include "supporto/Fixture.h"
#include "supporto/ProcessiDiProva.h"

namespace velto::ScansioneFiglia {
namespace {
namespace fs = std::filesystem;
using prova::scriviFile;

EsitoAntivirus esitoDiProva(std::int64_t file) {
    EsitoAntivirus e;
    e.file = file;
    return e;
}

TEST(LettoreFiglio, RigheARateEInsieme) {
    std::vector<Avanzamento> avanzamenti;
    LettoreFiglio l([&](const Avanzamento& a) { avanzamenti.push_back(a); });
    const std::string esito = rigaEsito(esitoDiProva(7));
    l.ricevi(esito.substr(0, 10));
    EXPECT_FALSE(l.esito());
    l.ricevi(esito.substr(10) + "\n" + rigaAvanzamento("Controllo i file", 1, 2) + "\nP\t3\t4\tsenza fine");
    ASSERT_TRUE(l.esito());
    EXPECT_EQ(l.esito()->file, 7);
    // The last line has no line feed yet: when the output ends there, it is never read.
    EXPECT_EQ(avanzamenti, (std::vector<Avanzamento>{{1, 2, "Controllo i file"}}));

    LettoreFiglio due({});
    due.ricevi(esito + "\nE\t{rotto\n");
    EXPECT_FALSE(due.esito());
}

TEST(Figlio, FermaSenzaProcessoNonFaNiente) {
    Figlio f;
    f.ferma();
    f.lascia();
    f.ferma();
}

// Children that do not behave: one ignores the stop, one ends before its first line.
class FiglioScortese : public ::testing::Test {
protected:
    RichiestaProcesso figlio(const std::string& corpo) {
        prova::scriviStrumentoFinto(l_.radice() / "velto-finto", corpo);
        RichiestaProcesso r;
        r.eseguibile = l_.radice() / "velto-finto";
        return r;
    }
    prova::LuoghiDiProva l_;
};

TEST_F(FiglioScortese, UnFiglioCheIgnoraLoStopFinisceComunque) {
    const fs::path pronto = l_.casa() / "pronto";
    const auto base = figlio("trap '' TERM\n: > '" + pronto.string() + "'\nexec sleep 60");
    Figlio f;
    std::optional<std::optional<EsitoAntivirus>> esito;
    std::thread lettore([&] { esito = eseguiSenzaAvanzamento(ModoAntivirus::veloce, true, f, base); });
    ASSERT_TRUE(prova::aspettaChe([&] { return fs::exists(pronto); }, std::chrono::seconds(20)));
    const auto prima = std::chrono::steady_clock::now();
    const auto grazia = std::chrono::seconds(3);
    f.ferma(grazia);
    // Had it waited for the child, it would have returned only once the grace was over.
    EXPECT_LT(std::chrono::steady_clock::now() - prima, grazia) << "the stop never waits";
    lettore.join();   // ends only once the child is gone
    ASSERT_TRUE(esito);
    EXPECT_FALSE(*esito);
    f.ferma();   // after the end: nothing
}

TEST_F(FiglioScortese, UnFiglioCheEsceSubitoNonDaEsito) {
    Figlio f;
    for (const char* corpo : {"exit 0", "exit 3", "kill -KILL $$", "printf 'E\\t{'"}) {
        SCOPED_TRACE(corpo);
        std::vector<Avanzamento> avanzamenti;
        EXPECT_FALSE(esegui(ModoAntivirus::veloce, true, f, [&](const Avanzamento& a) { avanzamenti.push_back(a); },
                            figlio(corpo)));
        EXPECT_TRUE(avanzamenti.empty());
        f.ferma();
    }
}

// A scan child that ends without its result once its rules were loaded (a
// kill from outside, a crash) had started: the scan stopped before its end,
// with the rules it loaded and the files it had read. One that ends before
// its rules gives nothing.
TEST_F(FiglioScortese, UnFiglioFinitoDopoLeRegoleSiEFermatoPrimaDellaFine) {
    Figlio f;
    const std::string regole = "printf 'P\\t0\\t0\\tLeggo\\nR\\t13\\t3\\nP\\t0\\t40\\tControllo i file\\n"
                               "P\\t12\\t40\\tControllo i file\\n'\n";
    for (const char* fine : {"kill -KILL $$", "kill -ABRT $$", "exit 0"}) {
        SCOPED_TRACE(fine);
        const auto e = eseguiSenzaAvanzamento(ModoAntivirus::profonda, true, f, figlio(regole + fine));
        ASSERT_TRUE(e);
        EXPECT_TRUE(e->fermata);
        EXPECT_EQ(e->modo, ModoAntivirus::profonda);
        EXPECT_EQ(e->numeroRegole, 16);
        EXPECT_EQ(e->regoleScaricate, 3);
        EXPECT_EQ(e->file, 12);
        EXPECT_TRUE(e->trovati.empty());
    }
    EXPECT_FALSE(eseguiSenzaAvanzamento(ModoAntivirus::veloce, true, f, figlio("printf 'P\\t0\\t0\\tLeggo\\n'\nkill -KILL $$")));
}

class LancioReale : public ::testing::Test {
protected:
    RichiestaProcesso base() const { return prova::richiestaVeltoDiProva({}, l_.casa(), l_.radice()); }
    prova::LuoghiDiProva l_;
};

TEST_F(LancioReale, EicarConAvanzamento) {
    scriviFile(l_.casa() / "Downloads/eicar.com", prova::eicar());
    Figlio f;
    std::vector<std::string> testi;
    const auto e = esegui(ModoAntivirus::veloce, true, f, [&](const Avanzamento& a) { testi.push_back(a.testo); }, base());
    ASSERT_TRUE(e);
    ASSERT_EQ(e->trovati.size(), 1u);
    EXPECT_EQ(e->trovati[0].percorso, (l_.casa() / "Downloads/eicar.com").string());
    ASSERT_FALSE(testi.empty());
    EXPECT_EQ(testi.front(), "Leggo le regole contro i malware");
    f.ferma();   // after the end: nothing
}

TEST_F(LancioReale, FermaDuranteIFile) {
    for (int i = 0; i < 8; ++i) {
        const fs::path p = l_.casa() / ("Downloads/programma-" + std::to_string(i));
        scriviFile(p, "x");
        fs::resize_file(p, 150u << 20);
        fs::permissions(p, fs::perms::owner_exec, fs::perm_options::add);
    }
    Figlio f;
    const auto e = esegui(
        ModoAntivirus::arrivi, false, f,
        [&](const Avanzamento& a) {
            // A background child runs at low priority: on a busy machine it
            // may need far longer than the product's grace to write what it found.
            if (a.testo == "Controllo i file") f.ferma(std::chrono::minutes(2));
        },
        base());
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->fermata);
}

// A stop while the rules are still compiled (a compile of a minute and more)
// ends the child at once, with no result, well before the compile could end.
TEST(LancioScansione, FermaMentreLeggeLeRegole) {
    prova::RisorseDiProva r;
    prova::scriviPacchetto(r.risorse() / "XProtect.bundle", prova::regoleLente(40000), "", "1");
    Figlio f;
    std::atomic<bool> fermato{false};
    auto futuro = std::async(std::launch::async, [&] {
        return esegui(
            ModoAntivirus::arrivi, false, f,
            [&](const Avanzamento& a) {
                if (a.testo != "Leggo le regole contro i malware") return;
                // The grace is far longer than the compile: only the child's own stop can end it first.
                f.ferma(std::chrono::minutes(10));
                fermato = true;
            },
            prova::richiestaVeltoDiProva({}, r.casa(), r.radice(), {"VELTO_PROVA_RISORSE=" + r.risorse().string()}));
    });
    EXPECT_TRUE(prova::aspettaChe([&] { return fermato.load(); }, std::chrono::seconds(60)));
    const bool finito = futuro.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    EXPECT_TRUE(finito);
    if (!finito) f.ferma(std::chrono::milliseconds(0));
    EXPECT_FALSE(futuro.get());
}

TEST_F(LancioReale, SenzaEseguibileNessunEsito) {
    Figlio f;
    RichiestaProcesso b = base();
    b.eseguibile = l_.radice() / "non-c-e";
    EXPECT_FALSE(eseguiSenzaAvanzamento(ModoAntivirus::veloce, false, f, b));
}

}  // namespace
}  // namespace velto::ScansioneFiglia
