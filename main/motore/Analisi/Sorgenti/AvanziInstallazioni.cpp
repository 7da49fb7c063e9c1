/*
 * Offers what installations leave on the disk, in three independent steps that append to the same
 * list: known leftover folders of updates and installers, macOS installer apps, and large entries
 * of the shared users' folder. The first step is the one that may meet folders this process cannot
 * read, so it falls back on the sizes measured by the helper and marks its items as needing the
 * password. Its folders are deleted outright, while the finds of the other two steps go to the
 * trash.
 */
#include "motore/Analisi/Sorgenti/AvanziInstallazioni.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "motore/Analisi/AnalisiProfonda.h"
#include "motore/Analisi/Sorgenti/CacheDiSistema.h"
#include "motore/Analisi/Sorgenti/LimitiSorgenti.h"
#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Analisi/TestiAnalisi.h"
#include "motore/Analisi/TestiSorgentiFile.h"
#include "piattaforma/Luoghi.h"

namespace velto {
namespace {

// The bytes of a folder the app cannot read, from the helper's measure.
std::optional<std::int64_t> byteDallAiutante(const ContestoCorsa& corsa, const std::string& sistema) {
    // The helper's answer is a bare list of numbers, matched to folders by position in
    // cartelleDaPesare(). The path must therefore be spelled exactly as in that list, without the
    // system root that luoghi() may put before it. No helper, a wait that runs out, an unknown
    // path, a short list or a negative number all mean that the size is unknown.
    if (!corsa.pesiSistema) return std::nullopt;
    const auto pesi = corsa.pesiSistema->attendi(attesaPesiSistemaSecondi());
    if (!pesi) return std::nullopt;
    const auto& elenco = cartelleDaPesare();
    const auto it = std::find(elenco.begin(), elenco.end(), sistema);
    const auto posizione = static_cast<std::size_t>(it - elenco.begin());
    if (it == elenco.end() || posizione >= pesi->size() || (*pesi)[posizione] < 0) return std::nullopt;
    return (*pesi)[posizione];
}

void guardaCartelleAvanzi(const ContestoCorsa& corsa, VociDellaCorsa& voci) {
    static const std::pair<const char*, const char*> righe[] = {
        {"/System/Volumes/Data/.adobeTemp", titoloResiduiAdobe},
        {"/System/Volumes/Data/macOS Install Data", titoloAvanziAggiornamentoSistema},
        {"/macOS Install Data", titoloAvanziAggiornamentoSistema}};
    // Two rows can lead to the same folder by different paths. The resolved path is remembered, so
    // the folder is offered and counted once; if resolving fails, the plain path stands in for it.
    std::set<std::string> visti;
    for (const auto& [sistema, titolo] : righe) {
        const std::string p = luoghi().diSistema(sistema).string();
        struct stat st {};
        // lstat looks at the entry itself, so a link is not mistaken here for the folder it leads
        // to.
        if (::lstat(p.c_str(), &st) != 0) continue;
        std::error_code ec;
        const std::string risolto = std::filesystem::weakly_canonical(p, ec).string();
        if (!visti.insert(ec ? p : risolto).second) continue;
        // A link is not the leftover itself: removing it frees nothing, and
        // the folder it leads to is judged by its own row.
        if (haTipoFile(p, TipoFile::collegamentoSimbolico)) continue;

        std::optional<std::int64_t> byte;
        if (const auto peso = pesaPercorso(p)) byte = peso->liberabile;
        else byte = byteDallAiutante(corsa, sistema);
        // With neither measure available the user gets a warning instead of an item, since an item
        // would have to show a size nobody knows.
        if (!byte) {
            voci.avvisa(testoNonSiMisuraSenzaPassword(p));
            continue;
        }
        const auto data = ultimaModifica(p, 1);
        const auto giorni = giorniDa(data);
        Ritrovamento r;
        r.grado = 1;
        r.gruppo = gruppoAvanziInstallazioni;
        r.titolo = titolo;
        r.percorsi = {p};
        r.byte = byte;
        r.spiegazione = spiegaAvanziInstallazioni;
        r.cosaPerdi = perdiAvanziInstallazioni;
        r.azione = VoceSpazio::Azione::elimina();
        // A folder touched recently, or one whose date cannot be read, is still offered but not
        // recommended.
        r.consigliato = giorni && *giorni >= limiti::etaAvanziGiorni;
        r.password = true;
        r.data = data;
        voci.aggiungi(std::move(r));
    }
}

void guardaInstaller(VociDellaCorsa& voci) {
    const std::string applicazioni = luoghi().diSistema("/Applications").string();
    for (const auto& nome : elencaCartella(applicazioni)) {
        // Both ends of the name must match: "Install macOS Sonoma.app" is taken, "Install macOS
        // Sonoma.dmg" is not.
        if (!nome.starts_with("Install macOS") || !nome.ends_with(".app")) continue;
        const std::string p = applicazioni + "/" + nome;
        const auto peso = pesaPercorso(p);
        if (!peso) continue;
        Ritrovamento r;
        r.grado = 1;
        r.gruppo = gruppoAvanziInstallazioni;
        r.titolo = titoloInstallerSistema(nome);
        r.percorsi = {p};
        r.byte = peso->liberabile;
        r.spiegazione = spiegaInstallerSistema;
        r.cosaPerdi = perdiInstallerSistema;
        r.azione = VoceSpazio::Azione::cestino();
        r.data = dataModifica(p);
        voci.aggiungi(std::move(r));
    }
}

void guardaCartellaCondivisa(VociDellaCorsa& voci) {
    const std::string condivisa = luoghi().diSistema("/Users/Shared").string();
    for (const auto& nome : elencaCartella(condivisa)) {
        if (nome.starts_with(".")) continue;
        const std::string p = condivisa + "/" + nome;
        // Links are passed over, because trashing one would not free the space of what it points
        // to.
        if (haTipoFile(p, TipoFile::collegamentoSimbolico)) continue;
        const auto peso = pesaPercorso(p);
        // The contents of this folder are unknown to the program, so just the entries at or above
        // the threshold are shown, under the group of things to check and with no recommendation
        // set here.
        if (!peso || peso->liberabile < limiti::sogliaCondivisaByte) continue;
        Ritrovamento r;
        r.grado = 3;
        r.gruppo = gruppoDaVerificare;
        r.titolo = titoloCartellaCondivisa(nome);
        r.percorsi = {p};
        r.byte = peso->liberabile;
        r.spiegazione = spiegaCartellaCondivisa;
        r.cosaPerdi = perdiCartellaCondivisa;
        r.azione = VoceSpazio::Azione::cestino();
        r.data = ultimaModifica(p, 1);
        voci.aggiungi(std::move(r));
    }
}

}  // namespace

void guardaAvanziInstallazioni(const ContestoCorsa& corsa, VociDellaCorsa& voci) {
    guardaCartelleAvanzi(corsa, voci);
    guardaInstaller(voci);
    guardaCartellaCondivisa(voci);
}

}  // namespace velto
