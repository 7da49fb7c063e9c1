#include "motore/AiutanteVelto/ChiamaAiutante.h"

#include <gtest/gtest.h>

#include "piattaforma/ListeAiutante.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "AiutanteFinto.h"
#include "aiutante/Ascolto.h"
#include "motore/AiutanteVelto/AiutanteDiSistema.h"
#include "supporto/AutoritaFinta.h"
#include "supporto/Fixture.h"
#include "supporto/ProcessiDiProva.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using prova::AiutanteFinto;
using nlohmann::json;

const ByteEMessaggio predefinito{0, aiutanteNonApprovato};

void rispondi(int fd, const json& valore) { scriviTrama(fd, valore, std::chrono::seconds(2)); }

class ChiamaAiutanteProva : public ::testing::Test {
protected:
    void SetUp() override { usa(presa(), ::getuid()); }
    void TearDown() override {
        impostaConnessioneAiutante(std::nullopt);
        impostaEsecutorePrincipale(nullptr);
    }
    fs::path presa() const { return cartella_ / "aiutante.sock"; }
    void usa(const fs::path& p, uid_t proprietario, bool disponibile = true) {
        impostaConnessioneAiutante(ConnessioneAiutante{p, proprietario, [disponibile] { return disponibile; }});
    }
    // The call on a thread that is not the main one (the immediate executor
    // counts every thread as main, so tests install a main thread of their own).
    template <typename F>
    auto fuoriDalPrincipale(F f) {
        decltype(f()) r{};
        std::thread([&] { r = f(); }).join();
        return r;
    }
    prova::CartellaTemporanea cartella_;
    std::shared_ptr<prova::FiloPrincipaleDiProva> principale_ = [] {
        auto p = std::make_shared<prova::FiloPrincipaleDiProva>();
        impostaEsecutorePrincipale(p);
        return p;
    }();
};

TEST_F(ChiamaAiutanteProva, RispostaDelAiutantePassataComEArrivaEUnaSolaRichiesta) {
    AiutanteFinto aiutante(presa(), [](int fd, const json&, AiutanteFinto&) {
        rispondi(fd, {{"byte", 4096}, {"errore", "in parte: nome non valido: .."}});
    });
    ASSERT_TRUE(aiutante.pronto());
    const auto r = fuoriDalPrincipale([] { return ChiamaAiutante::cancellaRapporti(1, {"a.log", "-b"}, predefinito, 5); });
    EXPECT_EQ(r, (ByteEMessaggio{4096, "in parte: nome non valido: .."}));
    ASSERT_EQ(aiutante.richieste().size(), 1u);
    EXPECT_EQ(aiutante.richieste()[0], (json{{"metodo", "cancellaRapporti"}, {"indice", 1}, {"nomi", {"a.log", "-b"}}}));
}

// Each way a helper can fail the client ends in the caller's default.
TEST_F(ChiamaAiutanteProva, OgniGuastoDaIlPredefinito) {
    struct Caso {
        const char* nome;
        AiutanteFinto::Comportamento comportamento;
    };
    const std::vector<Caso> casi{
        {"chiude subito", [](int, const json&, AiutanteFinto&) {}},
        {"tipi sbagliati", [](int fd, const json&, AiutanteFinto&) { rispondi(fd, {{"byte", "tanti"}}); }},
        {"non un oggetto", [](int fd, const json&, AiutanteFinto&) { rispondi(fd, json::array({1, 2})); }},
        {"trama troncata",
         [](int fd, const json&, AiutanteFinto&) {
             const std::string meta("\x00\x00\x01\x00{\"byte\":", 12);
             (void)!::write(fd, meta.data(), meta.size());
         }},
        {"lento", [](int fd, const json&, AiutanteFinto& io) {
             io.dormi(std::chrono::seconds(60));
             rispondi(fd, {{"byte", 1}});
         }},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        AiutanteFinto aiutante(presa(), caso.comportamento);
        ASSERT_TRUE(aiutante.pronto());
        const auto inizio = std::chrono::steady_clock::now();
        EXPECT_EQ(fuoriDalPrincipale([] { return ChiamaAiutante::svuotaCacheDiSistema(0, predefinito, 0.3); }),
                  predefinito);
        // Well under the minute the slow helper takes to answer: the client never waits for it.
        EXPECT_LT(std::chrono::steady_clock::now() - inizio, std::chrono::seconds(30));
        fs::remove(presa());
    }
}

