/*
 * Checks how a process table reads usage, names, programs and control units from a proc tree. Most
 * tests write fake records in a temporary folder and give its path to TabellaProcessi, while the
 * last one uses the default path and the running kernel. The table is often built before the
 * records exist and they are rewritten between calls, so each query has to read the files afresh.
 */
#include "piattaforma/Processi.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "supporto/Fixture.h"
#include "supporto/ProcDiProva.h"

namespace velto {
namespace {

namespace fs = std::filesystem;

TEST(TabellaProcessi, UtilizzoDaiRecordDelKernel) {
    prova::CartellaTemporanea proc;
    // The name holds a closing and an opening parenthesis on purpose: stat wraps the name in
    // parentheses, so a parser that stops at the first ")" would read the later fields from the
    // wrong place.
    prova::scriviProcesso(proc.percorso(), {.pid = 7, .nome = "a) (b", .avvio = 4242, .utente = prova::ticchiPerSecondi(2),
                                            .sistema = prova::ticchiPerSecondi(1), .residenti = 10, .condivise = 4});
    const TabellaProcessi t(proc.percorso());
    const auto u = t.utilizzo(7);
    ASSERT_TRUE(u) << "a name holding \") (\" does not shift the fields";
    EXPECT_EQ(u->avvio, 4242u);
    // User and system time are added, 2 s + 1 s = 3000000000 ns. The record is written in ticks
    // through ticchiPerSecondi, so the test does not depend on the tick rate.
    EXPECT_EQ(u->tempoNano, 3'000'000'000u);
    // Memory is resident minus shared pages: 10 - 4 = 6 pages, then turned into bytes.
    EXPECT_EQ(u->memoria, 6 * prova::bytePagina());
    EXPECT_FALSE(u->delKernel);
    EXPECT_EQ(t.nome(7), "a) (b");

    prova::scriviProcesso(proc.percorso(), {.pid = 2, .nome = "kthreadd", .delKernel = true});
    // A kernel thread must still give a usage when its memory record cannot be read, unlike the
    // ordinary process in the next test, where a bad statm means no result.
    fs::remove(proc / "2/statm");
    ASSERT_TRUE(t.utilizzo(2));
    EXPECT_TRUE(t.utilizzo(2)->delKernel);

    // The shared pages outnumber the resident ones only in a torn read: 0, not a wrap.
    prova::scriviProcesso(proc.percorso(), {.pid = 8, .residenti = 3, .condivise = 5});
    EXPECT_EQ(t.utilizzo(8)->memoria, 0u);
}

TEST(TabellaProcessi, RecordCortiOGuastiNonDannoNulla) {
    prova::CartellaTemporanea proc;
    const TabellaProcessi t(proc.percorso());
    const std::vector<std::pair<std::string, std::string>> casi = {
        {"stat", "9 (corto) S 1 9 1 0"},
        {"stat", "9 (parole) S 1 9 1 0 -1 abc 0 0 0 0 x y 0 0 20 0 1 0 z 0 0"},
        {"stat", "9 senza parentesi S 1 9 1 0 -1 0 0 0 0 0 1 1 0 0 20 0 1 0 5 0 0"},
        {"stat", ""},
        {"statm", "1000"},
        {"statm", "1000 tanti 3"},
    };
    for (const auto& [record, testo] : casi) {
        // A full, valid record is written again before each case, so the single file replaced on
        // the next line is the one reason for the refusal.
        prova::scriviProcesso(proc.percorso(), {.pid = 9});
        prova::scriviFile(proc / "9" / record, testo);
        EXPECT_FALSE(t.utilizzo(9)) << record << ": " << testo;
    }
    fs::remove_all(proc / "9");
    EXPECT_FALSE(t.utilizzo(9)) << "a process that ended";
    EXPECT_FALSE(t.nome(9));
}

TEST(TabellaProcessi, UnitaDiControllo) {
    prova::CartellaTemporanea proc;
    const TabellaProcessi t(proc.percorso());
    // The unit is the last part of the path. In the second case it comes from the name=systemd
    // line and not from the pids line before it; the root path "/" names no unit.
    const std::vector<std::pair<std::string, std::optional<std::string>>> casi = {
        {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-gnome-x-1.scope\n", "app-gnome-x-1.scope"},
        {"12:pids:/user.slice\n1:name=systemd:/user.slice/app-y-2.scope\n", "app-y-2.scope"},
        {"0::/\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [testo, atteso] : casi) {
        prova::scriviProcesso(proc.percorso(), {.pid = 3, .cgroup = testo});
        EXPECT_EQ(t.unitaDiControllo(3), atteso) << testo;
    }
}

// A program started from a memory file: its command name and its program are
// the file's ("memfd:…"), so the name shown is the one it was started under.
TEST(TabellaProcessi, UnProgrammaDaUnFileInMemoriaHaIlNomeConCuiÈPartito) {
    prova::CartellaTemporanea proc;
    const TabellaProcessi t(proc.percorso());
    struct Caso {
        std::string comm, exe, cmdline;
        std::optional<std::string> nome;
    };
    // The command lines hold zero bytes between arguments, so each string is built with an
    // explicit length, such as 22 + 1 + 8 + 1 = 32 for the first. The name is the last path part
    // of the first argument. When that is empty or is itself a "memfd:" name, the result is no
    // name at all.
    const std::vector<Caso> casi = {
        {"memfd:sealed-91", "/memfd:sealed-91 (deleted)", std::string("/usr/lib/sincro/sincro\0--demone\0", 32), "sincro"},
        // An older kernel names the command after the descriptor: the program still tells.
        {"3", "/memfd:runc_cloned:/proc/self/exe (deleted)", std::string("runc\0init\0", 10), "runc"},
        {"memfd:x", "/memfd:x (deleted)", "", std::nullopt},
        {"memfd:x", "/memfd:x (deleted)", std::string("memfd:x\0", 8), std::nullopt},
        {"firefox-esr", "/usr/lib/firefox-esr/firefox-esr", std::string("firefox-esr\0", 12), "firefox-esr"},
    };
    for (const auto& c : casi) {
        prova::scriviProcesso(proc.percorso(), {.pid = 4, .nome = c.comm, .eseguibile = c.exe});
        prova::scriviFile(proc / "4/cmdline", c.cmdline);
        EXPECT_EQ(t.nome(4), c.nome) << c.comm;
        // A program in a memory file has no path on disk to report, so eseguibile gives nothing
        // for it even where a name was found.
        EXPECT_EQ(t.eseguibile(4).has_value(), !c.exe.starts_with("/memfd:")) << c.exe;
    }
}

TEST(TabellaProcessi, QuestoProcessoSulKernelVero) {
    const TabellaProcessi t;
    const auto u = t.utilizzo(::getpid());
    ASSERT_TRUE(u);
    EXPECT_GT(u->memoria, 0u);
    EXPECT_GT(u->avvio, 0u);
    EXPECT_FALSE(u->delKernel);
    ASSERT_TRUE(t.nome(::getpid()));
    // The kernel keeps a command name in 16 bytes with its terminator, which leaves 15 characters.
    EXPECT_LE(t.nome(::getpid())->size(), 15u);
}

}  // namespace
}  // namespace velto
