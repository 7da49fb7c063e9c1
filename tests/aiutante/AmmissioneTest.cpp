#include "aiutante/Ammissione.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "supporto/Fixture.h"
#include "piattaforma/LetturaFile.h"
#include "supporto/ProcessiDiProva.h"

namespace velto {
namespace {

namespace fs = std::filesystem;

TEST(AmmissioneAiutante, CredenzialiDelKernel) {
    int coppia[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, coppia), 0);
    const auto pari = credenzialiPari(coppia[0]);
    ASSERT_TRUE(pari);
    EXPECT_EQ(pari->pid, getpid());
    EXPECT_EQ(pari->utente, geteuid());
    close(coppia[0]);
    close(coppia[1]);
    EXPECT_EQ(eseguibileDelProcesso(getpid()), eseguibileCorrente());
    EXPECT_TRUE(eseguibileDelProcesso(-5).empty());
}

TEST(AmmissioneAiutante, SoloUnEseguibileDiRootCheNessunAltroPuoScrivere) {
    prova::CartellaTemporanea t;
    prova::scriviFile(t / "giusto", "x");
    prova::scriviFile(t / "scrivibile", "x");
    prova::scriviFile(t / "altrui", "x");
    ASSERT_EQ(chmod((t / "giusto").c_str(), 0755), 0);
    ASSERT_EQ(chmod((t / "scrivibile").c_str(), 0775), 0);
    ASSERT_EQ(chown((t / "altrui").c_str(), 65534, 65534), 0);
    EXPECT_EQ(eseguibileDiRoot(t / "giusto"), geteuid() == 0);
    EXPECT_FALSE(eseguibileDiRoot(t / "scrivibile"));
    EXPECT_FALSE(eseguibileDiRoot(t / "altrui"));
    EXPECT_FALSE(eseguibileDiRoot(t / "mancante"));
    EXPECT_FALSE(eseguibileDiRoot(t.percorso()));
}

TEST(AmmissioneAiutante, UnUtenteFuoriDalGruppoNonEAmmessoNeancheDaVelto) {
    // The installed executable is this very program: only the group is missing.
    prova::LuoghiDiProva luoghi;
    fs::create_directories(luoghi.radice() / "opt/velto/bin");
    fs::create_symlink(eseguibileCorrente(), luoghi.radice() / "opt/velto/bin/Velto");
    EXPECT_FALSE(inGruppoAmministratori(65534));   // nobody
    EXPECT_EQ(esameDiSistema(Pari{getpid(), 65534, 65534}), RifiutoAiutante::nonAmministratore);
}

// A child that waits on the pipe until the test closes its writing end; `prima` runs in it first.
pid_t figlioCheAspetta(const int via[2], const std::function<void()>& prima = {}) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(via[1]);
        if (prima) prima();
        char c;
        [[maybe_unused]] const auto n = ::read(via[0], &c, 1);
        ::_exit(0);
    }
    return pid;
}

TEST(AmmissioneAiutante, ChiTieneLAltroCapoDellaConnessione) {
    // The one that connected hands its end to a child and closes its own:
    // the child is who holds it now.
    int coppia[2], via[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, coppia), 0);
    ASSERT_EQ(::pipe(via), 0);
    const pid_t figlio = figlioCheAspetta(via);
    ::close(coppia[1]);
    EXPECT_EQ(detentoriDelPari(coppia[0]), (std::set<pid_t>{figlio}));
    ::close(via[1]);
    ::waitpid(figlio, nullptr, 0);
    EXPECT_EQ(detentoriDelPari(coppia[0]), std::set<pid_t>{});
    ::close(via[0]);
    ::close(coppia[0]);
}

