/*
 * Finds programs worth scanning from two sources: the process table, and a folder walked to a
 * limited depth. Both give back plain paths and keep no state between calls. The walk puts the
 * cheap tests first and opens a file only when its type, the cap and its mode allow it.
 */
#include "motore/Antivirus/ProgrammiTrovati.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <set>
#include <string_view>

#include "motore/Analisi/AlberoFts.h"
#include "motore/Antivirus/InizioFile.h"
#include "motore/Antivirus/TestiControlli.h"
#include "piattaforma/Processi.h"

namespace velto {
namespace {

constexpr std::array<std::string_view, 5> cartelleDelSistema = {"/System/", "/usr/", "/sbin/", "/bin/",
                                                                "/Library/Apple/"};
constexpr std::array<std::string_view, 4> pacchettiDaSaltare = {".app", ".framework", ".bundle", ".plugin"};
constexpr std::size_t massimoProgrammi = 40;

}  // namespace

std::vector<std::string> programmiInEsecuzione() {
    const TabellaProcessi tabella;
    std::set<std::string> programmi;
    // A process table that cannot be read counts as an empty one, so the result is empty rather
    // than an error.
    for (const int pid : tabella.elenco().value_or(std::vector<int>{})) {
        const auto eseguibile = tabella.eseguibile(pid);
        if (!eseguibile || eseguibile->empty()) continue;
        if (std::any_of(cartelleDelSistema.begin(), cartelleDelSistema.end(),
                        [&](std::string_view c) { return eseguibile->starts_with(c); }))
            continue;
        programmi.insert(*eseguibile);
    }
    return {programmi.begin(), programmi.end()};
}

std::vector<std::string> programmiInCartella(const std::string& cartella, int profondita) {
    std::vector<std::string> programmi;
    AlberoFts albero(cartella);
    const int base = componentiDelPercorso(cartella);
    while (FTSENT* voce = albero.prossimo()) {
        const std::string percorso(voce->fts_path, voce->fts_pathlen);
        if (voce->fts_info == FTS_D) {
            const std::string_view nome(voce->fts_name, voce->fts_namelen);
            const bool pacchetto = std::any_of(pacchettiDaSaltare.begin(), pacchettiDaSaltare.end(),
                                               [&](std::string_view e) { return nome.ends_with(e); });
            // With "/tmp" and a depth of 2, files in /tmp/a are seen, but /tmp/a/b is two
            // components below the base and is skipped with its contents. Level 0 is the starting
            // folder, which is walked even when its own name ends in ".app".
            if (componentiDelPercorso(percorso) - base >= profondita || (voce->fts_level > 0 && pacchetto)) albero.salta(voce);
            continue;
        }
        if (voce->fts_info != FTS_F || programmi.size() >= massimoProgrammi) continue;
        // One execute bit is enough, whether the owner's, the group's or the others'.
        if ((voce->fts_statp->st_mode & 0111) == 0) continue;
        if (fileIniziaComeProgramma(percorso, false)) programmi.push_back(percorso);
    }
    return programmi;
}

}  // namespace velto
