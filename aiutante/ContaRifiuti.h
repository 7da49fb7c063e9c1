#pragma once
// Root's record of the refusals, as an administrator auditing it expects:
// every refused method of every caller is named in the log, under its own
// name, whatever came before or after, while a caller that repeats itself
// costs a bounded number of lines. Within a minute each process has its first
// refusal of each method written whole, its further ones of that method
// counted; at the minute's end, and whenever the listener ends (cleanly or on
// a signal), each count not yet written becomes one line. Past the processes
// kept apart in a minute, each refused method of each user and program is
// still named once a minute, with the last process that asked it.
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace velto {

// Who was refused, as the kernel named the caller.
struct ChiamanteRifiutato {
    pid_t pid = -1;
    std::uint64_t inizio = 0;   // the process's start: a later process with the same pid is another
    uid_t utente = static_cast<uid_t>(-1);
    std::string programma;      // the caller's executable's name, as it is written in the log
};

class ContaRifiuti {
public:
    using Orologio = std::chrono::steady_clock;

    explicit ContaRifiuti(Orologio::duration intervallo = std::chrono::minutes(1)) : intervallo_(intervallo) {}

    // The lines to write now for the refusal of `che` (a method's name, or
    // "una chiamata" before one is read) for `motivo`: the minute's counts
    // when it is over, then this refusal's line when it is the first of its kind.
    std::vector<std::string> conta(const ChiamanteRifiutato& chi, std::string_view che, std::string_view motivo,
                                   Orologio::time_point adesso);
    // The counts of a minute that is over; nothing while it lasts.
    std::vector<std::string> dovuti(Orologio::time_point adesso);
    // Every count not yet written; the counts start again.
    std::vector<std::string> restanti();

    // Processes kept apart in a minute; past them each user, program and
    // method is one count.
    static constexpr std::size_t massimoProcessi = 1024;
    // Users, programs and methods kept apart past the processes; past them
    // all share one count.
    static constexpr std::size_t massimoOltre = 1024;

private:
    struct Voce {
        std::uint64_t visti = 0;
        std::uint64_t scritti = 0;
        pid_t ultimoPid = -1;
        std::string ultimo;   // the last refusal's reason
    };
    // A process's refusals of one method.
    using ChiaveProcesso = std::tuple<pid_t, std::uint64_t, uid_t, std::string, std::string>;
    // Past the processes: a user's program's refusals of one method.
    using ChiaveOltre = std::tuple<uid_t, std::string, std::string>;

    std::vector<std::string> chiudiIlMinuto();

    Orologio::duration intervallo_;
    std::mutex blocco_;
    bool aperto_ = false;
    Orologio::time_point inizioMinuto_{};
    std::set<std::tuple<pid_t, std::uint64_t>> processi_;
    std::map<ChiaveProcesso, Voce> perProcesso_;
    std::map<ChiaveOltre, Voce> oltre_;
    Voce altri_;   // past every bound
};

// "1 rifiuto", "3 rifiuti": the count of refusals as the log writes it.
std::string rifiutiContati(std::uint64_t n);

}  // namespace velto
