/*
 * Sifts the tour's large files and turns each one that passes into a grade 3 item for the Trash.
 * Path tests come first, then age, then the weighing, so a file turned down early is never
 * weighed. The set of paths already held is gathered once, before the loop, and does not grow with
 * the items added here, so a path should come only once in `candidati`.
 */
#include "motore/Analisi/Sorgenti/FileNonAperti.h"

#include <array>
#include <set>
#include <string_view>

#include "motore/Analisi/PercorsoIntoccabile.h"
#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/Sorgenti/GiroFileUtente.h"
#include "motore/Analisi/Sorgenti/LimitiFileUtente.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Analisi/TestiSorgentiFile.h"
#include "motore/Analisi/UtilitaSorgenti.h"
#include "motore/Formato/FormatoData.h"

namespace velto {
namespace {

// A file inside one of these lies in a package or a library and is left alone.
constexpr std::array<std::string_view, 12> segniPacchetto{
    ".app/",     ".photoslibrary/", ".musiclibrary/", ".tvlibrary/", ".bundle/", ".framework/",
    ".xcarchive/", ".fcpbundle/",   ".logicx/",       ".band/",      ".lrdata/", ".sparsebundle/"};

// Takes the path relative to the home. "Library/" counts only at its start, while a leading dot
// counts in any component, the file's own name included: "Foto/.cache/a.mov" is caught at its
// second component.
bool nascostoOLibreria(const std::string& relativo) {
    if (relativo.starts_with("Library/")) return true;
    std::size_t i = 0;
    while (i < relativo.size()) {
        const std::size_t fine = std::min(relativo.find('/', i), relativo.size());
        if (fine > i && relativo[i] == '.') return true;
        i = fine + 1;
    }
    return false;
}

bool inUnPacchetto(const std::string& percorso) {
    std::string basso = percorso;
    for (char& c : basso)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // The signs are lower case and end in a slash: "Film.APP/x.mov" matches once lowered, a plain
    // file named "x.app" does not.
    for (std::string_view s : segniPacchetto)
        if (basso.find(s) != std::string::npos) return true;
    return false;
}

}  // namespace

std::string testoDalGiorno(const Momento& data) { return " dal " + dataEstesa(data.istante()); }

void guardaFileNonAperti(const std::string& casa, const std::vector<FileGrande>& candidati, VociDellaCorsa& voci) {
    const std::set<std::string> coperti = percorsiDelleVoci(voci.elenco());
    const std::string prefisso = casa + "/";
    for (const auto& f : candidati) {
        if (!f.percorso.starts_with(prefisso)) continue;
        const std::string relativo = f.percorso.substr(prefisso.size());
        if (nascostoOLibreria(relativo) || inUnPacchetto(f.percorso)) continue;
        if (percorsoIntoccabile(f.percorso) || dentroUnoDi(f.percorso, coperti)) continue;
        // Opened or changed within the year: still in use.
        const auto giorni = giorniDa(f.ultimo);
        // Without a day count, age does not hold the file back.
        if (giorni && *giorni < limiti::giorniNonAperto) continue;
        const std::size_t barra = relativo.rfind('/');
        // "Film/2020/a.mov" gives "Film/2020"; a file directly in the home has no slash and gets
        // "Inizio".
        const std::string cartella = barra == std::string::npos ? "Inizio" : relativo.substr(0, barra);
        const auto peso = pesaPercorso(f.percorso);
        if (!peso) continue;
        Ritrovamento r;
        r.grado = 3;
        r.gruppo = gruppoNonAperti;
        r.titolo = f.percorso.substr(f.percorso.rfind('/') + 1);
        r.percorsi = {f.percorso};
        r.byte = peso->liberabile;
        r.spiegazione =
            spiegaFileNonAperto(f.ultimo ? std::optional(testoDalGiorno(*f.ultimo)) : std::nullopt, cartella);
        r.cosaPerdi = perdiUnoNelCestino;
        r.azione = VoceSpazio::Azione::cestino();
        r.data = f.ultimo;
        voci.aggiungi(std::move(r));
    }
}

}  // namespace velto
