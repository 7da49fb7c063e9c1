/*
 * Two independent searches end in items for the Trash, all handed to the collector in corsa.voci.
 * guardaInstallerVecchi starts from installers already found, groups them, and passes each group
 * of two or more to aggiungiVersioniVecchie. guardaDownload lists the downloads folders itself,
 * weighs each direct entry, and splits big ones from small ones. The first search leaves out
 * whatever lies under a downloads folder, so no file is offered by both.
 */
#include "motore/Analisi/Sorgenti/InstallerEDownload.h"

#include <algorithm>
#include <map>
#include <regex>

#include "motore/Analisi/PercorsoIntoccabile.h"
#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/Sorgenti/GiroFileUtente.h"
#include "motore/Analisi/Sorgenti/LimitiFileUtente.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Analisi/TestiSorgentiFile.h"
#include "motore/Analisi/UtilitaSorgenti.h"
#include "motore/Analisi/AnalisiProfondaInterna.h"
#include "piattaforma/CartelleXdg.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

// FileTrovato::tempo counts seconds from 1970 while Momento counts from another origin, so the
// fixed distance between the two is taken off.
Momento momentoDa(double secondiDal1970) { return Momento{secondiDal1970 - Momento::differenza1970}; }
// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole text comes back.
std::string ultimoNome(const std::string& p) { return p.substr(p.rfind('/') + 1); }

// Needs at least two files: the newest is taken out, and the last of the rest is still read for
// the date. The group comes by value because it is sorted and shortened here. With three files the
// latest is kept and two are offered.
void aggiungiVersioniVecchie(const CorsaDelGiro& corsa, const std::string& cartella, std::vector<FileTrovato> gruppo) {
    // Newest means the latest time, not the highest version in the name. The sort is stable, so
    // among equal times the file that came last in the input is the one kept.
    std::stable_sort(gruppo.begin(), gruppo.end(),
                     [](const FileTrovato& a, const FileTrovato& b) { return a.tempo < b.tempo; });
    const FileTrovato recente = gruppo.back();
    gruppo.pop_back();
    Ritrovamento r;
    r.grado = 3;
    r.gruppo = gruppoInstallerVecchi;
    r.gruppoNellIdentificativo = gruppoInstallerVecchiNegliIdentificativi;
    r.titolo = titoloVersioniVecchie(gruppo.size(), nomeSenzaEquivoci(relativoACasa(cartella, corsa.casa)));
    std::int64_t byte = 0;
    for (const auto& f : gruppo) {
        r.percorsi.push_back(f.percorso);
        byte += f.byte;
    }
    r.byte = byte;
    r.spiegazione = spiegaVersioniVecchie(ultimoNome(recente.percorso));
    r.cosaPerdi = perdiVersioniVecchie;
    r.azione = VoceSpazio::Azione::cestino();
    // The newest file has already left the group, so this is the date of the newest one offered.
    r.data = momentoDa(gruppo.back().tempo);
    r.tengo = recente.percorso;
    corsa.voci->aggiungi(std::move(r));
}

// Each kind in its own words: only a package or an AppImage is a program's
// installer, whose use ends once the program is in.
std::string spiegaDownloadGrande(const std::string& tipo, std::int64_t giorni) {
    if (tipo == "installer") return spiegaInstallerScaricato;
    if (tipo == "immagini disco") return spiegaImmagineDiscoScaricata;
    if (tipo == "archivi") return spiegaArchivioScaricato;
    return spiegaFileInDownload(tipo, giorni);
}

// Running totals for the small entries of one kind. The date stays empty until an entry with a
// known change date arrives.
struct GruppoDownload {
    std::int64_t byte = 0;
    std::vector<std::string> percorsi;
    std::optional<Momento> data;
};

