// Copies of the installed Velto started as a person starts them: the second
// one leaves, a copy elsewhere runs beside, and a relaunched copy waits for
// the old one. The installed path is a copy of the test executable placed
// under the fixture's system root.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "ProcessiVelto.h"
#include "motore/Finestra/Misure.h"
#include "piattaforma/CanaleFinestra.h"
#include "piattaforma/Processi.h"
#include "piattaforma/Istanze.h"
#include "supporto/Fixture.h"
#include "supporto/ProcessiDiProva.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class Installazione : public ::testing::Test {
protected:
    void SetUp() override {
        installato_ = radice_ / "opt/velto/bin/Velto";
        fs::create_directories(installato_.parent_path());
        fs::copy_file(VELTO_ESEGUIBILE_PROVA, installato_);
        fs::create_directories(runtime_.percorso());
        ::chmod(runtime_.percorso().c_str(), 0700);
    }
    std::vector<std::string> ambiente() const {
        auto env = prova::ambientePulito();
        env.push_back("HOME=" + casa_.percorso().string());
        env.push_back("VELTO_PROVA_RADICE=" + radice_.percorso().string());
        env.push_back("XDG_RUNTIME_DIR=" + runtime_.percorso().string());
        env.push_back("QT_QPA_PLATFORM=offscreen");
        return env;
    }
    fs::path canale() const { return percorsoCanaleFinestra(runtime_.percorso()); }
    EsitoProcesso esegui(const fs::path& exe, std::vector<std::string> argomenti, std::chrono::seconds limite) const {
        RichiestaProcesso r;
        r.eseguibile = exe;
        r.argomenti = std::move(argomenti);
        r.ambiente = ambiente();
        r.limite = limite;
        return eseguiProcesso(r);
    }

    prova::CartellaTemporanea casa_, radice_, runtime_;
    fs::path installato_;
};

TEST_F(Installazione, LaSecondaCopiaEsceELaPrimaResta) {
    auto prima = prova::avviaCopia(installato_, {}, ambiente());
    ASSERT_TRUE(prima);
    ASSERT_TRUE(prova::aspettaChe([&] { return fs::exists(canale()); }, 20s)) << "the first copy listens";
    const auto seconda = esegui(installato_, {}, 30s);
    EXPECT_FALSE(seconda.scaduto);
    EXPECT_EQ(seconda.stato, 0);
    EXPECT_TRUE(prova::processoVivo(prima->pid()));

    // A copy elsewhere (the build tree's) runs side by side and never leaves.
    auto altrove = prova::avviaCopia(VELTO_ESEGUIBILE_PROVA, {}, ambiente());
    ASSERT_TRUE(altrove);
    EXPECT_FALSE(prova::aspettaChe([&] { return !prova::processoVivo(altrove->pid()); }, 1500ms));
    altrove->ferma();

    // Relaunched after the first: waits for it, then takes its place and its socket.
    auto nuova = prova::avviaCopia(installato_, {"--dopo-riavvio", std::to_string(prima->pid()), "5"}, ambiente());
    ASSERT_TRUE(nuova);
    EXPECT_FALSE(prova::aspettaChe([&] { return !prova::processoVivo(nuova->pid()); }, 800ms)) << "it waits";
    ::kill(prima->pid(), SIGTERM);
    prima->attendi();
    EXPECT_TRUE(prova::aspettaChe([&] { return mandaRichiestaFinestra(canale(), installato_.string()); }, 20s))
        << "the new copy listens once the old one is gone";
    EXPECT_TRUE(prova::processoVivo(nuova->pid()));
    nuova->ferma();
}

