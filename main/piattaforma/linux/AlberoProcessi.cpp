/*
 * Finds the processes descended from a pid and kills the whole tree. Both jobs read the process
 * table afresh and follow parent links down from the pid. The kill stops processes before ending
 * them, and also ends groups that descendants made for themselves.
 */
#include "piattaforma/AlberoProcessi.h"

#include <signal.h>
#include <unistd.h>

#include <map>
#include <set>

#include "piattaforma/Processi.h"

namespace velto {
namespace {

std::map<int, StatoProcesso> tuttiIProcessi() {
    std::map<int, StatoProcesso> processi;
    const TabellaProcessi tabella;
    for (const int pid : tabella.elenco().value_or(std::vector<int>{}))
        if (const auto s = tabella.stato(pid)) processi[pid] = *s;
    return processi;
}

}  // namespace

std::vector<int> processiDiscendenti(int pid) {
    const auto processi = tuttiIProcessi();
    std::multimap<int, int> figli;
    for (const auto& [p, s] : processi) figli.emplace(s.genitore, p);
    std::vector<int> discendenti;
    std::vector<int> daGuardare{pid};
    // The start pid counts as seen, so it is never listed as its own descendant and a loop of
    // parent links still ends.
    std::set<int> visti{pid};
    while (!daGuardare.empty()) {
        const int p = daGuardare.back();
        daGuardare.pop_back();
        const auto [da, a] = figli.equal_range(p);
        for (auto it = da; it != a; ++it) {
            if (!visti.insert(it->second).second) continue;
            discendenti.push_back(it->second);
            daGuardare.push_back(it->second);
        }
    }
    return discendenti;
}

void fermaAlberoProcessi(int pid) {
    if (pid <= 0) return;
    ::kill(-pid, SIGSTOP);
    const auto processi = tuttiIProcessi();
    for (int d : processiDiscendenti(pid)) {
        ::kill(d, SIGSTOP);
        const auto it = processi.find(d);
        // Groups 0 and 1 are left out because kill(-1) reaches every process it may signal; the
        // caller's own group must survive, and pid's group is killed last.
        if (it != processi.end() && it->second.gruppo > 1 && it->second.gruppo != pid &&
            it->second.gruppo != ::getpgrp()) ::kill(-it->second.gruppo, SIGKILL);
        ::kill(d, SIGKILL);
    }
    ::kill(-pid, SIGKILL);
}

}  // namespace velto
