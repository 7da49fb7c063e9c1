#pragma once
// A stand-in for polkit's authority on a private D-Bus of the test's own: its
// own dbus-daemon, and on it a service named org.freedesktop.PolicyKit1 that
// answers CheckAuthorization as the test tells it and keeps every question.
// A question that lets it ask the person can be held until the test answers
// it, or until the caller cancels it (CancelCheckAuthorization).
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "piattaforma/Processo.h"
#include "supporto/Fixture.h"

namespace velto::prova {

// A private bus that every user may use (polkitd runs as its own user), in a
// folder of its own.
class BusDiSistemaDiProva {
public:
    // Nothing when dbus-daemon is missing or does not start.
    static std::unique_ptr<BusDiSistemaDiProva> avvia();
    ~BusDiSistemaDiProva();
    const std::string& indirizzo() const { return indirizzo_; }

private:
    BusDiSistemaDiProva() = default;
    CartellaTemporanea cartella_;
    ProcessoFiglio demone_;
    std::string indirizzo_;
};

// Debian's own polkitd on such a bus, with the system's actions: only where
// it is installed and the test runs as root (polkitd changes to its user).
class PolkitVeroDiProva {
public:
    static std::unique_ptr<PolkitVeroDiProva> avvia();
    ~PolkitVeroDiProva();
    const std::string& indirizzo() const { return bus_->indirizzo(); }

private:
    PolkitVeroDiProva() = default;
    std::unique_ptr<BusDiSistemaDiProva> bus_;
    ProcessoFiglio polkitd_;
};

class PolkitDiProva {
public:
    // What it answers: `chiede` is a challenge without interaction, and then,
    // to the question that may ask, the answer `poi` (held until the test
    // gives one when `poi` is absent); `muore` leaves the bus with the
    // question open, as a polkitd that ends. The details are polkitd's own
    // bytes: a kept yes is "1" on the question that asks nobody, "true" after
    // the password, a dismissed dialog "true".
    enum class Risposta { si, no, chiede, errore, muto, muore };
    enum class Poi { si, no, respinta, senzaAgente };

    struct Domanda {
        std::string tipo;
        std::uint32_t pid = 0;
        std::uint64_t inizio = 0;
        std::int32_t utente = -1;
        std::string azione;
        std::map<std::string, std::string> dettagli;
        std::uint32_t flag = 0;
        std::string annullo;
    };

    // Nothing when dbus-daemon is missing or does not start. With `conNome`
    // false the bus has no polkit on it.
    static std::unique_ptr<PolkitDiProva> avvia(bool conNome = true);
    ~PolkitDiProva();

    // The D-Bus address of the private bus.
    const std::string& indirizzo() const { return indirizzo_; }
    void imposta(Risposta risposta, std::optional<Poi> poi = std::nullopt, bool resta = false);
    std::vector<Domanda> domande() const;
    std::vector<std::string> annullati() const;
    // Waits until a question that may ask the person is held.
    bool aspettaDomandaInSospeso(std::chrono::milliseconds limite) const;
    // Answers the held question.
    void rispondiInSospeso(Poi poi);

private:
    PolkitDiProva() = default;
    void servi();

    std::unique_ptr<BusDiSistemaDiProva> bus_;
    std::string indirizzo_;
    std::thread filo_;
    std::atomic<bool> fine_{false};
    std::atomic<bool> pronto_{false};
    std::atomic<bool> morto_{false};
    bool conNome_ = true;

    friend struct StatoPolkitDiProva;
    mutable std::mutex blocco_;
    Risposta risposta_ = Risposta::si;
    std::optional<Poi> poi_;
    bool resta_ = false;
    std::vector<Domanda> domande_;
    std::vector<std::string> annullati_;
    bool inSospeso_ = false;
    std::optional<Poi> daDare_;
};

}  // namespace velto::prova
