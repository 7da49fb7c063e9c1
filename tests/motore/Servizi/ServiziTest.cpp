// The inventory of background services and their switching, on a fixture
// machine whose fake systemctl keeps each manager's state.
#include "motore/Servizi/Servizi.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

#include "motore/AiutanteVelto/AiutanteFinto.h"
#include "motore/AiutanteVelto/ChiamaAiutante.h"
#include "motore/AiutanteVelto/ServizioAiutante.h"
#include "motore/Sistema/Comandi.h"
#include "piattaforma/Utente.h"
#include "supporto/ServiziDiProva.h"

namespace fs = std::filesystem;

namespace velto {
namespace {

// Turns each service into one line and keeps the order of the list, so a comparison checks the
// sorting as well. Switched off is tested before the pid: a service that is not off reads "acceso"
// with a pid and "in attesa" without one. The marks for an orphan and for a suspicion are added
// only when present.
std::vector<std::string> righe(const std::vector<ServizioBG>& servizi) {
    std::vector<std::string> r;
    for (const auto& s : servizi)
        r.push_back(s.marca + " | " + s.nomeLeggibile() + " | " + (s.spento ? "spento" : s.pid ? "acceso" : "in attesa") +
                    (s.orfano ? " | orfano" : "") + (s.sospetto ? " | " + *s.sospetto : ""));
    return r;
}

// A machine with one unit for each case the inventory must tell apart. Tests read the list, switch
// services through a second thread, and look at the fake systemctl's calls, the cleaning log and a
// fresh reading. The helper is absent or present as each test chooses.
class ServiziMacchina : public ::testing::Test {
protected:
    void SetUp() override {
        // cron is packaged with priority important, the other two with optional; the inventory
        // test expects cron left out as part of the base system. No list names containerd.service,
        // although it runs docker.io's program.
        prova::scriviDpkgDiProva(m.l.radice(), {{"cron", "important", {"/lib/systemd/system/cron.service"}},
                                                {"docker.io", "optional",
                                                 {"/lib/systemd/system/docker.service", "/usr/sbin/dockerd"}},
                                                {"zeta-tools", "optional", {"/usr/bin/zeta-sync"}}});
        // Just these programs exist. /opt/tolto/bin/vecchio and /tmp/.x/strano are never created,
        // which is why their units are listed as orphans.
        m.programma("/usr/sbin/dockerd");
        m.programma("/usr/bin/zeta-sync");
        m.programma("/usr/bin/true");
        m.programma("/usr/sbin/cron");
        using U = prova::UnitaDiProva;
        // The fields are the unit's name, whether it belongs to the system manager, its enabled
        // state, its pid if running, its program and its folder. For example, cron is a system
        // unit, enabled, running as 400.
        m.aggiungi(U{"cron.service", true, "enabled", 400, "/usr/sbin/cron", "/lib/systemd/system"});
        m.aggiungi(U{"docker.service", true, "enabled", 500, "/usr/sbin/dockerd", "/lib/systemd/system"});
        m.aggiungi(U{"containerd.service", true, "disabled", {}, "/usr/sbin/dockerd", "/lib/systemd/system"});
        // A static unit has no install section to enable or disable, so there is no switch to
        // offer for it.
        m.aggiungi(U{"statica.service", true, "static", {}, "/usr/bin/true", "/lib/systemd/system"});
        m.aggiungi(U{"acme-backupd.service", true, "enabled", 600, "/usr/bin/true", ""});
        m.aggiungi(U{"zeta-sync.service", false, "enabled", 700, "/usr/bin/zeta-sync", ""});
        m.aggiungi(U{"zeta-updater.service", false, "enabled", {}, "/usr/bin/zeta-sync", ""});
        m.aggiungi(U{"vecchio.service", false, "enabled", {}, "/opt/tolto/bin/vecchio", ""});
        m.aggiungi(U{"strano.service", false, "enabled", {}, "/tmp/.x/strano", ""});
        m.aggiungi(U{"spento.service", false, "disabled", {}, "/usr/bin/true", ""});
        // The @ marks a template, from which systemd starts named instances. The template itself
        // never runs, so it has no place in the list.
        m.aggiungi(U{"modello@.service", true, "disabled", {}, "/usr/bin/true", "/lib/systemd/system"});
        prova::scriviFile(m.l.casa() / ".config/autostart/app.desktop", "[Desktop Entry]\nType=Application\nName=App\nExec=/usr/bin/true\n");
    }
    // The connection, the helper service and the main executor are set for the whole process. Left
    // in place, they would carry this test's socket and objects into the next one.
    void TearDown() override {
        impostaConnessioneAiutante(std::nullopt);
        impostaServizioAiutante(nullptr);
        impostaEsecutorePrincipale(std::make_shared<EsecutoreImmediato>());
    }
    // The helper as approved (answering at the test's socket) or not installed.
    void aiutante(bool disponibile) {
        // The installed flag and the state change together, so the fake never says it is installed
        // and absent at once. The connection is set in both cases, and its last function tells
        // whether the helper can be used. The uid is the test's own because the fake helper
        // answers from this process.
        servizio_->installato = disponibile;
        servizio_->imposta(disponibile ? StatoServizio::abilitato : StatoServizio::assente);
        impostaServizioAiutante(servizio_);
        impostaConnessioneAiutante(ConnessioneAiutante{presa(), ::getuid(), [] { return aiutanteDisponibile(); }});
    }
    fs::path presa() const { return cartella_ / "aiutante.sock"; }
    // Reads the whole inventory again at each call, so a result reflects the state after any
    // switching. A missing label fails the test but returns an empty service, letting the caller
    // go on. The match is by label alone: with the same name in both scopes it returns the first.
    ServizioBG trova(const std::string& label) {
        for (const auto& s : Servizi::leggi())
            if (s.label == label) return s;
        ADD_FAILURE() << label << " non letto";
        return {};
    }
    // Runs the switching on a thread of its own, away from the one the test runs on. The join
    // comes before the return, so the result written through the reference is complete when it is
    // read.
    Servizi::Esito fuori(const std::vector<ServizioBG>& spegni, const std::vector<ServizioBG>& accendi) {
        Servizi::Esito e;
        std::thread([&] { e = Servizi::esegui(spegni, accendi); }).join();
        return e;
    }
    // A log that does not exist reads as empty text, so a test can check that nothing was written
    // without opening a missing file.
    std::string registro() const {
        return fs::exists(m.l.luoghi().registroPulizie()) ? prova::leggiFile(m.l.luoghi().registroPulizie()) : "";
    }

