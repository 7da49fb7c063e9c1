/*
 * Finds the home folders that hold agent instruction files and, in the other direction, climbs
 * from a path to the nearest folder with an agent marker. The search collects the parent of each
 * matching file in a set, which removes duplicates, then reduces the set to its outermost folders.
 * The climb does not use that result: it checks the disk itself, against its own list of markers.
 */
#include "motore/SpazzaturaAI/ProgettiAgente.h"

#include <array>
#include <string_view>

#include "motore/Analisi/AlberoFts.h"
#include "motore/SpazzaturaAI/AiutantiScanner.h"
#include "motore/SpazzaturaAI/AnalisiAI.h"
#include "motore/SpazzaturaAI/LimitiSpazzaturaAI.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

constexpr std::array<std::string_view, 3> fileDiIstruzioni{"CLAUDE.md", "AGENTS.md", ".cursorrules"};

bool fileDiIstruzioniNome(std::string_view nome) {
    for (const std::string_view f : fileDiIstruzioni)
        if (nome == f) return true;
    return false;
}

// Folders the desktop search would not index: hidden ones, the Library at the
// top of the home, installed packages and Claude Code's own folder.
bool cartellaDaSaltare(std::string_view nome, short livello) {
    return nome.starts_with(".") || nome == "node_modules" || (livello == 1 && nome == "Library");
}

}  // namespace

std::vector<std::string> progettiConAgente() {
    const std::string casa = casaAI();
    std::set<std::string> cartelle;
    AlberoFts albero(casa);
    std::int64_t visti = 0;
    while (FTSENT* e = albero.prossimo()) {
        // The limit counts every entry the walk returns, not just matches. Reaching it ends the
        // search, and the folders found so far are still returned.
        if (++visti > limitiAI::massimoVociRicercaProgetti) break;
        if (e->fts_level == 0) continue;
        const std::string_view nome(e->fts_name, e->fts_namelen);
        switch (e->fts_info) {
            case FTS_D:
                // Level 1 is a direct child of the home. A folder at the depth limit is seen but
                // not entered.
                if (cartellaDaSaltare(nome, e->fts_level) || e->fts_level >= limitiAI::profonditaRicercaProgetti)
                    albero.salta(e);
                break;
            case FTS_F:
            case FTS_SL:
            case FTS_SLNONE:
                // Level 2 or deeper: an instruction file lying directly in the home would
                // otherwise make the whole home a project and swallow all the others.
                if (fileDiIstruzioniNome(nome) && e->fts_level >= 2) {
                    const std::string percorso(e->fts_path, e->fts_pathlen);
                    // This break leaves the switch only; the walk goes on with the next entry.
                    if (!eUtf8Valido(percorso)) break;
                    // Cuts the name and the slash before it: "/Users/x/app/CLAUDE.md" has 22
                    // characters, minus 9 and 1 leaves "/Users/x/app".
                    cartelle.insert(percorso.substr(0, percorso.size() - nome.size() - 1));
                }
                break;
            default:
                break;
        }
    }
    return soloCartelleEsterne(cartelle);
}

std::optional<std::string> radiceProgettoAgente(const std::string& percorso) {
    const std::string casa = casaAI();
    // The climb starts at the parent, so the path itself is not tested. Without a slash this is
    // empty and the loop does not run.
    std::string f = percorso.substr(0, percorso.rfind('/') == std::string::npos ? 0 : percorso.rfind('/'));
    // The slash after the home keeps out siblings with a longer name, and ensures that the rfind
    // below has a slash to cut at.
    while (f.size() > casa.size() && f.starts_with(casa + "/")) {
        for (const std::string_view segno : segniDiAgente)
            if (esiste(f + "/" + std::string(segno))) return f;
        f.erase(f.rfind('/'));
    }
    return std::nullopt;
}

std::vector<std::string> soloCartelleEsterne(const std::set<std::string>& cartelle) {
    std::vector<std::string> esterne;
    // Comparing neighbours in the set would not be enough: "/a", "/a-b", "/a/c" sort in this
    // order, so "/a/c" does not follow its parent. For "/a/b/c" the loop looks up "/a/b", then
    // "/a", and stops at the leading slash.
    for (const std::string& c : cartelle) {
        // Only a folder above `c` can be a prefix followed by "/": look each one up.
        bool dentroAltra = false;
        for (std::size_t barra = c.rfind('/'); barra != std::string::npos && barra > 0 && !dentroAltra;
             barra = c.rfind('/', barra - 1))
            dentroAltra = cartelle.contains(c.substr(0, barra));
        if (!dentroAltra) esterne.push_back(c);
    }
    return esterne;
}

}  // namespace velto
