// polkit's answer as the helper reads it off the bus: a stand-in authority on a
// private bus for every kind of answer, and Debian's own polkitd where the
// machine has it.
#include "aiutante/AutoritaPolkit.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <future>

#include "supporto/Fixture.h"
#include "supporto/PolkitDiProva.h"
#include "supporto/ProcessiDiProva.h"

namespace velto {
namespace {

using namespace std::chrono_literals;
using R = prova::PolkitDiProva::Risposta;
using P = prova::PolkitDiProva::Poi;

SoggettoPolkit questoProcesso() { return {::getpid(), inizioDelProcesso(::getpid()).value_or(0), ::getuid()}; }

DomandaPolkit domanda() { return {"com.zelk.velto.aiutante.quarantena", {{"velto.cosa", "«/opt/x»"}}}; }

// A process of nobody's (uid 65534) that waits until the test ends it.
class FiglioDiNessuno {
public:
    FiglioDiNessuno() {
        pid_ = ::fork();
        if (pid_ == 0) {
            if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0) ::_exit(1);
            for (;;) ::pause();
        }
        prova::aspettaChe([&] { return prova::leggiFile("/proc/" + std::to_string(pid_) + "/status").find("Uid:\t65534") != std::string::npos; },
                          std::chrono::seconds(30));
    }
    ~FiglioDiNessuno() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};

TEST(AutoritaPolkit, OgniRispostaDiPolkitHaIlSuoEsito) {
    auto polkit = prova::PolkitDiProva::avvia();
    if (!polkit) GTEST_SKIP() << "dbus-daemon non c'è";
    const auto autorita = autoritaSulBus(polkit->indirizzo());
    struct Caso {
        R risposta;
        std::optional<P> poi;
        bool interazione;
        RispostaPolkit atteso;
    } casi[] = {
        {R::si, {}, false, {EsitoPolkit::si}},
        {R::no, {}, false, {EsitoPolkit::no}},
        {R::errore, {}, false, {EsitoPolkit::no}},   // an action polkit does not know
        {R::chiede, {}, false, {EsitoPolkit::chiederebbe}},
        {R::chiede, P::si, true, {EsitoPolkit::si}},
        {R::chiede, P::no, true, {EsitoPolkit::no}},   // a wrong password
        {R::chiede, P::respinta, true, {EsitoPolkit::respinta}},
        {R::chiede, P::senzaAgente, true, {EsitoPolkit::senzaAgente}},
    };
    for (const auto& c : casi) {
        polkit->imposta(c.risposta, c.poi);
        EXPECT_EQ(autorita->chiedi(questoProcesso(), domanda(), c.interazione, -1, 10s), c.atteso)
            << static_cast<int>(c.risposta) << " " << c.interazione;
    }
    // polkit's word that a yes stays a while reaches the helper, asked or given.
    polkit->imposta(R::chiede, P::si, true);
    EXPECT_EQ(autorita->chiedi(questoProcesso(), domanda(), false, -1, 10s), (RispostaPolkit{EsitoPolkit::chiederebbe, true}));
    EXPECT_EQ(autorita->chiedi(questoProcesso(), domanda(), true, -1, 10s), (RispostaPolkit{EsitoPolkit::si, true}));
}

TEST(AutoritaPolkit, LaDomandaNominaIlProcessoLAzioneEIDettagli) {
    auto polkit = prova::PolkitDiProva::avvia();
    if (!polkit) GTEST_SKIP() << "dbus-daemon non c'è";
    const SoggettoPolkit io = questoProcesso();
    ASSERT_GT(io.inizio, 0u);
    autoritaSulBus(polkit->indirizzo())->chiedi(io, domanda(), true, -1, 10s);
    const auto viste = polkit->domande();
    ASSERT_EQ(viste.size(), 1u);
    EXPECT_EQ(viste[0].tipo, "unix-process");
    EXPECT_EQ(viste[0].pid, static_cast<std::uint32_t>(io.pid));
    EXPECT_EQ(viste[0].inizio, io.inizio);
    EXPECT_EQ(viste[0].utente, static_cast<std::int32_t>(io.utente));
    EXPECT_EQ(viste[0].azione, "com.zelk.velto.aiutante.quarantena");
    EXPECT_EQ(viste[0].dettagli, (std::map<std::string, std::string>{{"velto.cosa", "«/opt/x»"}}));
    EXPECT_EQ(viste[0].flag, 1u);   // the person may be asked
    EXPECT_FALSE(viste[0].annullo.empty());
}

TEST(AutoritaPolkit, SenzaPolkitOSenzaRispostaNonESi) {
    auto senzaNome = prova::PolkitDiProva::avvia(false);
    if (!senzaNome) GTEST_SKIP() << "dbus-daemon non c'è";
    EXPECT_EQ(autoritaSulBus(senzaNome->indirizzo())->chiedi(questoProcesso(), domanda(), true, -1, 10s).esito,
              EsitoPolkit::assente);
    EXPECT_EQ(autoritaSulBus("unix:path=/nessun/bus/qui")->chiedi(questoProcesso(), domanda(), true, -1, 10s).esito,
              EsitoPolkit::assente);
    auto muto = prova::PolkitDiProva::avvia();
    ASSERT_TRUE(muto);
    muto->imposta(R::muto);
    EXPECT_EQ(autoritaSulBus(muto->indirizzo())->chiedi(questoProcesso(), domanda(), false, -1, 300ms).esito,
              EsitoPolkit::senzaRisposta);
    // A polkit that leaves the bus with the question open has not run out of time.
    auto morente = prova::PolkitDiProva::avvia();
    ASSERT_TRUE(morente);
    morente->imposta(R::muore);
    EXPECT_EQ(autoritaSulBus(morente->indirizzo())->chiedi(questoProcesso(), domanda(), true, -1, 120s).esito,
              EsitoPolkit::caduto);
}

TEST(AutoritaPolkit, IlChiamanteCheSeNeVaAnnullaLaDomanda) {
    auto polkit = prova::PolkitDiProva::avvia();
    if (!polkit) GTEST_SKIP() << "dbus-daemon non c'è";
    polkit->imposta(R::chiede);   // the question that asks is held until cancelled
    int coppia[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, coppia), 0);
    auto esito = std::async(std::launch::async, [&] {
        return autoritaSulBus(polkit->indirizzo())->chiedi(questoProcesso(), domanda(), true, coppia[0], 60s);
    });
    ASSERT_TRUE(polkit->aspettaDomandaInSospeso(30s));
    ::shutdown(coppia[1], SHUT_WR);
    ASSERT_EQ(esito.wait_for(30s), std::future_status::ready);
    EXPECT_EQ(esito.get().esito, EsitoPolkit::annullata);
    // polkit itself was told, with the question's own cancellation id.
    ASSERT_TRUE(prova::aspettaChe([&] { return !polkit->annullati().empty(); }, 30s));
    EXPECT_EQ(polkit->annullati().front(), polkit->domande().back().annullo);
    ::close(coppia[0]);
    ::close(coppia[1]);
}

