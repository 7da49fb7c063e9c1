#include "aiutante/Ascolto.h"
#include "piattaforma/Testo.h"
#include "piattaforma/TramaAiutante.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/wait.h>
#include <fcntl.h>

#include <atomic>
#include <sstream>
#include <sys/stat.h>
#include <thread>

#include "ClienteDiProva.h"
#include "SupportoAiutante.h"
#include "aiutante/AzioniAiutante.h"
#include "supporto/AutoritaFinta.h"
#include "supporto/PolkitDiProva.h"
#include "supporto/ProcessiDiProva.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using M = MetodoAiutante;

// The idle exit of a test that ends with it: long enough that a slow
// machine's pause between two calls of the test never closes the listener in between.
constexpr auto idleBreve = 5s;

// The listener served on a thread of the test, on a fixture root, with polkit
// as the test sets it (a yes to every question unless told otherwise).
class AscoltoDiProva {
public:
    explicit AscoltoDiProva(prova::AiutanteDiProva& fixture, std::chrono::milliseconds chiusura = 30s,
                            Ammissione ammissione = [](const Pari&) { return std::optional<RifiutoAiutante>(); },
                            std::shared_ptr<AutoritaPolkit> autorita = std::make_shared<prova::AutoritaFinta>(),
                            std::function<ContestoAiutante(const Pari&)> contesto = {},
                            std::chrono::milliseconds riassunti = std::chrono::minutes(1))
        : presa_(fixture / "aiutante.sock") {
        OpzioniAscolto o;
        o.attesaChiusura = chiusura;
        o.attesaRichiesta = 500ms;
        o.attesaInvio = 5s;
        o.connessioniMassime = 8;
        o.ammissione = std::move(ammissione);
        o.autorita = std::move(autorita);
        o.attesaPolkit = 10s;
        o.attesaPassword = 60s;
        o.contesto = [&fixture](const Pari& p) { return fixture.contesto(p.utente); };
        if (contesto) o.contesto = std::move(contesto);
        o.registro = o.contesto(Pari{}).registro;
        o.intervalloRiassunti = riassunti;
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
    EXPECT_EQ(pesi.risposta->pesi, std::vector<std::int64_t>{});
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
    // the request is read does not: the refusal says so, and the work is not done.
    prova::AiutanteDiProva f;
    prova::scriviFile(f / "opt/bersaglio", "resta");
    const auto questo = eseguibileDelProcesso(::getpid());
    auto polkit = std::make_shared<prova::AutoritaFinta>();
    AscoltoDiProva a(f, idleBreve, [&](const Pari& p) {
        return eseguibileDelProcesso(p.pid) == questo ? std::nullopt : std::optional(RifiutoAiutante::nonInstallata);
    }, polkit);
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
    const auto l = leggiTrama(fd, 10s);
    ASSERT_EQ(l.esito, EsitoLettura::letta);
    EXPECT_EQ(rifiutoDaJson(l.valore), RifiutoAiutante::connessioneCeduta);
    EXPECT_EQ(prova::leggiFile(f / "opt/bersaglio"), "resta");
    EXPECT_TRUE(polkit->domande().empty());
    ::kill(altro, SIGKILL);
    ::waitpid(altro, nullptr, 0);
    close(fd);
}

TEST(AscoltoAiutante, UnChiamanteNonAmmessoHaSoloIlSuoRifiuto) {
    prova::AiutanteDiProva f;
    prova::scriviFile(f / "opt/bersaglio", "resta");
    std::atomic<int> visti{0};
    Pari visto;
    auto polkit = std::make_shared<prova::AutoritaFinta>();
    AscoltoDiProva a(f, idleBreve, [&](const Pari& p) {
        visto = p;
        ++visti;
        return std::optional(RifiutoAiutante::tracciata);
    }, polkit);
    for (const auto& r : {prova::richiesta(M::mettiInQuarantena, "/opt/bersaglio"),
                          prova::richiesta(M::togliResto, "/opt/bersaglio"), prova::richiesta(M::versione)}) {
        const auto l = prova::mandaByte(a.presa(), *codificaTrama(richiestaInJson(r)));
        ASSERT_EQ(l.esito, EsitoLettura::letta);
        EXPECT_EQ(rifiutoDaJson(l.valore), RifiutoAiutante::tracciata);
        EXPECT_FALSE(rispostaDaJson(r.metodo, l.valore) && r.metodo != M::versione);
    }
    // The no comes before anything is read: a caller that sends nothing, or
    // half a frame, has it at once, not after the read's time-out.
    for (const std::string& inizio : {std::string(), std::string("\x00\x00\x10", 3)}) {
        const int fd = prova::collegati(a.presa());
        ASSERT_GE(fd, 0);
        if (!inizio.empty()) {
            // The no may come, and the helper hang up, before these bytes are
            // sent: that is the behaviour under test, and its words still wait to be read.
            const auto mandati = ::send(fd, inizio.data(), inizio.size(), MSG_NOSIGNAL);
            ASSERT_TRUE(mandati == 3 || (mandati < 0 && (errno == EPIPE || errno == ECONNRESET))) << mandati;
        }
        const auto l = leggiTrama(fd, 60s);
        ASSERT_EQ(l.esito, EsitoLettura::letta);
        EXPECT_EQ(rifiutoDaJson(l.valore), RifiutoAiutante::tracciata);
        close(fd);
    }
    EXPECT_EQ(visti.load(), 5);
    EXPECT_EQ(visto.pid, getpid());
    EXPECT_EQ(visto.utente, geteuid());
    EXPECT_EQ(prova::leggiFile(f / "opt/bersaglio"), "resta");
    EXPECT_FALSE(fs::exists(f / "var/lib/velto"));
    EXPECT_TRUE(polkit->domande().empty());
    // Root's log says who was turned away and why, once for the process: the others are counted.
    const std::string chi = "per l'utente " + std::to_string(geteuid()) + " (" + eseguibileDelProcesso(getpid()).filename().string() +
                            ", processo " + std::to_string(getpid()) + ")";
    ASSERT_EQ(f.registro().size(), 1u);
    EXPECT_EQ(f.registro()[0], "NON fatto una chiamata " + chi + ": un programma la sta tracciando");
    ASSERT_TRUE(a.attendiFine(60s));
    ASSERT_EQ(f.registro().size(), 2u);
    EXPECT_EQ(f.registro()[1], "4 rifiuti in più di una chiamata " + chi + ", 5 in tutto; l'ultimo: un programma la sta tracciando");
}

// While refusals keep coming, what was counted reaches the log every
// interval, not only when the listener ends.
TEST(AscoltoAiutante, IRifiutiContatiArrivanoNelRegistroMentreServe) {
    prova::AiutanteDiProva f;
    AscoltoDiProva a(f, 10s, [](const Pari&) { return std::optional(RifiutoAiutante::nonInstallata); },
                     std::make_shared<prova::AutoritaFinta>(), {}, 300ms);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(prova::mandaByte(a.presa(), *codificaTrama(richiestaInJson(prova::richiesta(M::versione)))).esito,
                  EsitoLettura::letta);
    ASSERT_TRUE(prova::aspettaChe([&] { return f.registro().size() >= 2; }, 30s));
    EXPECT_FALSE(a.finito());
    EXPECT_TRUE(f.registro()[1].starts_with("2 rifiuti in più di una chiamata per l'utente ")) << f.registro()[1];
    EXPECT_NE(f.registro()[1].find(", 3 in tutto; l'ultimo: non è la Velto installata"), std::string::npos);
}

// Every request that changes something or reads what only root may, for a
// caller polkit does not authorize: refused, and nothing of it done. The
// question names the calling process and the action of the request's kind.
TEST(AscoltoAiutante, OgniRichiestaCheCambiaQualcosaAspettaIlSiDiPolkit) {
    prova::AiutanteDiProva f;
    f.sistemaVero = true;   // the DNS remedy and the services get as far as asking
    fs::create_directories(f / "run/systemd/resolve");
    prova::scriviFile(f / "opt/bersaglio", "resta");
    const fs::path segno = f / "eseguito";
    for (const char* strumento : {"usr/bin/systemctl", "usr/bin/resolvectl", "usr/sbin/lsof", "usr/bin/lsof"})
        prova::scriviStrumentoFinto(f / strumento, ": > \"" + segno.string() + "\"");
    auto polkit = std::make_shared<prova::AutoritaFinta>(std::vector<RispostaPolkit>{{EsitoPolkit::no}});
    AscoltoDiProva a(f, idleBreve, [](const Pari&) { return std::optional<RifiutoAiutante>(); }, polkit);
    struct Caso {
        RichiestaAiutante richiesta;
        std::string_view azione;
    };
    auto con = [](M m, std::string testo, std::string atteso = {}, std::int64_t indice = 0) {
        RichiestaAiutante r = prova::richiesta(m, std::move(testo), indice);
        r.atteso = std::move(atteso);
        r.nomi = {"a.ips"};
        return r;
    };
    const Caso casi[] = {
        {con(M::mettiInQuarantena, "/opt/bersaglio"), AzioniAiutante::quarantena},
        {con(M::rimettiDallaQuarantena, "1700000000-0000ABCD", "/opt/bersaglio"), AzioniAiutante::rimetti},
        {con(M::cancellaRapporti, "", "", 0), AzioniAiutante::pulisci},
        {con(M::fermaServizio, "org.esempio.demone"), AzioniAiutante::resti},
        {con(M::spegniServizio, "esempio.service"), AzioniAiutante::servizi},
        {con(M::accendiServizio, "esempio.service"), AzioniAiutante::servizi},
        {con(M::svuotaCacheDNS, ""), AzioniAiutante::rimedio},
        {con(M::leggiSistema, ""), AzioniAiutante::leggi},
    };
    for (const auto& c : casi) {
        const auto prima = polkit->domande().size();
        const auto l = prova::mandaByte(a.presa(), *codificaTrama(richiestaInJson(c.richiesta)));
        const std::string nome(descrizione(c.richiesta.metodo).nome);
        ASSERT_EQ(l.esito, EsitoLettura::letta) << nome;
        EXPECT_EQ(rifiutoDaJson(l.valore), RifiutoAiutante::nonAutorizzata) << nome;
        const auto domande = polkit->domande();
        ASSERT_EQ(domande.size(), prima + 1) << nome;
        const auto& d = domande.back();
        EXPECT_EQ(d.domanda.azione, c.azione) << nome;
        EXPECT_EQ(d.soggetto.pid, ::getpid()) << nome;
        EXPECT_EQ(d.soggetto.utente, ::geteuid()) << nome;
        EXPECT_EQ(d.soggetto.inizio, inizioDelProcesso(::getpid())) << nome;
        EXPECT_FALSE(d.interazione) << nome;
    }
    EXPECT_EQ(prova::leggiFile(f / "opt/bersaglio"), "resta");
    EXPECT_FALSE(fs::exists(segno));
    EXPECT_FALSE(fs::exists(f.quarantena()));
    // The version and the weighing of the fixed folders change and reveal nothing: nobody is asked.
    const auto prima = polkit->domande().size();
    EXPECT_TRUE(prova::chiama(a.presa(), prova::richiesta(M::versione)).risposta);
    EXPECT_TRUE(prova::chiama(a.presa(), prova::richiesta(M::pesaSistema)).risposta);
    EXPECT_EQ(polkit->domande().size(), prima);
}

TEST(AscoltoAiutante, CiòCheLeListeNonAmmettonoNonChiedeLaPassword) {
    prova::AiutanteDiProva f;
    auto polkit = std::make_shared<prova::AutoritaFinta>();
    AscoltoDiProva a(f, idleBreve, [](const Pari&) { return std::optional<RifiutoAiutante>(); }, polkit);
    for (const auto& r : {prova::richiesta(M::mettiInQuarantena, "/etc/passwd"),
                          prova::richiesta(M::togliResto, "/home/altro/file"),
                          prova::richiesta(M::togliResto, "/Applications/Vecchia.app"),
                          prova::richiesta(M::cestinaResto, "/Library/Caches/org.vecchia"),
                          prova::richiesta(M::cestinaResto, "/opt/vecchia"),
                          prova::richiesta(M::spegniServizio, "--root=/"),
                          prova::richiesta(M::svuotaCacheDiSistema, "", 0),
                          prova::richiesta(M::rifaiIndiceSpotlight), prova::richiesta(M::dimenticaPacchetto, "org.x.pkg")}) {
        const auto e = prova::chiama(a.presa(), r);
        ASSERT_TRUE(e.risposta) << descrizione(r.metodo).nome;
        EXPECT_TRUE(e.risposta->errore) << descrizione(r.metodo).nome;
    }
    // A put-back names its place as text too: a way up in it is refused by
    // that text, as the quarantine's own path is, whatever identifier comes with it.
    for (const auto& [id, posto] : std::vector<std::pair<std::string, std::string>>{
             {"1700000000-0000ABCD", "/opt/../etc/shadow"}, {"", "/opt/../etc/shadow"}, {"", "/tmp/./x"}}) {
        RichiestaAiutante r = prova::richiesta(M::rimettiDallaQuarantena, id);
        r.atteso = posto;
        const auto e = prova::chiama(a.presa(), r);
        ASSERT_TRUE(e.risposta) << posto;
        EXPECT_EQ(e.risposta->errore, "percorso non valido: " + posto);
    }
    EXPECT_TRUE(polkit->domande().empty());
}

// When polkit would ask the person, the caller hears it first; then the
// question that may ask decides.
TEST(AscoltoAiutante, LaPasswordChiestaSiAnnunciaEPoiDecidePolkit) {
    struct Caso {
        RispostaPolkit poi;
        std::optional<RifiutoAiutante> rifiuto;
    } casi[] = {
        {{EsitoPolkit::si, true}, std::nullopt},
        // Asked, then no: the password was not accepted (wrong, or the prompt closed without one).
        {{EsitoPolkit::no}, RifiutoAiutante::passwordNonAccettata},
        {{EsitoPolkit::respinta}, RifiutoAiutante::respinta},
        {{EsitoPolkit::senzaAgente}, RifiutoAiutante::senzaAgente},
        {{EsitoPolkit::assente}, RifiutoAiutante::senzaPolkit},
        {{EsitoPolkit::senzaRisposta}, RifiutoAiutante::senzaRisposta},
        {{EsitoPolkit::annullata}, RifiutoAiutante::annullata},
        {{EsitoPolkit::caduto}, RifiutoAiutante::polkitFermato},
    };
    // One listener for every case: polkit's answers come two a case, in order.
    std::vector<RispostaPolkit> risposte;
    for (const auto& c : casi) {
        risposte.push_back({EsitoPolkit::chiederebbe, true});
        risposte.push_back(c.poi);
    }
    prova::AiutanteDiProva f;
    auto polkit = std::make_shared<prova::AutoritaFinta>(risposte);
    AscoltoDiProva a(f, idleBreve, [](const Pari&) { return std::optional<RifiutoAiutante>(); }, polkit);
    for (std::size_t i = 0; i < std::size(casi); ++i) {
        const auto& c = casi[i];
        const std::string bersaglio = "/opt/bersaglio-" + std::to_string(i);
        prova::scriviFile(f / bersaglio.substr(1), "sospetto");
        const int fd = prova::collegati(a.presa());
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(scriviTrama(fd, richiestaInJson(prova::richiesta(M::mettiInQuarantena, bersaglio)), 5s));
        const auto avviso = leggiTrama(fd, 30s);
        ASSERT_EQ(avviso.esito, EsitoLettura::letta);
        EXPECT_EQ(attesaPasswordDaJson(avviso.valore), (AttesaPassword{true}));
        const auto fine = leggiTrama(fd, 30s);
        ASSERT_EQ(fine.esito, EsitoLettura::letta);
        EXPECT_EQ(rifiutoDaJson(fine.valore), c.rifiuto) << fine.valore.dump();
        EXPECT_EQ(fs::exists(f / bersaglio.substr(1)), c.rifiuto.has_value()) << bersaglio;
        const auto domande = polkit->domande();
        ASSERT_EQ(domande.size(), 2 * (i + 1));
        EXPECT_FALSE(domande[2 * i].interazione);
        EXPECT_TRUE(domande[2 * i + 1].interazione);
        EXPECT_EQ(domande[2 * i + 1].domanda.dettagli,
                  (std::vector<std::pair<std::string, std::string>>{{"velto.cosa", "«" + bersaglio + "»"}}));
        close(fd);
    }
}

// Through the bus: the caller that shuts its side while the password is
// asked cancels polkit's question, and nothing is done.
TEST(AscoltoAiutante, IlChiamanteCheAnnullaFermaLaDomandaDiPolkit) {
    auto bus = prova::PolkitDiProva::avvia();
    if (!bus) GTEST_SKIP() << "dbus-daemon non c'è";
    bus->imposta(prova::PolkitDiProva::Risposta::chiede);
    prova::AiutanteDiProva f;
    prova::scriviFile(f / "opt/bersaglio", "sospetto");
    AscoltoDiProva a(f, idleBreve, [](const Pari&) { return std::optional<RifiutoAiutante>(); },
                     autoritaSulBus(bus->indirizzo()));
    const int fd = prova::collegati(a.presa());
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(scriviTrama(fd, richiestaInJson(prova::richiesta(M::mettiInQuarantena, "/opt/bersaglio")), 5s));
    ASSERT_TRUE(attesaPasswordDaJson(leggiTrama(fd, 30s).valore));
    ASSERT_TRUE(bus->aspettaDomandaInSospeso(30s));
    ::shutdown(fd, SHUT_WR);
    const auto fine = leggiTrama(fd, 30s);
    ASSERT_EQ(fine.esito, EsitoLettura::letta);
    EXPECT_EQ(rifiutoDaJson(fine.valore), RifiutoAiutante::annullata);
    ASSERT_FALSE(bus->annullati().empty());
    EXPECT_EQ(bus->annullati().front(), bus->domande().back().annullo);
    EXPECT_EQ(prova::leggiFile(f / "opt/bersaglio"), "sospetto");
    EXPECT_FALSE(fs::exists(f.quarantena()));
    close(fd);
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


// A call as Velto makes it: the request, then the reply, the connection kept
// open meanwhile (a caller that shuts its side has gone away).
LetturaTrama senzaRiattaccare(const fs::path& presa, const RichiestaAiutante& r) {
    const int fd = prova::collegati(presa);
    if (fd < 0 || !scriviTrama(fd, richiestaInJson(r), 5s)) return {};
    LetturaTrama l = leggiTrama(fd, 60s);
    close(fd);
    return l;
}

// Before polkit's yes root looks at nothing a request names: a missing name
// in a closed folder, a folder, a FIFO and a file have the same answer, and
// each is a question to polkit (the stand-in on the bus keeps them all).
TEST(AscoltoAiutante, PrimaDelSiOgniPercorsoHaLaStessaRisposta) {
    auto bus = prova::PolkitDiProva::avvia();
    if (!bus) GTEST_SKIP() << "dbus-daemon non c'è";
    bus->imposta(prova::PolkitDiProva::Risposta::no);
    prova::AiutanteDiProva f;
    fs::create_directories(f / "opt/chiusa");
    fs::permissions(f / "opt/chiusa", fs::perms::owner_all);
    fs::create_directories(f / "opt/cartella/dentro");
    ASSERT_EQ(::mkfifo((f / "opt/canale").c_str(), 0600), 0);
    prova::scriviFile(f / "opt/file", "sospetto");
    AscoltoDiProva a(f, idleBreve, [](const Pari&) { return std::optional<RifiutoAiutante>(); },
                     autoritaSulBus(bus->indirizzo()));
    std::vector<std::string> risposte;
    for (const char* percorso : {"/opt/chiusa/manca", "/opt/cartella", "/opt/canale", "/opt/file"}) {
        const auto prima = bus->domande().size();
        const auto l = senzaRiattaccare(a.presa(), prova::richiesta(M::mettiInQuarantena, percorso));
        ASSERT_EQ(l.esito, EsitoLettura::letta) << percorso;
        risposte.push_back(l.valore.dump());
        const auto domande = bus->domande();
        ASSERT_EQ(domande.size(), prima + 1) << percorso;
        EXPECT_EQ(domande.back().azione, AzioniAiutante::quarantena);
        EXPECT_EQ(domande.back().dettagli.at("velto.cosa"), std::string("«") + percorso + "»");
    }
    for (const auto& r : risposte) EXPECT_EQ(r, rifiutoInJson(RifiutoAiutante::nonAutorizzata).dump());
    // The DNS remedy asks too, before root looks for systemd-resolved.
    const auto prima = bus->domande().size();
    const auto dns = senzaRiattaccare(a.presa(), prova::richiesta(M::svuotaCacheDNS));
    EXPECT_EQ(rifiutoDaJson(dns.valore), RifiutoAiutante::nonAutorizzata);
    EXPECT_EQ(bus->domande().size(), prima + 1);
    EXPECT_EQ(prova::leggiFile(f / "opt/file"), "sospetto");
    EXPECT_FALSE(fs::exists(f.quarantena()));
}

// polkit's word that a yes stays a while is told to Velto as polkitd writes
// it ("1" on the question that asks nobody), and so is its absence.
TEST(AscoltoAiutante, UnSiCheRestaSiDiceAVelto) {
    auto bus = prova::PolkitDiProva::avvia();
    if (!bus) GTEST_SKIP() << "dbus-daemon non c'è";
    prova::AiutanteDiProva f;
    AscoltoDiProva a(f, idleBreve, [](const Pari&) { return std::optional<RifiutoAiutante>(); },
                     autoritaSulBus(bus->indirizzo()));
    for (const bool resta : {true, false}) {
        bus->imposta(prova::PolkitDiProva::Risposta::chiede, prova::PolkitDiProva::Poi::si, resta);
        const std::string bersaglio = resta ? "/opt/resta" : "/opt/ogni-volta";
        prova::scriviFile(f / bersaglio.substr(1), "sospetto");
        const int fd = prova::collegati(a.presa());
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(scriviTrama(fd, richiestaInJson(prova::richiesta(M::mettiInQuarantena, bersaglio)), 5s));
        EXPECT_EQ(attesaPasswordDaJson(leggiTrama(fd, 30s).valore), (AttesaPassword{resta}));
        const auto fine = leggiTrama(fd, 30s);
        ASSERT_EQ(fine.esito, EsitoLettura::letta);
        EXPECT_FALSE(rifiutoDaJson(fine.valore)) << fine.valore.dump();
        EXPECT_FALSE(fs::exists(f / bersaglio.substr(1)));
        close(fd);
    }
}

// Each way a question ends without a yes has its own reason: a caller gone
// during the question that asks nobody did not cancel a password, and a
// polkit that ended did not run out of time.
TEST(AscoltoAiutante, OgniFineSenzaSiHaIlSuoMotivo) {
    prova::AiutanteDiProva f;
    auto polkit = std::make_shared<prova::AutoritaFinta>(std::vector<RispostaPolkit>{
        {EsitoPolkit::annullata}, {EsitoPolkit::caduto}, {EsitoPolkit::senzaRisposta}});
    AscoltoDiProva a(f, idleBreve, [](const Pari&) { return std::optional<RifiutoAiutante>(); }, polkit);
    for (const auto atteso : {RifiutoAiutante::lasciata, RifiutoAiutante::polkitFermato, RifiutoAiutante::senzaRisposta}) {
        const auto l = prova::mandaByte(a.presa(), *codificaTrama(richiestaInJson(prova::richiesta(M::leggiSistema))));
        ASSERT_EQ(l.esito, EsitoLettura::letta);
        EXPECT_EQ(rifiutoDaJson(l.valore), atteso) << l.valore.dump();
    }
    auto autobus = prova::PolkitDiProva::avvia();
    if (!autobus) GTEST_SKIP() << "dbus-daemon non c'è";
    autobus->imposta(prova::PolkitDiProva::Risposta::muore);
    prova::AiutanteDiProva g;
    AscoltoDiProva b(g, idleBreve, [](const Pari&) { return std::optional<RifiutoAiutante>(); },
                     autoritaSulBus(autobus->indirizzo()));
    const auto l = senzaRiattaccare(b.presa(), prova::richiesta(M::leggiSistema));
    ASSERT_EQ(l.esito, EsitoLettura::letta);
    EXPECT_EQ(rifiutoDaJson(l.valore), RifiutoAiutante::polkitFermato) << l.valore.dump();
}

// Root's history outlives any number of refusals: the lines a caller can make
// are short and counted, and what changed something is in its own file.
TEST(AscoltoAiutante, LaStoriaDiRootResisteAUnaPioggiaDiRichieste) {
    prova::AiutanteDiProva f;
    const fs::path cartella = f / "var/log/velto";
    fs::create_directories(cartella);
    constexpr std::size_t limite = 16 * 1024;
    auto scrivi = [](fs::path file) {
        return [file](const std::string& m) { annotaRigaIn(file.string(), rigaRegistro(std::chrono::system_clock::now(), m), limite); };
    };
    AscoltoDiProva a(f, idleBreve, [](const Pari&) { return std::optional<RifiutoAiutante>(); },
                     std::make_shared<prova::AutoritaFinta>(), [&](const Pari& p) {
                         ContestoAiutante c = f.contesto(p.utente);
                         c.registro = scrivi(cartella / "aiutante.log");
                         c.azioni = scrivi(cartella / "azioni.log");
                         return c;
                     });
    prova::scriviFile(f / "opt/primo", "sospetto");
    const auto mossa = prova::chiama(a.presa(), prova::richiesta(M::mettiInQuarantena, "/opt/primo"));
    ASSERT_TRUE(mossa.risposta && !mossa.risposta->errore);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(prova::chiama(a.presa(), prova::richiesta(M::dimenticaPacchetto, std::string(900000, 'p'))).risposta);
    for (int i = 0; i < 40; ++i) {
        EXPECT_TRUE(prova::chiama(a.presa(), prova::richiesta(M::mettiInQuarantena, "/etc/" + std::string(4000, 'e'))).risposta);
        EXPECT_TRUE(prova::chiama(a.presa(), prova::richiesta(M::togliResto, std::string(900000, '/'))).risposta);
    }
    ASSERT_TRUE(a.attendiFine(60s));
    EXPECT_FALSE(fs::exists(cartella / "aiutante.log.1"));
    const std::string registro = prova::leggiFile(cartella / "aiutante.log");
    EXPECT_NE(registro.find("polkit ha detto sì a mettiInQuarantena"), std::string::npos) << registro;
    EXPECT_NE(registro.find(" in quarantena: /opt/primo → "), std::string::npos) << registro;
    EXPECT_NE(registro.find("in tutto"), std::string::npos) << registro;
    std::istringstream righe(registro);
    for (std::string riga; std::getline(righe, riga);) EXPECT_LT(riga.size(), massimoByteRiga) << riga;
    EXPECT_NE(prova::leggiFile(cartella / "azioni.log").find(" in quarantena: /opt/primo → "), std::string::npos);
}

}  // namespace
}  // namespace velto
