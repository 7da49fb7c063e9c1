/*
 * Serves canned HTTPS answers on a loopback port, with certificates made afresh for each server.
 * The constructor prepares the certificates, the TLS context, the listening socket and a stop
 * pipe, then starts the thread that runs servi. That thread accepts a connection, and rispondi
 * reads one request, records it and answers from the table. The test fills the table and reads the
 * record from its own thread, so both are guarded by lucchetto_. The destructor wakes the thread
 * through the pipe and joins it before freeing what it uses.
 */
#include "supporto/ServerHttpsDiProva.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

#include "piattaforma/Processo.h"

namespace velto::prova {
namespace fs = std::filesystem;

namespace {

// Runs in cartella, so the file names in the arguments are relative to it; a non-zero exit throws
// with the tool's output.
void openssl(const fs::path& cartella, std::vector<std::string> argomenti) {
    RichiestaProcesso r;
    r.eseguibile = "/usr/bin/openssl";
    r.argomenti = std::move(argomenti);
    r.cartella = cartella;
    const EsitoProcesso e = eseguiProcesso(r);
    if (e.stato != 0) throw std::runtime_error("openssl: " + e.uscita);
}

// Makes a self-signed CA first, then a server key and request, and last the certificate the CA
// signs from that request. The host list must not be empty, as the first name becomes the subject.
void creaCertificati(const fs::path& c, const std::vector<std::string>& host) {
    openssl(c, {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-keyout", "ca.key",
                "-out", "ca.pem", "-days", "2", "-subj", "/CN=CA di prova di Velto", "-addext",
                "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign"});
    openssl(c, {"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-keyout", "server.key",
                "-out", "server.csr", "-subj", "/CN=" + host.front()});
    // Hosts a and b give "subjectAltName=DNS:a,DNS:b". Clients match the host against this list,
    // so each name has to be in it.
    std::string nomi = "subjectAltName=";
    for (std::size_t i = 0; i < host.size(); ++i) nomi += (i ? ",DNS:" : "DNS:") + host[i];
    scriviFile(c / "estensioni.cnf", nomi + "\n");
    openssl(c, {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-out",
                "server.pem", "-days", "2", "-extfile", "estensioni.cnf"});
}

std::string intestazione(const std::string& richiesta, const std::string& nome) {
    const auto inizio = richiesta.find("\r\n" + nome + ": ");
    if (inizio == std::string::npos) return {};
    // The 4 covers the line break before the name and the colon and space after it.
    const auto da = inizio + nome.size() + 4;
    return richiesta.substr(da, richiesta.find("\r\n", da) - da);
}

void scriviTutto(SSL* ssl, const std::string& t) {
    for (std::size_t fatti = 0; fatti < t.size();) {
        // SSL_write takes an int length, so a large body goes out in pieces of at most 1 MiB.
        const int n = SSL_write(ssl, t.data() + fatti, static_cast<int>(std::min<std::size_t>(t.size() - fatti, 1 << 20)));
        if (n <= 0) return;   // the client stopped reading (a size limit): fine
        fatti += static_cast<std::size_t>(n);
    }
}

}  // namespace

ServerHttpsDiProva::ServerHttpsDiProva(std::vector<std::string> host) : host_(std::move(host)) {
    creaCertificati(cartella_.percorso(), host_);
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    if (!ctx || SSL_CTX_use_certificate_file(ctx, (cartella_ / "server.pem").c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx, (cartella_ / "server.key").c_str(), SSL_FILETYPE_PEM) != 1)
        throw std::runtime_error("contesto TLS di prova");
    contesto_ = ctx;
    ascolto_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t l = sizeof a;
    // The port in the address is still 0, so the kernel picks a free one, and getsockname reads
    // back which.
    if (bind(ascolto_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(ascolto_, 8) != 0 ||
        getsockname(ascolto_, reinterpret_cast<sockaddr*>(&a), &l) != 0)
        throw std::runtime_error("porta di prova");
    porta_ = ntohs(a.sin_port);
    if (pipe2(fermo_, O_CLOEXEC) != 0) throw std::runtime_error("tubo di prova");
    // Started last, because servi uses the context, the socket and the pipe straight away.
    filo_ = std::thread([this] { servi(); });
}

ServerHttpsDiProva::~ServerHttpsDiProva() {
    const char c = 'x';
    // The byte ends the endless poll in servi. The descriptors and the context are released only
    // after the join, while nobody is using them.
    [[maybe_unused]] const auto n = write(fermo_[1], &c, 1);
    filo_.join();
    close(ascolto_);
    close(fermo_[0]);
    close(fermo_[1]);
    SSL_CTX_free(static_cast<SSL_CTX*>(contesto_));
}

std::vector<std::string> ServerHttpsDiProva::collegamenti() const {
    std::vector<std::string> c;
    // The client keeps asking for port 443 of the real name, so its URL and certificate check stay
    // as usual, while the connection goes to the local port.
    for (const auto& h : host_) c.push_back(h + ":443:127.0.0.1:" + std::to_string(porta_));
    return c;
}

void ServerHttpsDiProva::imposta(const std::string& host, const std::string& percorso, RispostaDiProva r) {
    std::lock_guard g(lucchetto_);
    // The key has the same "host path" form that rispondi builds from a request; setting it again
    // replaces the earlier answer.
    risposte_[host + " " + percorso] = std::move(r);
}

std::vector<std::string> ServerHttpsDiProva::richieste() const {
    std::lock_guard g(lucchetto_);
    return richieste_;
}

void ServerHttpsDiProva::servi() {
    // A client that stops reading (a size limit) must cost a write error here,
    // not a SIGPIPE for the whole test program.
    sigset_t tubo;
    sigemptyset(&tubo);
    sigaddset(&tubo, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &tubo, nullptr);
    for (;;) {
        pollfd p[2] = {{ascolto_, POLLIN, 0}, {fermo_[0], POLLIN, 0}};
        if (poll(p, 2, -1) < 0) continue;
        // The stop pipe is looked at before the listening socket, so a waiting client does not
        // delay the end.
        if (p[1].revents) {
            // OpenSSL's random generators of this thread go with it.
            OPENSSL_thread_stop();
            return;
        }
        const int c = accept4(ascolto_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) continue;
        SSL* ssl = SSL_new(static_cast<SSL_CTX*>(contesto_));
        SSL_set_fd(ssl, c);
        if (SSL_accept(ssl) == 1) rispondi(ssl);
        SSL_shutdown(ssl);
        SSL_free(ssl);
        close(c);
    }
}

void ServerHttpsDiProva::rispondi(void* s) {
    SSL* ssl = static_cast<SSL*>(s);
    std::string richiesta;
    char blocco[4096];
    // Reads up to the blank line that ends the headers, which may take several reads; a client
    // that leaves earlier is neither recorded nor answered.
    while (richiesta.find("\r\n\r\n") == std::string::npos) {
        const int n = SSL_read(ssl, blocco, sizeof blocco);
        if (n <= 0) return;
        richiesta.append(blocco, static_cast<std::size_t>(n));
    }
    const auto spazio = richiesta.find(' ');
    // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, so 6 characters are taken: "/a?x=1".
    const std::string percorso = richiesta.substr(spazio + 1, richiesta.find(' ', spazio + 1) - spazio - 1);
    std::string host = intestazione(richiesta, "Host");
    host = host.substr(0, host.find(':'));
    // Stands when no answer was set for this host and path.
    RispostaDiProva r{404, "{\"message\": \"Not Found\"}", {}, false};
    {
        // The answer is copied out under the lock and sent after its release, so a slow client
        // does not block imposta or richieste.
        std::lock_guard g(lucchetto_);
        richieste_.push_back(host + " " + percorso);
        if (const auto it = risposte_.find(host + " " + percorso); it != risposte_.end()) r = it->second;
    }
    if (r.silenzio) {
        // Returns once the client closes or the connection fails. The thread does not watch the
        // stop pipe meanwhile, so the client has to let go before the destructor's join can
        // finish.
        while (SSL_read(ssl, blocco, sizeof blocco) > 0) {
        }
        return;
    }
    std::string testa = "HTTP/1.1 " + std::to_string(r.stato) + " Prova\r\nContent-Length: " +
                        std::to_string(r.corpo.size()) + "\r\nConnection: close\r\n";
    if (!r.rinvio.empty()) testa += "Location: " + r.rinvio + "\r\n";
    scriviTutto(ssl, testa + "\r\n" + r.corpo);
}

}  // namespace velto::prova
