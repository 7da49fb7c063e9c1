#include "aiutante/Ammissione.h"

#include <grp.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "aiutante/NomiAiutante.h"
#include "piattaforma/Luoghi.h"

namespace velto {

std::optional<Pari> credenzialiPari(int presa) {
    ucred c{};
    socklen_t lunghezza = sizeof c;
    if (getsockopt(presa, SOL_SOCKET, SO_PEERCRED, &c, &lunghezza) != 0 || lunghezza != sizeof c || c.pid <= 0)
        return std::nullopt;
    return Pari{c.pid, c.uid, c.gid};
}

bool inGruppoAmministratori(uid_t utente) {
    std::vector<char> buffer(65536);
    group g{};
    group* gruppo = nullptr;
    const std::string nomeGruppo(NomiAiutante::gruppoAmministratori);
    if (getgrnam_r(nomeGruppo.c_str(), &g, buffer.data(), buffer.size(), &gruppo) != 0 || !gruppo) return false;
    const gid_t amministratori = gruppo->gr_gid;

    std::vector<char> bufferUtente(16384);
    passwd p{};
    passwd* voce = nullptr;
    if (getpwuid_r(utente, &p, bufferUtente.data(), bufferUtente.size(), &voce) != 0 || !voce) return false;
    if (voce->pw_gid == amministratori) return true;
    int quanti = 64;
    std::vector<gid_t> gruppi(static_cast<std::size_t>(quanti));
    if (getgrouplist(voce->pw_name, voce->pw_gid, gruppi.data(), &quanti) < 0) {
        gruppi.resize(static_cast<std::size_t>(quanti));
        if (getgrouplist(voce->pw_name, voce->pw_gid, gruppi.data(), &quanti) < 0) return false;
    }
    gruppi.resize(static_cast<std::size_t>(quanti));
    for (gid_t g2 : gruppi)
        if (g2 == amministratori) return true;
    return false;
}

std::filesystem::path eseguibileDelProcesso(pid_t pid) {
    std::error_code ec;
    std::string p = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec).string();
    if (ec) return {};
    constexpr std::string_view cancellato = " (deleted)";
    if (p.ends_with(cancellato)) return {};   // a replaced program is no longer the installed one
    return p;
}

bool eseguibileDiRoot(const std::filesystem::path& eseguibile) {
    struct stat st {};
    if (stat(eseguibile.c_str(), &st) != 0) return false;
    return S_ISREG(st.st_mode) && st.st_uid == 0 && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool ammessoDiSistema(const Pari& pari) {
    if (!inGruppoAmministratori(pari.utente)) return false;
    std::error_code ec;
    const auto installato = std::filesystem::canonical(luoghi().eseguibileInstallato(), ec);
    if (ec || !eseguibileDiRoot(installato)) return false;
    const auto eseguibile = eseguibileDelProcesso(pari.pid);
    return !eseguibile.empty() && eseguibile == installato;
}

}  // namespace velto
