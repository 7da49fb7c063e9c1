/*
 * Finds the newest Mail database, copies it aside, compacts it with sqlite3 and puts the copy back
 * if the result fails its integrity check. The database and its two companion files are handled as
 * one set, because recent changes may still sit in the write-ahead log. Errors travel as text in
 * the result, next to the sizes before and after. The copy must be complete before the compaction
 * starts, as it is the only way back.
 */
#include "motore/Rimedi/RiparaMail.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Pulizia/Registro.h"
#include "motore/Rimedi/TestiRimedi.h"
#include "motore/Sistema/Comandi.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/StrumentiDiSistema.h"
#include "piattaforma/TestoErrore.h"

namespace fs = std::filesystem;

namespace velto {
namespace {


// Accepts a capital V followed by digits alone: "V10" gives 10, while "V" and "V2b" give nothing.
// The limit is tested before each multiplication, so the number cannot overflow.
std::optional<long long> numeroDopoV(const std::string& nome) {
    if (nome.size() < 2 || nome[0] != 'V') return std::nullopt;
    long long n = 0;
    for (std::size_t i = 1; i < nome.size(); ++i) {
        if (nome[i] < '0' || nome[i] > '9' || n > 1'000'000'000) return std::nullopt;
        n = n * 10 + (nome[i] - '0');
    }
    return n;
}

// Looks at the name itself without following a symbolic link, so a dangling link still counts as
// present.
bool esiste(const std::string& p) {
    struct stat st{};
    return ::lstat(p.c_str(), &st) == 0;
}

// A file that cannot be measured adds nothing to the sum.
std::int64_t peso(const std::vector<std::string>& file) {
    std::int64_t somma = 0;
    for (const auto& f : file)
        if (const auto p = pesaPercorso(f)) somma += p->liberabile;
    return somma;
}

std::vector<std::string> fileDelDatabase(const std::string& db) { return {db, db + "-wal", db + "-shm"}; }

std::string nomeFinale(const std::string& p) { return p.substr(p.rfind('/') + 1); }

// Only the single word "ok", once blanks are trimmed, passes. Empty output, as when the tool
// yields nothing, therefore counts as not intact.
bool integro(const std::string& db) {
    std::string uscita =
        eseguiComandoConEsito(strumentiDiSistema::sqlite3, {db, "PRAGMA integrity_check;"}).uscita;
    const auto spazio = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    while (!uscita.empty() && spazio(uscita.back())) uscita.pop_back();
    std::size_t i = 0;
    while (i < uscita.size() && spazio(uscita[i])) ++i;
    return uscita.substr(i) == "ok";
}

std::string copiaFallita(const std::error_code& e) {
    return mailCopiaNonRiuscita + testoErroreSistema(e) + mailNonToccoNiente;
}

// Puts the saved files back: each copy goes to a temporary name beside the
// live file and replaces it with one rename, so a failure never leaves a live
// file missing; companions that were not saved go, as a stale log next to the
// restored database would be replayed into it.
bool rimettiCopia(const std::vector<std::string>& salvati, const std::string& db, const std::string& cartella) {
    bool riuscito = true;
    for (const std::string& f : salvati) {
        // The temporary name shares the live file's folder, so the rename stays within one
        // directory and replaces the file in one step.
        const std::string temporaneo = f + ".velto-rimessa";
        std::error_code e;
        fs::copy_file(cartella + "/" + nomeFinale(f), temporaneo, fs::copy_options::overwrite_existing, e);
        if (!e) fs::rename(temporaneo, f, e);
        if (e) {
            // This call overwrites the error code, so the failure is recorded in the flag instead.
            fs::remove(temporaneo, e);
            riuscito = false;
        }
    }
    // A companion that does not exist is no error for remove, so only a real failure to delete
    // clears the flag.
    for (const std::string& f : fileDelDatabase(db)) {
        if (std::find(salvati.begin(), salvati.end(), f) != salvati.end()) continue;
        std::error_code e;
        fs::remove(f, e);
        if (e) riuscito = false;
    }
    return riuscito;
}

std::string conTilde(const std::string& percorso) {
    const std::string casa = luoghi().casa.string();
    // The slash is part of the test, so with a home of /home/ab the path /home/abc/x stays as it
    // is.
    if (!casa.empty() && percorso.starts_with(casa + "/")) return "~" + percorso.substr(casa.size());
    return percorso;
}

}  // namespace

std::optional<std::string> trovaDatabaseMail(const std::string& casa) {
    const std::string posta = casa + "/Library/Mail";
    std::vector<std::pair<long long, std::string>> versioni;
    for (const std::string& nome : elencaCartella(posta))
        if (const auto n = numeroDopoV(nome)) versioni.emplace_back(*n, nome);
    // Sorted by number, highest first, since as text "V9" would come ahead of "V10". A folder
    // without the index file is passed over for the next lower one.
    std::sort(versioni.begin(), versioni.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [n, nome] : versioni) {
        const std::string candidato = posta + "/" + nome + "/MailData/Envelope Index";
        if (esiste(candidato)) return candidato;
    }
    return std::nullopt;
}

EsitoMail ricompattaDatabaseMail(const std::string& database, const std::string& cartellaCopia) {
    EsitoMail r;
    std::vector<std::string> salvati;
    for (const std::string& f : fileDelDatabase(database))
        if (esiste(f)) salvati.push_back(f);
    r.prima = peso(salvati);
    // Checked before the copy folder is cleared, so a damaged database does not cost the copy kept
    // from an earlier run.
    if (!integro(database)) {
        r.errore = mailNonIntegro;
        return r;
    }
    std::error_code e;
    // Emptied first, so that a companion file from an earlier run cannot end up beside the new
    // database copy.
    fs::remove_all(cartellaCopia, e);
    fs::create_directories(cartellaCopia, e);
    if (e) {
        r.errore = copiaFallita(e);
        return r;
    }
    for (const std::string& f : salvati) {
        // A failure here returns before sqlite3 has changed anything, with the live files still in
        // place.
        fs::copy_file(f, cartellaCopia + "/" + nomeFinale(f), fs::copy_options::overwrite_existing, e);
        if (e) {
            r.errore = copiaFallita(e);
            return r;
        }
    }
    (void)eseguiComandoConEsito(strumentiDiSistema::sqlite3,
                                {database, "PRAGMA wal_checkpoint(TRUNCATE); VACUUM;"});
    if (!integro(database)) {
        // The error is set either way, since a restored database was not compacted; the text tells
        // whether the copy went back or where it still lies.
        r.errore = rimettiCopia(salvati, database, cartellaCopia)
                       ? mailRicompattazioneNonRiuscita
                       : mailCopiaNonRimessa +
                             conTilde(cartellaCopia) + ".";
    }
    // Measures all three names rather than the saved list, as companions may have appeared or gone
    // meanwhile. It also runs after a failure, so the result still carries the size and the copy's
    // folder.
    r.dopo = peso(fileDelDatabase(database));
    r.copia = cartellaCopia;
    return r;
}

bool mailAperta() { return false; }

EsitoMail velocizzaMail(const MailAperta& aperta) {
    EsitoMail r;
    const auto db = trovaDatabaseMail(luoghi().casa.string());
    if (!db) {
        r.errore = mailSenzaDatabase;
        return r;
    }
    if (aperta && aperta()) {
        r.errore = testoMailAperta;
        return r;
    }
    // The folder is the same on each run, so a new copy takes the place of the previous one.
    const std::string cartella = (luoghi().supportoApp() / "Copie/Mail").string();
    r = ricompattaDatabaseMail(*db, cartella);
    scriviNelRegistro(titoloVelocizzaMail,
                      {r.errore ? registroNonFatto + *r.errore
                                : mailDatabaseDa + testoByte(r.prima) + " a " + testoByte(r.dopo) +
                                      mailCopiaDiSicurezzaIn + conTilde(cartella) + "."});
    return r;
}

}  // namespace velto
