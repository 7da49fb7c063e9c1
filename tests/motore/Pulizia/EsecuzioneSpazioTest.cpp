#include "motore/Pulizia/EsecuzioneSpazio.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <random>
#include <thread>

#include "../AiutanteVelto/AiutanteFinto.h"
#include "motore/AiutanteVelto/ChiamaAiutante.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Formato/Lingua.h"
#include "motore/Pulizia/PuliziaConPassword.h"
#include "piattaforma/ProgrammaRadice.h"
#include "motore/Pulizia/Registro.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/ListeAiutante.h"
#include "supporto/Fixture.h"
#include "supporto/RadiceDiProva.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using Azione = VoceSpazio::Azione;
using Evento = EsecuzioneSpazio::Evento;
using Tipo = Evento::Tipo;
using nlohmann::json;

Evento comincia(const std::string& id) { return {Tipo::comincia, id, {}}; }
Evento fatta(const std::string& id) { return {Tipo::fatta, id, {}}; }
Evento inParte(const std::string& id) { return {Tipo::inParte, id, {}}; }
Evento saltata(const std::string& id, const std::string& motivo) { return {Tipo::saltata, id, motivo}; }

PassoPulizia passo(const std::string& id, Azione azione, std::vector<std::string> esistenti, std::int64_t byte = 1'000'000) {
    PassoPulizia p;
    p.voce.id = id;
    p.voce.titolo = "Voce " + id;
    p.voce.byte = byte;
    p.voce.azione = std::move(azione);
    p.voce.percorsi = esistenti;
    p.esistenti = std::move(esistenti);
    return p;
}

// The blocks of every entry as `du` counts them, the tree's top included.
std::int64_t blocchi(const fs::path& cima) {
    const auto di = [](const fs::path& p) {
        struct stat st{};
        return ::lstat(p.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_blocks) * 512 : 0;
    };
    std::int64_t n = di(cima);
    if (fs::is_directory(fs::symlink_status(cima)))
        for (const auto& v : fs::recursive_directory_iterator(cima)) n += di(v.path());
    return n;
}

PassoPulizia root(PassoPulizia p) {
    p.voce.password = true;
    return p;
}

class Esecuzione : public ::testing::Test {
protected:
    void SetUp() override {
        impostaOrologio(orologio_);
        impostaLingua(Lingua{"it_IT", "Europe/Rome"});
        impostaEsecutorePrincipale(principale_);
        impostaServizioAiutante(servizio_);
        impostaConnessioneAiutante(ConnessioneAiutante{presa(), ::getuid(), [] { return aiutanteDisponibile(); }});
        servizio_->imposta(StatoServizio::abilitato);
    }
    void TearDown() override {
        impostaConnessioneAiutante(std::nullopt);
        impostaServizioAiutante(nullptr);
        impostaEsecutorePrincipale(std::make_shared<EsecutoreImmediato>());
        impostaLingua(std::nullopt);
        impostaOrologio(nullptr);
    }
    fs::path presa() const { return socket_ / "aiutante.sock"; }
    std::string c(const std::string& nome) const { return (luoghi_.casa() / "Library/Caches" / nome).string(); }
    std::string s(std::string_view mac) const { return luoghi_.luoghi().diSistema(mac).string(); }

