#pragma once
// Name servers for the tests of the DNS questions: dnsmasq on 127.0.0.1
// answering fixed TXT records, and a silent server that only counts questions.
// Each is installed as the server the program asks while it lives.
#include <string>
#include <utility>
#include <vector>

namespace velto::prova {

class DnsDiProva {
public:
    // `txt`: name → text; any other name under `zona` does not exist (NXDOMAIN).
    // The zone's own name exists, as a real zone's does, unless `negaTutto`:
    // then the server denies every name, the zone's too.
    DnsDiProva(const std::vector<std::pair<std::string, std::string>>& txt, const std::string& zona,
               bool negaTutto = false);
    ~DnsDiProva();
    DnsDiProva(const DnsDiProva&) = delete;
    DnsDiProva& operator=(const DnsDiProva&) = delete;
    bool pronto() const { return pronto_; }
    // "127.0.0.1:<port>", as a child started by the test is told it.
    std::string indirizzo() const { return "127.0.0.1:" + std::to_string(porta_); }

private:
    int pid_ = -1;
    int porta_ = 0;
    bool pronto_ = false;
};

class DnsMuto {
public:
    DnsMuto();
    ~DnsMuto();
    DnsMuto(const DnsMuto&) = delete;
    DnsMuto& operator=(const DnsMuto&) = delete;
    // The questions received so far.
    int domande();

private:
    int presa_ = -1;
    int domande_ = 0;
};

}  // namespace velto::prova
