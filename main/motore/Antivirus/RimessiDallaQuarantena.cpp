#include "motore/Antivirus/RimessiDallaQuarantena.h"

#include <chrono>
#include <map>
#include <mutex>

#include "piattaforma/Orologio.h"

namespace velto::RimessiDallaQuarantena {
namespace {

// Long enough for the watcher to settle and check the file, short enough that
// a later change to it is an arrival again.
constexpr auto validitaSecondi = std::chrono::seconds(300);

struct Elenco {
    std::mutex blocco;
    std::map<std::string, Orologio::Istante> quando;
};

Elenco& elenco() {
    static Elenco e;
    return e;
}

bool dentro(const std::string& percorso, const std::string& rimesso) {
    return percorso == rimesso || (percorso.size() > rimesso.size() && percorso.starts_with(rimesso) &&
                                   percorso[rimesso.size()] == '/');
}

}  // namespace

void segna(const std::string& percorso) {
    if (percorso.empty()) return;
    Elenco& e = elenco();
    std::lock_guard b(e.blocco);
    e.quando[percorso] = orologio().adesso();
}

bool appenaRimesso(const std::string& percorso) {
    Elenco& e = elenco();
    const auto adesso = orologio().adesso();
    std::lock_guard b(e.blocco);
    std::erase_if(e.quando, [&](const auto& voce) { return adesso - voce.second > validitaSecondi; });
    for (const auto& [rimesso, _] : e.quando)
        if (dentro(percorso, rimesso)) return true;
    return false;
}

}  // namespace velto::RimessiDallaQuarantena
