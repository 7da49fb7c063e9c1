// The helper as a process, started the way systemd starts it: a listening
// socket handed over as descriptor 3 with LISTEN_FDS=1 and LISTEN_PID.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "ClienteDiProva.h"
#include "aiutante/Aiutante.h"
#include "aiutante/Ammissione.h"
#include "piattaforma/Processo.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using M = MetodoAiutante;
using Orologio = std::chrono::steady_clock;

pid_t avviaComeSystemd(const std::string& eseguibile, int presa, std::vector<std::string> ambiente) {
    ambiente.push_back("PATH=/usr/bin:/bin");
    ambiente.push_back("LISTEN_FDS=1");
    std::vector<char*> env;
    for (auto& e : ambiente) env.push_back(e.data());
    char variabilePid[32] = "LISTEN_PID=";
    env.push_back(variabilePid);
    env.push_back(nullptr);
    std::string programma = eseguibile;
    char* argv[] = {programma.data(), nullptr};
    const pid_t pid = fork();
    if (pid != 0) return pid;
    // In the child only async-signal-safe work: our pid into LISTEN_PID, the socket to 3.
    pid_t io = getpid();
    char cifre[16];
    int n = 0;
    do {
        cifre[n++] = static_cast<char>('0' + io % 10);
        io /= 10;
    } while (io > 0);
    int posto = 11;
    while (n > 0) variabilePid[posto++] = cifre[--n];
    variabilePid[posto] = '\0';
    if (presa == 3) fcntl(3, F_SETFD, 0);
    else dup2(presa, 3);
    execve(argv[0], argv, env.data());
    _exit(127);
}

