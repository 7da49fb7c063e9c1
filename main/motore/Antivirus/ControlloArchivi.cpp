/*
 * Finds the user's archives, matches the rules against their members inside a sandbox, and sums
 * the outcome up in one row. archiviDaGuardare gathers the paths; controllaArchivi opens them,
 * records their identities, enters the sandbox and from there reads members through the open
 * descriptors. That order must hold: archives are opened by path before the sandbox, and their
 * contents are examined only after it. Tallies collect in Conteggi, from which rigaArchivi builds
 * the row; when the sandbox cannot be entered, rigaArchiviNonAperti supplies it instead.
 */
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <system_error>

#include "motore/Analisi/AlberoFts.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Antivirus/Archivi.h"
#include "motore/Antivirus/CartelleTemporanee.h"
#include "motore/Antivirus/Collegamenti.h"
#include "motore/Antivirus/InizioFile.h"
#include "motore/Antivirus/LimitiAntivirus.h"
#include "motore/Antivirus/MotoreAntivirus.h"
#include "motore/Antivirus/ProtocolloScansione.h"
#include "motore/Antivirus/TestiScansione.h"
#include "piattaforma/CartelleXdg.h"
#include "piattaforma/IdentitaFile.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Orologio.h"
#include "piattaforma/Archivio.h"
#include "piattaforma/Sabbiera.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace fs = std::filesystem;
using namespace limitiAntivirus;

// Judges by the extension alone, without opening anything; callers pass bare names and whole paths
// alike.
bool haEstensioneArchivio(const std::string& nome) {
    static const std::vector<std::string> estensioni{"zip", "jar", "7z",  "rar",  "tar", "tgz", "gz",  "bz2",
                                                     "xz",  "tbz", "tbz2", "txz", "cpio", "xar", "pkg"};
    const std::string e = estensioneMinuscola(nome);
    return !e.empty() && std::find(estensioni.begin(), estensioni.end(), e) != estensioni.end();
}

