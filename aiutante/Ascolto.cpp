#include "aiutante/Ascolto.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "aiutante/AzioniAiutante.h"
#include "aiutante/NomiAiutante.h"
#include "aiutante/TestiAiutante.h"
#include "aiutante/Registro.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Testo.h"
#include "piattaforma/TramaAiutante.h"

namespace velto {
namespace {

using Orologio = std::chrono::steady_clock;
constexpr int primoDescrittoreSystemd = 3;
constexpr auto passoControllo = std::chrono::milliseconds(100);

std::optional<long> numeroDa(const char* testo) {
    if (!testo || !*testo) return std::nullopt;
    char* fine = nullptr;
    errno = 0;
    const long n = std::strtol(testo, &fine, 10);
    if (errno != 0 || *fine != '\0') return std::nullopt;
    return n;
}

// The caller's program as the log names it: its executable's name, written
// as every name of the log is, and short.
std::string programmaNelRegistro(pid_t pid) {
    constexpr std::size_t massimo = 64;
    const std::string nome = eseguibileDelProcesso(pid).filename().string();
    if (nome.empty()) return "programma sconosciuto";
    return tagliataPerRiga(nomeSenzaEquivoci(nome), massimo);
}

bool presaInAscolto(int fd) {
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) return false;
    int valore = 0;
    socklen_t lunghezza = sizeof valore;
    return getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &valore, &lunghezza) == 0 && valore == 1;
}

}  // namespace

ContestoAiutante contestoDiSistema(const Pari& pari) {
    ContestoAiutante c;
    c.file = FileSicuri(luoghi().radice.string());
    c.utente = pari.utente;
    c.registro = annotaRegistro;
    c.azioni = annotaAzione;
    c.sistemaVero = luoghi().radice == "/";
    return c;
}

OpzioniAscolto OpzioniAscolto::diSistema() {
    OpzioniAscolto o;
    o.attesaChiusura = NomiAiutante::attesaChiusura;
    o.attesaRichiesta = NomiAiutante::attesaRichiesta;
    o.attesaInvio = NomiAiutante::attesaInvioRisposta;
    o.connessioniMassime = NomiAiutante::connessioniMassime;
    o.ammissione = esameDiSistema;
    o.contesto = contestoDiSistema;
    o.registro = annotaRegistro;
    o.azioni = annotaAzione;
    o.autorita = autoritaSulBus(busDiSistema);
    o.attesaPolkit = NomiAiutante::attesaPolkit;
    o.attesaPassword = NomiAiutante::attesaPassword;
    return o;
}

Ascolto::Ascolto(int presa, OpzioniAscolto opzioni)
    : presa_(presa),
      opzioni_(std::move(opzioni)),
      ultimaFine_(Orologio::now()),
      rifiuti_(opzioni_.intervalloRiassunti) {
    if (opzioni_.azioni) storia_ = std::make_unique<StoriaAzioni>(opzioni_.azioni, opzioni_.intervalloRiassunti);
    const int flag = fcntl(presa_, F_GETFL);
    if (flag >= 0) fcntl(presa_, F_SETFL, flag | O_NONBLOCK);
    fcntl(presa_, F_SETFD, FD_CLOEXEC);
}

Ascolto::~Ascolto() {
    raccogliFiniti(true);
    close(presa_);
}

int Ascolto::chiamateAperte() const {
    std::lock_guard g(blocco_);
    return aperte_;
}

void Ascolto::finita() {
    std::lock_guard g(blocco_);
    --aperte_;
    ultimaFine_ = Orologio::now();
}

void Ascolto::raccogliFiniti(bool tutti) {
    for (auto it = lavori_.begin(); it != lavori_.end();) {
        if (tutti || it->finito->load()) {
            if (it->filo.joinable()) it->filo.join();
            it = lavori_.erase(it);
        } else {
            ++it;
        }
    }
}

void Ascolto::scriviDovuti() {
    const auto adesso = Orologio::now();
    if (opzioni_.registro)
        for (const auto& riga : rifiuti_.dovuti(adesso)) opzioni_.registro(riga);
    if (storia_) storia_->dovuti(adesso);
}

