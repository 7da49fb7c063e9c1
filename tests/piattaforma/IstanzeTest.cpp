/*
 * Checks the process list, the process handle, the window-request socket and the machine
 * description, using real children of the test process and made-up folder trees. The process cases
 * either follow a sleeping child through its life or give the reader a temporary folder laid out
 * like /proc. The socket cases play both copies in one thread: the listener is opened, a request
 * is sent, and only then is it accepted. A child is killed first and reaped later by the test
 * itself, because the zombie state in between is part of what is checked.
 */
#include "piattaforma/Istanze.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "piattaforma/CanaleFinestra.h"
#include "piattaforma/DescrizioneMacchina.h"
#include "piattaforma/Processi.h"
#include "supporto/Fixture.h"
#include "supporto/ProcessiDiProva.h"

namespace velto {
namespace {

namespace fs = std::filesystem;

// Returns the pid of a child that becomes /bin/sleep, or -1 when fork fails. It does not wait for
// the exec, so for a moment the child still shows the test's own executable. The caller has to end
// the child and reap it with waitpid.
pid_t avviaDormiente(const char* secondi) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl("/bin/sleep", "sleep", secondi, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

TEST(Istanze, ElencaIProcessiDellUtenteConEseguibileEAvvio) {
    const pid_t figlio = avviaDormiente("30");
    ASSERT_GT(figlio, 0);
    ASSERT_TRUE(prova::aspettaChe([&] { return TabellaProcessi().eseguibile(figlio) == fs::canonical("/bin/sleep"); },
                                  std::chrono::seconds(30)))
        << "exec replaced the image";
    const auto tutti = processiDellUtente();
    const auto io = std::find_if(tutti.begin(), tutti.end(), [](const CopiaInCorso& c) { return c.pid == ::getpid(); });
    const auto lui = std::find_if(tutti.begin(), tutti.end(), [&](const CopiaInCorso& c) { return c.pid == figlio; });
    ASSERT_NE(io, tutti.end());
    ASSERT_NE(lui, tutti.end());
    EXPECT_EQ(io->eseguibile, eseguibileCorrente());
    EXPECT_EQ(io->avvio, avvioDiQuestoProcesso());
    EXPECT_TRUE(lui->letta);
    EXPECT_FALSE(lui->zombie);
    EXPECT_EQ(lui->eseguibile, fs::canonical("/bin/sleep"));
    // Start times are counted in clock ticks, so parent and child may share a value; a strict
    // comparison could fail.
    EXPECT_GE(lui->avvio, io->avvio) << "the child started after this process";

    ::kill(figlio, SIGKILL);
    // The wait ends while the child is dead but unreaped. Calling waitpid before the next list
    // would remove the very entry being looked for.
    ASSERT_TRUE(prova::aspettaChe([&] { return !prova::processoVivo(figlio); }, std::chrono::seconds(30)));
    const auto dopo = processiDellUtente();
    const auto morto = std::find_if(dopo.begin(), dopo.end(), [&](const CopiaInCorso& c) { return c.pid == figlio; });
    ASSERT_NE(morto, dopo.end()) << "not reaped yet: a zombie";
    EXPECT_TRUE(morto->zombie);
    ::waitpid(figlio, nullptr, 0);
}

TEST(Istanze, UnNomeConParentesiNonInganna) {
    prova::CartellaTemporanea proc;
    const std::string io = std::to_string(::getpid());
    // A command name may hold ") Z 1" itself; the fields start after the last ")".
    prova::scriviFile(proc / io / "stat", io + " (strano) Z 1 (x) S 1 1 1 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 4242 0 0\n");
    // Counted from the last ")", the state is S and field 22, the start time, is 4242. Counted
    // from the first, the state would read as Z and the later fields would shift.
    const auto tutti = processiDellUtente(proc.percorso());
    ASSERT_EQ(tutti.size(), 1u);
    EXPECT_EQ(tutti[0].avvio, 4242u);
    EXPECT_FALSE(tutti[0].zombie);
    // The made-up folder has no exe link: the process is still listed, with an empty path.
    EXPECT_TRUE(tutti[0].eseguibile.empty());
}

TEST(Istanze, RecordTroncatoNonSiLegge) {
    prova::CartellaTemporanea proc;
    const std::string io = std::to_string(::getpid());
    prova::scriviFile(proc / io / "stat", io + " (velto) S 1 1\n");
    prova::scriviFile(proc / "self" / "stat", "ignored");
    prova::scriviFile(proc / "abc" / "stat", "ignored");
    const auto tutti = processiDellUtente(proc.percorso());
    // Folders whose names are not numbers give no entry. The cut record keeps its entry, marked as
    // not read, so a process that cannot be read differs from one that is absent.
    ASSERT_EQ(tutti.size(), 1u);
    EXPECT_FALSE(tutti[0].letta);
}

TEST(Istanze, EsistenzaEGuardia) {
    EXPECT_TRUE(processoEsiste(::getpid()));
    // 0 and negative numbers name process groups: never "a process that exists".
    EXPECT_FALSE(processoEsiste(0));
    EXPECT_FALSE(processoEsiste(-1));
    EXPECT_FALSE(GuardiaProcesso(-1).valida());

    const pid_t figlio = avviaDormiente("30");
    // Taken before the child is reaped, while its number cannot yet pass to another process.
    GuardiaProcesso guardia(figlio);
    ASSERT_TRUE(guardia.valida());
    EXPECT_FALSE(guardia.finito());
    EXPECT_FALSE(guardia.aspetta(std::chrono::milliseconds(50)));
    ::kill(figlio, SIGTERM);
    // True means the process has ended, even though nobody has reaped it yet; the 50 ms wait above
    // ran out and gave false.
    EXPECT_TRUE(guardia.aspetta(std::chrono::seconds(30)));
    ::waitpid(figlio, nullptr, 0);
    // Once reaped, the number is free: a handle taken now is refused.
    EXPECT_FALSE(processoEsiste(figlio));
    EXPECT_FALSE(GuardiaProcesso(figlio).valida());
}

TEST(CanaleFinestra, RichiestaDaUnaCopiaAllAltra) {
    prova::CartellaTemporanea runtime;
    const fs::path canale = percorsoCanaleFinestra(runtime.percorso());
    EXPECT_EQ(canale, runtime / "velto" / "finestra.sock");
    EXPECT_TRUE(percorsoCanaleFinestra("").empty());
    EXPECT_FALSE(mandaRichiestaFinestra(canale, "/opt/velto/bin/Velto")) << "nobody listens yet";

    const int ascolto = apriAscoltoFinestra(canale);
    ASSERT_GE(ascolto, 0);
    EXPECT_EQ(fs::status(canale.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
    // Sending must succeed before anyone accepts: a sender that waited for an answer would hang
    // this single thread.
    ASSERT_TRUE(mandaRichiestaFinestra(canale, "/opt/velto/bin/Velto"));
    EXPECT_EQ(accettaRichiestaFinestra(ascolto), "/opt/velto/bin/Velto");
    EXPECT_LT(apriAscoltoFinestra(canale), 0) << "a live socket is never taken over";
    // Whatever the refused second open left in the queue must not read as a request.
    EXPECT_EQ(accettaRichiestaFinestra(ascolto), std::nullopt) << "the probe sent nothing";
    ::close(ascolto);

    // The socket file of a copy that died is replaced.
    const int nuovo = apriAscoltoFinestra(canale);
    // Closing a listening socket leaves its path on disk, and bind fails on a path that exists, so
    // the opener has to clear the leftover first.
    ASSERT_GE(nuovo, 0);
    ::close(nuovo);
}

// Without $XDG_RUNTIME_DIR the channel lives where Qt falls back to, and
// only in a folder of this user's that nobody else may enter.
TEST(CanaleFinestra, RipiegoSenzaCartellaRuntime) {
    prova::LuoghiDiProva luoghi;
    EXPECT_EQ(runtimeDelCanale("/run/user/7"), "/run/user/7");
    EXPECT_TRUE(runtimeDelCanale("").empty()) << "no /tmp under this root";
    fs::create_directories(luoghi.radice() / "tmp");
    const fs::path ripiego = runtimeDelCanale("");
    ASSERT_FALSE(ripiego.empty());
    EXPECT_EQ(ripiego.parent_path(), luoghi.radice() / "tmp");
    EXPECT_TRUE(ripiego.filename().string().starts_with("runtime-"));
    EXPECT_EQ(fs::status(ripiego).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(runtimeDelCanale(""), ripiego) << "both copies find the same one";

    // The mode goes from 0700 to 0750. The answer is then an empty path, not another folder.
    fs::permissions(ripiego, fs::perms::group_read | fs::perms::group_exec, fs::perm_options::add);
    EXPECT_TRUE(runtimeDelCanale("").empty()) << "open to others";
    fs::remove(ripiego);
    fs::create_directories(luoghi.radice() / "altrove");
    ::chmod((luoghi.radice() / "altrove").c_str(), 0700);
    // The target is the user's own folder with mode 0700, so only the link itself can be the
    // reason for refusal.
    fs::create_directory_symlink(luoghi.radice() / "altrove", ripiego);
    EXPECT_TRUE(runtimeDelCanale("").empty()) << "a link is not the folder";
}

TEST(CanaleFinestra, MessaggiStortiScartati) {
    prova::CartellaTemporanea runtime;
    const fs::path canale = percorsoCanaleFinestra(runtime.percorso());
    const int ascolto = apriAscoltoFinestra(canale);
    ASSERT_GE(ascolto, 0);
    // Each text breaks the form differently: another first line, no newline at all, no newline
    // after the path, extra text after it.
    for (const std::string& messaggio : {std::string("com.zelk.velto.altro\n/x\n"), std::string("senza a capo"),
                                        std::string("com.zelk.velto.apri-finestra\n/x"),
                                        std::string("com.zelk.velto.apri-finestra\n/x\ncoda")}) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        // The structure starts zeroed and its last byte is never written, so the path stays
        // terminated.
        std::strncpy(a.sun_path, canale.c_str(), sizeof(a.sun_path) - 1);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)), 0);
        // The close that follows gives the reader an end of file, so it can tell a cut message
        // from one still arriving.
        ASSERT_EQ(::write(fd, messaggio.data(), messaggio.size()), static_cast<ssize_t>(messaggio.size()));
        ::close(fd);
        EXPECT_EQ(accettaRichiestaFinestra(ascolto), std::nullopt) << messaggio;
    }
    ::close(ascolto);
}

TEST(CanaleFinestra, CartellaApertaAGliAltriRifiutata) {
    prova::CartellaTemporanea runtime;
    fs::create_directory(runtime / "velto");
    // This replaces the mode with 0750 whatever the umask was. The folder exists beforehand, so
    // the opener has to check it and cannot count on having made it.
    fs::permissions(runtime / "velto", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    EXPECT_LT(apriAscoltoFinestra(runtime / "velto" / "finestra.sock"), 0);
    fs::create_directory_symlink(runtime.percorso(), runtime / "collegamento");
    EXPECT_LT(apriAscoltoFinestra(runtime / "collegamento" / "finestra.sock"), 0);
}

TEST(DescrizioneMacchina, ModelloEProcessore) {
    prova::CartellaTemporanea r;
    prova::scriviFile(r / "sys/devices/virtual/dmi/id/product_name", "ThinkPad X1\n");
    prova::scriviFile(r / "proc/cpuinfo", "processor\t: 0\nmodel name\t: Intel(R) Core(TM) i7\n");
    // The newline after the model is dropped, and the processor is the text after the colon of
    // "model name".
    EXPECT_EQ(descriviMacchina(r.percorso()), "ThinkPad X1 · Intel(R) Core(TM) i7");
    prova::CartellaTemporanea vuota;
    EXPECT_EQ(descriviMacchina(vuota.percorso()), "");
}

}  // namespace
}  // namespace velto
