#include "motore/SpazzaturaAI/GitProgetto.h"

#include "motore/SpazzaturaAI/LimitiSpazzaturaAI.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Processo.h"
#include "piattaforma/StrumentiDiSistema.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

std::string senzaSpaziAiLati(const std::string& t) {
    const auto inizio = t.find_first_not_of(" \t\r\n");
    if (inizio == std::string::npos) return {};
    return t.substr(inizio, t.find_last_not_of(" \t\r\n") - inizio + 1);
}

// GIT_DIR, GIT_CONFIG_PARAMETERS and the like would point git elsewhere or
// add configuration: the child gets none of them.
std::vector<std::string> ambienteSenzaGit() {
    std::vector<std::string> voci;
    for (std::string& v : ambienteDelProcesso())
        if (!v.starts_with("GIT_")) voci.push_back(std::move(v));
    return voci;
}

}  // namespace

std::optional<std::string> eseguiGitIn(const std::string& cartella, const std::vector<std::string>& argomenti) {
    RichiestaProcesso r;
    r.eseguibile = luoghi().diSistema(strumentiDiSistema::git);
    r.nomeZero = "git";
    r.argomenti = {"--no-optional-locks", "-c", "core.fsmonitor=false", "-C", cartella};
    r.argomenti.insert(r.argomenti.end(), argomenti.begin(), argomenti.end());
    r.ambiente = ambienteSenzaGit();
    r.limite = limitiAI::limiteGit;
    r.massimoByte = limitiAI::massimoUscitaGitByte;
    const EsitoProcesso e = eseguiProcesso(r);
    // A git that hangs is treated as one that cannot start.
    if (!e.avviato || e.scaduto) return std::nullopt;
    return senzaSpaziAiLati(riparaUtf8(e.uscita));
}

}  // namespace velto