// True once the client shut its side (its «Annulla»), within the limit.
bool aspettaChiusura(int fd, AiutanteFinto& io) {
    for (int i = 0; i < 600; ++i) {
        pollfd p{fd, POLLIN, 0};
        char c;
        if (::poll(&p, 1, 50) > 0 && ::read(fd, &c, 1) == 0) return true;
        io.dormi(std::chrono::milliseconds(0));
    }
    return false;
}

// A refusal of the helper is the call's error, in Velto's own words for its
// case, whatever the method; one this Velto does not know still says no.
TEST_F(ChiamaAiutanteProva, UnRifiutoEIlMotivoConLeParoleDiVelto) {
    for (const auto& [nome, caso] : std::vector<std::pair<std::string, RifiutoAiutante>>{
             {"tracciata", RifiutoAiutante::tracciata},
             {"nonAmministratore", RifiutoAiutante::nonAmministratore},
             {"respinta", RifiutoAiutante::respinta},
             {"senzaAgente", RifiutoAiutante::senzaAgente},
             {"dopodomani", RifiutoAiutante::sconosciuto}}) {
        AiutanteFinto aiutante(presa(), [n = nome](int fd, const json&, AiutanteFinto&) { rispondi(fd, {{"rifiuto", n}}); });
        ASSERT_TRUE(aiutante.pronto());
        EXPECT_EQ(fuoriDalPrincipale([] { return ChiamaAiutante::svuotaCacheDiSistema(0, predefinito, 5); }),
                  (ByteEMessaggio{0, motivoDelRifiuto(caso)}))
            << nome;
        EXPECT_EQ(fuoriDalPrincipale([] { return ChiamaAiutante::spegniServizio("x.service", std::nullopt, 5); }),
                  motivoDelRifiuto(caso))
            << nome;
        fs::remove(presa());
    }
    EXPECT_TRUE(motivoDelRifiuto(RifiutoAiutante::respinta).starts_with("annullata, password non data"));
}

// While polkit asks the password the call waits, past its own time-out, and
// counts as waiting; the reply ends both.
TEST_F(ChiamaAiutanteProva, LaPasswordChiestaSiAspettaESiContaFinoAllaRisposta) {
    std::atomic<bool> via{false};
    AiutanteFinto aiutante(presa(), [&](int fd, const json&, AiutanteFinto& io) {
        rispondi(fd, attesaPasswordInJson({true}));
        for (int i = 0; i < 600 && !via; ++i) io.dormi(std::chrono::milliseconds(50));
        rispondi(fd, {{"byte", 12}});
    });
    ASSERT_TRUE(aiutante.pronto());
    std::atomic<int> avvisi{0};
    ChiamaAiutante::osservaAttesePassword([&] { ++avvisi; });
    ByteEMessaggio r;
    const auto inizio = std::chrono::steady_clock::now();
    std::thread chiamata([&] { r = ChiamaAiutante::svuotaCacheDiSistema(0, predefinito, 0.5); });
    ASSERT_TRUE(prova::aspettaChe([] { return ChiamaAiutante::attesePassword().quante == 1; }, std::chrono::seconds(30)));
    EXPECT_TRUE(ChiamaAiutante::attesePassword().resta);
    // Past twice the call's own time-out (0.5 s) the call still waits on the password.
    ASSERT_TRUE(prova::aspettaChe([&] { return std::chrono::steady_clock::now() - inizio >= std::chrono::seconds(1); },
                                  std::chrono::seconds(30)));
    EXPECT_EQ(ChiamaAiutante::attesePassword().quante, 1);
    via = true;
    chiamata.join();
    ChiamaAiutante::osservaAttesePassword(nullptr);
    EXPECT_EQ(r, (ByteEMessaggio{12, std::nullopt}));
    EXPECT_EQ(ChiamaAiutante::attesePassword(), ChiamaAiutante::AttesePassword{});
    EXPECT_EQ(avvisi.load(), 2);
}

