#include "piattaforma/DomandaDns.h"

#include <arpa/inet.h>
#include <arpa/nameser.h>
#include <netinet/in.h>
#include <poll.h>
#include <resolv.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <mutex>

#include "piattaforma/Testo.h"

namespace velto {
namespace {

using Orologio = std::chrono::steady_clock;

std::mutex lucchettoServer;
std::optional<std::pair<std::string, int>> serverDiProva;
unsigned cambiServer = 0;   // each test's own server is another server, even on a port used before

// The server to ask: a test's own, else the first IPv4 name server of the
// resolver's configuration, else the local one that an empty configuration means.
sockaddr_in serverDaChiedere() {
    sockaddr_in indirizzo{};
    indirizzo.sin_family = AF_INET;
    indirizzo.sin_port = htons(53);
    indirizzo.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    {
        std::lock_guard g(lucchettoServer);
        if (serverDiProva) {
            inet_pton(AF_INET, serverDiProva->first.c_str(), &indirizzo.sin_addr);
            indirizzo.sin_port = htons(static_cast<std::uint16_t>(serverDiProva->second));
            return indirizzo;
        }
    }
    struct __res_state stato {};
    if (res_ninit(&stato) == 0) {
        for (int i = 0; i < stato.nscount; ++i)
            if (stato.nsaddr_list[i].sin_family == AF_INET) {
                indirizzo = stato.nsaddr_list[i];
                break;
            }
        res_nclose(&stato);
    }
    return indirizzo;
}

// The first string of the first TXT record in the answer section.
RispostaTxt leggiRisposta(const unsigned char* risposta, int lunghezza) {
    ns_msg messaggio{};
    if (ns_initparse(risposta, lunghezza, &messaggio) != 0) return {};
    const int codice = ns_msg_getflag(messaggio, ns_f_rcode);
    if (codice == ns_r_nxdomain) return {RispostaTxt::Esito::sconosciuto, {}, true};
    if (codice != ns_r_noerror) return {};
    const int quante = ns_msg_count(messaggio, ns_s_an);
    for (int i = 0; i < quante; ++i) {
        ns_rr record{};
        if (ns_parserr(&messaggio, ns_s_an, i, &record) != 0) return {};
        if (ns_rr_type(record) != ns_t_txt) continue;
        const unsigned char* dati = ns_rr_rdata(record);
        const std::size_t byte = ns_rr_rdlen(record);
        if (byte < 2) continue;
        // A length byte, then that many bytes; a length past the record is cut to it.
        const std::size_t quanti = std::min<std::size_t>(dati[0], byte - 1);
        return {RispostaTxt::Esito::testo, riparaUtf8({reinterpret_cast<const char*>(dati + 1), quanti})};
    }
    // The name exists but holds no TXT record: the registry does not know it either.
    return {RispostaTxt::Esito::sconosciuto, {}};
}

}  // namespace

void impostaServerDns(std::optional<std::pair<std::string, int>> server) {
    std::lock_guard g(lucchettoServer);
    serverDiProva = std::move(server);
    ++cambiServer;
}

std::string serverDns() {
    const sockaddr_in server = serverDaChiedere();
    char testo[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &server.sin_addr, testo, sizeof testo);
    std::string nome = std::string(testo) + ":" + std::to_string(ntohs(server.sin_port));
    std::lock_guard g(lucchettoServer);
    if (cambiServer > 0) nome += "/" + std::to_string(cambiServer);
    return nome;
}

RispostaTxt chiediTxt(const std::string& nome, std::chrono::milliseconds attesa) {
    const auto scadenza = Orologio::now() + attesa;
    std::array<unsigned char, 512> domanda{};
    struct __res_state stato {};
    if (res_ninit(&stato) != 0) return {};
    const int lunghezzaDomanda = res_nmkquery(&stato, ns_o_query, nome.c_str(), ns_c_in, ns_t_txt, nullptr, 0,
                                              nullptr, domanda.data(), static_cast<int>(domanda.size()));
    res_nclose(&stato);
    if (lunghezzaDomanda < 12) return {};
    const sockaddr_in server = serverDaChiedere();
    const int presa = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (presa < 0) return {};
    RispostaTxt esito;
    if (::connect(presa, reinterpret_cast<const sockaddr*>(&server), sizeof server) == 0 &&
        ::send(presa, domanda.data(), static_cast<std::size_t>(lunghezzaDomanda), 0) == lunghezzaDomanda) {
        std::array<unsigned char, 65536> risposta{};
        for (;;) {
            const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(scadenza - Orologio::now());
            if (resta.count() < 0) {
                esito.scaduta = true;
                break;
            }
            pollfd attesaPresa{presa, POLLIN, 0};
            const int pronti = ::poll(&attesaPresa, 1, static_cast<int>(std::max<std::int64_t>(resta.count(), 1)));
            if (pronti < 0 && errno == EINTR) continue;
            if (pronti == 0) esito.scaduta = true;
            if (pronti <= 0) break;
            const ssize_t n = ::recv(presa, risposta.data(), risposta.size(), 0);
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            if (n < 12) break;
            // An answer to another question (a late one, or forged) is passed over.
            if (risposta[0] != domanda[0] || risposta[1] != domanda[1]) continue;
            esito = leggiRisposta(risposta.data(), static_cast<int>(n));
            break;
        }
    }
    ::close(presa);
    return esito;
}

}  // namespace velto
