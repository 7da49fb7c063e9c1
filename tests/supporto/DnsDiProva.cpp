#include "supporto/DnsDiProva.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>

#include "piattaforma/DomandaDns.h"
#include "supporto/ProcessiDiProva.h"

extern char** environ;

namespace velto::prova {
namespace {

// Binding to port 0 lets the kernel pick a free port, which getsockname then reads back into
// `porta`.
int presaLegata(int& porta) {
    const int presa = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(presa, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t l = sizeof a;
    ::getsockname(presa, reinterpret_cast<sockaddr*>(&a), &l);
    porta = ntohs(a.sin_port);
    return presa;
}

}  // namespace

DnsDiProva::DnsDiProva(const std::vector<std::pair<std::string, std::string>>& txt, const std::string& zona,
                       bool negaTutto) {
    int& porta = porta_;
    ::close(presaLegata(porta));   // a free port, handed to dnsmasq
    std::vector<std::string> argomenti = {"/usr/sbin/dnsmasq", "--keep-in-foreground", "--conf-file=/dev/null",
                                          "--port=" + std::to_string(porta), "--listen-address=127.0.0.1",
                                          "--bind-interfaces", "--no-resolv", "--no-hosts", "--pid-file=",
                                          "--user=root", negaTutto ? "--address=/#/" : "--local=/" + zona + "/"};
    for (const auto& [nome, testo] : txt) argomenti.push_back("--txt-record=" + nome + "," + testo);
    if (!negaTutto) argomenti.push_back("--txt-record=" + zona + ",zona");
    std::vector<char*> argv;
    for (auto& a : argomenti) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // On a failed spawn `pid_` keeps its -1, so pronto() stays false and the destructor has no
    // child to stop.
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return;
    pid_ = pid;
    impostaServerDns(std::pair<std::string, int>{"127.0.0.1", porta});
    // Ready once it answers anything (a denial too).
    const std::string prova = "pronto." + zona;
    // Tries with a 100 ms wait each, for up to 30 seconds, because dnsmasq needs a moment to open
    // its port.
    pronto_ = aspettaChe([&] { return chiediTxt(prova, std::chrono::milliseconds(100)).esito != RispostaTxt::Esito::senzaRisposta; },
                         std::chrono::seconds(30));
}

DnsDiProva::~DnsDiProva() {
    impostaServerDns(std::nullopt);
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

DnsMuto::DnsMuto() {
    int porta = 0;
    presa_ = presaLegata(porta);
    impostaServerDns(std::pair<std::string, int>{"127.0.0.1", porta});
}

DnsMuto::~DnsMuto() {
    impostaServerDns(std::nullopt);
    ::close(presa_);
}

int DnsMuto::domande() {
    std::array<char, 1024> b{};
    while (::recv(presa_, b.data(), b.size(), 0) >= 0) ++domande_;
    return domande_;
}

}  // namespace velto::prova
