#include "aiutante/Ascolto.h"
#include "piattaforma/Testo.h"
#include "piattaforma/TramaAiutante.h"

#include <gtest/gtest.h>
#include <csignal>
#include <sys/wait.h>
#include <fcntl.h>

#include <atomic>
#include <thread>

#include "ClienteDiProva.h"
#include "SupportoAiutante.h"
#include "supporto/ProcessiDiProva.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using M = MetodoAiutante;

// The idle exit of a test that ends with it: long enough that a slow
// machine's pause between two calls of the test never closes the listener in between.
constexpr auto idleBreve = 5s;

// The listener served on a thread of the test, on a fixture root.
class AscoltoDiProva {
public:
    explicit AscoltoDiProva(prova::AiutanteDiProva& fixture, std::chrono::milliseconds chiusura = 30s,
                            Ammissione ammissione = [](const Pari&) { return true; })
        : presa_(fixture / "aiutante.sock") {
        OpzioniAscolto o;
        o.attesaChiusura = chiusura;
        o.attesaRichiesta = 500ms;
        o.attesaInvio = 5s;
        o.connessioniMassime = 8;
        o.ammissione = std::move(ammissione);
        o.contesto = [&fixture](const Pari& p) { return fixture.contesto(p.utente); };
        const int fd = prova::presaInAscolto(presa_);
        EXPECT_GE(fd, 0);
        ascolto_ = std::make_unique<Ascolto>(fd, std::move(o));
        filo_ = std::thread([this] {
            ascolto_->servi();
            finito_ = true;
        });
    }
    ~AscoltoDiProva() {
        if (filo_.joinable()) filo_.join();
    }
    const fs::path& presa() const { return presa_; }
    bool finito() const { return finito_; }
    // Waits up to `limite` for the idle exit.
    bool attendiFine(std::chrono::milliseconds limite) {
        return prova::aspettaChe([&] { return finito_.load(); }, limite);
    }

private:
    fs::path presa_;
    std::unique_ptr<Ascolto> ascolto_;
    std::thread filo_;
    std::atomic<bool> finito_{false};
};

TEST(AscoltoAiutante, UnaRispostaTroppoLungaStaInUnaTrama) {
    // 60,000 missing names in an error: the reply is cut to fit, never dropped.
    std::string nomi;
    for (int i = 0; i < 60000; ++i) nomi += "rapporto-mancante-" + std::to_string(i) + "-\xc3\xa8.ips, ";
    const auto j = rispostaCheSta(MetodoAiutante::cancellaRapporti, RispostaAiutante::conErrore(nomi));
    EXPECT_LE(j.dump().size(), LimitiTrama::massimoByte);
    const auto letta = rispostaDaJson(MetodoAiutante::cancellaRapporti, j);
    ASSERT_TRUE(letta && letta->errore);
    EXPECT_TRUE(letta->errore->starts_with("rapporto-mancante-0-"));
    EXPECT_TRUE(letta->errore->ends_with(testoTroncato));
    EXPECT_TRUE(eUtf8Valido(*letta->errore));
    // A reply that fits is left whole.
    const auto corta = RispostaAiutante::conErrore("breve");
    EXPECT_EQ(rispostaCheSta(MetodoAiutante::cancellaRapporti, corta),
              rispostaInJson(MetodoAiutante::cancellaRapporti, corta));
}

TEST(AscoltoAiutante, RispondeUnaVoltaPerChiamata) {
    prova::AiutanteDiProva f;
    AscoltoDiProva a(f, idleBreve);
    const auto versione = prova::chiama(a.presa(), prova::richiesta(M::versione));
    ASSERT_TRUE(versione.risposta);
    EXPECT_EQ(versione.risposta->testo, "4");
    const auto pesi = prova::chiama(a.presa(), prova::richiesta(M::pesaSistema));
    ASSERT_TRUE(pesi.risposta);
    EXPECT_EQ(pesi.risposta->pesi, std::vector<std::int64_t>(7, -1));
    const auto indice = prova::chiama(a.presa(), prova::richiesta(M::svuotaCacheDiSistema, "", 3));
    ASSERT_TRUE(indice.risposta);
    EXPECT_EQ(indice.risposta->errore, "cache sconosciuta");
    EXPECT_TRUE(a.attendiFine(30s));
}

