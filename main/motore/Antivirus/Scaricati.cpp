/*
 * Walks the user's download and desktop folders for recently changed files of certain types, then
 * turns the finds into rows for the report. cerca fills one shared list of Trovato, which
 * controllaScaricati sorts by date and goes through once, asking the given FontiProvenienza for
 * each file's site and mark. The sources are passed in as functions, so the same logic runs on the
 * system's records or on any others. The level of the first row depends on whether a script has a
 * known site.
 */
#include "motore/Antivirus/Scaricati.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "motore/Analisi/AlberoFts.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Antivirus/LimitiAntivirus.h"
#include "motore/Antivirus/TestiControlli.h"
#include "motore/Formato/FormatoData.h"
#include "piattaforma/CartelleXdg.h"
#include "piattaforma/ClienteHttps.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Minuscolo.h"
#include "piattaforma/ProvenienzaFile.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

using Livello = ControlloMac::Livello;
constexpr GruppoControllo gruppoScaricati = GruppoControllo::fileScaricati;
constexpr std::size_t massimeRigheScaricati = 40;

// Tested in this order: the macOS installers and scripts, then Linux's packages.
constexpr std::array<std::string_view, 14> tipiCercati = {".pkg",  ".mpkg", ".dmg",      ".command", ".sh",
                                                           ".tool", ".terminal", ".scpt", ".jar",     ".app",
                                                           ".workflow", ".deb", ".rpm",   ".appimage"};
// A subset of tipiCercati: an ending found only here would never be reached, since cerca tests the
// longer list first.
constexpr std::array<std::string_view, 5> tipiCopioni = {".command", ".sh", ".tool", ".terminal", ".scpt"};

// profondita counts levels below cartella: 1 takes only its direct entries, 2 also those of its
// subfolders.
struct Luogo {
    std::string cartella;
    int profondita;
};

struct Trovato {
    std::string percorso;
    Momento modifica;
    bool copione;
};

// Gives a pointer into the array passed in, so that array must outlive the result; null means no
// ending fits. The endings are lower case and the comparison is exact, so nome must be made lower
// case first.
template <std::size_t N>
const std::string_view* tipoDi(const std::array<std::string_view, N>& tipi, std::string_view nome) {
    const auto it = std::find_if(tipi.begin(), tipi.end(), [&](std::string_view t) { return nome.ends_with(t); });
    return it == tipi.end() ? nullptr : &*it;
}

// An entry's depth is its count of path components minus the folder's. With depth 2 on
// "/home/u/Downloads", "a/b.deb" is found at depth 2, while a folder "a/b" is looked at but not
// entered.
void cerca(const Luogo& luogo, Momento limite, std::vector<Trovato>& trovati) {
    AlberoFts albero(luogo.cartella);
    const int base = componentiDelPercorso(luogo.cartella);
    while (FTSENT* voce = albero.prossimo()) {
        // fts reports a folder a second time after its contents; without this an ".app" folder
        // would be listed twice.
        if (voce->fts_info == FTS_DP) continue;
        const std::string percorso(voce->fts_path, voce->fts_pathlen);
        const int profondita = componentiDelPercorso(percorso) - base;
        if (profondita <= 0) continue;
        const std::string nome = minuscolo(std::string_view(voce->fts_name, voce->fts_namelen));
        if (const auto* tipo = tipoDi(tipiCercati, nome)) {
            const auto data = dataModifica(percorso);
            // An entry whose date cannot be read is left out. The ending just found is itself
            // tested against the script endings, so ".sh" gives copione true and ".deb" false.
            if (data && *data > limite) trovati.push_back({percorso, *data, tipoDi(tipiCopioni, *tipo) != nullptr});
        }
        // This comes after the match on purpose: an ".app" or ".workflow" folder is recorded as
        // one find, then skipped, so the scripts inside it do not become finds of their own.
        if (voce->fts_info == FTS_D &&
            (profondita >= luogo.profondita || nome.ends_with(".app") || nome.ends_with(".workflow")))
            albero.salta(voce);
    }
}

