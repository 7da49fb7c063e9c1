/*
 * Turns the Trash of the user and those on other local disks into one item each. Both ways end in
 * aggiungiCestino, which lists the content through contenutoCestino, weighs the whole Trash folder
 * and adds the item. The user's own Trash is looked at on every run, those of the disks only when
 * haAccessoCompleto says so.
 */
#include "motore/Analisi/Sorgenti/CestiniEBackup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string_view>

#include "motore/Analisi/AnalisiProfonda.h"
#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/Sonde.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Analisi/TestiAnalisi.h"
#include "motore/Analisi/TestiSorgentiFile.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Montaggi.h"
#include "piattaforma/QuestoProcesso.h"

namespace velto {
namespace {

// The entries of a freedesktop Trash (its "files" folder), each followed by the
// record that lets the file manager put it back, so neither is left alone; and
// the records whose item is already gone, which an emptied Trash keeps no more
// than its items.
struct ContenutoCestino {
    // Counts what lies in "files" only; `percorsi` also holds the records, so it can be longer
    // than this number.
    std::size_t elementi = 0;
    std::vector<std::string> percorsi;
};
ContenutoCestino contenutoCestino(const std::string& cestino) {
    ContenutoCestino c;
    std::vector<std::string> informazioni;
    std::set<std::string> elementi;
    for (const auto& nome : elencaCartella(cestino + "/files")) {
        if (nome == ".DS_Store") continue;
        ++c.elementi;
        // The names are remembered so that the second loop can tell a record with its item from
        // one left alone.
        elementi.insert(nome);
        c.percorsi.push_back(cestino + "/files/" + nome);
        // files/a.txt is paired with info/a.txt.trashinfo: the extension is added to the full
        // name.
        const std::string info = cestino + "/info/" + nome + ".trashinfo";
        if (haTipoFile(info, TipoFile::normale)) informazioni.push_back(info);
    }
    constexpr std::string_view estensione = ".trashinfo";
    for (const auto& record : elencaCartella(cestino + "/info")) {
        // "b.txt.trashinfo" loses its last 10 characters and "b.txt" is looked up. The extension
        // is tested first, because on a shorter name the subtraction would wrap around.
        if (!record.ends_with(estensione) || elementi.contains(record.substr(0, record.size() - estensione.size()))) continue;
        const std::string info = cestino + "/info/" + record;
        if (haTipoFile(info, TipoFile::normale)) informazioni.push_back(info);
    }
    c.percorsi.insert(c.percorsi.end(), informazioni.begin(), informazioni.end());
    return c;
}

void aggiungiCestino(VociDellaCorsa& voci, const std::string& cestino, const std::string& titolo,
                     const std::string& spiegazione) {
    const auto contenuto = contenutoCestino(cestino);
    // A Trash that holds nothing but leftover records gives no item.
    if (contenuto.elementi == 0) return;
    const auto peso = pesaPercorso(cestino);
    Ritrovamento r;
    r.grado = 1;
    r.gruppo = gruppoCestino;
    r.titolo = titolo + "(" + contaElementi(contenuto.elementi) + ")";
    r.percorsi = contenuto.percorsi;
    // When the Trash can't be weighed the item is still added, with the size it has by default.
    if (peso) r.byte = peso->liberabile;
    r.spiegazione = spiegazione;
    r.cosaPerdi = perdiCestino;
    r.azione = VoceSpazio::Azione::elimina();
    r.data = ultimaModifica(cestino + "/files", 0);
    voci.aggiungi(std::move(r));
}

void guardaCestinoUtente(VociDellaCorsa& voci) {
    const std::string cestino = luoghi().cestino().string();
    if (!cartellaApribile(cestino)) return;
    aggiungiCestino(voci, cestino, titoloCestinoUtente, spiegaCestinoUtente);
}

bool sottoCartellaVolumi(const std::string& punto) {
    // The "/" asks for a mount below the folder: with /media, /media/disk counts, while /media
    // itself and /mediateca do not.
    for (const auto& c : luoghi().cartelleVolumi())
        if (punto.starts_with(c.string() + "/")) return true;
    return false;
}

// A disk's Trash of this user: ".Trash-<uid>" at its top, else "<uid>" in a shared
// ".Trash" that is a real folder with the sticky bit (a link there could lead anywhere).
std::optional<std::string> cestinoDelDisco(const std::string& punto, const std::string& uid) {
    const std::string proprio = punto + "/.Trash-" + uid;
    if (haTipoFile(proprio, TipoFile::cartella)) return proprio;
    struct stat st {};
    const std::string condiviso = punto + "/.Trash";
    // lstat looks at the entry itself, so a link named ".Trash" fails the folder test instead of
    // being followed.
    if (::lstat(condiviso.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || !(st.st_mode & S_ISVTX)) return std::nullopt;
    if (!haTipoFile(condiviso + "/" + uid, TipoFile::cartella)) return std::nullopt;
    return condiviso + "/" + uid;
}

void guardaCestiniDischi(VociDellaCorsa& voci) {
    const std::string uid = std::to_string(utenteDiQuestoProcesso());
    for (const auto& m : montaggi()) {
        // The root is left out, as is any mount outside the folders where volumes appear.
        if (!montaggioLocale(m) || m.punto == "/" || !sottoCartellaVolumi(m.punto)) continue;
        const auto cestino = cestinoDelDisco(m.punto, uid);
        if (!cestino) continue;
        const std::string disco = std::filesystem::path(m.punto).filename().string();
        aggiungiCestino(voci, *cestino, titoloCestinoDisco(disco), spiegaCestinoDisco);
    }
}

}  // namespace

std::string contaElementi(std::size_t quanti) {
    // Only 1 takes the singular; 0 gives "0 elementi".
    return quanti == 1 ? "1 elemento" : std::to_string(quanti) + " elementi";
}

void guardaCestiniEBackup(const ContestoCorsa&, VociDellaCorsa& voci) {
    guardaCestinoUtente(voci);
    if (haAccessoCompleto()) guardaCestiniDischi(voci);
}

}  // namespace velto
