#include "piattaforma/AlberoProcessi.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace velto {
namespace {

struct Stato {
    int genitore = 0;
    int gruppo = 0;
};

// Fields after the command name, which may itself hold blanks and parentheses.
bool leggiStato(const std::string& pid, Stato& s) {
    std::ifstream f("/proc/" + pid + "/stat");
    std::string riga;
    if (!std::getline(f, riga)) return false;
    const auto chiusa = riga.rfind(')');
    if (chiusa == std::string::npos) return false;
    std::istringstream resto(riga.substr(chiusa + 1));
    char stato = 0;
    return static_cast<bool>(resto >> stato >> s.genitore >> s.gruppo);
}

std::map<int, Stato> tuttiIProcessi() {
    std::map<int, Stato> processi;
    DIR* d = opendir("/proc");
    if (!d) return processi;
    while (const dirent* e = readdir(d)) {
        char* fine = nullptr;
        const long pid = std::strtol(e->d_name, &fine, 10);
        if (pid <= 0 || *fine != '\0') continue;
        Stato s;
        if (leggiStato(e->d_name, s)) processi[static_cast<int>(pid)] = s;
    }
    closedir(d);
    return processi;
}

}  // namespace

std::vector<int> processiDiscendenti(int pid) {
    const auto processi = tuttiIProcessi();
    std::multimap<int, int> figli;
    for (const auto& [p, s] : processi) figli.emplace(s.genitore, p);
    std::vector<int> discendenti;
    std::vector<int> daGuardare{pid};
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
        if (it != processi.end() && it->second.gruppo > 1 && it->second.gruppo != pid &&
            it->second.gruppo != ::getpgrp()) ::kill(-it->second.gruppo, SIGKILL);
        ::kill(d, SIGKILL);
    }
    ::kill(-pid, SIGKILL);
}

}  // namespace velto