    // The run on a thread of its own, as the callers do it.
    EsitoSpazio esegui(const std::vector<PassoPulizia>& passi, double minimo = 0) {
        ContestoPulizia contesto;
        contesto.programmaAttivo = [](const std::vector<std::string>& nomi) -> std::optional<std::string> {
            for (const auto& n : nomi) if (n == "Xcode") return n;
            return std::nullopt;
        };
        contesto.spazioLibero = [this] { return letture_++ == 0 ? 10'000'000'000 : liberoDopo_; };
        EsitoSpazio esito;
        std::thread([&] {
            esito = eseguiPulizia(passi, "analisi profonda dello spazio", [this](const Evento& e) {
                std::lock_guard g(blocco_);
                // What was removed so far is watched on its own.
                eventi_.push_back({e.tipo, e.id, e.motivo});
                rimossiFinora_.push_back(e.rimossiFinora);
                quando_.push_back(std::chrono::steady_clock::now());
            }, minimo, contesto);
        }).join();
        return esito;
    }
    std::string registro() const { return prova::leggiFile(luoghi_.luoghi().registroPulizie()); }
    void pkexecFinto(const std::string& corpo) { prova::scriviStrumentoFinto(luoghi_.radice() / "usr/bin/pkexec", corpo); }

    prova::LuoghiDiProva luoghi_;
    prova::CartellaTemporanea socket_;
    std::shared_ptr<OrologioFinto> orologio_ = std::make_shared<OrologioFinto>(istanteDaSecondi(1797391062));
    std::shared_ptr<prova::FiloPrincipaleDiProva> principale_ = std::make_shared<prova::FiloPrincipaleDiProva>();
    std::shared_ptr<prova::ServizioFinto> servizio_ = std::make_shared<prova::ServizioFinto>();
    int letture_ = 0;
    std::int64_t liberoDopo_ = 12'500'000'000;
    std::mutex blocco_;
    std::vector<Evento> eventi_;
    std::vector<std::int64_t> rimossiFinora_;
    std::vector<std::chrono::steady_clock::time_point> quando_;
};

TEST_F(Esecuzione, UnaCorsaIntera) {
    prova::scriviFile(c("app/a/b.cache"), "x");
    prova::scriviFile(c("log/1.log"), "x");
    prova::scriviFile(c("log/vecchi/2.log"), "x");
    const std::string scaricato = (luoghi_.casa() / "Downloads/Installa.dmg").string();
    prova::scriviFile(scaricato, "x");
    // What each item holds now: its line says what went, not the 1 MB the analysis had found.
    const std::int64_t app = blocchi(c("app")), log = blocchi(c("log/1.log")) + blocchi(c("log/vecchi")),
                       giu = blocchi(scaricato);

    PassoPulizia aperta = passo("aperta", Azione::elimina(), {});
    aperta.salto = "Safari è ancora aperta";
    PassoPulizia xcode = passo("xcode", Azione::elimina(), {c("app")});
    xcode.voce.inUsoDa = {"Xcode"};
    PassoPulizia sistema = root(passo("sistema", Azione::elimina(),
                                      {s("/var/log") + "/syslog.1", s("/var/crash") + "/Finder.crash",
                                       s("/var/log") + "/-rf", "/altrove/x"}));
    prova::AiutanteFinto aiutante(presa(), [](int fd, const json& r, prova::AiutanteFinto&) {
        scriviTrama(fd, {{"byte", r["metodo"] == "cancellaRapporti" ? 500 : 0}}, std::chrono::seconds(2));
    });

    const EsitoSpazio esito = esegui({
        aperta,
        xcode,   // the program at work is asked before the action: the files stay
        passo("app", Azione::elimina(), {c("app")}),
        passo("log", Azione::svuota(), {c("log")}),
        passo("scaricato", Azione::cestino(), {scaricato}, 3'000'000'000),
        passo("comando", Azione::comandoDi("rm -rf /"), {}),
        passo("protetta", Azione::elimina(), {(luoghi_.casa() / "Documents").string()}),
        sistema,
    });

    EXPECT_EQ(eventi_, (std::vector<Evento>{
                           saltata("aperta", "Safari è ancora aperta"),
                           saltata("xcode", "Xcode sta lavorando adesso"),
                           comincia("app"), fatta("app"),
                           comincia("log"), fatta("log"),
                           comincia("scaricato"), fatta("scaricato"),
                           comincia("comando"), saltata("comando", "il comando non è riuscito"),
                           saltata("protetta", "percorso protetto"),
                           comincia("sistema"), inParte("sistema"),
                       }));
    // Each event tells what the run has removed so far, as its steps counted
    // it: it only grows, and ends at the run's own figure, not the disk's.
    EXPECT_TRUE(std::is_sorted(rimossiFinora_.begin(), rimossiFinora_.end()));
    ASSERT_FALSE(rimossiFinora_.empty());
    EXPECT_GT(rimossiFinora_[3], 0) << "the first deletion is counted as soon as it is done";
    EXPECT_EQ(rimossiFinora_.back(), esito.rimossi);
    EXPECT_FALSE(fs::exists(c("app")));
    EXPECT_TRUE(fs::is_empty(c("log")));
    EXPECT_TRUE(fs::exists(luoghi_.luoghi().cestino() / "files/Installa.dmg"));

    const auto richieste = aiutante.richieste();
    ASSERT_EQ(richieste.size(), 2u);
    EXPECT_EQ(richieste[0], (json{{"metodo", "cancellaRapporti"}, {"indice", 0}, {"nomi", {"Finder.crash"}}}));
    EXPECT_EQ(richieste[1], (json{{"metodo", "cancellaRapporti"}, {"indice", 1}, {"nomi", {"syslog.1", "-rf"}}}));

    EXPECT_EQ(esito.prima, 10'000'000'000);
    EXPECT_EQ(esito.dopo, 12'500'000'000);
    EXPECT_EQ(esito.nelCestino, giu);
    EXPECT_EQ(esito.fatte, (std::vector<std::string>{
                               "Voce app · " + testoByte(app) + " · eliminato (1 elemento)",
                               "Voce log · " + testoByte(log) + " · svuotato (2 elementi)",
                               "Voce scaricato · " + testoByte(giu) + " · nel Cestino (1 elemento)",
                           }));
    // The helper's item left a path it may not take: done in part, on a line of its own kind.
    EXPECT_EQ(esito.inParte, (std::vector<std::string>{
                                 "Voce sistema · " + testoByte(1000) +
                                 " · eliminato dall'aiutante (in parte: una parte non la fa l'aiutante: /altrove/x)",
                             }));
    EXPECT_EQ(esito.saltate, (std::vector<std::string>{
                                 "Voce aperta: Safari è ancora aperta",
                                 "Voce xcode: Xcode sta lavorando adesso",
                                 "Voce comando: «rm -rf /» non è riuscito (comando non previsto)",
                                 "Voce protetta: percorso protetto",
                             }));
    const std::string r = registro();
    EXPECT_TRUE(r.starts_with(intestazioneRegistro));
    // The helper's figure and the blocks of the user's files; the Trash is still on the disk.
    EXPECT_GE(esito.rimossi, 1000);
    EXPECT_LT(esito.rimossi, 3'000'000'000);
    EXPECT_NE(r.find(" · analisi profonda dello spazio\n\nLiberati " + testoByte(esito.rimossi) +
                     ". Da 10 GB a 12,5 GB liberi (variazione del disco: +2,5 GB). "
                     "Nel Cestino: " + testoByte(giu) + ", tornano liberi quando lo svuoti.\n\n- Voce app · " +
                     testoByte(app) + " · eliminato (1 elemento)\n"),
              std::string::npos)
        << r;
    EXPECT_NE(r.find("\n## "), std::string::npos);
    EXPECT_NE(r.find("- SALTATA: Voce aperta: Safari è ancora aperta\n- SALTATA: Voce xcode"), std::string::npos) << r;
}

// A run killed halfway through: the next start puts in the log what it had
// removed and what it was removing, and the diary goes; a run that ends well
// leaves no diary behind.
TEST_F(Esecuzione, UnaCorsaUccisaLasciaNelRegistroCiòCheHaFatto) {
    prova::scriviFile(c("prima/a"), "x");
    prova::scriviFile(c("seconda/b"), "x");
    prova::scriviFile(c("terza/c"), "x");
    const pid_t figlio = ::fork();
    if (figlio == 0) {
        ContestoPulizia contesto;
        contesto.programmaAttivo = [](const std::vector<std::string>&) { return std::optional<std::string>{}; };
        contesto.spazioLibero = [] { return std::int64_t{1}; };
        eseguiPulizia({passo("prima", Azione::elimina(), {c("prima")}), passo("seconda", Azione::elimina(), {c("seconda")}),
                       passo("terza", Azione::elimina(), {c("terza")})},
                      "pulizia rapida", [](const Evento& e) {
                          if (e.tipo == Tipo::comincia && e.id == "seconda") ::_exit(9);
                      }, 0, contesto);
        ::_exit(0);
    }
    int stato = 0;
    ASSERT_EQ(::waitpid(figlio, &stato, 0), figlio);
    ASSERT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 9);
    EXPECT_FALSE(fs::exists(c("prima")));
    EXPECT_FALSE(fs::exists(luoghi_.luoghi().registroPulizie()));

    // The run comes back once, for the person to be told, with the step it
    // was on and the one it never reached; the log says the same.
    EXPECT_EQ(riprendiDiariPulizia(),
              (std::vector<PuliziaInterrotta>{{"pulizia rapida", {"Voce seconda"}, {"Voce terza"}}}));
    const std::string r = registro();
    EXPECT_TRUE(r.starts_with(intestazioneRegistro));
    EXPECT_NE(r.find(" · pulizia rapida (interrotta a metà)\n\n- cominciata: Voce prima\n- fatta: Voce prima\n"
                     "- cominciata: Voce seconda\n- si è fermata durante: Voce seconda\n- non cominciate: Voce terza\n"),
              std::string::npos)
        << r;
    EXPECT_EQ(r.find("in programma"), std::string::npos) << "the diary's plan stays out of the log";
    EXPECT_TRUE(riprendiDiariPulizia().empty());   // once only
    EXPECT_EQ(registro(), r);

    esegui({passo("seconda", Azione::elimina(), {c("seconda")})});
    for (const auto& voce : fs::directory_iterator(luoghi_.luoghi().registroPulizie().parent_path()))
        EXPECT_FALSE(voce.path().filename().string().starts_with("pulizia-in-corso-")) << voce.path();
}

// A run given a log of its own (the harness's sandbox) writes its section
// there, with its diary beside it while it runs, and leaves the user's log alone.
TEST_F(Esecuzione, UnRegistroDatoTieneSezioneEDiario) {
    prova::scriviFile(c("a/b"), "x");
    const fs::path dato = luoghi_.casa() / "sabbia/Registro-prova.md";
    ContestoPulizia contesto;
    contesto.programmaAttivo = [](const std::vector<std::string>&) { return std::optional<std::string>{}; };
    contesto.spazioLibero = [] { return std::int64_t{1}; };
    contesto.registro = dato;
    std::vector<std::string> accanto;
    std::thread([&] {
        eseguiPulizia({passo("a", Azione::elimina(), {c("a")})}, "analisi profonda dello spazio",
                      [&](const Evento& e) {
                          if (e.tipo != Tipo::comincia) return;
                          for (const auto& v : fs::directory_iterator(dato.parent_path()))
                              accanto.push_back(v.path().filename().string());
                      }, 0, contesto);
    }).join();
    ASSERT_EQ(accanto.size(), 1u);
    EXPECT_TRUE(accanto[0].starts_with("pulizia-in-corso-")) << accanto[0];
    const std::string r = prova::leggiFile(dato);
    EXPECT_TRUE(r.starts_with(intestazioneRegistro));
    EXPECT_NE(r.find(" · analisi profonda dello spazio\n"), std::string::npos) << r;
    EXPECT_FALSE(fs::exists(luoghi_.luoghi().registroPulizie()));
    EXPECT_EQ(std::distance(fs::directory_iterator(dato.parent_path()), fs::directory_iterator()), 1)
        << "the diary goes with the run";
}

// Between the dry run and the run the files may go: what is gone is not told as removed.
TEST_F(Esecuzione, UnPercorsoSparitoDopoLaProvaSiSalta) {
    prova::scriviFile(c("resta/a"), "x");
    const EsitoSpazio esito = esegui({passo("sparita", Azione::elimina(), {c("sparita")}),
                                      passo("meta", Azione::elimina(), {c("sparita2"), c("resta")})});
    EXPECT_EQ(eventi_, (std::vector<Evento>{comincia("sparita"), saltata("sparita", "non c'è più"), comincia("meta"),
                                            fatta("meta")}));
    EXPECT_EQ(esito.saltate, std::vector<std::string>{"Voce sparita: non c'è più"});
    ASSERT_EQ(esito.fatte.size(), 1u);
    EXPECT_NE(esito.fatte[0].find("(1 elemento)"), std::string::npos) << esito.fatte[0];
    EXPECT_FALSE(fs::exists(c("resta")));
}

TEST_F(Esecuzione, NienteDaFareScriveComunqueIlRegistro) {
    const EsitoSpazio esito = esegui({});
    EXPECT_TRUE(eventi_.empty());
    EXPECT_EQ(esito.prima, 10'000'000'000);
    EXPECT_EQ(esito.dopo, 12'500'000'000);
    EXPECT_NE(registro().find("Niente liberato. Da 10 GB a 12,5 GB liberi (variazione del disco: +2,5 GB).\n"),
              std::string::npos);
}

// "Liberati" is what the run deleted, even while other programs fill the disk
// faster: the deleted blocks (a file that keeps another name frees nothing).
// What went to the Trash is still on the disk: its own figure, never in "Liberati".
TEST_F(Esecuzione, LiberatiÈCiòCheSeNèAndatoNonLaVariazioneDelDisco) {
    prova::fileAllocato(c("a/x.bin"), 1'000'000);
    prova::fileAllocato(c("a/y/z.bin"), 2'000'000);
    prova::fileAllocato(c("b/w.bin"), 500'000);
    const fs::path tenuto = luoghi_.casa() / "Documents/tenuto.bin";
    prova::fileAllocato(tenuto, 1'000'000);
    fs::create_hard_link(tenuto, c("b/tenuto.bin"));
    const std::string scaricato = (luoghi_.casa() / "Downloads/Installa.dmg").string();
    prova::fileAllocato(scaricato, 200'000);
    const std::int64_t attesi = blocchi(c("a")) + blocchi(c("b/w.bin")), giu = blocchi(scaricato);
    liberoDopo_ = 9'900'000'000;   // 100 MB written meanwhile by others

    const EsitoSpazio esito = esegui({passo("a", Azione::elimina(), {c("a")}), passo("b", Azione::svuota(), {c("b")}),
                                      passo("giu", Azione::cestino(), {scaricato}, 3'000'000)});
    EXPECT_FALSE(fs::exists(c("a")));
    EXPECT_TRUE(fs::is_empty(c("b")));
    EXPECT_TRUE(fs::exists(tenuto));
    EXPECT_GT(attesi, 3'500'000);
    EXPECT_EQ(esito.rimossi, attesi);
    EXPECT_EQ(byteLiberati(esito), attesi);
    EXPECT_EQ(esito.nelCestino, giu) << "what moved, not the 3 MB of the plan";

    // A run that only moved to the Trash freed nothing yet.
    const std::string altro = (luoghi_.casa() / "Downloads/Altro.dmg").string();
    prova::scriviFile(altro, "x");
    const std::int64_t giu2 = blocchi(altro);
    const EsitoSpazio soloCestino = esegui({passo("giu2", Azione::cestino(), {altro}, 24'000'000)});
    EXPECT_EQ(byteLiberati(soloCestino), 0);
    EXPECT_EQ(soloCestino.nelCestino, giu2);
    EXPECT_NE(registro().find("\n\nNiente liberato. Lo spazio libero resta 9,9 GB (variazione del disco: Zero KB)."),
              std::string::npos) << registro();
    EXPECT_NE(registro().find("\n\nLiberati " + testoByte(attesi) +
                              ". Da 10 GB a 9,9 GB liberi (variazione del disco: −100 MB). "
                              "Nel Cestino: " + testoByte(giu) + ", tornano liberi quando lo svuoti.\n"),
              std::string::npos)
        << registro();
}

TEST_F(Esecuzione, PassoEseguitoDuraAlmenoIlMinimo) {
    prova::scriviFile(c("uno"), "x");
    PassoPulizia comandoProtetto = passo("cmd", Azione::comandoDi(""), {(luoghi_.casa() / "Documents").string()});
    esegui({passo("uno", Azione::elimina(), {c("uno")}), comandoProtetto}, 0.3);
    ASSERT_EQ(eventi_.size(), 4u);
    EXPECT_GE(quando_[1] - quando_[0], std::chrono::milliseconds(290));
    // A command is never refused for its paths: it runs (and fails, being empty).
    EXPECT_EQ(eventi_[3], saltata("cmd", "il comando non è riuscito"));
}

TEST_F(Esecuzione, AiutanteRifiutatoNonToccaNiente) {
    servizio_->imposta(StatoServizio::assente);   // and no window to ask in
    prova::AiutanteFinto aiutante(presa(), [](int fd, const json&, prova::AiutanteFinto&) {
        scriviTrama(fd, {{"byte", 1}}, std::chrono::seconds(2));
    });
    const auto esito = esegui({root(passo("a", Azione::elimina(), {s("/var/crash") + "/a.crash"})),
                               root(passo("b", Azione::elimina(), {s("/var/log") + "/b.log.gz"}))});
    EXPECT_EQ(eventi_, (std::vector<Evento>{comincia("a"), comincia("b"), saltata("a", "aiutante non approvato"),
                                            saltata("b", "aiutante non approvato")}));
    EXPECT_EQ(esito.saltate[0], "Voce a: l'aiutante di sistema non è approvato, non ho toccato niente");
    EXPECT_EQ(aiutante.connessioni(), 0);
}

// A root path that turned out protected is told as protected, on its own step.
TEST_F(Esecuzione, PercorsoRootProtettoDettoComeTale) {
    prova::AiutanteFinto aiutante(presa(), [](int fd, const json&, prova::AiutanteFinto&) {
        scriviTrama(fd, {{"byte", 4096}}, std::chrono::seconds(2));
    });
    PassoPulizia cambiato = root(passo("cambiato", Azione::elimina(), {s("/var/crash") + "/x.crash"}));
    cambiato.esistenti = {(luoghi_.casa() / "Documents").string()};
    const auto esito = esegui({cambiato, root(passo("buono", Azione::elimina(), {s("/var/crash") + "/x.crash"}))});
    EXPECT_EQ(eventi_, (std::vector<Evento>{comincia("cambiato"), comincia("buono"),
                                            saltata("cambiato", "percorso protetto"), fatta("buono")}));
    EXPECT_EQ(esito.saltate, std::vector<std::string>{"Voce cambiato: percorso protetto"});
    EXPECT_EQ(aiutante.richieste().size(), 1u);
}

// The helper's answer is what left the disk: 0 bytes freed nothing, whatever
// the analysis had estimated, in the figure and in the item's line.
TEST_F(Esecuzione, AiutanteCheNonLiberaNienteNonContaLaStima) {
    prova::AiutanteFinto aiutante(presa(), [](int fd, const json&, prova::AiutanteFinto&) {
        scriviTrama(fd, {{"byte", 0}}, std::chrono::seconds(2));
    });
    const auto esito = esegui({root(passo("sistema", Azione::elimina(), {s("/var/crash") + "/x.crash"}, 181'300'000))});
    EXPECT_EQ(esito.rimossi, 0);
    EXPECT_EQ(esito.fatte, std::vector<std::string>{"Voce sistema · " + testoByte(0) + " · eliminato dall'aiutante"});
    EXPECT_NE(registro().find("\n\nNiente liberato. "), std::string::npos) << registro();
}

class ConLaPassword : public Esecuzione {
protected:
    void SetUp() override {
        Esecuzione::SetUp();
        servizio_->installato = false;   // a copy that does not run from its installed place
    }
};

// One prompt for the run, through Velto's own program: each path the helper
// cleans goes, and what the run freed is what root counted as it deleted,
// never the plan's figure; a path the helper does not clean stays.
TEST_F(ConLaPassword, PulisceConLaPassword) {
    prova::installaRadiceDiProva(luoghi_.radice());
    // An archived system log, as the analysis offers it: a week old at least.
    const std::string log = s("/var/log") + "/grande.log.1.gz";
    prova::scriviFile(log, std::string(2048 * 1024, 'x'));
    fs::last_write_time(log, fs::file_time_type::clock::now() - std::chrono::hours(24 * 30));
    struct stat st {};
    ASSERT_EQ(::lstat(log.c_str(), &st), 0);
    const std::int64_t allocati = static_cast<std::int64_t>(st.st_blocks) * 512;
    const std::string rapporto = s(ListeAiutante::cartelleRapporti[0]) + "/vecchio.crash";
    prova::scriviFile(rapporto, "r");
    // Root deletes crash reports from a day old, as the analysis offers them.
    fs::last_write_time(rapporto, fs::file_time_type::clock::now() - std::chrono::hours(24 * 30));
    const std::string altrui = c("DiRoot");
    prova::scriviFile(altrui + "/f", "x");

    const auto esito = esegui({root(passo("log", Azione::elimina(), {log}, 900 * 1024 * 1024)),
                               root(passo("rapporto", Azione::elimina(), {rapporto})),
                               root(passo("altrui", Azione::elimina(), {altrui}))});

    EXPECT_EQ(eventi_, (std::vector<Evento>{comincia("log"), comincia("rapporto"), comincia("altrui"), fatta("log"),
                                            fatta("rapporto"), saltata("altrui", "una parte non la fa l'aiutante: ")}));
    EXPECT_FALSE(fs::exists(log));
    EXPECT_FALSE(fs::exists(rapporto));
    EXPECT_TRUE(fs::exists(altrui + "/f"));
    EXPECT_GE(esito.rimossi, allocati);
    EXPECT_LT(esito.rimossi, 900 * 1024 * 1024) << "root's count, not the plan's";
    ASSERT_EQ(esito.fatte.size(), 2u);
    EXPECT_EQ(esito.fatte[0], "Voce log · " + testoByte(allocati) + " · eliminato con la password");
    const std::string chiesto = prova::chiestoAPkexec(luoghi_.radice());
    EXPECT_EQ(std::count(chiesto.begin(), chiesto.end(), '\n'), 1) << chiesto;
    EXPECT_TRUE(chiesto.starts_with(s(ProgrammaRadice::percorso) +
                                    " pulisci 0 rapporto 1 grande.log.1.gz 1 rapporto 0 vecchio.crash")) << chiesto;
}

// The script never ran: each step says why as pkexec told it, a dismissed
// dialog or nobody on this desktop who could ask for the password.
TEST_F(ConLaPassword, PasswordNonDataONessunoLaChiede) {
    const std::string cache = s("/var/crash");
    prova::scriviFile(cache + "/f", "x");
    const std::string nessuno = "nessun programma di questo desktop può chiedere la password di amministratore";
    const std::vector<std::pair<std::string, std::string>> casi{
        {"exit 126", "annullata, password non data"},
        {"echo 'Error executing command as another user: No authentication agent found.' >&2; exit 127", nessuno},
    };
    for (const auto& [pkexec, perche] : casi) {
        pkexecFinto(pkexec);
        eventi_.clear();
        const auto esito =
            esegui({root(passo("a", Azione::elimina(), {cache + "/f"})), root(passo("b", Azione::elimina(), {cache + "/f"}))});
        EXPECT_EQ(eventi_, (std::vector<Evento>{comincia("a"), comincia("b"), saltata("a", perche), saltata("b", perche)}));
        EXPECT_EQ(esito.saltate[1], "Voce b: " + perche + ", non ho toccato niente");
        EXPECT_TRUE(fs::exists(cache + "/f"));
    }
}

TEST_F(ConLaPassword, PercorsoProtettoFuoriDallaRichiesta) {
    prova::installaRadiceDiProva(luoghi_.radice());
    const std::string rapporto = s("/var/crash") + "/vecchio.crash";
    prova::scriviFile(rapporto, "x");
    fs::last_write_time(rapporto, fs::file_time_type::clock::now() - std::chrono::hours(24 * 30));
    const std::string documenti = (luoghi_.casa() / "Documents").string();
    PassoPulizia cambiato = root(passo("cambiato", Azione::elimina(), {rapporto}));
    cambiato.esistenti = {documenti};
    const auto esito = esegui({cambiato, root(passo("buono", Azione::elimina(), {rapporto}))});
    EXPECT_EQ(eventi_, (std::vector<Evento>{comincia("cambiato"), comincia("buono"),
                                            saltata("cambiato", "percorso protetto"), fatta("buono")}));
    EXPECT_EQ(esito.saltate, std::vector<std::string>{"Voce cambiato: percorso protetto"});
    EXPECT_EQ(prova::chiestoAPkexec(luoghi_.radice()).find(documenti), std::string::npos);
    EXPECT_FALSE(fs::exists(rapporto));
}

TEST(ArgomentiPulizia, OgniPercorsoPerCiòCheÈNelleListeDellAiutante) {
    prova::LuoghiDiProva luoghi;
    const auto l = luoghi.luoghi();
    PassoPulizia a = passo("a", Azione::elimina(), {l.diSistema(ListeAiutante::cartelleRapporti[0]).string() + "/a.crash"});
    PassoPulizia vuoto = passo("v", Azione::elimina(), {});
    PassoPulizia b = passo("b", Azione::elimina(), {l.diSistema(ListeAiutante::cartelleRapporti[1]).string() + "/x/'; rm -rf / #"});
    PassoPulizia fuori = passo("f", Azione::elimina(), {"/x/'; rm -rf / #"});
    // The other system's caches are on no list of root's here: such a step is not the helper's.
    PassoPulizia mac = passo("m", Azione::svuota(), {l.diSistema("/Library/Caches/com.apple.iconservices.store").string()});
    std::vector<std::size_t> esclusi;
    EXPECT_EQ(argomentiPulizia({a, vuoto, b, fuori, mac}, &esclusi),
              (std::vector<std::string>{"0", "rapporto", "0", "a.crash", "2", "rapporto", "1", "x/'; rm -rf / #"}));
    EXPECT_EQ(esclusi, (std::vector<std::size_t>{3, 4}));
}

}  // namespace
}  // namespace velto