TEST(AutoritaPolkit, LInizioDelProcessoSiLeggeQualunqueSiaIlSuoNome) {
    int via[2];
    ASSERT_EQ(::pipe(via), 0);
    const pid_t figlio = ::fork();
    if (figlio == 0) {
        char c;
        ::close(via[1]);
        (void)::read(via[0], &c, 1);
        // A name that copies the fields of stat after it.
        ::prctl(PR_SET_NAME, "x) R 1 2 3 4 5", 0, 0, 0);
        (void)::read(via[0], &c, 1);
        ::_exit(0);
    }
    ::close(via[0]);
    const auto prima = inizioDelProcesso(figlio);
    ASSERT_TRUE(prima);
    EXPECT_GE(*prima, *inizioDelProcesso(::getpid()));
    ASSERT_EQ(::write(via[1], "a", 1), 1);
    ASSERT_TRUE(prova::aspettaChe([&] { return prova::leggiFile("/proc/" + std::to_string(figlio) + "/comm").starts_with("x)"); }, 30s));
    EXPECT_EQ(inizioDelProcesso(figlio), prima);
    ::close(via[1]);
    ::waitpid(figlio, nullptr, 0);
    EXPECT_EQ(inizioDelProcesso(figlio), std::nullopt);
}

// Debian's polkitd with its own actions: root is always allowed; another user
// needs the password, which nobody here can ask; an action that is not
// installed is no.
TEST(PolkitVero, IlPolkitDelSistemaRispondeAlleDomandeDellAiutante) {
    auto polkit = prova::PolkitVeroDiProva::avvia();
    if (!polkit) GTEST_SKIP() << "polkitd non c'è, o la prova non gira come root";
    const auto autorita = autoritaSulBus(polkit->indirizzo());
    const DomandaPolkit pkexec{"org.freedesktop.policykit.exec", {}};
    EXPECT_EQ(autorita->chiedi(questoProcesso(), pkexec, true, -1, 30s).esito, EsitoPolkit::si);
    const FiglioDiNessuno nessuno;
    ASSERT_GT(nessuno.pid(), 0);
    const SoggettoPolkit altro{nessuno.pid(), inizioDelProcesso(nessuno.pid()).value_or(0), 65534};
    EXPECT_EQ(autorita->chiedi(altro, pkexec, false, -1, 30s).esito, EsitoPolkit::chiederebbe);
    EXPECT_EQ(autorita->chiedi(altro, pkexec, true, -1, 30s).esito, EsitoPolkit::senzaAgente);
    EXPECT_EQ(autorita->chiedi(altro, {"com.zelk.velto.non.installata", {}}, true, -1, 30s).esito, EsitoPolkit::no);
    // An action whose yes polkitd keeps (auth_admin_keep for any session):
    // its own bytes for "kept" reach the helper as a kept yes.
    constexpr const char* tenuta = "org.freedesktop.hostname1.set-static-hostname";
    if (std::filesystem::exists("/usr/share/polkit-1/actions/org.freedesktop.hostname1.policy")) {
        EXPECT_EQ(autorita->chiedi(altro, {tenuta, {}}, false, -1, 30s), (RispostaPolkit{EsitoPolkit::chiederebbe, true}));
    }
    EXPECT_EQ(autorita->chiedi(altro, pkexec, false, -1, 30s), (RispostaPolkit{EsitoPolkit::chiederebbe, false}));
    // A start time that is not the process's names no process polkit can check.
    EXPECT_NE(autorita->chiedi({altro.pid, altro.inizio + 1, altro.utente}, pkexec, false, -1, 30s).esito, EsitoPolkit::si);
}

}  // namespace
}  // namespace velto
