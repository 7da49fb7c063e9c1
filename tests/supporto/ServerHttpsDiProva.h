#pragma once
// A small HTTPS server on 127.0.0.1 for tests of code that downloads: a test
// CA of its own (made with the openssl tool), a certificate for the host
// names it stands in for, and answers set per host and path. One connection
// at a time, on a thread of its own, until the server is destroyed.
#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "supporto/Fixture.h"

namespace velto::prova {

struct RispostaDiProva {
    RispostaDiProva(int s = 200, std::string c = {}, std::string r = {}, bool muto = false)
        : stato(s), corpo(std::move(c)), rinvio(std::move(r)), silenzio(muto) {}
    int stato = 200;
    std::string corpo;
    std::string rinvio;        // a Location header when not empty
    bool silenzio = false;     // accept, then send nothing until the client gives up
};

class ServerHttpsDiProva {
public:
    explicit ServerHttpsDiProva(std::vector<std::string> host);
    ~ServerHttpsDiProva();
    ServerHttpsDiProva(const ServerHttpsDiProva&) = delete;
    ServerHttpsDiProva& operator=(const ServerHttpsDiProva&) = delete;

    int porta() const { return porta_; }
    // The CA that signed the server's certificate: the client trusts only it.
    std::filesystem::path certificatoCA() const { return cartella_ / "ca.pem"; }
    // "host:443:127.0.0.1:<port>" for each host, for libcurl's connect-to list.
    std::vector<std::string> collegamenti() const;

    // Host without port, and path with its query.
    void imposta(const std::string& host, const std::string& percorso, RispostaDiProva r);
    // The "host path" of every request received, in order.
    std::vector<std::string> richieste() const;

private:
    void servi();
    void rispondi(void* ssl);

    std::vector<std::string> host_;
    CartellaTemporanea cartella_;
    void* contesto_ = nullptr;
    int ascolto_ = -1;
    int porta_ = 0;
    int fermo_[2] = {-1, -1};
    mutable std::mutex lucchetto_;
    std::map<std::string, RispostaDiProva> risposte_;
    std::vector<std::string> richieste_;
    std::thread filo_;
};

}  // namespace velto::prova