    prova::MacchinaServizi m;
    std::shared_ptr<prova::ServizioFinto> servizio_ = std::make_shared<prova::ServizioFinto>();
    prova::CartellaTemporanea cartella_;
    // The initialiser also installs the executor, so it is in place before SetUp runs. TearDown
    // replaces it with the immediate one.
    std::shared_ptr<prova::FiloPrincipaleDiProva> principale_ = [] {
        auto p = std::make_shared<prova::FiloPrincipaleDiProva>();
        impostaEsecutorePrincipale(p);
        return p;
    }();
};

TEST_F(ServiziMacchina, InventarioPerMarcaSenzaIlSistemaDiBase) {
    const std::string sospetto = "avvia un programma da una cartella nascosta, condivisa o temporanea";
    // A unit is its file's package's: containerd runs docker.io's program from a
    // file no package owns, the user units live in the user's home.
    const std::string utente = nomeAccesso().empty() ? "Il tuo utente" : "Il tuo utente (" + nomeAccesso() + ")";
    // The order is by brand, then by name within it. The states follow from the units: zeta-sync
    // has pid 700 and is on, zeta-updater is enabled without a pid and waits, containerd is
    // disabled and off.
    EXPECT_EQ(righe(Servizi::leggi()), (std::vector<std::string>{
                                           "Docker.io | Docker | acceso",
                                           utente + " | Spento | spento",
                                           utente + " | Zeta sync | acceso",
                                           utente + " | Zeta updater | in attesa",
                                           "Resti di app tolte | Strano | in attesa | orfano | " + sospetto,
                                           "Resti di app tolte | Vecchio | in attesa | orfano",
                                           "Senza firma | Acme backupd | acceso",
                                           "Senza pacchetto | Containerd | spento",
                                       }))
        << "cron is the base system's, statica cannot be switched, modello@ is a template, app.desktop is a login item";
    const auto d = trova("docker.service");
    EXPECT_TRUE(d.sistema);
    EXPECT_EQ(d.pid, 500);
    EXPECT_EQ(d.id(), "system/docker.service");
    EXPECT_EQ(trova("zeta-sync.service").id(), dominioUtente() + "/zeta-sync.service");
}

// The label alone cannot tell these two apart, so the id carries the scope in front of it. Each
// must keep its own state: the user's is on with pid 10, the system's is off.
TEST_F(ServiziMacchina, LoStessoNomeNeiDueAmbitiSonoDueServizi) {
    m.aggiungi({"doppio.service", false, "enabled", 10, "/usr/bin/true", ""});
    m.aggiungi({"doppio.service", true, "disabled", {}, "/usr/bin/true", ""});
    std::vector<std::string> id;
    for (const auto& s : Servizi::leggi())
        if (s.label == "doppio.service") id.push_back(s.id() + (s.spento ? " spento" : " acceso"));
    EXPECT_EQ(id, (std::vector<std::string>{dominioUtente() + "/doppio.service acceso", "system/doppio.service spento"}));
}

TEST_F(ServiziMacchina, SenzaSystemctlNessunoStatoMaLaListaResta) {
    fs::remove(m.l.radice() / "usr/bin/systemctl");
    const auto s = Servizi::leggi();
    // Of the eight services listed with systemctl, containerd and spento drop out, being the two
    // that are disabled. Six remain.
    EXPECT_EQ(s.size(), 6u) << "units that nothing enables and no manager calls switched off are left out";
    for (const auto& x : s) {
        // With no manager to ask, the state is unknown: no pid is given, and nothing is claimed to
        // be switched off.
        EXPECT_FALSE(x.pid) << x.label;
        EXPECT_FALSE(x.spento) << x.label;
    }
}

TEST_F(ServiziMacchina, SpegnereERiaccendereLeUnitaDellUtente) {
    aiutante(false);
    const auto sync = trova("zeta-sync.service"), spento = trova("spento.service");
    // The fake systemctl now refuses this unit. The refusal must end up in the skipped list
    // without stopping the other two from being switched.
    m.rifiuta("zeta-updater.service");
    const auto updater = trova("zeta-updater.service");
    const auto e = fuori({sync, updater}, {spento});
    EXPECT_EQ(e.fatti, (std::vector<std::string>{"Spento: Zeta sync (zeta-sync.service)", "Riacceso: Spento (spento.service)"}));
    EXPECT_EQ(e.saltati, (std::vector<std::string>{"Zeta updater: non si è spento"}));
    EXPECT_EQ(servizio_->registrazioni.load(), 0) << "user units never ask for the helper";
    // The "--" ends the options, so a unit name that starts with a dash cannot be taken for one.
    EXPECT_NE(m.chiamate().find("--user disable --now -- zeta-sync.service\n"), std::string::npos);
    EXPECT_NE(m.chiamate().find("--user enable --now -- spento.service\n"), std::string::npos);
    EXPECT_TRUE(trova("zeta-sync.service").spento);
    EXPECT_FALSE(trova("spento.service").spento);
    const std::string r = registro();
    const auto titolo = r.find(" · Servizi in background\n\n");
    ASSERT_NE(titolo, std::string::npos);
    // In the log's section what was done comes before what was skipped.
    EXPECT_LT(r.find("- Spento: Zeta sync (zeta-sync.service)\n"), r.find("- SALTATO: Zeta updater: non si è spento\n"));
}

// A unit that a socket starts is said to be so before it is switched off, and after, from what the manager says then.
TEST_F(ServiziMacchina, UnaUnitaCheUnSocketAvviaLoDicePrimaEDopo) {
    aiutante(false);
    m.aggiungi(prova::UnitaDiProva{"zeta-audio.service", false, "enabled", {}, "/usr/bin/zeta-sync", ""});
    m.avviataDa("zeta-audio.service", false, "zeta-audio.socket");
    auto audio = trova("zeta-audio.service");
    auto sync = trova("zeta-sync.service");
    EXPECT_TRUE(audio.aRichiesta);
    EXPECT_FALSE(sync.aRichiesta);
    // The two flags are swapped on purpose before the call. The messages still name zeta-audio as
    // the one that can start again, which shows that the answer comes from the manager and not
    // from the values passed in.
    audio.aRichiesta = false;
    sync.aRichiesta = true;
    const auto e = fuori({audio, sync}, {});
    EXPECT_EQ(e.fatti, (std::vector<std::string>{
                           "Spento: Zeta audio (zeta-audio.service), ma può ancora partire quando un programma lo "
                           "chiama (socket, D-Bus o timer)",
                           "Spento: Zeta sync (zeta-sync.service)"}));
}

TEST_F(ServiziMacchina, NienteDaFareNonChiamaNienteENonScrive) {
    aiutante(false);
    // The calls made so far are set aside, so that the check looks at what the empty request alone
    // adds.
    const std::string prima = m.chiamate();
    const auto e = fuori({}, {});
    EXPECT_EQ(e, Servizi::Esito{});
    const std::string dopo = m.chiamate().substr(prima.size());
    // The text "able" is found in both enable and disable, so one search rules out either kind of
    // switching.
    EXPECT_EQ(dopo.find("able"), std::string::npos) << "only the one reading: " << dopo;
    EXPECT_NE(dopo.find("list-unit-files"), std::string::npos);
    EXPECT_EQ(registro(), "");
}

TEST_F(ServiziMacchina, UnitaDiSistemaSenzaAiutanteEConAiutante) {
    // Without the helper a system unit cannot be switched in either direction. Each is skipped
    // with the reason, so the person knows what to turn on.
    aiutante(false);
    const auto docker = trova("docker.service"), containerd = trova("containerd.service");
    auto e = fuori({docker}, {containerd});
    EXPECT_EQ(e.saltati, (std::vector<std::string>{
                             "Docker: non si è spento — serve l'aiutante di sistema (Impostazioni di Velto)",
                             "Containerd: non si è riacceso — serve l'aiutante di sistema (Impostazioni di Velto)"}));

    aiutante(true);
    // The fake helper refuses containerd with an error and carries out the rest. An empty object
    // is the answer for success.
    prova::AiutanteFinto finto(presa(), [&](int fd, const nlohmann::json& r, prova::AiutanteFinto&) {
        const std::string unita = r.value("testo", "");
        if (unita == "containerd.service") {
            scriviTrama(fd, {{"errore", "servizio non permesso: containerd.service"}}, std::chrono::seconds(2));
            return;
        }
        // The state changes before the answer is sent, so a reading made after the answer already
        // finds the unit switched.
        m.cambiaDiSistema(unita, r.value("metodo", "") == "accendiServizio");
        scriviTrama(fd, nlohmann::json::object(), std::chrono::seconds(2));
    });
    ASSERT_TRUE(finto.pronto());
    e = fuori({docker}, {containerd});
    EXPECT_EQ(e.fatti, (std::vector<std::string>{"Spento: Docker (docker.service)"}));
    // The helper's own words are carried into the message in brackets, in place of the advice to
    // install it.
    EXPECT_EQ(e.saltati,
              (std::vector<std::string>{"Containerd: non si è riacceso (servizio non permesso: containerd.service)"}));
    // Stopping here on a wrong count keeps the indexing below within the list. Services to switch
    // off are sent before those to switch on, so docker is the first request.
    ASSERT_EQ(finto.richieste().size(), 2u);
    EXPECT_EQ(finto.richieste()[0]["metodo"], "spegniServizio");
    EXPECT_EQ(finto.richieste()[0]["testo"], "docker.service");
}

TEST_F(ServiziMacchina, IlSistemaDiBaseEAppleNonSiToccanoENonChiedonoLAiutante) {
    aiutante(false);
    // Built by hand because the inventory leaves cron out, so a lookup would not find it. The
    // refusal must hold even for a service that no list offered.
    ServizioBG cron;
    cron.label = "cron.service";
    cron.sistema = true;
    ServizioBG apple;
    // The mixed case checks that Apple's prefix is recognised however it is written.
    apple.label = "COM.Apple.x";
    apple.sistema = true;
    const auto e = fuori({cron, apple}, {});
    // These messages lack the advice about the helper that other system units get: installing it
    // would not make these switchable.
    EXPECT_EQ(e.saltati, (std::vector<std::string>{"Cron: non si è spento", "X: non si è spento"}));
    EXPECT_EQ(servizio_->registrazioni.load(), 0);
    EXPECT_EQ(m.chiamate().find("able"), std::string::npos);
}

TEST(Servizi, FormaLegaleEMotiviDiSospetto) {
    // The legal form goes together with the comma or space before it, in any case: "Acme, Inc."
    // and "Acme inc" both give "Acme". "FooInc" stays whole because the form is not a separate
    // word.
    for (const auto& [prima, dopo] : std::vector<std::pair<std::string, std::string>>{
             {"Acme, Inc.", "Acme"}, {"Beispiel GmbH", "Beispiel"}, {"Example Corp.", "Example"},
             {"Example, LLC", "Example"}, {"Foo s.r.l.", "Foo"}, {"Bar S.p.A", "Bar"}, {"Foo Ltd", "Foo"},
             {"FooInc", "FooInc"}, {"Acme inc", "Acme"}}) {
        EXPECT_EQ(Servizi::senzaFormaLegale(prima), dopo) << prima;
    }
    EXPECT_EQ(Servizi::motivoSospetto("com.apple.finto", "/x/y.plist", "/opt/a", false, false, false),
              "si spaccia per un servizio di sistema ma sta fuori dalle cartelle di sistema: è il trucco di un malware "
              "noto");
    EXPECT_EQ(Servizi::motivoSospetto("x", "/x/y", "/bin/sh", true, true, false),
              "fa girare un copione come amministratore: lo schema tipico dei malware");
    // Differs from the call above in the second flag alone: the same shell with the same first
    // flag gives no reason for suspicion once that one is false.
    EXPECT_EQ(Servizi::motivoSospetto("x", "/x/y", "/bin/sh", true, false, false), std::nullopt);
    // With these flags a program in the home's .cache gives no reason, while the next call, with
    // the same flags, still finds one for /dev/shm.
    EXPECT_EQ(Servizi::motivoSospetto("x", "/x/y", "/home/a/.cache/x", false, false, true), std::nullopt);
    EXPECT_TRUE(Servizi::motivoSospetto("x", "/x/y", "/dev/shm/x", false, false, true));
}

}  // namespace
}  // namespace velto

