/*
 * Holds the state and the wording of one background service. The id joins the manager's domain and
 * the label, and applicaStato uses it to find the process and the off switch in the managers'
 * report. The role phrase is guessed from keywords in the label and feeds both the readable name
 * and the description.
 */
#include "motore/Servizi/ServizioBG.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "motore/AiutanteVelto/ServizioAiutante.h"
#include "motore/Servizi/TestiServizi.h"
#include "motore/Sistema/Utilita.h"
#include "piattaforma/Minuscolo.h"
#include "piattaforma/QuestoProcesso.h"

namespace velto {
namespace {

// Rows with fewer than four keywords leave empty views in the array; the search must skip them,
// because an empty text is found in every label.
struct Ruolo {
    std::array<std::string_view, 4> parole;
    std::string_view ruolo;
};

// Tried in order: the first row with a keyword inside the label gives the role.
constexpr std::array<Ruolo, 7> ruoli{{
    {{"update", "updater", "autoupdate"}, "aggiornamenti automatici"},
    {{"login", "startup", "launcher", "launchatlogin"}, "si apre all'accesso"},
    {{"menu"}, "icona nell'area di notifica"},
    {{"monitor", "health"}, "controllo continuo"},
    {{"helper"}, "aiutante"},
    {{"respawn"}, "riapre l'app se si chiude"},
    {{"agent", "daemon", "service"}, "servizio"},
}};

}  // namespace

std::string dominioUtente() { return "gui/" + std::to_string(utenteDiQuestoProcesso()); }

std::string ServizioBG::id() const { return (sistema ? std::string("system") : dominioUtente()) + "/" + label; }

// Overwrites both fields, so a record used again loses the old process number when the service no
// longer runs.
void ServizioBG::applicaStato(const std::map<std::string, std::int32_t>& pidPerId, const std::set<std::string>& spenti) {
    const std::string chi = id();
    const auto it = pidPerId.find(chi);
    pid = it == pidPerId.end() ? std::nullopt : std::optional<std::int32_t>(it->second);
    spento = spenti.count(chi) > 0;
}

// Row order settles labels with several keywords: "com.acme.updater.agent" gets the update role,
// not the generic one from the last row.
std::string ruoloDelServizio(const std::string& nome, bool servizioSeIgnoto) {
    const std::string basso = minuscolo(nome);
    for (const Ruolo& r : ruoli)
        for (const std::string_view parola : r.parole)
            if (!parola.empty() && basso.find(parola) != std::string::npos) return std::string(r.ruolo);
    return servizioSeIgnoto ? "servizio" : "";
}

std::string ServizioBG::nomeLeggibile() const {
    if (app && dentroApp) return *app + " · " + ruoloDelServizio(label, true);
    // The last ".app/" is used, so for a helper bundle nested in an app the inner bundle gives the
    // name: ".../Foo_Bar.app/Contents/x" reads "Foo Bar". Names of one or two characters are too
    // short to help and fall through to the label.
    if (const auto fineApp = programma.rfind(".app/"); fineApp != std::string::npos) {
        const auto pezzi = partiNonVuote(programma.substr(0, fineApp), '/');
        if (!pezzi.empty() && pezzi.back().size() > 2) {
            std::string nome = pezzi.back();
            std::replace(nome.begin(), nome.end(), '_', ' ');
            const std::string ruolo = ruoloDelServizio(label, false);
            // A label ending in ".service" always matches at least the generic row, so that word
            // is dropped as saying nothing.
            if (!ruolo.empty() && ruolo != "servizio") nome += " · " + ruolo;
            return nome;
        }
    }
    // A unit's type suffix says nothing to the user.
    const std::string base = label.ends_with(".service") && label.size() > 8 ? label.substr(0, label.size() - 8) : label;
    const auto pezzi = partiNonVuote(base, '.');
    std::string nome = base;
    // With three parts or more the first two are left out: "com.acme.sync.helper" gives "sync
    // helper". Shorter labels are kept whole.
    if (pezzi.size() >= 3) {
        nome.clear();
        for (std::size_t i = 2; i < pezzi.size(); ++i) nome += (i > 2 ? " " : "") + pezzi[i];
    }
    std::replace(nome.begin(), nome.end(), '-', ' ');
    std::replace(nome.begin(), nome.end(), '_', ' ');
    return conMaiuscola(nome);
}

std::string ServizioBG::descrivi() const {
    std::vector<std::string> p;
    const std::string ruolo = ruoloDelServizio(label, false);
    if (!ruolo.empty() && ruolo != "servizio" && !dentroApp) p.push_back(ruolo);
    const char* diSistema = servizioAiutante().perQuestoUtente() ? diSistemaConLaPassword : diSistemaSoloAmministratori;
    p.push_back(sistema ? diSistema : dentroApp ? loRegistraLApp : parteAllAccesso);
    // Neither running nor switched off: it is waiting to be started, and the line says so.
    if (!pid && !spento) p.push_back(siAccendeQuandoServe);
    if (orfano) p.push_back(programmaNonCePiu);
    if (nonLetto) p.push_back(*nonLetto);
    std::string t;
    for (const auto& x : p) t += (t.empty() ? "" : " · ") + x;
    return t;
}

std::map<std::string, std::vector<ServizioBG>> raggruppaPerMarca(const std::vector<ServizioBG>& servizi) {
    std::map<std::string, std::vector<ServizioBG>> r;
    for (const auto& s : servizi) r[s.marca].push_back(s);
    return r;
}

}  // namespace velto