// «Annulla» shuts the call's side: the helper cancels polkit's question and
// says so; a request root already carries out still brings root's answer.
TEST_F(ChiamaAiutanteProva, AnnullaFermaLaDomandaMaNonPerdeLaRispostaDiRoot) {
    for (const json& dopo : {json{{"rifiuto", "annullata"}}, json{{"byte", 7}}}) {
        std::atomic<bool> chiusa{false};
        AiutanteFinto aiutante(presa(), [&](int fd, const json&, AiutanteFinto& io) {
            rispondi(fd, attesaPasswordInJson({false}));
            chiusa = aspettaChiusura(fd, io);
            rispondi(fd, dopo);
        });
        ASSERT_TRUE(aiutante.pronto());
        ByteEMessaggio r;
        std::thread chiamata([&] { r = ChiamaAiutante::svuotaCacheDiSistema(0, predefinito, 5); });
        ASSERT_TRUE(prova::aspettaChe([] { return ChiamaAiutante::attesePassword().quante == 1; }, std::chrono::seconds(30)));
        ChiamaAiutante::annullaAttesePassword();
        chiamata.join();
        EXPECT_TRUE(chiusa);
        if (dopo.contains("rifiuto")) EXPECT_EQ(r, (ByteEMessaggio{0, motivoDelRifiuto(RifiutoAiutante::annullata)}));
        else EXPECT_EQ(r, (ByteEMessaggio{7, std::nullopt}));
        EXPECT_EQ(ChiamaAiutante::attesePassword().quante, 0);
        fs::remove(presa());
    }
}

TEST_F(ChiamaAiutanteProva, DueRisposteContaLaPrima) {
    AiutanteFinto aiutante(presa(), [](int fd, const json&, AiutanteFinto&) {
        rispondi(fd, {{"errore", nullptr}});
        rispondi(fd, {{"errore", "seconda"}});
    });
    EXPECT_EQ(fuoriDalPrincipale([] {
                  return ChiamaAiutante::spegniServizio("org.esempio.demone", aiutanteNonApprovato, 5);
              }),
              std::nullopt);
}

TEST_F(ChiamaAiutanteProva, SenzaAiutanteNessunaConnessione) {
    // Unreachable: nothing listens.
    EXPECT_EQ(fuoriDalPrincipale([] { return ChiamaAiutante::togliResto("/Library/x", predefinito, 1); }), predefinito);
    // Not approved: the default at once, without connecting.
    AiutanteFinto aiutante(presa(), [](int fd, const json&, AiutanteFinto&) { rispondi(fd, {{"byte", 9}}); });
    usa(presa(), ::getuid(), false);
    EXPECT_EQ(fuoriDalPrincipale([] { return ChiamaAiutante::togliResto("/Library/x", predefinito, 1); }), predefinito);
    EXPECT_EQ(aiutante.connessioni(), 0);
}

TEST_F(ChiamaAiutanteProva, PresaDiUnAltroProprietarioRifiutata) {
    AiutanteFinto aiutante(presa(), [](int fd, const json&, AiutanteFinto&) { rispondi(fd, {{"byte", 9}}); });
    usa(presa(), ::getuid() + 4242);
    EXPECT_EQ(fuoriDalPrincipale([] { return ChiamaAiutante::togliResto("/Library/x", predefinito, 1); }), predefinito);
    EXPECT_EQ(aiutante.connessioni(), 0);
    // A plain file in place of the socket is no helper either.
    fs::remove(presa());
    prova::scriviFile(presa(), "");
    usa(presa(), ::getuid());
    EXPECT_EQ(fuoriDalPrincipale([] { return ChiamaAiutante::togliResto("/Library/x", predefinito, 1); }), predefinito);
}

TEST_F(ChiamaAiutanteProva, LetturaDelSistemaEPesiSenzaCampi) {
    AiutanteFinto aiutante(presa(), [](int fd, const json&, AiutanteFinto&) { rispondi(fd, json::object()); });
    EXPECT_EQ(fuoriDalPrincipale([] { return ChiamaAiutante::leggiSistema(std::nullopt, 5); }), std::optional<std::string>(""));
    EXPECT_EQ(fuoriDalPrincipale([] { return ChiamaAiutante::pesaSistema({7}, 5); }), std::vector<std::int64_t>{});
    EXPECT_EQ(fuoriDalPrincipale([] { return ChiamaAiutante::leggiSistema(std::nullopt, 0.2); }).has_value(), true);
}

