/*
 * Runs the scanners one after another into a list of slots, adds a tool drawn from the last space
 * analysis, then drops the empty ones and sorts the rest. The agent project folders are worked out
 * first, because both the Claude Code scanner and the projects tool need them. Without a last
 * analysis the scanners still run and the projects slot stays empty.
 */
#include "motore/SpazzaturaAI/CostruisciAnalisiAI.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <set>

#include "motore/Analisi/Sonde.h"
#include "motore/Analisi/TestiAnalisi.h"
#include "motore/SpazzaturaAI/AiutantiScanner.h"
#include "motore/SpazzaturaAI/ProgettiAgente.h"
#include "motore/SpazzaturaAI/Scanner.h"
#include "motore/SpazzaturaAI/TestiSpazzaturaAI.h"

namespace velto {
namespace {

bool voceDiProgetto(const VoceSpazio& v) {
    if (v.gruppo == gruppoCompilazioniProgetti) return true;
    const std::string g = minuscolo(v.gruppo);
    // Fragments are looked for anywhere in the lowercased group name; "generazion" matches both
    // "generazione" and "generazioni".
    return g.find("prove") != std::string::npos || g.find("generazion") != std::string::npos;
}

bool dentroUnProgetto(const VoceSpazio& v, const std::vector<std::string>& progetti) {
    return std::any_of(v.percorsi.begin(), v.percorsi.end(), [&](const std::string& p) {
        // The added slash keeps sibling folders apart: "/h/app" does not hold "/h/app2/build". One
        // path inside a project is enough for the whole item.
        return std::any_of(progetti.begin(), progetti.end(),
                           [&](const std::string& cartella) { return p.starts_with(cartella + "/"); });
    });
}

}  // namespace

std::vector<std::string> progettiAgenteDa(const std::vector<std::string>& trovati,
                                          const std::optional<AnalisiSpazio>& ultima) {
    std::set<std::string> cartelle(trovati.begin(), trovati.end());
    // Each build item is represented by its first path only. The set absorbs a root that was also
    // found in the home.
    if (ultima)
        for (const VoceSpazio& v : ultima->voci)
            if (v.gruppo == gruppoCompilazioniProgetti && !v.percorsi.empty())
                if (auto radice = radiceProgettoAgente(v.percorsi.front())) cartelle.insert(std::move(*radice));
    return soloCartelleEsterne(cartelle);
}

std::optional<StrumentoAI> strumentoProgetti(const std::optional<AnalisiSpazio>& ultima,
                                             const std::vector<std::string>& progettiAgente) {
    if (!ultima || progettiAgente.empty()) return std::nullopt;
    StrumentoAI t{.id = "progetti", .nome = nomeProgettiConAgente, .installato = true};
    for (const VoceSpazio& v : ultima->voci)
        if (voceDiProgetto(v) && dentroUnProgetto(v, progettiAgente)) t.voci.push_back(v);
    if (t.voci.empty()) return std::nullopt;
    return t;
}

std::vector<StrumentoAI> strumentiDaMostrare(std::vector<std::optional<StrumentoAI>> perPosto) {
    std::vector<StrumentoAI> tenuti;
    for (auto& s : perPosto)
        if (s && (!s->voci.empty() || !s->intoccabili.empty())) tenuti.push_back(std::move(*s));
    std::vector<std::int64_t> byte;   // each tool's total, computed once
    // Positions are sorted instead of the tools, so `byte` and `tenuti` stay aligned while
    // comparing. Totals 5, 9, 5 with 1, 1, 3 items give the order 1, 2, 0.
    std::vector<std::size_t> ordine(tenuti.size());
    for (std::size_t i = 0; i < tenuti.size(); ++i) {
        ordine[i] = i;
        byte.push_back(tenuti[i].byte());
    }
    // Stability is what leaves full ties in slot order.
    std::stable_sort(ordine.begin(), ordine.end(), [&](std::size_t a, std::size_t b) {
        if (byte[a] != byte[b]) return byte[a] > byte[b];
        return tenuti[a].voci.size() > tenuti[b].voci.size();
    });
    std::vector<StrumentoAI> ordinati;
    // Tools are moved only after sorting, since the comparison reads them; each position occurs
    // once, so none is moved twice.
    for (std::size_t i : ordine) ordinati.push_back(std::move(tenuti[i]));
    return ordinati;
}

AnalisiAI costruisciAnalisiAI(const std::optional<AnalisiSpazio>& ultima) {
    // A steady clock keeps the duration right even if the system time is changed meanwhile.
    const auto inizio = std::chrono::steady_clock::now();
    const std::string processi = eseguibiliAttivi();
    const std::vector<std::string> progetti = progettiAgenteDa(progettiConAgente(), ultima);

    std::vector<std::optional<StrumentoAI>> perPosto;
    // The order of these calls is the slot order, which decides between tools equal in bytes and
    // item count.
    perPosto.push_back(strumentoClaude(processi));
    perPosto.push_back(strumentoClaudeCode(processi, progetti));
    perPosto.push_back(strumentoCodex());
    perPosto.push_back(strumentoChatGPT());
    perPosto.push_back(strumentoEditor("cursor", "Cursor", "com.todesktop.230313mzl4w4u92", "Cursor", ".cursor"));
    perPosto.push_back(
        strumentoEditor("vscode", "Visual Studio Code e Copilot", "com.microsoft.VSCode", "Code", ".vscode"));
    perPosto.push_back(strumentoEditor("windsurf", "Windsurf", "com.exafunction.windsurf", "Windsurf", ".windsurf"));
    perPosto.push_back(strumentoEditor("zed", "Zed", "dev.zed.Zed", "Zed", std::nullopt));
    perPosto.push_back(strumentoOllama());
    perPosto.push_back(modelliLMStudio());
    perPosto.push_back(altriModelliAI());
    perPosto.push_back(strumentiDegliAgenti());
    perPosto.push_back(strumentoProgetti(ultima, progetti));

    AnalisiAI a;
    a.strumenti = strumentiDaMostrare(std::move(perPosto));
    // The date marks the end of the build, not its start.
    a.data = Momento::adesso();
    a.durata = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    return a;
}

}  // namespace velto
