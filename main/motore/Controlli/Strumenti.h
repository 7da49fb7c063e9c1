#pragma once
// The measurement of known programs over a short interval: our own tools
// and the two chat apps, each with its processes' processor share,
// memory and power.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "piattaforma/Processi.h"

namespace velto {

struct Strumenti {
    struct Misura {
        std::string nome;
        int processi = 0;          // alive at the second sample, at least 1
        double cpu = 0;            // percent of all active cores together, at most 100
        std::uint64_t memoria = 0; // bytes of their own memory at the second sample
        double watt = 0;           // no per-process energy count here: 0
        bool operator==(const Misura&) const = default;
    };
    struct Campione {
        std::uint64_t tempoNano = 0;   // user plus system time
        std::uint64_t energia = 0;     // nJ
        std::uint64_t memoria = 0;
        std::uint64_t avvio = 0;       // launch time: a reused process id is another program
    };
    // Display name and the fragments of a process's path or command line that mark it.
    struct Voce {
        std::string nome;
        std::vector<std::string> segni;
    };

    // Where the measurement reads; tests point it at a fixture and a clock of their own.
    struct Fonti {
        TabellaProcessi tabella{"/proc"};
        std::function<std::uint64_t()> adessoNano;             // monotonic ns; the process clock's when empty
        std::function<void(std::chrono::nanoseconds)> attendi; // blocks the thread; a real sleep when empty
        int core = 0;                                          // 0: those online
    };

    // Our own tools, then the two chat apps, in this order.
    static const std::vector<Voce>& daMisurare();
    static std::size_t quantiStrumenti();

    static std::map<int, Campione> campiona(const std::vector<int>& pid, const TabellaProcessi& tabella);
    // Blocks for `secondi`; the tools measured, then the chat apps, each in list order.
    static std::pair<std::vector<Misura>, std::vector<Misura>> misura(double secondi, const Fonti& fonti);
    static std::pair<std::vector<Misura>, std::vector<Misura>> misura(double secondi);
};

}  // namespace velto