TEST_F(Installazione, LaVecchiaCheNonEsceLasciaIlPosto) {
    auto vecchia = prova::avviaCopia("/bin/sleep", {"120"}, prova::ambientePulito());
    ASSERT_TRUE(vecchia);
    const auto t0 = std::chrono::steady_clock::now();
    const auto nuova = esegui(installato_, {"--dopo-riavvio", std::to_string(vecchia->pid()), "9"}, 60s);
    const auto durata = std::chrono::steady_clock::now() - t0;
    EXPECT_FALSE(nuova.scaduto);
    EXPECT_EQ(nuova.stato, 0);
    EXPECT_GE(durata, 14s) << "it waited for the old copy first";
    EXPECT_FALSE(fs::exists(canale())) << "it never took the place";
    vecchia->ferma();
}

TEST_F(Installazione, LaVecchiaGiaUscitaNonSiAspetta) {
    auto vecchia = prova::avviaCopia("/bin/sleep", {"120"}, prova::ambientePulito());
    ASSERT_TRUE(vecchia);
    const int pid = vecchia->pid();
    vecchia->ferma();
    vecchia->attendi();
    const auto t0 = std::chrono::steady_clock::now();
    auto nuova = prova::avviaCopia(installato_, {"--dopo-riavvio", std::to_string(pid), "7"}, ambiente());
    ASSERT_TRUE(nuova);
    EXPECT_TRUE(prova::aspettaChe([&] { return mandaRichiestaFinestra(canale(), installato_.string()); }, 30s))
        << "the launch goes on at once and the copy takes its place";
    // A copy that waited would give the old one its 15 s first.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(misure::attesaVecchiaMassimaMs));

    nuova->ferma();
}

TEST_F(Installazione, UnFiglioRimastoNonImpedisceDiRiaprire) {
    // A scan child that a crashed copy left behind, still running the installed program.
    auto ambienteFiglio = ambiente();
    ambienteFiglio.push_back("VELTO_PROVA_FIGLIO_FERMO=1");
    auto figlio = prova::avviaCopia(installato_, {"--scansione-antivirus", "veloce"}, ambienteFiglio);
    ASSERT_TRUE(figlio);
    ASSERT_TRUE(prova::aspettaChe([&] { return TabellaProcessi().eseguibile(figlio->pid()) == fs::canonical(installato_).string(); }, 30s));
    ASSERT_TRUE(prova::processoVivo(figlio->pid()));

    auto copia = prova::avviaCopia(installato_, {}, ambiente());
    ASSERT_TRUE(copia);
    EXPECT_TRUE(prova::aspettaChe([&] { return fs::exists(canale()); }, 20s)) << "the new copy opened and listens";
    EXPECT_TRUE(prova::processoVivo(copia->pid()));
    copia->ferma();
    figlio->ferma();
}