TEST(AmmissioneAiutante, LEseguibileSiRiconosceDalFileNonDalNome) {
    prova::LuoghiDiProva luoghi;
    const fs::path copia = luoghi.radice() / "sleep";
    fs::copy_file(fs::canonical("/bin/sleep"), copia);
    int via[2];
    ASSERT_EQ(::pipe(via), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(via[0], 0);
        ::execl("/bin/sleep", "sleep", "60", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The exec is done when the kernel names the new program: until then the child runs this test's file.
    EXPECT_TRUE(prova::aspettaChe([&] { return eseguibileE(pid, fs::canonical("/bin/sleep")); },
                                  std::chrono::seconds(30)));
    EXPECT_FALSE(eseguibileE(pid, copia));   // same bytes, another file
    EXPECT_TRUE(nelloStessoSpazioDiMontaggi(pid));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(via[0]);
    ::close(via[1]);
}

TEST(AmmissioneAiutante, UnAltroSpazioDiMontaggiNonEQuelloDellAiutante) {
    int via[2], pronto[2];
    ASSERT_EQ(::pipe(via), 0);
    ASSERT_EQ(::pipe(pronto), 0);
    const pid_t figlio = figlioCheAspetta(via, [&] {
        const char esito = ::unshare(CLONE_NEWNS) == 0 ? 1 : 0;
        [[maybe_unused]] const auto n = ::write(pronto[1], &esito, 1);
    });
    char esito = 0;
    ASSERT_EQ(::read(pronto[0], &esito, 1), 1);
    if (esito) {
        EXPECT_FALSE(nelloStessoSpazioDiMontaggi(figlio));
    }
    ::close(via[1]);
    ::waitpid(figlio, nullptr, 0);
    for (int fd : {via[0], pronto[0], pronto[1]}) ::close(fd);
    if (!esito) GTEST_SKIP() << "unshare(CLONE_NEWNS) non permesso su questa macchina";
}


// A folder whose folders up to "/" are root's alone (as the installed
// program's are), unlike the shared temporary folder: in the build tree when
// its folders are, else under /run.
class CartellaDiRoot {
public:
    CartellaDiRoot() {
        if (::geteuid() != 0) return;
        for (const fs::path& dove : {eseguibileCorrente().parent_path().parent_path(), fs::path("/run")}) {
            std::string modello = (dove / "ammissione-XXXXXX").string();
            if (!::mkdtemp(modello.data())) continue;
            const fs::path saggio = fs::path(modello) / "saggio";
            prova::scriviFile(saggio, "x");
            if (fileDiCodiceDiRoot(saggio)) {
                percorso_ = modello;
                return;
            }
            std::error_code ec;
            fs::remove_all(modello, ec);
        }
    }
    ~CartellaDiRoot() {
        std::error_code ec;
        if (!percorso_.empty()) fs::remove_all(percorso_, ec);
    }
    // Empty when this run cannot make root's files (not root, or a build folder others may write).
    const fs::path& percorso() const { return percorso_; }

private:
    fs::path percorso_;
};

// A library this test runs with, to be preloaded into another program.
std::optional<fs::path> unaLibreria() {
    const auto testo = leggiFileRegolare("/proc/self/maps", 64 << 20);
    const auto mappe = testo ? mappeDiCodice(*testo) : std::nullopt;
    if (mappe)
        for (const auto& m : *mappe)
            if (fs::path(m.percorso).filename().string().starts_with("libm.so")) return fs::path(m.percorso);
    return std::nullopt;
}

// /bin/sleep started with `ambiente`, once its program and, when given, the
// library `attesa` are mapped.
class Dormiente {
public:
    Dormiente(std::vector<std::string> ambiente, const std::optional<fs::path>& attesa = std::nullopt) {
        std::vector<char*> env;
        for (auto& v : ambiente) env.push_back(v.data());
        env.push_back(nullptr);
        char* argv[] = {const_cast<char*>("sleep"), const_cast<char*>("60"), nullptr};
        if (::posix_spawn(&pid_, "/bin/sleep", nullptr, nullptr, argv, env.data()) != 0) pid_ = -1;
        pronto_ = pid_ > 0 && prova::aspettaChe([&] {
            if (!eseguibileE(pid_, fs::canonical("/bin/sleep"))) return false;
            if (!attesa) return true;
            const auto testo = leggiFileRegolare("/proc/" + std::to_string(pid_) + "/maps", 64 << 20);
            return testo && testo->find(attesa->string()) != std::string::npos;
        }, std::chrono::seconds(30));
    }
    ~Dormiente() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    pid_t pid() const { return pid_; }
    bool pronto() const { return pronto_; }

private:
    pid_t pid_ = -1;
    bool pronto_ = false;
};

// The part of the admission that the program's code and its tracer decide.
bool codiceAmmesso(pid_t pid) { return senzaTracciante(pid) && soloCodiceDiRoot(pid); }

TEST(AmmissioneAiutante, SoloCodiceDiRootESenzaTracciante) {
    CartellaDiRoot r;
    const auto libreria = unaLibreria();
    if (r.percorso().empty() || !libreria) GTEST_SKIP() << "servono root, una cartella solo sua e una libreria da copiare";
    // Each library as a preloaded one or a plugin would be: mapped to run in the program.
    struct Caso {
        const char* nome;
        const char* cartella;
        unsigned modoCartella;
        uid_t proprietario;
        bool ammesso;
    };
    const Caso casi[] = {
        {"una libreria di root in una cartella di root", "sistema", 0755, 0, true},
        {"una libreria precaricata dell'utente", "precaricata", 0755, 65534, false},
        {"un plugin in una cartella che chiunque può scrivere", "plugin", 0777, 0, false},
    };
    if (!fileDiCodiceDiRoot(*libreria)) GTEST_SKIP() << "la libreria di sistema non è solo di root";
    for (const auto& caso : casi) {
        const fs::path cartella = r.percorso() / caso.cartella;
        fs::create_directories(cartella);
        ASSERT_EQ(::chmod(cartella.c_str(), caso.modoCartella), 0);
        const fs::path copia = cartella / libreria->filename();
        fs::copy_file(*libreria, copia);
        ASSERT_EQ(::chmod(copia.c_str(), 0755), 0);
        ASSERT_EQ(::chown(copia.c_str(), caso.proprietario, caso.proprietario), 0);
        const Dormiente peer({"LD_PRELOAD=" + copia.string()}, copia);
        ASSERT_TRUE(peer.pronto()) << caso.nome;
        EXPECT_EQ(codiceAmmesso(peer.pid()), caso.ammesso) << caso.nome;
        EXPECT_EQ(fileDiCodiceDiRoot(copia), caso.ammesso) << caso.nome;
    }

    const Dormiente semplice({});
    ASSERT_TRUE(semplice.pronto());
    EXPECT_TRUE(codiceAmmesso(semplice.pid())) << "the plain program of root's";
    // Someone who can trace it could make it do anything.
    ASSERT_EQ(::ptrace(PTRACE_SEIZE, semplice.pid(), nullptr, nullptr), 0);
    EXPECT_FALSE(senzaTracciante(semplice.pid()));
    EXPECT_FALSE(codiceAmmesso(semplice.pid()));
    // A process that is gone cannot be told: refused.
    EXPECT_FALSE(senzaTracciante(-5));
    EXPECT_FALSE(soloCodiceDiRoot(-5));
}

TEST(AmmissioneAiutante, LeMappeSiLeggonoIntereOppureNiente) {
    const std::string mappe =
        "5600-5700 r-xp 00000000 fe:00 12   /usr/bin/prog\n"
        "5700-5800 r--p 00000000 fe:00 13   /usr/lib/solo-dati.so\n"
        "5800-5900 rwxp 00000000 00:00 0 \n"
        "5900-5a00 r-xp 00000000 00:00 0    [vdso]\n"
        "5a00-5b00 r-xp 00001000 fe:00 12   /usr/bin/prog\n"
        "5b00-5c00 r-xp 00000000 fe:00 14   /tmp/a capo\\012e spazio (deleted)\n";
    EXPECT_EQ(mappeDiCodice(mappe), (std::vector<MappaDiCodice>{{"/usr/bin/prog", 12},
                                                                {"/tmp/a capo\ne spazio (deleted)", 14}}));
    EXPECT_EQ(mappeDiCodice(""), std::nullopt);
    EXPECT_EQ(mappeDiCodice(mappe.substr(0, mappe.size() - 1)), std::nullopt) << "cut short";
    EXPECT_EQ(mappeDiCodice("5600-5700 r-xp 00000000 fe:00 12\n"), std::nullopt) << "a file with no name";
    EXPECT_EQ(mappeDiCodice("5600-5700 r-xp 00000000 fe:00 x1 /a\n"), std::nullopt);
}

}  // namespace
}  // namespace velto
