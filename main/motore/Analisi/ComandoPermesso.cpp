#include "motore/Analisi/ComandoPermesso.h"

#include <regex>

#include "motore/Analisi/UtilitaSorgenti.h"
#include "motore/Analisi/LimitiAnalisi.h"
#include "motore/Analisi/TestiAnalisi.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Processo.h"
#include "piattaforma/Testo.h"

extern char** environ;

namespace velto {
namespace {

const char* const rifiuto = comandoNonPrevisto;

std::vector<std::string> parole(const std::string& testo) {
    std::vector<std::string> fuori;
    std::string corrente;
    for (const char c : testo) {
        if (c == ' ') {
            if (!corrente.empty()) fuori.push_back(std::move(corrente));
            corrente.clear();
        } else {
            corrente += c;
        }
    }
    if (!corrente.empty()) fuori.push_back(std::move(corrente));
    return fuori;
}

bool uguali(const std::vector<std::string>& p, std::initializer_list<const char*> attese) {
    if (p.size() != attese.size()) return false;
    std::size_t i = 0;
    for (const char* a : attese) {
        if (p[i++] != a) return false;
    }
    return true;
}

// simctl delete|erase <UUID>, simctl runtime delete <UUID>
bool formaSimctl(const std::vector<std::string>& p) {
    if (p.size() == 4 && p[1] == "simctl" && (p[2] == "delete" || p[2] == "erase")) return identificativoSimulatore(p[3]);
    if (p.size() == 5 && p[1] == "simctl" && p[2] == "runtime" && p[3] == "delete") return identificativoSimulatore(p[4]);
    return false;
}

std::vector<std::string> ambienteConSviluppatore(const std::string& cartella) {
    std::vector<std::string> ambiente;
    for (char** v = environ; v && *v; ++v) {
        const std::string_view voce(*v);
        if (!voce.starts_with("DEVELOPER_DIR=")) ambiente.emplace_back(voce);
    }
    ambiente.push_back("DEVELOPER_DIR=" + cartella);
    return ambiente;
}

}  // namespace

bool identificativoSimulatore(const std::string& testo) {
    static const std::regex forma("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$");
    return std::regex_match(testo, forma);
}

std::optional<ComandoAmmesso> comandoAmmesso(const std::string& testo) {
    if (testo.size() > limiti::caratteriMassimiComando) return std::nullopt;
    const std::vector<std::string> p = parole(testo);
    if (p.empty()) return std::nullopt;
    if (p[0] == "brew" && uguali(p, {"brew", "cleanup", "-s", "--prune=all"}))
        return ComandoAmmesso{"/opt/homebrew/bin/brew", {p.begin() + 1, p.end()}};
    if (p[0] == "xcrun" && formaSimctl(p)) return ComandoAmmesso{"/usr/bin/xcrun", {p.begin() + 1, p.end()}};
    return std::nullopt;
}

std::pair<bool, std::string> eseguiComandoPermesso(const std::string& testo) {
    if (parole(testo).empty()) return {false, ""};
    const auto comando = comandoAmmesso(testo);
    if (!comando) return {false, rifiuto};
    RichiestaProcesso r;
    r.eseguibile = luoghi().diSistema(comando->programma);
    r.nomeZero = comando->programma;
    r.argomenti = comando->argomenti;
    if (comando->programma == "/usr/bin/xcrun") {
        if (const auto cartella = cartellaSviluppatoreXcode()) r.ambiente = ambienteConSviluppatore(*cartella);
    }
    const EsitoProcesso p = eseguiProcesso(r);
    if (!p.avviato) return {false, nonSiAvvia + comando->programma};
    return {!p.segnale && p.stato == 0, riparaUtf8(p.uscita)};
}

}  // namespace velto