TEST_F(ChiamaAiutanteProva, QuarantenaFallitaDaIlMessaggio) {
    AiutanteFinto aiutante(presa(), [](int fd, const json&, AiutanteFinto&) {
        rispondi(fd, {{"errore", "fuori dalla lista: /etc/passwd"}});
    });
    EXPECT_EQ(fuoriDalPrincipale([] {
                  return ChiamaAiutante::mettiInQuarantena("/etc/passwd", "", {std::nullopt, aiutanteNonApprovato, {}}, 5);
              }),
              (IdentificativoEMessaggio{std::nullopt, "fuori dalla lista: /etc/passwd", {}}));
}

// A put-back names the place the person was shown and gets back the place
// root restored, or root's reason; a quarantine names the judged digest and
// gets back root's read-back. A reply of neither shape is no answer.
TEST_F(ChiamaAiutanteProva, RitornoEQuarantenaNominanoCiòCheLaPersonaHaVisto) {
    const std::string digest(64, 'a');
    AiutanteFinto aiutante(presa(), [&](int fd, const json& r, AiutanteFinto&) {
        if (r["metodo"] == "mettiInQuarantena") return rispondi(fd, {{"identificativo", "1-0A0B0C0D"}, {"testo", r["atteso"]}});
        if (r["atteso"] == "/opt/a") return rispondi(fd, {{"testo", "/opt/a"}});
        if (r["atteso"] == "/opt/b") return rispondi(fd, {{"errore", "l'aiutante di sistema l'aveva preso da un altro posto, /opt/a"}});
        rispondi(fd, {{"testo", "/opt/a"}, {"errore", "e anche no"}});
    });
    ASSERT_TRUE(aiutante.pronto());
    const PostoEMessaggio nessuna{std::nullopt, aiutanteNonApprovato};
    EXPECT_EQ(fuoriDalPrincipale([&] { return ChiamaAiutante::rimettiDallaQuarantena("1-0A0B0C0D", "/opt/a", nessuna, 5); }),
              (PostoEMessaggio{"/opt/a", std::nullopt}));
    EXPECT_EQ(fuoriDalPrincipale([&] { return ChiamaAiutante::rimettiDallaQuarantena("1-0A0B0C0D", "/opt/b", nessuna, 5); }),
              (PostoEMessaggio{std::nullopt, "l'aiutante di sistema l'aveva preso da un altro posto, /opt/a"}));
    EXPECT_EQ(fuoriDalPrincipale([&] { return ChiamaAiutante::rimettiDallaQuarantena("1-0A0B0C0D", "/opt/c", nessuna, 5); }),
              nessuna);
    EXPECT_EQ(fuoriDalPrincipale([&] {
                  return ChiamaAiutante::mettiInQuarantena("/opt/x", digest, {std::nullopt, aiutanteNonApprovato, {}}, 5);
              }),
              (IdentificativoEMessaggio{"1-0A0B0C0D", std::nullopt, digest}));
    const auto richieste = aiutante.richieste();
    ASSERT_EQ(richieste.size(), 4u);
    EXPECT_EQ(richieste[0], (json{{"metodo", "rimettiDallaQuarantena"}, {"testo", "1-0A0B0C0D"}, {"atteso", "/opt/a"}}));
    EXPECT_EQ(richieste[3], (json{{"metodo", "mettiInQuarantena"}, {"testo", "/opt/x"}, {"atteso", digest}}));
}

// Without the fixture: the child of a death test ends in abort and would leave
// the fixture's folder behind.
TEST(ChiamaAiutanteSulPrincipale, FermaIlProcesso) {
    const std::string stilePrima = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto principale = std::make_shared<prova::FiloPrincipaleDiProva>();
    impostaEsecutorePrincipale(principale);
    EXPECT_DEATH(principale->eseguiEAspetta([] { ChiamaAiutante::svuotaCacheDNS(std::nullopt, 1); }),
                 "filo principale");
    EXPECT_DEATH(principale->eseguiEAspetta([] { ChiamaAiutante::assicuraAiutante(); }), "filo principale");
    impostaEsecutorePrincipale(nullptr);
    GTEST_FLAG_SET(death_test_style, stilePrima);
}

