// The words for a background service: role, readable name, description,
// vendor groups.
#include "motore/Servizi/ServizioBG.h"

#include <gtest/gtest.h>

#include "motore/AiutanteVelto/AiutanteFinto.h"

namespace velto {
namespace {

// Fills in just the label and the program path; every other field keeps its default, so each test
// sets the one or two fields it is about.
ServizioBG servizio(std::string label, std::string programma = "/opt/x") {
    ServizioBG s;
    s.label = std::move(label);
    s.programma = std::move(programma);
    return s;
}

// The role comes from words found in the label, whatever their case. A label can hold several of
// them: LoginUpdater gets the updater's role, so the order of the rows is part of the behaviour.
// seIgnoto matters when no word matches: org.x.qualcosa gives an empty role with false and
// "servizio" with true.
TEST(ServizioBG, Ruoli) {
    struct Caso {
        std::string label;
        bool seIgnoto;
        std::string ruolo;
    };
    const std::vector<Caso> casi{
        {"com.example.LoginUpdater", false, "aggiornamenti automatici"},   // the first row wins
        {"com.example.menuextra", false, "icona nell'area di notifica"},
        {"com.example.helperd", false, "aiutante"},
        {"com.example.launcher", false, "si apre all'accesso"},
        {"org.x.HealthCheck", false, "controllo continuo"},
        {"org.x.respawn", false, "riapre l'app se si chiude"},
        {"org.x.agent", false, "servizio"},
        {"org.x.qualcosa", false, ""},
        {"org.x.qualcosa", true, "servizio"},
    };
    for (const auto& c : casi) EXPECT_EQ(ruoloDelServizio(c.label, c.seIgnoto), c.ruolo) << c.label;
}

TEST(ServizioBG, NomiLeggibili) {
    auto dentro = servizio("com.example.sync.helper");
    dentro.app = "Example Sync";
    dentro.dentroApp = true;
    EXPECT_EQ(dentro.nomeLeggibile(), "Example Sync · aiutante");
    // No role word in this label, yet a service inside an app still gets the generic "servizio"
    // after the app's name.
    dentro.label = "com.example.x";
    EXPECT_EQ(dentro.nomeLeggibile(), "Example Sync · servizio");
    // Here the app's name is read from the .app folder in the program path, while the role still
    // comes from the label.
    EXPECT_EQ(servizio("com.example.sync.updater", "/Applications/Example Sync.app/Contents/MacOS/agent").nomeLeggibile(),
              "Example Sync · aggiornamenti automatici");
    // The generic role of "agent" adds nothing and is left off, and the underscore of the folder
    // name becomes a space.
    EXPECT_EQ(servizio("com.example.agent", "/Applications/My_App.app/Contents/MacOS/a").nomeLeggibile(), "My App");
    EXPECT_EQ(servizio("com.tencent.qq.x", "/Applications/QQ.app/Contents/MacOS/QQ").nomeLeggibile(), "Qq x")
        << "a two-letter app name falls back to the label";
    // With three or more parts the first two are dropped, then underscores and hyphens turn into
    // spaces. A label of two parts, like tool.x below, is kept whole.
    EXPECT_EQ(servizio("com.example.my_tool-agent").nomeLeggibile(), "My tool agent");
    EXPECT_EQ(servizio("tool.x").nomeLeggibile(), "Tool.x");
    // The .service ending goes before the parts are counted: org.acme.backupd.service is left with
    // three and gives Backupd.
    EXPECT_EQ(servizio("docker.service").nomeLeggibile(), "Docker");
    EXPECT_EQ(servizio("mio-sync.service").nomeLeggibile(), "Mio sync");
    EXPECT_EQ(servizio("org.acme.backupd.service").nomeLeggibile(), "Backupd");
    EXPECT_EQ(servizio("getty@tty1.service").nomeLeggibile(), "Getty@tty1");
}

TEST(ServizioBG, Descrizioni) {
    const auto finto = std::make_shared<prova::ServizioFinto>();
    // The helper service is global, and descrivi() asks it whether the person is an administrator.
    // The test puts nullptr back at its end so the fake does not outlive it.
    impostaServizioAiutante(finto);
    auto s = servizio("com.example.updater");
    EXPECT_EQ(s.descrivi(), "aggiornamenti automatici · parte all'accesso · si accende quando serve");
    s.spento = true;
    EXPECT_EQ(s.descrivi(), "aggiornamenti automatici · parte all'accesso");
    // A running system service: the pid removes the words about starting on demand, and the
    // missing program is said last.
    auto d = servizio("com.example.backupd");
    d.sistema = true;
    d.pid = 12;
    d.orfano = true;
    EXPECT_EQ(d.descrivi(), "di sistema, con la password · il suo programma non c'è più");
    auto a = servizio("com.example.x.helper");
    a.dentroApp = true;
    a.pid = 3;
    EXPECT_EQ(a.descrivi(), "lo registra l'app");
    EXPECT_EQ(servizio("org.x.agent").descrivi(), "parte all'accesso · si accende quando serve");
    // Nobody asks a password of a person who is no administrator.
    finto->amministratore = false;
    EXPECT_EQ(d.descrivi(), "di sistema, solo per un amministratore · il suo programma non c'è più");
    impostaServizioAiutante(nullptr);
}

TEST(ServizioBG, IdentitaStatoEGruppi) {
    auto s = servizio("mio.service");
    EXPECT_EQ(s.id(), dominioUtente() + "/mio.service");
    s.sistema = true;
    EXPECT_EQ(s.id(), "system/mio.service");
    // Both collections are looked up by id(), domain included, so the entry for altro.service
    // leaves this one on.
    s.applicaStato({{"system/mio.service", 7}}, {"system/altro.service"});
    EXPECT_EQ(s.pid, 7);
    EXPECT_FALSE(s.spento);
    // Each call replaces the whole state: an id absent from the running ones loses its old pid.
    s.applicaStato({}, {"system/mio.service"});
    EXPECT_EQ(s.pid, std::nullopt);
    EXPECT_TRUE(s.spento);

    EXPECT_TRUE(raggruppaPerMarca({}).empty());
    auto a = servizio("a"), b = servizio("b"), c = servizio("c");
    a.marca = c.marca = "Acme";
    // Brands are compared exactly, so "acme" makes a group of its own, and services keep their
    // input order inside a group.
    b.marca = "acme";
    const auto g = raggruppaPerMarca({a, b, c});
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g.at("Acme"), (std::vector<ServizioBG>{a, c}));
    EXPECT_EQ(elencaConE({}), "");
    EXPECT_EQ(elencaConE({"a"}), "a");
    EXPECT_EQ(elencaConE({"a", "b"}), "a e b");
    EXPECT_EQ(elencaConE({"a", "b", "c"}), "a, b e c");
}

}  // namespace
}  // namespace velto