std::optional<std::string> ospite(const std::string& indirizzo) {
    auto parti = partiIndirizzo(indirizzo);
    if (!parti || parti->host.empty()) return std::nullopt;
    return std::move(parti->host);
}

}  // namespace

FontiProvenienza fontiDiSistema() { return {indirizziDiProvenienza, segnoDiQuarantena}; }

std::optional<std::string> sitoDiProvenienza(const std::string& percorso, const FontiProvenienza& fonti) {
    for (const auto& indirizzo : fonti.indirizzi(percorso))
        if (auto h = ospite(indirizzo)) return h;
    return std::nullopt;
}

std::vector<ControlloMac> controllaScaricati(const FontiProvenienza& fonti) {
    const Momento limite = Momento::da(orologio().adesso() - std::chrono::seconds(static_cast<std::int64_t>(
                                                                 limitiAntivirus::etaMassimaArriviSecondi)));
    std::vector<Trovato> trovati;
    for (const auto& c : cartelleUtente(luoghi(), CartellaUtente::scaricati)) cerca(Luogo{c.string(), 2}, limite, trovati);
    for (const auto& c : cartelleUtente(luoghi(), CartellaUtente::scrivania)) cerca(Luogo{c.string(), 1}, limite, trovati);
    // Newest first, because the details are cut to a maximum and the oldest should be the ones to
    // go. Being stable, the sort leaves equal dates in the order of the walk, downloads before
    // desktop.
    std::stable_sort(trovati.begin(), trovati.end(), [](const Trovato& a, const Trovato& b) { return a.modifica > b.modifica; });
    std::vector<std::string> dettagli, senzaSegno;
    std::size_t copioniDaInternet = 0;
    for (const auto& t : trovati) {
        const std::string mostrato = nomeSenzaEquivoci(conTilde(t.percorso));
        const auto sito = sitoDiProvenienza(t.percorso, fonti);
        // Only files with a known site can count as scripts from the internet or as lacking the
        // mark; a script with no recorded address stays a plain find. For the mark, a size of zero
        // or less means it is absent, while no value at all means nothing can be concluded.
        if (sito) {
            if (t.copione) ++copioniDaInternet;
            // Only where the system marks downloads does a missing mark mean it was taken off.
            if (const auto segno = fonti.segno(t.percorso); segno && *segno <= 0)
                senzaSegno.push_back(mostrato + " · da " + nomeSenzaEquivoci(*sito));
        }
        dettagli.push_back(mostrato + " · " + dataAbbreviata(t.modifica.istante()) + " · " +
                           (sito ? "da " + nomeSenzaEquivoci(*sito) : senzaSitoDiProvenienza));
    }
    std::string spiegazione = notaInstallerECopioni;
    if (copioniDaInternet > 0)
        spiegazione += notaCopioniDaInternet(copioniDaInternet);
    // Three finds with one script from a known site give attenzione; three finds without such a
    // script give info; an empty list gives ok.
    const Livello livello = copioniDaInternet > 0 ? Livello::attenzione : trovati.empty() ? Livello::ok : Livello::info;
    // The count comes from trovati and the limit applies to the details alone, so 55 finds still
    // read "55".
    std::vector<ControlloMac> righe{{gruppoScaricati, titoloInstallerECopioni, livello,
                                     trovati.empty() ? "nessuno" : std::to_string(trovati.size()), spiegazione,
                                     prime(dettagli, massimeRigheScaricati)}};
    // These files are also among the first row's details; here the list is given in full, without
    // the limit.
    if (!senzaSegno.empty())
        righe.push_back({gruppoScaricati, titoloSenzaSegnoDiProvenienza, Livello::attenzione,
                         std::to_string(senzaSegno.size()),
                         notaSenzaSegnoDiProvenienza,
                         senzaSegno});
    return righe;
}

}  // namespace velto