// Where a user service manager runs: a unit of the test's own in the user's
// real unit folder, switched off and on through the real systemctl and read
// back from the manager. Skipped where no user manager answers (CI's containers).
namespace velto {
namespace {

// Judges the printed state and not the exit code, because systemctl also exits with a failure for
// "degraded". That state means that some unit has failed while the manager still answers, which is
// enough here.
bool gestoreUtenteAttivo() {
    const auto e = eseguiComandoConEsito("/usr/bin/systemctl", {"--user", "is-system-running"});
    return e.uscita.starts_with("running") || e.uscita.starts_with("degraded");
}

TEST(ServiziVeri, UnaUnitaDellUtenteSiSpegneESiRiaccende) {
    if (!gestoreUtenteAttivo()) GTEST_SKIP() << "no user service manager runs here";
    // The process id keeps two runs at the same time, and the user's own units, from sharing a
    // name.
    const std::string nome = "velto-prova-" + std::to_string(::getpid()) + ".service";
    const fs::path file = luoghi().casa / ".config/systemd/user" / nome;
    // The install section gives enable something to link to. The sleep lasts long enough for the
    // unit to be still running when its pid is read.
    prova::scriviFile(file, "[Unit]\nDescription=Velto prova\n[Service]\nExecStart=/bin/sleep 600\n"
                            "[Install]\nWantedBy=default.target\n");
    // The clean-up sits in a destructor so that it also runs when an ASSERT leaves the test early.
    // The unit is stopped and disabled while its file still exists, then the file goes, then the
    // manager reloads to forget it. The error code keeps the removal from throwing inside the
    // destructor.
    struct Pulizia {
        std::string nome;
        fs::path file;
        ~Pulizia() {
            eseguiComando("/usr/bin/systemctl", {"--user", "disable", "--now", "--", nome});
            std::error_code e;
            fs::remove(file, e);
            eseguiComando("/usr/bin/systemctl", {"--user", "daemon-reload"});
        }
    } pulizia{nome, file};
    // The manager must read its folders again before it knows the file just written.
    eseguiComando("/usr/bin/systemctl", {"--user", "daemon-reload"});
    eseguiComando("/usr/bin/systemctl", {"--user", "enable", "--now", "--", nome});
    // Returns nothing when the unit is not listed, and leaves it to the ASSERTs to stop the test
    // before the result is used.
    const auto trova = [&]() -> std::optional<ServizioBG> {
        for (const auto& s : Servizi::leggi())
            if (s.label == nome) return s;
        return std::nullopt;
    };
    const auto acceso = trova();
    ASSERT_TRUE(acceso) << nome;
    EXPECT_TRUE(acceso->pid.has_value());
    Servizi::Esito spento;
    std::thread([&] { spento = Servizi::spegniEAccendi({*acceso}, {}); }).join();
    EXPECT_EQ(spento.fatti.size(), 1u);
    const auto dopo = trova();
    ASSERT_TRUE(dopo);
    EXPECT_TRUE(dopo->spento);
    // Switching off must also stop the running process, not just keep the unit from starting next
    // time.
    EXPECT_FALSE(dopo->pid.has_value());
    Servizi::Esito riacceso;
    // The entry read after the switch-off is passed, the way a page showing the new state would do
    // it. The unit ends up running again, and pulizia takes it down.
    std::thread([&] { riacceso = Servizi::spegniEAccendi({}, {*dopo}); }).join();
    EXPECT_EQ(riacceso.fatti.size(), 1u);
}

}  // namespace
}  // namespace velto