void Ascolto::scriviRestanti() {
    if (opzioni_.registro)
        for (const auto& riga : rifiuti_.restanti()) opzioni_.registro(riga);
    if (storia_) storia_->restanti();
}

bool Ascolto::fermataChiesta() {
    if (opzioni_.fermata < 0) return false;
    pollfd p{opzioni_.fermata, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0 || !(p.revents & (POLLIN | POLLHUP))) return false;
    char byte[64];
    while (read(opzioni_.fermata, byte, sizeof byte) > 0) {
    }
    return true;
}

void Ascolto::servi() {
    for (;;) {
        {
            std::lock_guard g(blocco_);
            if (aperte_ == 0 && (fermando_ || Orologio::now() - ultimaFine_ >= opzioni_.attesaChiusura)) break;
        }
        raccogliFiniti(false);
        scriviDovuti();
        // Asked to stop: nothing new is taken, and what was counted is on
        // record at once, before the open calls end (or the stop's time runs out).
        if (!fermando_ && fermataChiesta()) {
            fermando_ = true;
            scriviRestanti();
        }
        pollfd p[2] = {{presa_, static_cast<short>(fermando_ ? 0 : POLLIN), 0}, {opzioni_.fermata, POLLIN, 0}};
        const int n = poll(p, opzioni_.fermata >= 0 ? 2 : 1, static_cast<int>(passoControllo.count()));
        if (fermando_ || n <= 0 || !(p[0].revents & POLLIN)) continue;
        const int connessione = accept4(presa_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connessione < 0) {
            // Out of descriptors: the pending caller waits a moment rather than spin the loop.
            if (errno == EMFILE || errno == ENFILE) std::this_thread::sleep_for(passoControllo);
            continue;
        }
        {
            std::lock_guard g(blocco_);
            if (aperte_ >= opzioni_.connessioniMassime) {
                close(connessione);
                continue;
            }
            ++aperte_;
        }
        auto finito = std::make_shared<std::atomic<bool>>(false);
        try {
            lavori_.push_back({std::thread([this, connessione, finito] {
                                   serviConnessione(connessione);
                                   finita();
                                   finito->store(true);
                               }),
                               finito});
        } catch (const std::system_error&) {
            close(connessione);
            finita();
        }
    }
    raccogliFiniti(true);
    scriviRestanti();
}

namespace {

RifiutoAiutante rifiutoDaPolkit(EsitoPolkit esito) {
    switch (esito) {
        case EsitoPolkit::respinta: return RifiutoAiutante::respinta;
        case EsitoPolkit::chiederebbe:
        case EsitoPolkit::senzaAgente: return RifiutoAiutante::senzaAgente;
        case EsitoPolkit::assente: return RifiutoAiutante::senzaPolkit;
        case EsitoPolkit::senzaRisposta: return RifiutoAiutante::senzaRisposta;
        case EsitoPolkit::annullata: return RifiutoAiutante::annullata;
        case EsitoPolkit::caduto: return RifiutoAiutante::polkitFermato;
        case EsitoPolkit::si:
        case EsitoPolkit::no: break;
    }
    return RifiutoAiutante::nonAutorizzata;
}

}  // namespace

void Ascolto::annotaRifiuto(const ContestoAiutante& c, const Pari& pari, const std::string& che,
                            std::string_view motivo) {
    const RegistroAiutante& registro = opzioni_.registro ? opzioni_.registro : c.registro;
    if (!registro) return;
    // The process is its pid and its start: a later one with the same pid is another.
    const ChiamanteRifiutato chi{pari.pid, inizioDelProcesso(pari.pid).value_or(0), pari.utente,
                                 programmaNelRegistro(pari.pid)};
    for (const auto& riga : rifiuti_.conta(chi, che, motivo, Orologio::now())) registro(riga);
}

std::optional<RifiutoAiutante> Ascolto::esameDeiDetentori(int connessione, pid_t chiamante) const {
    // Whoever holds the connection now (a child it was handed to, a program
    // exec'd since) is judged as the one that connected was.
    const auto detentori = pariDetentori(connessione);
    if (!detentori || detentori->empty()) return RifiutoAiutante::connessioneCeduta;
    for (const Pari& p : *detentori)
        if (const auto rifiuto = opzioni_.ammissione(p))
            return p.pid == chiamante ? *rifiuto : RifiutoAiutante::connessioneCeduta;
    return std::nullopt;
}

