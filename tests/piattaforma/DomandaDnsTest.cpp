// TXT questions to a name server: an answer, a name that does not exist, a
// server that never answers (the time limit holds), an answer to another question.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <thread>

#include "piattaforma/DomandaDns.h"
#include "supporto/DnsDiProva.h"

namespace velto::prova {
namespace {

using namespace std::chrono_literals;
using Esito = RispostaTxt::Esito;

TEST(DomandaDns, RispostaEInesistente) {
    DnsDiProva dns({{"a.b.zona.prova", "1700000000 53"}}, "zona.prova");
    ASSERT_TRUE(dns.pronto());
    const auto r = chiediTxt("a.b.zona.prova", 30000ms);
    EXPECT_EQ(r.esito, Esito::testo);
    EXPECT_EQ(r.testo, "1700000000 53");
    EXPECT_EQ(chiediTxt("x.y.zona.prova", 30000ms).esito, Esito::sconosciuto);
}

TEST(DomandaDns, ServerMutoRispettaIlLimite) {
    DnsMuto muto;
    const auto inizio = std::chrono::steady_clock::now();
    EXPECT_EQ(chiediTxt("a.b.zona.prova", 300ms).esito, Esito::senzaRisposta);
    const auto durata = std::chrono::steady_clock::now() - inizio;
    EXPECT_GE(durata, 290ms);
    // The mute server never answers: without its limit the question would wait on for ever.
    EXPECT_LT(durata, 5000ms);
    EXPECT_EQ(muto.domande(), 1);
}

// A server that answers once with bytes of its own making: first a reply to
// another question (a wrong id), then one whose TXT string claims more bytes
// than the record holds.
class ServerArtigianale {
public:
    explicit ServerArtigianale(std::string txt) : txt_(std::move(txt)) {
        presa_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(presa_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t l = sizeof a;
        ::getsockname(presa_, reinterpret_cast<sockaddr*>(&a), &l);
        impostaServerDns(std::pair<std::string, int>{"127.0.0.1", ntohs(a.sin_port)});
        filo_ = std::thread([this] { rispondi(); });
    }
    ~ServerArtigianale() {
        filo_.join();
        impostaServerDns(std::nullopt);
        ::close(presa_);
    }

private:
    void rispondi() {
        pollfd p{presa_, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0) return;
        std::array<unsigned char, 512> d{};
        sockaddr_in da{};
        socklen_t l = sizeof da;
        const ssize_t n = ::recvfrom(presa_, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&da), &l);
        if (n < 12) return;
        std::string r(reinterpret_cast<const char*>(d.data()), static_cast<std::size_t>(n));
        r[2] = static_cast<char>(0x81), r[3] = static_cast<char>(0x80);   // an answer, no error
        r[7] = 1;                                                          // one answer record
        r += std::string("\xc0\x0c\x00\x10\x00\x01\x00\x00\x00\x3c", 10);
        r += static_cast<char>(0), r += static_cast<char>(txt_.size());
        r += txt_;
        std::string altra = r;
        altra[0] = static_cast<char>(altra[0] ^ 0x55);
        ::sendto(presa_, altra.data(), altra.size(), 0, reinterpret_cast<sockaddr*>(&da), l);
        ::sendto(presa_, r.data(), r.size(), 0, reinterpret_cast<sockaddr*>(&da), l);
    }
    std::string txt_;
    int presa_ = -1;
    std::thread filo_;
};

TEST(DomandaDns, RispostaPiuCortaDiQuantoDichiara) {
    ServerArtigianale server(std::string("\x0a" "abc", 4));   // claims ten bytes, holds three
    const auto r = chiediTxt("a.b.zona.prova", 30000ms);
    EXPECT_EQ(r.esito, Esito::testo);
    EXPECT_EQ(r.testo, "abc");
}

}  // namespace
}  // namespace velto::prova