TEST(AscoltoAiutante, OgniMetodoRispondeUnaVoltaSola) {
    prova::AiutanteDiProva f;
    AscoltoDiProva a(f, idleBreve);
    for (const auto& d : metodiAiutante()) {
        RichiestaAiutante r = prova::richiesta(d.metodo, "/opt/non-c-e", 0);
        r.nomi = {"x"};
        const int fd = prova::collegati(a.presa());
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(scriviTrama(fd, richiestaInJson(r), 5s));
        const auto prima = leggiTrama(fd, 60s);
        ASSERT_EQ(prima.esito, EsitoLettura::letta) << d.nome;
        EXPECT_TRUE(rispostaDaJson(d.metodo, prima.valore)) << d.nome << " " << prima.valore.dump();
        EXPECT_EQ(leggiTrama(fd, 60s).esito, EsitoLettura::chiusa) << d.nome;
        close(fd);
    }
}

TEST(AscoltoAiutante, ChiTieneLaConnessioneQuandoArrivaLaRichiestaEGiudicato) {
    // The one that connects passes; a program that shares the connection when
    // the request is read does not: no reply, and the work is not done.
    prova::AiutanteDiProva f;
    prova::scriviFile(f / "opt/bersaglio", "resta");
    const auto questo = eseguibileDelProcesso(::getpid());
    AscoltoDiProva a(f, idleBreve, [&](const Pari& p) { return eseguibileDelProcesso(p.pid) == questo; });
    const int fd = prova::collegati(a.presa());
    ASSERT_GE(fd, 0);
    const int flag = fcntl(fd, F_GETFD);
    ASSERT_EQ(fcntl(fd, F_SETFD, flag & ~FD_CLOEXEC), 0);   // the other program inherits it
    const pid_t altro = ::fork();
    if (altro == 0) {
        ::execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The exec is done when the kernel names the new program: until then the child runs this test's file.
    ASSERT_TRUE(prova::aspettaChe([&] { return eseguibileDelProcesso(altro) == std::filesystem::canonical("/bin/sleep"); },
                                  std::chrono::seconds(30)));
    ASSERT_TRUE(scriviTrama(fd, richiestaInJson(prova::richiesta(M::cestinaResto, "/opt/bersaglio")), 5s));
    EXPECT_EQ(leggiTrama(fd, 10s).esito, EsitoLettura::chiusa);
    EXPECT_EQ(prova::leggiFile(f / "opt/bersaglio"), "resta");
    ::kill(altro, SIGKILL);
    ::waitpid(altro, nullptr, 0);
    close(fd);
}

TEST(AscoltoAiutante, UnChiamanteNonAmmessoNonOttieneNulla) {
    prova::AiutanteDiProva f;
    prova::scriviFile(f / "opt/bersaglio", "resta");
    std::atomic<int> visti{0};
    Pari visto;
    AscoltoDiProva a(f, idleBreve, [&](const Pari& p) {
        visto = p;
        ++visti;
        return false;
    });
    for (const auto& r : {prova::richiesta(M::mettiInQuarantena, "/opt/bersaglio"),
                          prova::richiesta(M::togliResto, "/opt/bersaglio"), prova::richiesta(M::versione)}) {
        // Closed unread: the peer sees the end of the stream, or a reset.
        const auto e = prova::chiama(a.presa(), r);
        EXPECT_TRUE(e.lettura == EsitoLettura::chiusa || e.lettura == EsitoLettura::errore);
        EXPECT_FALSE(e.risposta);
    }
    EXPECT_EQ(visti.load(), 3);
    EXPECT_EQ(visto.pid, getpid());
    EXPECT_EQ(visto.utente, geteuid());
    EXPECT_EQ(prova::leggiFile(f / "opt/bersaglio"), "resta");
    EXPECT_FALSE(fs::exists(f / "var/lib/velto"));
    EXPECT_TRUE(f.registro().empty());
}

TEST(AscoltoAiutante, TrameRotteETaciturniVengonoChiusiSenzaRisposta) {
    prova::AiutanteDiProva f;
    AscoltoDiProva a(f, idleBreve);
    const std::string buona = *codificaTrama(richiestaInJson(prova::richiesta(M::versione)));
    const std::vector<std::string> cattive{
        "",                                                   // connects and closes
        std::string("\x00\x00", 2),                           // header cut short
        buona.substr(0, buona.size() - 1),                    // body cut short
        std::string("\x00\x10\x00\x01", 4) + std::string(64, 'x'),   // one byte over 1 MiB
        std::string("\xFF\xFF\xFF\xFF", 4),                  // the largest length
        std::string("\x00\x00\x00\x00", 4),                  // empty body
        std::string("\x00\x00\x00\x05", 4) + "{{{{{",         // not JSON
        *codificaTrama(nlohmann::json{{"metodo", "cancellaTutto"}}),
        *codificaTrama(nlohmann::json{{"metodo", "svuotaCacheDiSistema"}, {"indice", "0"}}),
        *codificaTrama(nlohmann::json{{"metodo", "svuotaCacheDiSistema"}, {"indice", 0.5}}),
        *codificaTrama(nlohmann::json{{"metodo", "cancellaRapporti"}, {"indice", 0}, {"nomi", {1, 2}}}),
        *codificaTrama(nlohmann::json::array({"versione"})),
    };
    for (const auto& byte : cattive) {
        const auto l = prova::mandaByte(a.presa(), byte);
        EXPECT_NE(l.esito, EsitoLettura::letta) << nlohmann::json(byte).dump(-1, ' ', false,
                                                                           nlohmann::json::error_handler_t::replace);
    }
    // A client that connects and says nothing is let go after the read time-out.
    const int muto = prova::collegati(a.presa());
    ASSERT_GE(muto, 0);
    EXPECT_EQ(leggiTrama(muto, 20s).esito, EsitoLettura::chiusa);
    close(muto);
    // And the helper still serves.
    const auto dopo = prova::chiama(a.presa(), prova::richiesta(M::versione));
    ASSERT_TRUE(dopo.risposta);
    EXPECT_EQ(dopo.risposta->testo, "4");
    EXPECT_TRUE(f.registro().empty());
}

TEST(AscoltoAiutante, LUscitaPerInattivitaAspettaLaChiamataAperta) {
    prova::AiutanteDiProva f;
    const fs::path via = f / "via";
    // The slow call holds until the test lets it go.
    const fs::path partito = f / "partito";
    prova::scriviStrumentoFinto(f / "usr/sbin/lsof", ": > \"" + partito.string() + "\"; while [ ! -e \"" +
                                                           via.string() + "\" ]; do sleep 0.05; done; echo lento");
    AscoltoDiProva a(f, 3s);
    prova::EsitoChiamata lenta;
    std::thread chiamante([&] { lenta = prova::chiama(a.presa(), prova::richiesta(M::leggiSistema)); });
    // Another connection that begins and ends while the slow call runs.
    ASSERT_TRUE(prova::aspettaChe([&] { return fs::exists(partito); }, 30s));
    EXPECT_TRUE(prova::chiama(a.presa(), prova::richiesta(M::versione)).risposta);
    // Well past the idle time, the helper still serves the open call.
    EXPECT_FALSE(a.attendiFine(4500ms));
    prova::scriviFile(via, "");
    chiamante.join();
    ASSERT_TRUE(lenta.risposta);
    EXPECT_TRUE(lenta.risposta->testo.ends_with("@@PORTE@@\nlento\n")) << lenta.risposta->testo;
    EXPECT_TRUE(a.attendiFine(30s));
}

}  // namespace
}  // namespace velto