std::optional<RifiutoAiutante> Ascolto::permesso(int connessione, const SoggettoPolkit& soggetto,
                                                 const DomandaPolkit& domanda, const ContestoAiutante& contesto,
                                                 const RichiestaAiutante& richiesta) {
    if (!opzioni_.autorita) return RifiutoAiutante::senzaPolkit;
    RispostaPolkit r = opzioni_.autorita->chiedi(soggetto, domanda, false, connessione, opzioni_.attesaPolkit);
    bool chiesta = false;
    if (r.esito == EsitoPolkit::chiederebbe) {
        // The caller learns that the person is asked: its card says so, and it may cancel.
        if (!scriviTrama(connessione, attesaPasswordInJson({r.resta}), opzioni_.attesaInvio))
            return RifiutoAiutante::lasciata;
        chiesta = true;
        r = opzioni_.autorita->chiedi(soggetto, domanda, true, connessione, opzioni_.attesaPassword);
    }
    // Only a question that could ask the person was cancelled while the password was asked.
    if (r.esito == EsitoPolkit::annullata && !chiesta) return RifiutoAiutante::lasciata;
    // A no after the person was asked: no password polkit accepted was given.
    if (r.esito == EsitoPolkit::no && chiesta) return RifiutoAiutante::passwordNonAccettata;
    if (r.esito != EsitoPolkit::si) return rifiutoDaPolkit(r.esito);
    // The yes is for the process that asked: still that one, still alone on the connection.
    if (inizioDelProcesso(soggetto.pid) != soggetto.inizio)
        return chiesta ? RifiutoAiutante::annullata : RifiutoAiutante::lasciata;
    if (auto rifiuto = esameDeiDetentori(connessione, soggetto.pid)) return rifiuto;
    if (contesto.registro)
        contesto.registro("polkit ha detto sì a " + std::string(descrizione(richiesta.metodo).nome) + " (" + domanda.azione +
                          ") per l'utente " + std::to_string(soggetto.utente));
    return std::nullopt;
}

void Ascolto::serviConnessione(int connessione) {
    const Descrittore chiusa(connessione);
    const auto pari = credenzialiPari(connessione);
    if (!pari || !opzioni_.ammissione || !opzioni_.contesto) return;
    // Taken at once: the process that connected, not a later one with its pid.
    const auto inizio = inizioDelProcesso(pari->pid);
    ContestoAiutante contesto = opzioni_.contesto(*pari);
    if (storia_)
        contesto.servizi = [this](const std::string& unita, const std::string& messaggio) {
            storia_->servizio(unita, messaggio, Orologio::now());
        };
    std::optional<RichiestaAiutante> richiesta;
    const auto rifiuta = [&](RifiutoAiutante rifiuto) {
        annotaRifiuto(contesto, *pari, richiesta ? std::string(descrizione(richiesta->metodo).nome) : "una chiamata",
                      motivoRifiutoNelRegistro(rifiuto));
        scriviTrama(connessione, rifiutoInJson(rifiuto), opzioni_.attesaInvio);
    };
    // A caller the filter turns away has its no at once: nothing it sends is
    // read, and it holds no place among the calls for the read's time-out.
    if (auto rifiuto = opzioni_.ammissione(*pari)) return rifiuta(*rifiuto);
    const LetturaTrama lettura = leggiTrama(connessione, opzioni_.attesaRichiesta);
    if (lettura.esito != EsitoLettura::letta || !inizio) return;
    richiesta = richiestaDaJson(lettura.valore);
    if (auto rifiuto = esameDeiDetentori(connessione, pari->pid)) return rifiuta(*rifiuto);
    if (!richiesta) return;
    Aiutante aiutante(contesto);
    // Before polkit's yes only the request's text is judged; after it, the disk.
    std::optional<RispostaAiutante> risposta = aiutante.rifiutoPrima(*richiesta);
    if (risposta) {
        annotaRifiuto(contesto, *pari, std::string(descrizione(richiesta->metodo).nome), risposta->errore.value_or(""));
    } else {
        if (const auto domanda = domandaPolkit(*richiesta))
            if (auto rifiuto = permesso(connessione, {pari->pid, *inizio, pari->utente}, *domanda, contesto, *richiesta))
                return rifiuta(*rifiuto);
        risposta = aiutante.rispondi(*richiesta);
    }
    // The work is done: a reply that does not reach the caller is at least on record.
    if (!scriviTrama(connessione, rispostaCheSta(richiesta->metodo, *risposta), opzioni_.attesaInvio) &&
        contesto.registro)
        contesto.registro(std::string(descrizione(richiesta->metodo).nome) + ": risposta non consegnata");
}

