/*
 * Walks the iCloud folder, lets valutaElementoICloud sort the entries into named groups, and makes
 * one item of each group that is large enough. The other cloud folders are only weighed and
 * mentioned in a notice, with no item to act on.
 */
#include "motore/Analisi/Sorgenti/CopieICloud.h"

#include <fts.h>
#include <sys/stat.h>

#include <string>

#include "motore/Analisi/AnalisiProfonda.h"
#include "motore/Analisi/Sorgenti/CacheDiSistema.h"
#include "motore/Analisi/Sorgenti/CestiniEBackup.h"
#include "motore/Analisi/ElementoICloud.h"
#include "motore/Analisi/Sorgenti/LimitiSorgenti.h"
#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Analisi/TestiAnalisi.h"
#include "motore/Formato/FormatoByte.h"
#include "piattaforma/Orologio.h"

namespace velto {
namespace {

VoceAlberoICloud voceDa(const FTSENT* e) {
    VoceAlberoICloud v;
    v.percorso = e->fts_path;
    switch (e->fts_info) {
        case FTS_D: v.genere = VoceAlberoICloud::Genere::cartella; break;
        case FTS_F: v.genere = VoceAlberoICloud::Genere::file; break;
        case FTS_NS:
        case FTS_NSOK:
        case FTS_ERR:
        // For these results the walk may have no valid stat data, so conInfo keeps the block below
        // from reading it.
        case FTS_DNR: v.conInfo = false; break;
        default: break;
    }
    if (v.conInfo && e->fts_statp) {
        // st_blocks counts units of 512 bytes, whatever the block size of the file system.
        v.allocato = static_cast<std::int64_t>(e->fts_statp->st_blocks) * 512;
        v.modifica = static_cast<std::int64_t>(e->fts_statp->st_mtim.tv_sec);
    }
    // No placeholder state exists here: every file that is there counts as downloaded.
    v.senzaDati = false;
    return v;
}

TabellaICloud raccogli(const std::string& radice, double limite) {
    TabellaICloud gruppi;
    std::string inizio = radice;
    // fts_open wants writable strings, hence the copy of the root path. The walk follows no links,
    // stays on one file system and leaves the process's working directory alone.
    char* radici[] = {inizio.data(), nullptr};
    FTS* albero = fts_open(radici, FTS_PHYSICAL | FTS_NOCHDIR | FTS_XDEV, nullptr);
    if (!albero) return gruppi;
    while (FTSENT* e = fts_read(albero)) {
        // Folders come round a second time after their contents; without this they would be
        // evaluated twice.
        if (e->fts_info == FTS_DP) continue;
        // A refused folder is skipped with everything below it.
        if (!valutaElementoICloud(voceDa(e), gruppi, radice, limite) && e->fts_info == FTS_D)
            fts_set(albero, e, FTS_SKIP);
    }
    fts_close(albero);
    return gruppi;
}

void avvisaNuvole(const ContestoCorsa& corsa, VociDellaCorsa& voci) {
    const std::string nuvole = corsa.casa + "/Library/CloudStorage";
    for (const auto& nome : elencaCartella(nuvole)) {
        if (nome.starts_with(".")) continue;
        const auto peso = pesaPercorso(nuvole + "/" + nome);
        if (!peso || peso->liberabile < limiti::sogliaNuvolaByte) continue;
        // The part before the first dash is shown, so "Servizio-Lavoro" gives "Servizio"; a name
        // without a dash is kept whole.
        voci.avvisa(nome.substr(0, nome.find('-')) + ": " + testoByte(peso->liberabile) + scaricatiSulComputer);
    }
}

}  // namespace

void guardaICloud(const ContestoCorsa& corsa, VociDellaCorsa& voci) {
    const std::string radice = corsa.casa + "/Library/Mobile Documents";
    if (!cartellaApribile(radice)) return;
    // Computed once, so that all entries are compared with the same moment.
    const double limite = secondiDal1970(orologio().adesso()) - limiti::dueSettimaneSecondi;
    for (const auto& [nome, gruppo] : raccogli(radice, limite)) {
        if (gruppo.byte < limiti::sogliaGruppoICloudByte) continue;
        Ritrovamento r;
        r.grado = 4;
        r.gruppo = "iCloud Drive";
        r.titolo = nome + " (" + contaElementi(gruppo.percorsi.size()) + ")";
        r.percorsi = gruppo.percorsi;
        r.byte = gruppo.byte;
        r.spiegazione = notaICloudNonAperti;
        r.cosaPerdi = perdiICloud;
        r.azione = VoceSpazio::Azione::alleggerisci();
        r.data = Momento{gruppo.data - Momento::differenza1970};
        voci.aggiungi(std::move(r));
    }
    avvisaNuvole(corsa, voci);
}

}  // namespace velto
