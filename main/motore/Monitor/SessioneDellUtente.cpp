#include "motore/Monitor/SessioneDellUtente.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "piattaforma/ElementiAccesso.h"
#include "piattaforma/Sessione.h"

namespace velto {
namespace {

std::optional<std::string> variabile(const char* nome) {
    const char* v = std::getenv(nome);
    return v && *v ? std::optional<std::string>(v) : std::nullopt;
}

std::optional<std::string> variabileDi(const std::vector<std::string>& ambiente, std::string_view nome) {
    for (const std::string& voce : ambiente)
        if (voce.size() > nome.size() && voce.starts_with(nome) && voce[nome.size()] == '=')
            return voce.substr(nome.size() + 1);
    return std::nullopt;
}

// ":0.0" and ":0" are one display: the screen after the last dot is dropped.
std::optional<std::string> soloDisplay(std::optional<std::string> d) {
    if (!d) return d;
    const auto duePunti = d->rfind(':');
    const auto punto = d->rfind('.');
    if (duePunti != std::string::npos && punto != std::string::npos && punto > duePunti) d->erase(punto);
    return d;
}

std::string nomeDi(const std::string& percorso) { return std::filesystem::path(percorso).filename().string(); }

// An entry that starts a shell or an interpreter says nothing about which program runs.
bool interprete(const std::string& programma) {
    static const std::set<std::string> nomi{"sh", "bash", "dash", "zsh", "env", "python", "python3", "perl", "flatpak"};
    return nomi.contains(nomeDi(programma));
}

}  // namespace

SessioneDellUtente::SessioneDellUtente(Fonti fonti, TabellaProcessi tabella)
    : fonti_(std::move(fonti)), tabella_(std::move(tabella)) {
    fonti_.schermo = soloDisplay(std::move(fonti_.schermo));
    std::erase_if(fonti_.programmiAvvio, [](const std::string& p) { return p.empty() || interprete(p); });
}

SessioneDellUtente SessioneDellUtente::diQuestoProcesso(std::set<int> pidDelDesktop, TabellaProcessi tabella) {
    Fonti f{variabile("XDG_SESSION_ID"), variabile("DISPLAY"), std::move(pidDelDesktop), {}};
    for (const VoceAccesso& v : leggiVociAccesso().voci) f.programmiAvvio.push_back(v.programma);
    return SessioneDellUtente(std::move(f), std::move(tabella));
}

// Both the session and the display must be Velto's: an unset one matches only
// an unset one. An environment that cannot be read is no proof of either.
bool SessioneDellUtente::stessaSessione(int pid) const {
    const auto ambiente = tabella_.ambiente(pid);
    if (!ambiente) return false;
    return variabileDi(*ambiente, "XDG_SESSION_ID") == fonti_.sessione &&
           soloDisplay(variabileDi(*ambiente, "DISPLAY")) == fonti_.schermo;
}

// Started by the session's autostart: in an autostart unit, or running the
// program an autostart entry names (its executable, or the first argument's
// name for a script).
bool SessioneDellUtente::avviataDallAvvio(int pid) const {
    if (const auto gruppo = tabella_.gruppoDiControllo(pid); gruppo && unitaAvvioAutomatico("0::" + *gruppo))
        return true;
    const auto eseguibile = tabella_.eseguibile(pid);
    const auto argomenti = tabella_.argomenti(pid);
    const std::string primo = argomenti && !argomenti->empty() ? nomeDi(argomenti->front()) : std::string();
    return std::any_of(fonti_.programmiAvvio.begin(), fonti_.programmiAvvio.end(), [&](const std::string& p) {
        return (eseguibile && *eseguibile == p) || (!primo.empty() && primo == nomeDi(p));
    });
}

bool SessioneDellUtente::dellUtente(const AppInEsecuzione& app, const std::vector<int>& pids) const {
    if (fonti_.pidDelDesktop.contains(app.pid)) return false;
    if (std::any_of(pids.begin(), pids.end(), [&](int p) { return fonti_.pidDelDesktop.contains(p); })) return false;
    return stessaSessione(app.pid) && !avviataDallAvvio(app.pid);
}

std::vector<AppInEsecuzione> SessioneDellUtente::soloDellUtente(
    std::vector<AppInEsecuzione> app, const std::map<std::string, std::vector<int>>& gruppiPid) const {
    static const std::vector<int> nessuno;
    std::erase_if(app, [&](const AppInEsecuzione& a) {
        const auto g = a.percorso ? gruppiPid.find(*a.percorso) : gruppiPid.end();
        return !dellUtente(a, g != gruppiPid.end() ? g->second : nessuno);
    });
    return app;
}

}  // namespace velto
