/*
 * Runs the DNS cache remedy through the system helper and checks two things each time: the reason
 * returned, where none means success, and the entry left in the cleaning log. A fake helper
 * answers on a socket in a temporary folder, while a fake service says whether the helper is
 * installed and approved. Connection, service and main executor are process-wide settings, so each
 * test puts its own in place before the remedy runs and they are reset afterwards. Two further
 * tests check only the texts, without any helper.
 */
#include "motore/Rimedi/RimedioConAiutante.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <limits>
#include <thread>

#include "motore/AiutanteVelto/AiutanteDiSistema.h"
#include "motore/AiutanteVelto/AiutanteFinto.h"
#include "motore/AiutanteVelto/ChiamaAiutante.h"
#include "motore/AiutanteVelto/ServizioAiutante.h"
#include "piattaforma/UnitaAiutante.h"
#include "supporto/Fixture.h"

namespace fs = std::filesystem;

namespace velto {
namespace {

// Holds what one run of the remedy needs: places for the log, a folder for the socket, the fake
// service and a main executor.
class RimedioAiutante : public ::testing::Test {
protected:
    // Replaces the process-wide settings while the fixture's members still exist, since TearDown
    // runs before they are destroyed; a later test would otherwise meet a socket path in a folder
    // that is gone.
    void TearDown() override {
        impostaConnessioneAiutante(std::nullopt);
        impostaServizioAiutante(nullptr);
        impostaEsecutorePrincipale(std::make_shared<EsecutoreImmediato>());
    }
    // An approved helper answers at the test's socket; an unusable one is not installed.
    void usa(bool disponibile) {
        servizio_->installato = disponibile;
        servizio_->imposta(StatoServizio::abilitato);
        impostaServizioAiutante(servizio_);
        // The fake helper runs inside this process, so the expected user is the process's own.
        // Availability is a function, asked when needed, so a change to the service after this
        // call still counts.
        impostaConnessioneAiutante(ConnessioneAiutante{presa(), ::getuid(), [] { return aiutanteDisponibile(); }});
    }
    // Shared with the process-wide setting, so a test can go on changing the state after usa() has
    // installed it.
    std::shared_ptr<prova::ServizioFinto> servizio_ = std::make_shared<prova::ServizioFinto>();
    fs::path presa() const { return cartella_ / "aiutante.sock"; }
    // The remedy runs on a thread of its own and not on the test's. The join makes sure r is
    // written before it is read, and that the thread ends before r goes away.
    std::optional<std::string> fuori() {
        std::optional<std::string> r;
        std::thread([&] { r = rimedioConAiutante(); }).join();
        return r;
    }
    std::string registro() const { return prova::leggiFile(luoghi_.luoghi().registroPulizie()); }