nlohmann::json rispostaCheSta(MetodoAiutante metodo, RispostaAiutante risposta) {
    // The frame's body is the JSON text; room is kept for nothing else.
    for (;;) {
        nlohmann::json valore = rispostaInJson(metodo, risposta);
        if (valore.dump().size() <= LimitiTrama::massimoByte) return valore;
        std::string* piuLungo = &risposta.testo;
        for (auto* t : {risposta.errore ? &*risposta.errore : nullptr,
                        risposta.identificativo ? &*risposta.identificativo : nullptr})
            if (t && t->size() > piuLungo->size()) piuLungo = t;
        if (piuLungo->size() < 2 * testoTroncato.size()) return rispostaInJson(metodo, RispostaAiutante::conErrore(
                                                                  std::string(testoTroncato)));
        // Halved at a character boundary (never inside a UTF-8 sequence), marked as cut.
        std::size_t taglio = piuLungo->size() / 2;
        while (taglio > 0 && (static_cast<unsigned char>((*piuLungo)[taglio]) & 0xC0) == 0x80) --taglio;
        piuLungo->resize(taglio);
        piuLungo->append(testoTroncato);
    }
}

std::optional<int> presaDaSystemd() {
    const auto pid = numeroDa(std::getenv("LISTEN_PID"));
    const auto quanti = numeroDa(std::getenv("LISTEN_FDS"));
    unsetenv("LISTEN_PID");
    unsetenv("LISTEN_FDS");
    unsetenv("LISTEN_FDNAMES");
    if (!pid || !quanti || *pid != getpid() || *quanti < 1) return std::nullopt;
    // Only the first socket is ours; any other is not kept open.
    for (long i = 1; i < *quanti && i < 64; ++i) close(primoDescrittoreSystemd + static_cast<int>(i));
    if (!presaInAscolto(primoDescrittoreSystemd)) return std::nullopt;
    return primoDescrittoreSystemd;
}

namespace {

// The write end of the stop's self-pipe: all a signal handler may touch.
int scritturaFermata = -1;

void chiediFermata(int) {
    const int salvato = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(scritturaFermata, &byte, 1);
    errno = salvato;
}

// SIGTERM (systemd's stop, a kill) and SIGINT end the listener as an idle
// exit does: the handler only writes a byte the listener's loop reads.
int preparaFermata() {
    int tubo[2];
    if (pipe2(tubo, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
    scritturaFermata = tubo[1];
    struct sigaction a {};
    a.sa_handler = chiediFermata;
    sigemptyset(&a.sa_mask);
    a.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &a, nullptr);
    sigaction(SIGINT, &a, nullptr);
    return tubo[0];
}

}  // namespace

int eseguiAiutante(const OpzioniAscolto& opzioni) {
    umask(022);
    signal(SIGPIPE, SIG_IGN);
    // A deep tree costs a bounded number of descriptors per call; calls run side by side.
    rlimit limite{};
    if (getrlimit(RLIMIT_NOFILE, &limite) == 0 && limite.rlim_cur < limite.rlim_max) {
        limite.rlim_cur = limite.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limite);
    }
    const auto presa = presaDaSystemd();
    if (!presa) {
        std::fputs("velto-aiutante: nessuna presa ricevuta da systemd\n", stderr);
        return 78;
    }
    OpzioniAscolto conFermata = opzioni;
    if (conFermata.fermata < 0) conFermata.fermata = preparaFermata();
    Ascolto ascolto(*presa, std::move(conFermata));
    ascolto.servi();
    return 0;
}

}  // namespace velto