// Against the helper's own listener and operations, on a fixture root.
TEST_F(ChiamaAiutanteProva, ConIlVeroAiutante) {
    prova::LuoghiDiProva luoghi;
    const fs::path log = luoghi.luoghi().diSistema("/var/log");
    prova::scriviFile(log / "apt/history.log.1.gz", std::string(10000, 'x'));
    fs::last_write_time(log / "apt/history.log.1.gz", fs::file_time_type::clock::now() - std::chrono::hours(24 * 30));

    OpzioniAscolto o = OpzioniAscolto::diSistema();
    // Its idle exit ends the test: long enough that a slow machine's pause
    // between the two calls never closes it in between.
    o.attesaChiusura = std::chrono::seconds(5);
    o.ammissione = [](const Pari&) { return std::optional<RifiutoAiutante>(); };
    o.autorita = std::make_shared<prova::AutoritaFinta>();
    o.contesto = [](const Pari& pari) {
        ContestoAiutante c = contestoDiSistema(pari);
        c.registro = [](const std::string&) {};
        return c;
    };
    Ascolto ascolto(prova::presaInAscolto(presa()), o);
    std::thread servizio([&] { ascolto.servi(); });
    const auto r = fuoriDalPrincipale([] {
        return ChiamaAiutante::cancellaRapporti(ListeAiutante::indiceLogDiSistema, {"apt/history.log.1.gz"}, predefinito, 30);
    });
    const auto sconosciuta = fuoriDalPrincipale([] { return ChiamaAiutante::svuotaCacheDiSistema(0, predefinito, 30); });
    servizio.join();
    EXPECT_EQ(r.errore, std::nullopt);
    EXPECT_GT(r.byte, 0);
    EXPECT_FALSE(fs::exists(log / "apt/history.log.1.gz"));
    EXPECT_EQ(sconosciuta, (ByteEMessaggio{0, "cache sconosciuta"}));
}

class Porta : public ChiamaAiutanteProva {
protected:
    void SetUp() override {
        ChiamaAiutanteProva::SetUp();
        impostaServizioAiutante(servizio_);
    }
    // The approval object is the process's: the windows a test opened are
    // closed and its card taken down, so a later test that needs the helper is
    // not left waiting for a user who will never answer.
    void TearDown() override {
        principale_->eseguiEAspetta([n = finestreAperte_] {
            AiutanteDiSistema& a = AiutanteDiSistema::condiviso();
            for (int i = 0; i < n; ++i) a.finestraChiusa();
            a.annulla();
        });
        impostaServizioAiutante(nullptr);
        ChiamaAiutanteProva::TearDown();
    }
    void apriFinestra() {
        principale_->eseguiEAspetta([] { AiutanteDiSistema::condiviso().finestraAperta(); });
        ++finestreAperte_;
    }
    std::shared_ptr<prova::ServizioFinto> servizio_ = std::make_shared<prova::ServizioFinto>();
    int finestreAperte_ = 0;
};

TEST_F(Porta, AprovatoOFuoriInstallazioneRispondeSubito) {
    servizio_->imposta(StatoServizio::abilitato);
    EXPECT_TRUE(fuoriDalPrincipale([] { return ChiamaAiutante::assicuraAiutante(); }));
    servizio_->installato = false;
    EXPECT_FALSE(fuoriDalPrincipale([] { return ChiamaAiutante::assicuraAiutante(); }));
    principale_->eseguiEAspetta([] { EXPECT_EQ(AiutanteDiSistema::condiviso().fase(), std::nullopt); });
}

TEST_F(Porta, AttendeLaSceltaSulPrincipale) {
    apriFinestra();
    servizio_->abilitaARegistra = true;
    std::atomic<int> risposte{0};
    std::atomic<bool> esito{false};
    std::thread chiamante([&] {
        esito = ChiamaAiutante::assicuraAiutante();
        ++risposte;
    });
    // The card appears on the main thread; the caller waits for the user.
    EXPECT_TRUE(prova::aspettaChe([&] {
        bool visibile = false;
        principale_->eseguiEAspetta([&] { visibile = AiutanteDiSistema::condiviso().fase().has_value(); });
        return visibile;
    }, std::chrono::seconds(30)));

    EXPECT_EQ(risposte.load(), 0);
    principale_->eseguiEAspetta([] { AiutanteDiSistema::condiviso().scegli(true); });
    chiamante.join();
    EXPECT_TRUE(esito.load());
    EXPECT_EQ(servizio_->registrazioni.load(), 1);
}

}  // namespace
}  // namespace velto