// The exit status, or -1 when the process did not end within the limit (it is then killed).
int attendiUscita(pid_t pid, std::chrono::seconds limite) {
    const auto fine = Orologio::now() + limite;
    while (Orologio::now() < fine) {
        int stato = 0;
        if (waitpid(pid, &stato, WNOHANG) == pid) return WIFEXITED(stato) ? WEXITSTATUS(stato) : 128 + WTERMSIG(stato);
        std::this_thread::sleep_for(50ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

double secondiDa(Orologio::time_point inizio) {
    return std::chrono::duration<double>(Orologio::now() - inizio).count();
}

TEST(ProcessoAiutante, RispondeERegistraEdEsceDopoDieciSecondi) {
    prova::CartellaTemporanea t;
    const fs::path radice = t / "radice";
    fs::create_directories(radice / "var/log");
    fs::create_directories(radice / "var/lib");
    prova::scriviFile(radice / "opt/riga\nnuova", "sospetto");
    prova::scriviFile(radice / ".DocumentRevisions-V100/v", std::string(5000, 'v'));
    const fs::path presa = t / "a.sock";
    const int fd = prova::presaInAscolto(presa);
    ASSERT_GE(fd, 0);
    const pid_t pid = avviaComeSystemd(VELTO_AIUTANTE_PROVA, fd, {"VELTO_PROVA_RADICE=" + radice.string()});
    close(fd);
    ASSERT_GT(pid, 0);

    const auto pesi = prova::chiama(presa, prova::richiesta(M::pesaSistema));
    ASSERT_TRUE(pesi.risposta);
    // Nothing of the other system's folders is weighed here, whatever lies under the root.
    EXPECT_EQ(pesi.risposta->pesi, std::vector<std::int64_t>{});

    const auto dentro = prova::chiama(presa, prova::richiesta(M::mettiInQuarantena, "/opt/riga\nnuova"));
    ASSERT_TRUE(dentro.risposta);
    ASSERT_TRUE(dentro.risposta->identificativo) << dentro.risposta->errore.value_or("");
    EXPECT_EQ(dentro.risposta->errore, std::nullopt);
    const std::string id = *dentro.risposta->identificativo;
    EXPECT_TRUE(identificativoQuarantenaValido(id)) << id;
    EXPECT_EQ(prova::leggiFile(radice / "var/lib/velto/Quarantena" / id / "riga\nnuova"), "sospetto");

    const auto fuori = prova::chiama(presa, prova::richiesta(M::mettiInQuarantena, "/home/x"));
    ASSERT_TRUE(fuori.risposta);
    EXPECT_EQ(fuori.risposta->errore, "fuori dalla lista: /home/x");
    EXPECT_EQ(fuori.risposta->identificativo, std::nullopt);
    const auto versione = prova::chiama(presa, prova::richiesta(M::versione));
    ASSERT_TRUE(versione.risposta);
    EXPECT_EQ(versione.risposta->testo, "4");
    const auto ultimaChiamata = Orologio::now();

    // One line for polkit's yes, one for the move, one for the refusal: each
    // after its time to the second.
    std::vector<std::string> righe;
    for (std::string r, tutto = prova::leggiFile(radice / "var/log/velto/aiutante.log"); !tutto.empty();) {
        const auto fine = tutto.find('\n');
        ASSERT_NE(fine, std::string::npos) << tutto;
        r = tutto.substr(0, fine);
        tutto.erase(0, fine + 1);
        ASSERT_GT(r.size(), 20u);
        EXPECT_EQ(r[10], 'T');
        EXPECT_EQ(r[19], 'Z');
        righe.push_back(r.substr(21));
    }
    EXPECT_EQ(righe, (std::vector<std::string>{
                         "polkit ha detto sì a mettiInQuarantena (com.zelk.velto.aiutante.quarantena) per l'utente " +
                             std::to_string(getuid()),
                         "in quarantena: /opt/riga⏎nuova → " + id,
                         "NON fatto mettiInQuarantena per l'utente " + std::to_string(getuid()) + " (" +
                             eseguibileDelProcesso(getpid()).filename().string() + ", processo " +
                             std::to_string(getpid()) + "): fuori dalla lista: /home/x"}));
    // The move is kept in the history of the actions too, which refusals never reach.
    const std::string azioni = prova::leggiFile(radice / "var/log/velto/azioni.log");
    EXPECT_TRUE(azioni.ends_with(" in quarantena: /opt/riga⏎nuova → " + id + "\n")) << azioni;

    EXPECT_EQ(attendiUscita(pid, 90s), 0);
    EXPECT_GE(secondiDa(ultimaChiamata), 9.5);
}

// systemd's stop and a person's Ctrl-C end the helper at once, as an idle
// exit would: the refusals it counted are on record.
TEST(ProcessoAiutante, UnoStopScriveIRifiutiContatiEChiude) {
    for (const int segnale : {SIGTERM, SIGINT}) {
        prova::CartellaTemporanea t;
        const fs::path radice = t / "radice";
        fs::create_directories(radice / "var/log");
        const fs::path presa = t / "a.sock";
        const int fd = prova::presaInAscolto(presa);
        ASSERT_GE(fd, 0);
        const pid_t pid = avviaComeSystemd(VELTO_AIUTANTE_PROVA, fd, {"VELTO_PROVA_RADICE=" + radice.string()});
        close(fd);
        ASSERT_GT(pid, 0);
        for (const char* fuori : {"/home/a", "/home/b", "/home/c"}) {
            const auto r = prova::chiama(presa, prova::richiesta(M::mettiInQuarantena, fuori));
            ASSERT_TRUE(r.risposta && r.risposta->errore) << segnale;
        }
        ASSERT_EQ(::kill(pid, segnale), 0);
        const auto fermato = Orologio::now();
        EXPECT_EQ(attendiUscita(pid, 60s), 0) << segnale;
        EXPECT_LT(secondiDa(fermato), 9.0) << "the stop waited for the idle exit (" << segnale << ")";
        const std::string chi = "per l'utente " + std::to_string(getuid()) + " (" +
                                eseguibileDelProcesso(getpid()).filename().string() + ", processo " +
                                std::to_string(getpid()) + ")";
        const std::string registro = prova::leggiFile(radice / "var/log/velto/aiutante.log");
        EXPECT_NE(registro.find(" NON fatto mettiInQuarantena " + chi + ": fuori dalla lista: /home/a\n"), std::string::npos)
            << registro;
        EXPECT_NE(registro.find(" 2 rifiuti in più di mettiInQuarantena " + chi +
                                ", 3 in tutto; l'ultimo: fuori dalla lista: /home/c\n"),
                  std::string::npos)
            << registro;
    }
}

// The real system's helper log around a test: what was added meanwhile, and
// the file and folder removed again when the test made them.
class RegistroDiSistema {
public:
    RegistroDiSistema() : cartellaC_(fs::exists(file_.parent_path())), fileC_(fs::exists(file_)) {
        std::error_code ec;
        if (fileC_) prima_ = fs::file_size(file_, ec);
    }
    ~RegistroDiSistema() {
        std::error_code ec;
        if (!fileC_) fs::remove(file_, ec);
        if (!cartellaC_) fs::remove(file_.parent_path(), ec);
    }
    std::string aggiunto() const {
        const std::string tutto = prova::leggiFile(file_);
        return tutto.size() > prima_ ? tutto.substr(prima_) : std::string();
    }

private:
    const fs::path file_ = "/var/log/velto/aiutante.log";
    const bool cartellaC_;
    const bool fileC_;
    std::uintmax_t prima_ = 0;
};

TEST(ProcessoAiutante, IlProgrammaVeroNonAmmetteUnAltroChiamante) {
    // The product's helper on the real system: this test is not the installed
    // Velto (nor, as root, an administrator of the group), so it has only a
    // refusal and nothing is moved.
    prova::CartellaTemporanea t;
    const fs::path bersaglio = t / "bersaglio";
    prova::scriviFile(bersaglio, "resta");
    // The real helper logs to the system's log: only what it adds during this
    // test is read, and a log that the test brought into being goes with it.
    const RegistroDiSistema registroVero;
    const fs::path presa = t / "a.sock";
    const int fd = prova::presaInAscolto(presa);
    ASSERT_GE(fd, 0);
    const auto avvio = Orologio::now();
    const pid_t pid = avviaComeSystemd(VELTO_AIUTANTE_PRODOTTO, fd, {});
    close(fd);
    ASSERT_GT(pid, 0);
    for (const auto& r : {prova::richiesta(M::mettiInQuarantena, bersaglio.string()),
                          prova::richiesta(M::togliResto, bersaglio.string()), prova::richiesta(M::versione)}) {
        const auto l = prova::mandaByte(presa, *codificaTrama(richiestaInJson(r)));
        ASSERT_EQ(l.esito, EsitoLettura::letta);
        EXPECT_TRUE(rifiutoDaJson(l.valore)) << l.valore.dump();
    }
    EXPECT_EQ(prova::leggiFile(bersaglio), "resta");
    EXPECT_EQ(registroVero.aggiunto().find(bersaglio.string()), std::string::npos);
    EXPECT_EQ(attendiUscita(pid, 90s), 0);
    EXPECT_GE(secondiDa(avvio), 9.5);
}

TEST(ProcessoAiutante, SenzaPresaDaSystemdNonParte) {
    prova::CartellaTemporanea t;
    for (const std::vector<std::string>& ambiente :
         {std::vector<std::string>{"VELTO_PROVA_RADICE=" + t.percorso().string()},
          std::vector<std::string>{"VELTO_PROVA_RADICE=" + t.percorso().string(), "LISTEN_FDS=1", "LISTEN_PID=1"}}) {
        RichiestaProcesso r;
        r.eseguibile = VELTO_AIUTANTE_PROVA;
        r.ambiente = ambiente;
        r.limite = 30s;
        const auto e = eseguiProcesso(r);
        EXPECT_EQ(e.stato, 78);
        EXPECT_NE(e.uscita.find("nessuna presa ricevuta da systemd"), std::string::npos);
    }
}

}  // namespace
}  // namespace velto