namespace {

std::vector<std::string> postiPredefiniti() {
    const Luoghi& l = luoghi();
    std::vector<std::string> posti;
    for (const auto& c : cartelleUtente(l, CartellaUtente::scaricati)) posti.push_back(c.string());
    posti.push_back((l.casa / "Library/Containers/com.apple.mail/Data/Library/Mail Downloads").string());
    posti.push_back(l.diSistema("/Users/Shared").string());
    return posti;
}

// Whole seconds of the entry's own modification time, from the walk's lstat.
double secondiModifica(const FTSENT* e) { return static_cast<double>(e->fts_statp->st_mtime); }

void cercaNelPosto(const std::string& posto, std::optional<double> limiteSecondi, std::vector<std::string>& archivi) {
    AlberoFts albero(posto);
    while (FTSENT* e = albero.prossimo()) {
        if (e->fts_info == FTS_D) {
            // The cap stops the descent, not the listing: once it is reached no further subfolder
            // is entered, but files in folders already open are still added, so the total can pass
            // it. Level 0 is the place itself, looked into even when earlier places filled the
            // list.
            if (e->fts_level > 0 && archivi.size() >= sogliaArchiviTrovati) albero.salta(e);
            continue;
        }
        if (e->fts_info != FTS_F && e->fts_info != FTS_SL) continue;
        // Folders were let through above whatever their age, since an old folder can hold a new
        // archive.
        if (limiteSecondi && secondiModifica(e) < *limiteSecondi) continue;
        // A link to an archive inside the places Velto reads is looked into by its real path.
        if (e->fts_info == FTS_SL) {
            const auto c = leggiCollegamento(e->fts_path);
            // Either name may show it: a link "foto" to "a.zip" counts, and so does a link "a.zip"
            // to a file without an extension.
            const bool archivio = c && (haEstensioneArchivio(e->fts_name) || haEstensioneArchivio(c->reale));
            if (archivio && c->dove == Collegamento::Dove::file) archivi.push_back(c->reale);
            continue;
        }
        if (!haEstensioneArchivio(e->fts_name)) continue;
        archivi.emplace_back(e->fts_path);
    }
}

struct Conteggi {
    int aperti = 0;
    int voci = 0;
    std::vector<std::string> cifrati;
    int parziali = 0;
    int illeggibili = 0;
};

// The first condition that holds sets the level, so a find outweighs encrypted archives.
// conTrovati counts archives, not matches: one archive with three matching members counts as 1.
ControlloMac rigaArchivi(const Conteggi& c, std::size_t conTrovati) {
    ControlloMac r;
    r.gruppo = GruppoControllo::archivi;
    r.titolo = titoloDentroGliArchivi;
    // What the limits left shut was not looked at: never the plain "ok".
    r.livello = conTrovati > 0                          ? ControlloMac::Livello::problema
                : !c.cifrati.empty() || c.parziali > 0 ? ControlloMac::Livello::info
                                                        : ControlloMac::Livello::ok;
    r.valore = valoreDentroGliArchivi(conTrovati, c.aperti);
    r.spiegazione = notaDentroGliArchivi;
    r.dettagli.push_back(dettaglioArchiviGuardati(c.aperti, c.voci));
    if (!c.cifrati.empty()) {
        std::string nomi;
        for (std::size_t i = 0; i < c.cifrati.size() && i < massimoNomiCifrati; ++i)
            nomi += (i ? ", " : "") + nomeSenzaEquivoci(c.cifrati[i]);
        r.dettagli.push_back(dettaglioArchiviCifrati(nomi));
    }
    if (c.parziali > 0) r.dettagli.push_back(dettaglioArchiviInParte(c.parziali));
    if (c.illeggibili > 0) r.dettagli.push_back(dettaglioArchiviIlleggibili(c.illeggibili));
    return r;
}

ControlloMac rigaArchiviNonAperti(const std::vector<FileAperto>& archivi) {
    ControlloMac r;
    r.gruppo = GruppoControllo::archivi;
    r.titolo = titoloDentroGliArchivi;
    r.livello = ControlloMac::Livello::attenzione;
    r.valore = valoreArchiviNonAperti;
    r.spiegazione = notaArchiviNonAperti;
    for (std::size_t i = 0; i < archivi.size() && i < massimoNomiCifrati; ++i)
        r.dettagli.push_back(nomeSenzaEquivoci(fs::path(archivi[i].percorso).filename().string()));
    return r;
}

TrovatoAntivirus trovatoDellArchivio(const std::string& percorso, const EsameArchivio& esame,
                                     const std::optional<IdentitaFile>& identita) {
    TrovatoAntivirus t;
    t.percorso = percorso;
    t.identita = identita;
    std::error_code ec;
    // The link itself is examined, not its target, so a path that has meanwhile become a link gets
    // size 0.
    const auto stato = fs::symlink_status(percorso, ec);
    t.byte = !ec && fs::is_regular_file(stato) ? static_cast<std::int64_t>(fs::file_size(percorso, ec)) : 0;
    // A failed file_size returns the largest unsigned value, which the cast turns into -1; here it
    // becomes 0.
    if (ec) t.byte = 0;
    // One entry per rule and member: a rule that matches in two members is listed twice, each time
    // with the place inside the archive.
    for (const auto& voce : esame.trovati)
        for (const auto& regola : voce.regole)
            t.regole.push_back({regola.nome, (regola.descrizione.empty() ? regola.nome : regola.descrizione) +
                                                 " · dentro l'archivio: " + voce.dentro});
    return t;
}

}  // namespace

