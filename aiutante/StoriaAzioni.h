#pragma once
// The switches of the system's services in root's history of the actions:
// a service switched on and off over and over within a minute is one line for
// its first switch and one for the rest of that minute, so a caller with a
// kept yes for the services cannot fill the history with them. Moves,
// put-backs and removals go through as they come.
#include <chrono>
#include <map>
#include <mutex>
#include <string>

#include "aiutante/Registro.h"

namespace velto {

class StoriaAzioni {
public:
    using Orologio = std::chrono::steady_clock;

    explicit StoriaAzioni(RegistroAiutante scrivi, Orologio::duration intervallo = std::chrono::minutes(1))
        : scrivi_(std::move(scrivi)), intervallo_(intervallo) {}

    // A switch of `unita` (its line begins with one of the service prefixes
    // of Registro.h): written when it is the unit's first in a minute, else
    // counted. The minutes that are over are written first.
    void servizio(const std::string& unita, const std::string& messaggio, Orologio::time_point adesso);
    // The counts of the minutes that are over.
    void dovuti(Orologio::time_point adesso);
    // Every count not yet written.
    void restanti();

private:
    struct Piega {
        Orologio::time_point inizio;
        int accesi = 0;
        int spenti = 0;
        std::string ultimo;
    };
    void chiudi(const std::string& unita, const Piega& p);

    RegistroAiutante scrivi_;
    Orologio::duration intervallo_;
    std::mutex blocco_;
    std::map<std::string, Piega> pieghe_;
};

}  // namespace velto