    prova::LuoghiDiProva luoghi_;
    prova::CartellaTemporanea cartella_;
    // Installed by the initialiser, so the executor is already in place when a test body starts.
    std::shared_ptr<prova::FiloPrincipaleDiProva> principale_ = [] {
        auto p = std::make_shared<prova::FiloPrincipaleDiProva>();
        impostaEsecutorePrincipale(p);
        return p;
    }();
};

TEST_F(RimedioAiutante, RispostaVuotaEFatto) {
    usa(true);
    // An empty object is the helper's way of saying done: no error key, hence no reason returned.
    // The fake must be listening before the remedy connects, which pronto() confirms.
    prova::AiutanteFinto aiutante(presa(), [](int fd, const nlohmann::json&, prova::AiutanteFinto&) {
        scriviTrama(fd, nlohmann::json::object(), std::chrono::seconds(2));
    });
    ASSERT_TRUE(aiutante.pronto());
    EXPECT_EQ(fuori(), std::nullopt);
    EXPECT_EQ(aiutante.richieste().at(0), (nlohmann::json{{"metodo", "svuotaCacheDNS"}}));
    // The match starts at the separator, so whatever precedes it in the heading is left unchecked,
    // while the blank line and the closing full stop are not.
    EXPECT_NE(registro().find(" · Svuota la cache DNS\n\n- Fatto.\n"), std::string::npos);
}

TEST_F(RimedioAiutante, IlRifiutoDellAiutanteSiRiportaESiScrive) {
    usa(true);
    prova::AiutanteFinto aiutante(presa(), [](int fd, const nlohmann::json&, prova::AiutanteFinto&) {
        scriviTrama(fd, {{"errore", "solo sul sistema vero"}}, std::chrono::seconds(2));
    });
    // The helper's text is returned as it came, without a full stop; the log adds the prefix and
    // the stop.
    EXPECT_EQ(fuori(), "solo sul sistema vero");
    EXPECT_NE(registro().find(" · Svuota la cache DNS\n\n- Non fatto: solo sul sistema vero.\n"), std::string::npos);
}

TEST_F(RimedioAiutante, SenzaAiutanteNonSiFa) {
    // The service still says enabled, but the helper is not installed, and no fake listens on the
    // socket. The answer must be the sentence pointing to the settings, not a connection error.
    usa(false);
    EXPECT_EQ(fuori(), "serve l'aiutante di sistema (Impostazioni di Velto)");
    EXPECT_NE(registro().find("- Non fatto: serve l'aiutante di sistema (Impostazioni di Velto).\n"), std::string::npos);
}

// The helper could not be switched on because no program here can ask for
// the password: the remedy's reason says so and gives the command that
// flushes systemd-resolved's cache by hand.
TEST_F(RimedioAiutante, SenzaNessunoCheChiedaLaPasswordDiceCosaFare) {
    usa(true);
    // Undoes part of usa(): the helper is now absent, and the attempt to register it fails with
    // the reason about the password.
    servizio_->imposta(StatoServizio::assente);
    servizio_->registrandoApprova = true;
    servizio_->erroreRegistra = std::string(motivoNessunoChiedePassword);
    // The shared approval object may remember an outcome from an earlier test; asking again, and
    // waiting for it, makes it meet the error set above.
    principale_->eseguiEAspetta([] { AiutanteDiSistema::condiviso().richiediDiNuovo(); });
    // Created under the test's own root, so the result does not depend on whether the real
    // computer runs systemd-resolved.
    fs::create_directories(luoghi_.luoghi().diSistema("/run/systemd/resolve"));
    const auto motivo = fuori();
    // The approval object is the process's: what it remembers is cleared for the tests after this one.
    servizio_->erroreRegistra.reset();
    principale_->eseguiEAspetta([] { AiutanteDiSistema::condiviso().richiediDiNuovo(); });
    // Asserted only after the reset, because a failed ASSERT leaves the test at once and would
    // skip it.
    ASSERT_TRUE(motivo);
    EXPECT_NE(motivo->find("nessun programma può chiedere la password"), std::string::npos) << *motivo;
    EXPECT_TRUE(motivo->ends_with("dal Terminale: sudo resolvectl flush-caches")) << *motivo;
    EXPECT_NE(registro().find("- Non fatto: " + *motivo + ".\n"), std::string::npos);
}

}  // namespace
}  // namespace velto

#include "motore/Rimedi/TestiRimedi.h"

namespace velto {
namespace {

// Without a program to ask for the password, asking again from Velto is no
// way out: the reason says so, and gives the command where there is one.
TEST(MotivoRimedioSenzaAiutante, DiceCosaPuoiFare) {
    prova::ComeAmministratore amministratore(true);
    // While the password can still be asked for, the settings are the way out, and the command is
    // not mentioned even though it is passed.
    EXPECT_EQ(motivoRimedioSenzaAiutante(false, comandoSvuotaDNS), "serve l'aiutante di sistema (Impostazioni di Velto)");
    const std::string conComando = motivoRimedioSenzaAiutante(true, comandoSvuotaDNS);
    EXPECT_NE(conComando.find("nessun programma può chiedere la password"), std::string::npos);
    EXPECT_NE(conComando.find("Puoi avviare l'agente del tuo desktop e riprovare"), std::string::npos);
    EXPECT_TRUE(conComando.ends_with(", oppure puoi farlo tu, dal Terminale: sudo resolvectl flush-caches")) << conComando;
    // Without a command the sentence stops at trying again. It must not send the user to the
    // settings, where the same request would fail again.
    const std::string senza = motivoRimedioSenzaAiutante(true, std::nullopt);
    EXPECT_TRUE(senza.ends_with("e riprovare")) << senza;
    EXPECT_EQ(senza.find("Impostazioni di Velto"), std::string::npos);
}

TEST(ConsiglioRiavvio, DaUnaSettimanaInPoi) {
    // A week is 7 × 86400 = 604800 seconds, and one second less gives no advice. Days are cut to
    // whole ones, so 10.9 reads 10. An unknown or infinite uptime gives no advice either, as there
    // is no number of days to print.
    const struct {
        std::optional<double> secondi;
        std::optional<std::string> giorni;
    } casi[] = {{604800, "7"}, {604799, std::nullopt}, {std::nullopt, std::nullopt}, {10.9 * 86400, "10"},
                {std::numeric_limits<double>::infinity(), std::nullopt}};
    for (const auto& c : casi)
        EXPECT_EQ(consiglioRiavvio(c.secondi),
                  c.giorni ? std::optional<std::string>("Prima di tutto: il computer è acceso da " + *c.giorni +
                                                        " giorni. Spesso basta riavviarlo.")
                           : std::nullopt);
}

}  // namespace
}  // namespace velto