TEST_F(Installazione, UnaCopiaCheNessunoPuoSeguireSiRiconosceAncora) {
    // Velto keeps the user's other programs from attaching to it, so its
    // records in /proc are root's and its program link closed to them: another
    // copy of the same user still tells it is there, and which program it runs.
    if (::geteuid() != 0) GTEST_SKIP() << "serve root per avviare la copia come un altro utente";
    ::chmod(radice_.percorso().c_str(), 0755);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(126);
        const std::string programma = installato_.string();
        char* const env[] = {const_cast<char*>("VELTO_PROVA_FIGLIO_FERMO=1"), nullptr};
        ::execle(programma.c_str(), programma.c_str(), "--scansione-antivirus", "veloce", static_cast<char*>(nullptr), env);
        ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    const std::string reale = fs::canonical(installato_).string();
    const bool chiusa = prova::aspettaChe([&] {
        struct stat st {};
        return TabellaProcessi().eseguibile(pid) == reale &&
               ::stat(("/proc/" + std::to_string(pid) + "/status").c_str(), &st) == 0 && st.st_uid == 0;
    }, 30s);
    EXPECT_TRUE(chiusa) << "the copy made itself closed to others at its start";
    EXPECT_TRUE(prova::comeNessuno([&] {
        for (const auto& c : processiDellUtente())
            if (c.pid == pid) return c.letta && c.eseguibile == reale;
        return false;
    }));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// A copy of the installed program started as the ordinary user 65534, its
// output and errors on one pipe; ended (KILL) when it goes.
class CopiaDiNessuno {
public:
    CopiaDiNessuno(const fs::path& programma, std::vector<std::string> ambiente) {
        int via[2];
        if (::pipe2(via, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(via[1], 1);
            ::dup2(via[1], 2);
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(126);
            std::vector<char*> env;
            for (auto& v : ambiente) env.push_back(v.data());
            env.push_back(nullptr);
            const std::string p = programma.string();
            ::execle(p.c_str(), p.c_str(), static_cast<char*>(nullptr), env.data());
            ::_exit(127);
        }
        ::close(via[1]);
        uscita_ = via[0];
        ::fcntl(uscita_, F_SETFL, O_NONBLOCK);
    }
    ~CopiaDiNessuno() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (uscita_ >= 0) ::close(uscita_);
    }
    // What it wrote so far.
    const std::string& scritto() {
        char blocco[4096];
        for (ssize_t n; (n = ::read(uscita_, blocco, sizeof blocco)) > 0;) testo_.append(blocco, static_cast<std::size_t>(n));
        return testo_;
    }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int uscita_ = -1;
    std::string testo_;
};

TEST_F(Installazione, UnaCopiaSuUnAltroSchermoLoDiceAncheDaUtenteQualunque) {
    // An ordinary user cannot read the environment of a copy that is closed to
    // others: the copy that stays leaves its screen where the next one finds it.
    if (::geteuid() != 0) GTEST_SKIP() << "serve root per avviare le copie come un altro utente";
    ::chmod(radice_.percorso().c_str(), 0755);
    for (const fs::path& p : {casa_.percorso(), runtime_.percorso()}) ASSERT_EQ(::chown(p.c_str(), 65534, 65534), 0);
    auto conSchermo = [this](const char* display) {
        auto env = ambiente();
        env.push_back(std::string("DISPLAY=") + display);
        return env;
    };
    CopiaDiNessuno prima(installato_, conSchermo(":71"));
    ASSERT_GT(prima.pid(), 0);
    ASSERT_TRUE(prova::aspettaChe([&] { return fs::exists(canale()); }, 30s)) << prima.scritto();
    CopiaDiNessuno seconda(installato_, conSchermo(":72"));
    EXPECT_TRUE(prova::aspettaChe([&] {
        return seconda.scritto().find("Velto è già aperta su un altro schermo (:71)") != std::string::npos;
    }, 30s)) << seconda.scritto();
    EXPECT_TRUE(prova::processoVivo(prima.pid()));
}

TEST_F(Installazione, UnaSecondaCopiaConUnAltraCartellaRaggiungeLaPrima) {
    auto conSchermo = [this](const fs::path& runtime, const char* display) {
        auto env = ambiente();
        std::erase_if(env, [](const std::string& v) { return v.starts_with("XDG_RUNTIME_DIR="); });
        env.push_back("XDG_RUNTIME_DIR=" + runtime.string());
        env.push_back(std::string("DISPLAY=") + display);
        return env;
    };
    auto prima = prova::avviaCopia(installato_, {}, conSchermo(runtime_.percorso(), ":71"));
    ASSERT_TRUE(prima);
    ASSERT_TRUE(prova::aspettaChe([&] { return fs::exists(canale()); }, 20s));

    // Another runtime folder, same screen: the request reaches the first copy and this one leaves quietly.
    prova::CartellaTemporanea altroRuntime;
    ::chmod(altroRuntime.percorso().c_str(), 0700);
    RichiestaProcesso r;
    r.eseguibile = installato_;
    r.ambiente = conSchermo(altroRuntime.percorso(), ":71.0");
    r.limite = 30s;
    const auto vicina = eseguiProcesso(r);
    EXPECT_FALSE(vicina.scaduto);
    EXPECT_EQ(vicina.stato, 0);
    EXPECT_EQ(vicina.uscita.find("già aperta"), std::string::npos) << vicina.uscita;
    EXPECT_FALSE(fs::exists(percorsoCanaleFinestra(altroRuntime.percorso())));

    // Another screen: the first copy's window would open where nobody asked, so this one says why it leaves.
    r.ambiente = conSchermo(runtime_.percorso(), ":72");
    r.limite = 8s;
    const auto lontana = eseguiProcesso(r);
    EXPECT_TRUE(lontana.scaduto) << "it waits on its message, never gone silently";
    EXPECT_NE(lontana.uscita.find("Velto è già aperta su un altro schermo (:71)"), std::string::npos) << lontana.uscita;
    EXPECT_TRUE(prova::processoVivo(prima->pid()));
    prima->ferma();
}

// Started with no XDG_RUNTIME_DIR (a `su` session): both copies meet in the
// folder Qt falls back to, and the second leaves quietly.
TEST_F(Installazione, SenzaCartellaRuntimeLaSecondaRaggiungeLaPrima) {
    fs::create_directories(radice_.percorso() / "tmp");
    auto senzaRuntime = [this] {
        auto env = ambiente();
        std::erase_if(env, [](const std::string& v) { return v.starts_with("XDG_RUNTIME_DIR="); });
        return env;
    };
    auto prima = prova::avviaCopia(installato_, {}, senzaRuntime());
    ASSERT_TRUE(prima);
    prova::LuoghiDiProva luoghi;
    Luoghi l = luoghi.luoghi();
    l.radice = radice_.percorso();
    impostaLuoghi(l);
    const fs::path canale = percorsoCanaleFinestra(runtimeDelCanale(""));
    ASSERT_FALSE(canale.empty());
    ASSERT_TRUE(prova::aspettaChe([&] { return fs::exists(canale); }, 20s)) << canale;
    RichiestaProcesso r;
    r.eseguibile = installato_;
    r.ambiente = senzaRuntime();
    r.limite = 30s;
    const auto seconda = eseguiProcesso(r);
    EXPECT_FALSE(seconda.scaduto);
    EXPECT_EQ(seconda.stato, 0);
    EXPECT_EQ(seconda.uscita.find("già aperta"), std::string::npos) << seconda.uscita;
    EXPECT_TRUE(prova::processoVivo(prima->pid()));
    prima->ferma();
}

TEST_F(Installazione, LeCopiePrivateDiUnCrashSparisconoAllAvvio) {
    const fs::path cache = casa_.percorso() / ".cache/velto";
    for (const char* nome : {"copia-db-a1b2c3", "velto-prova-z9y8x7", "copia-db-tienila"}) {
        fs::create_directories(cache / nome / "dentro");
        prova::scriviFile(cache / nome / "dentro/chat.db", "x");
    }
    auto copia = prova::avviaCopia(VELTO_ESEGUIBILE_PROVA, {}, ambiente());
    ASSERT_TRUE(copia);
    EXPECT_TRUE(prova::aspettaChe([&] {
        return !fs::exists(cache / "copia-db-a1b2c3") && !fs::exists(cache / "velto-prova-z9y8x7");
    }, 20s));
    EXPECT_TRUE(fs::exists(cache / "copia-db-tienila/dentro/chat.db")) << "not a name the app makes";
    copia->ferma();
}

TEST_F(Installazione, SenzaSchermoEsceConUnMessaggio) {
    for (const char* display : {"", ":987"}) {
        RichiestaProcesso r;
        r.eseguibile = installato_;
        r.ambiente = prova::ambientePulito();
        r.ambiente->push_back("HOME=" + casa_.percorso().string());
        if (*display) r.ambiente->push_back(std::string("DISPLAY=") + display);
        r.limite = 20s;
        const auto esito = eseguiProcesso(r);
        EXPECT_FALSE(esito.scaduto) << display;
        EXPECT_EQ(esito.stato, 1) << display;
        EXPECT_NE(esito.uscita.find("Velto ha bisogno di uno schermo"), std::string::npos) << esito.uscita;
    }
}

}  // namespace
}  // namespace velto
