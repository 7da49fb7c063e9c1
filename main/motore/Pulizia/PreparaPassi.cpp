/*
 * Turns chosen items into steps by a chain of checks in which the first objection writes the skip
 * reason and ends the chain. The disk is only looked at here, never changed. Skipped steps stay in
 * the list and are sorted with the others, so a caller separates them afterwards. App names are
 * compared in lowercase, which is why the caller's set must already hold them that way.
 */
#include "motore/Pulizia/PreparaPassi.h"

#include <sys/stat.h>

#include <algorithm>

#include "motore/Analisi/PercorsoIntoccabile.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Analisi/AppDesktopAperte.h"
#include "motore/Pulizia/TestiPulizia.h"
#include "piattaforma/Minuscolo.h"

namespace velto {
namespace {

bool eLaChat(const std::string& app) { return minuscolo(app).find("claude") != std::string::npos; }

bool esiste(const std::string& percorso) {
    struct stat st{};
    return ::lstat(percorso.c_str(), &st) == 0;   // a dangling link still counts
}

PassoPulizia passoDi(const VoceSpazio& voce, const std::set<std::string>& appAperte,
                     const ProgrammaAttivo& programmaAttivo) {
    PassoPulizia passo{voce, {}, std::nullopt};
    if (voce.esclusa) {
        passo.salto = inUsoEsclusa;
        return passo;
    }
    // The item keeps its own spelling for the message and is lowercased only for the lookup: "Foo"
    // matches "foo" in the set, and the reason reads "Foo".
    if (voce.appChiusa && voce.app && appAperte.contains(minuscolo(*voce.app))) {
        passo.salto = *voce.app + (eLaChat(*voce.app) ? eLaChatStessa : eAncoraAperta);
        return passo;
    }
    if (auto n = programmaAttivo ? programmaAttivo(voce.inUsoDa) : std::nullopt) {
        passo.salto = *n + staLavorandoAdesso;
        return passo;
    }
    // A command works without paths, so its step leaves with `esistenti` empty and no skip reason;
    // the check for vanished paths below would otherwise skip it.
    if (voce.azione.caso == VoceSpazio::Azione::Caso::comando) return passo;
    // One protected path skips the whole item, even when its other paths could go. This runs
    // before the existence check, so a protected path is named even if it is already gone.
    for (const auto& p : voce.percorsi) {
        if (percorsoIntoccabile(p)) {
            passo.salto = "percorso protetto: " + p;
            return passo;
        }
    }
    for (const auto& p : voce.percorsi) {
        if (esiste(p)) passo.esistenti.push_back(p);
    }
    // Missing paths drop out silently while one remains: an item with three paths and one left is
    // still a step to do.
    if (passo.esistenti.empty()) passo.salto = motivoNonCePiu;
    return passo;
}

}  // namespace

std::vector<PassoPulizia> preparaPassiPulizia(const std::vector<VoceSpazio>& voci,
                                              const std::set<std::string>& appAperte,
                                              const ProgrammaAttivo& programmaAttivo) {
    std::vector<PassoPulizia> passi;
    passi.reserve(voci.size());
    for (const auto& v : voci) passi.push_back(passoDi(v, appAperte, programmaAttivo));
    // Steps equal in grade, group and size keep the order of `voci`, so the list shown and the
    // list run do not shuffle between ties.
    std::stable_sort(passi.begin(), passi.end(), [](const PassoPulizia& a, const PassoPulizia& b) {
        if (a.voce.grado != b.voce.grado) return a.voce.grado < b.voce.grado;
        if (a.voce.gruppo != b.voce.gruppo) return a.voce.gruppo < b.voce.gruppo;
        return a.voce.byte > b.voce.byte;
    });
    return passi;
}

std::vector<std::string> appAncoraAperte(const std::vector<VoceSpazio>& voci, const std::set<std::string>& appAperte) {
    // The set both sorts and merges: two items that need the same app closed give one name.
    std::set<std::string> nomi;
    for (const auto& v : voci) {
        if (!v.appChiusa || !v.app) continue;
        if (appAperte.contains(minuscolo(*v.app)) && !eLaChat(*v.app)) nomi.insert(*v.app);
    }
    return {nomi.begin(), nomi.end()};
}

std::vector<std::string> appAncoraAperte(const std::vector<VoceSpazio>& voci) {
    return appAncoraAperte(voci, appAperteDaControllare());
}

std::set<std::string> appAperteDaControllare() {
    auto aperte = nomiAppAperte();
    aperte.merge(nomiAppDesktopAperte());
    return aperte;
}

std::string valorePasso(const VoceSpazio& voce) {
    if (!voce.daPesare) return testoByte(voce.byte);
    if (voce.byte < sogliaDaPesareByte) return valoreDaPesare;
    return piuDi + testoByte(voce.byte);
}

}  // namespace velto
