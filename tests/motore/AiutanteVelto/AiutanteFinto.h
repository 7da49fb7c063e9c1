#pragma once
// Test stand-ins around the helper client: a fake helper listening on a
// temporary socket and speaking the frame codec, a main thread of its own for
// the main-thread executor, and a fake service manager.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <poll.h>
#include <thread>
#include <vector>

#include "motore/AiutanteVelto/ServizioAiutante.h"
#include "motore/Sistema/EsecutorePrincipale.h"
#include "piattaforma/TramaAiutante.h"

namespace velto::prova {

inline int presaInAscolto(const std::filesystem::path& percorso) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, percorso.c_str(), sizeof a.sun_path - 1);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A helper that answers each connection with `comportamento` (given the
// connection and the request it read), one connection at a time.
class AiutanteFinto {
public:
    using Comportamento = std::function<void(int fd, const nlohmann::json& richiesta, AiutanteFinto& io)>;

    AiutanteFinto(const std::filesystem::path& percorso, Comportamento comportamento)
        : presa_(presaInAscolto(percorso)), comportamento_(std::move(comportamento)) {
        filo_ = std::thread([this] { servi(); });
    }
    ~AiutanteFinto() {
        {
            std::lock_guard g(blocco_);
            fine_ = true;
        }
        segnale_.notify_all();
        filo_.join();
        if (presa_ >= 0) ::close(presa_);
    }
    bool pronto() const { return presa_ >= 0; }
    std::vector<nlohmann::json> richieste() const {
        std::lock_guard g(blocco_);
        return richieste_;
    }
    int connessioni() const { return connessioni_.load(); }
    // Sleeps up to `durata`, or less when the fake helper is being closed.
    void dormi(std::chrono::milliseconds durata) {
        std::unique_lock g(blocco_);
        segnale_.wait_for(g, durata, [&] { return fine_; });
    }

private:
    void servi() {
        for (;;) {
            {
                std::lock_guard g(blocco_);
                if (fine_) return;
            }
            pollfd p{presa_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int c = ::accept4(presa_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            ++connessioni_;
            const LetturaTrama l = leggiTrama(c, std::chrono::seconds(5));
            if (l.esito == EsitoLettura::letta) {
                {
                    std::lock_guard g(blocco_);
                    richieste_.push_back(l.valore);
                }
                comportamento_(c, l.valore, *this);
            }
            ::close(c);
        }
    }

    int presa_;
    Comportamento comportamento_;
    mutable std::mutex blocco_;
    std::condition_variable segnale_;
    bool fine_ = false;
    std::vector<nlohmann::json> richieste_;
    std::atomic<int> connessioni_{0};
    std::thread filo_;
};

// A main thread of the test's own: work handed to it runs there, in order.
class FiloPrincipaleDiProva final : public EsecutorePrincipale {
public:
    FiloPrincipaleDiProva() : filo_([this] { giro(); }) {}
    ~FiloPrincipaleDiProva() override {
        {
            std::lock_guard g(blocco_);
            fine_ = true;
        }
        segnale_.notify_all();
        filo_.join();
    }
    void esegui(std::function<void()> lavoro) override {
        {
            std::lock_guard g(blocco_);
            coda_.push_back(std::move(lavoro));
        }
        segnale_.notify_all();
    }
    bool sulPrincipale() const override { return std::this_thread::get_id() == filo_.get_id(); }
    // Runs `lavoro` on the main thread and waits for it.
    void eseguiEAspetta(std::function<void()> lavoro) {
        std::promise<void> fatto;
        esegui([&] {
            lavoro();
            fatto.set_value();
        });
        fatto.get_future().wait();
    }

private:
    void giro() {
        for (;;) {
            std::function<void()> lavoro;
            {
                std::unique_lock g(blocco_);
                segnale_.wait(g, [&] { return fine_ || !coda_.empty(); });
                if (coda_.empty()) return;
                lavoro = std::move(coda_.front());
                coda_.pop_front();
            }
            lavoro();
        }
    }

    std::mutex blocco_;
    std::condition_variable segnale_;
    std::deque<std::function<void()>> coda_;
    bool fine_ = false;
    std::thread filo_;
};

// A service manager whose answers the test sets.
class ServizioFinto final : public ServizioAiutante {
public:
    bool inInstallazione() const override { return installato.load(); }
    StatoServizio stato() const override {
        std::lock_guard g(blocco);
        return statoAttuale;
    }
    std::optional<std::string> registra() override {
        ++registrazioni;
        std::lock_guard g(blocco);
        if (abilitaARegistra) statoAttuale = StatoServizio::abilitato;
        return erroreRegistra;
    }
    // As the password's runner does: a request cancelled while the dialog is
    // up is ended with it, and a yes the dialog gives afterwards enables nothing.
    // After the password root cannot be stopped: it goes on and answers.
    std::optional<std::string> registraAnnullabile(const std::atomic<bool>& annullata) override {
        if (mentreChiede) mentreChiede();
        if (!annullata || passwordGiaData) return registra();
        ++registrazioni;
        return std::string("password non data");
    }
    void deregistra() override {
        ++deregistrazioni;
        std::lock_guard g(blocco);
        statoAttuale = StatoServizio::assente;
    }
    void apriImpostazioni() override { ++aperture; }
    bool approvaRegistrando() const override { return registrandoApprova; }
    bool perQuestoUtente() const override { return amministratore.load(); }
    std::optional<std::string> nonSiAccendeQui() const override {
        std::lock_guard g(blocco);
        return nonQui;
    }
    bool risponde(std::optional<RifiutoAiutante>* r = nullptr) const override {
        if (r) {
            std::lock_guard g(blocco);
            *r = rifiuto;
        }
        return rispondeSullaPresa.load();
    }
    void imposta(StatoServizio s) {
        std::lock_guard g(blocco);
        statoAttuale = s;
    }

    std::atomic<bool> installato{true};
    std::atomic<bool> amministratore{true};
    std::atomic<bool> rispondeSullaPresa{true};
    std::optional<RifiutoAiutante> rifiuto;   // the helper answers this Velto with a refusal
    mutable std::mutex blocco;
    StatoServizio statoAttuale = StatoServizio::assente;
    bool abilitaARegistra = false;
    bool registrandoApprova = false;
    std::optional<std::string> erroreRegistra;
    std::optional<std::string> nonQui;    // the helper cannot start on this computer, and why
    std::function<void()> mentreChiede;   // while the password dialog is up
    bool passwordGiaData = false;          // a cancel during `mentreChiede` comes after the password
    std::atomic<int> registrazioni{0}, deregistrazioni{0}, aperture{0};
};

// The person as an administrator or not, for the words Velto picks by it,
// while this lives: the words then do not hang on the groups of whoever runs the tests.
class ComeAmministratore {
public:
    explicit ComeAmministratore(bool si) {
        servizio_->amministratore = si;
        impostaServizioAiutante(servizio_);
    }
    ~ComeAmministratore() { impostaServizioAiutante(nullptr); }
    ComeAmministratore(const ComeAmministratore&) = delete;
    ComeAmministratore& operator=(const ComeAmministratore&) = delete;

private:
    std::shared_ptr<ServizioFinto> servizio_ = std::make_shared<ServizioFinto>();
};

}  // namespace velto::prova