// Folders given by the caller replace the default places altogether, temporary folders and desktop
// included; a given but empty list therefore yields no archive.
std::vector<std::string> archiviDaGuardare(ModoAntivirus modo, const std::optional<std::vector<std::string>>& cartelle) {
    std::optional<double> limite;
    // Only this mode sets a limit; when it is left empty, cercaNelPosto takes archives whatever
    // their age.
    if (modo == ModoAntivirus::arrivi) limite = secondiDal1970(orologio().adesso()) - etaMassimaArriviSecondi;
    std::vector<std::string> archivi;
    for (const std::string& posto : cartelle.value_or(postiPredefiniti())) cercaNelPosto(posto, limite, archivi);
    if (!cartelle) {
        // The temporary folders through their own bounded walk of this user's files.
        ListaFile temporanei;
        raccogliDalleTemporanee(limite, temporanei);
        for (const std::string& p : temporanei.percorsi)
            if (haEstensioneArchivio(p)) archivi.push_back(p);
        for (const fs::path& scrivania : cartelleUtente(luoghi(), CartellaUtente::scrivania))
            for (const std::string& nome : elencaCartella(scrivania.string()))
                if (haEstensioneArchivio(nome)) archivi.push_back((scrivania / nome).string());
    }
    // The desktop may be the downloads folder, or lie inside it.
    togliDoppioni(archivi);
    return archivi;
}

// Returns early, without setting a row, when there is no archive, no engine or nothing that
// opened. It does not leave the sandbox it enters, so whatever the caller does next has to work
// from there.
ControlloArchivi controllaArchivi(ModoAntivirus modo, const std::optional<std::vector<std::string>>& cartelle,
                                  const std::function<void(std::string_view)>& scriviRiga) {
    ControlloArchivi esito;
    const std::vector<std::string> archivi = archiviDaGuardare(modo, cartelle);
    if (archivi.empty()) return esito;
    const auto motore = MotoreAntivirus::crea(false, ScaricateDa::genitoreOTesto);
    if (!motore) return esito;
    scriviRiga(ScansioneFiglia::rigaAvanzamento(passoGuardoDentroGliArchivi(archivi.size()), 0, 0));
    const std::vector<FileAperto> aperti = apriPrimaDellaSabbiera(archivi);
    if (aperti.empty()) return esito;
    // Each archive as it was opened, the very file its members are read from.
    std::vector<std::optional<IdentitaFile>> identita;
    // Parallel to aperti: index i is the same archive in both lists.
    for (const FileAperto& f : aperti) identita.push_back(identitaDelDescrittore(f.descrittore));
    preparaArchivi();
    if (!entraNellaSabbiera()) {
        // Never opened outside the sandbox, and never passed over as looked into.
        for (const FileAperto& f : aperti) chiudiDescrittore(f.descrittore);
        esito.riga = rigaArchiviNonAperti(aperti);
        return esito;
    }
    Conteggi conteggi;
    conteggi.aperti = static_cast<int>(aperti.size());
    for (std::size_t i = 0; i < aperti.size(); ++i) {
        const FileAperto& f = aperti[i];
        const EsameArchivio esame = esaminaArchivioDalDescrittore(f.descrittore, *motore);
        // Changed while its members were read: no identity, so no move takes another file for it.
        const bool stesso = stessoFile(identita[i], identitaDelDescrittore(f.descrittore));
        // Closed only now, because the second identity just above is still taken from this
        // descriptor.
        chiudiDescrittore(f.descrittore);
        conteggi.voci += esame.voci;
        if (esame.cifrati > 0) conteggi.cifrati.push_back(fs::path(f.percorso).filename().string());
        if (esame.parziale) ++conteggi.parziali;
        // An error after some members were read does not count: an archive that breaks after 5
        // members adds 5 to voci and nothing here.
        if (esame.errore && esame.voci == 0) ++conteggi.illeggibili;
        if (!esame.trovati.empty())
            esito.trovati.push_back(trovatoDellArchivio(f.percorso, esame, stesso ? identita[i] : std::nullopt));
    }
    esito.riga = rigaArchivi(conteggi, esito.trovati.size());
    return esito;
}

}  // namespace velto