// One downloads folder: the big files each an item, the small ones grouped by kind.
void guardaCartellaDownload(const CorsaDelGiro& corsa, const std::string& d) {
    if (eRiservata(d) || !haTipoFile(d, TipoFile::cartella)) return;
    std::vector<std::string> nomi = elencaCartella(d);
    // Sorted by name, so the items and the paths inside a group don't depend on the order in which
    // the disk lists them.
    std::sort(nomi.begin(), nomi.end());
    std::map<std::string, GruppoDownload> piccoli;
    for (const auto& nome : nomi) {
        if (nome.starts_with(".")) continue;
        const std::string p = d + "/" + nome;
        if (haTipoFile(p, TipoFile::collegamentoSimbolico)) continue;
        const auto peso = pesaPercorso(p);
        // An entry that can't be weighed, or that would free no byte, gets no item.
        if (!peso || peso->liberabile < 1) continue;
        const auto modifica = dataModifica(p);
        // Either date may be missing. The later of the two dates a big entry; the groups of small
        // ones use the change date alone.
        std::vector<Momento> date;
        if (modifica) date.push_back(*modifica);
        if (const auto uso = ultimoUsoSpotlight(p)) date.push_back(*uso);
        const auto ultima = dataPiuRecente(date);
        // A folder is its own kind whatever its name; only the other entries are told apart by
        // name.
        const std::string tipo = haTipoFile(p, TipoFile::cartella) ? "cartelle" : tipoInstaller(nome);
        // The limit itself counts as big: 104857600 bytes make an item, 104857599 join the group
        // of their kind.
        if (peso->liberabile >= limiti::sogliaDownloadGrandeByte) {
            Ritrovamento r;
            r.grado = 3;
            r.gruppo = "Download";
            r.titolo = nome;
            r.percorsi = {p};
            r.byte = peso->liberabile;
            // With no known date the entry counts as zero days old.
            r.spiegazione = spiegaDownloadGrande(tipo, giorniDa(ultima).value_or(0));
            r.cosaPerdi = perdiUnoNelCestino;
            r.azione = VoceSpazio::Azione::cestino();
            r.consigliato = tipo == "installer";
            r.data = ultima;
            corsa.voci->aggiungi(std::move(r));
            continue;
        }
        GruppoDownload& g = piccoli[tipo];
        g.byte += peso->liberabile;
        g.percorsi.push_back(p);
        if (modifica && (!g.data || *modifica > *g.data)) g.data = modifica;
    }
    for (auto& [tipo, g] : piccoli) {
        Ritrovamento r;
        r.grado = 3;
        r.gruppo = "Download";
        // The count is read before the paths are moved out just below; in the other order the
        // title would count none.
        r.titolo = titoloDownloadPiccoli(tipo, g.percorsi.size());
        r.percorsi = std::move(g.percorsi);
        r.byte = g.byte;
        r.spiegazione = spiegaDownloadPiccoli(tipo);
        r.cosaPerdi = perdiNelCestino;
        r.azione = VoceSpazio::Azione::cestino();
        r.consigliato = tipo == "installer";
        r.data = g.data;
        corsa.voci->aggiungi(std::move(r));
    }
}

}  // namespace

void guardaInstallerVecchi(const CorsaDelGiro& corsa, const std::vector<FileTrovato>& installer) {
    // A dotted number such as 2.1, or one of these words in any case. One path in the group that
    // fails the check drops the whole group, so files that merely end up with the same shortened
    // name are left alone.
    static const std::regex versione(R"((\d+\.\d+|install|setup|update|beta|release))", std::regex::icase);
    std::vector<std::string> download;
    // The closing slash keeps a neighbour such as "Downloads-old" from passing for the downloads
    // folder.
    for (const auto& c : cartelleUtente(luoghi(), CartellaUtente::scaricati)) download.push_back(c.string() + "/");
    const auto inDownload = [&](const std::string& p) {
        return std::any_of(download.begin(), download.end(), [&](const std::string& d) { return p.starts_with(d); });
    };
    std::map<std::string, std::vector<FileTrovato>> gruppi;
    for (const auto& f : installer) {
        if (percorsoIntoccabile(f.percorso) || inDownload(f.percorso)) continue;
        const std::string cartella = f.percorso.substr(0, f.percorso.rfind('/'));
        // The folder is part of the key, so installers are compared only with others in the same
        // folder.
        gruppi[cartella + "|" + nomeSenzaVersione(ultimoNome(f.percorso))].push_back(f);
    }
    for (auto& [chiave, gruppo] : gruppi) {
        // A lone installer has no newer one beside it, and aggiungiVersioniVecchie can't work on
        // fewer than two.
        if (gruppo.size() < 2) continue;
        std::vector<std::string> percorsi;
        for (const auto& f : gruppo) percorsi.push_back(f.percorso);
        if (!nomiTuttiCorrispondono(percorsi, versione)) continue;
        aggiungiVersioniVecchie(corsa, chiave.substr(0, chiave.find('|')), std::move(gruppo));
    }
}

// Each downloads folder is handled by itself, so small entries of one kind in two folders make two
// items.
void guardaDownload(const CorsaDelGiro& corsa) {
    for (const auto& c : cartelleUtente(luoghi(), CartellaUtente::scaricati)) guardaCartellaDownload(corsa, c.string());
}

}  // namespace velto
