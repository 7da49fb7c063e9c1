#include "motore/Antivirus/Archivi.h"

#include <archive.h>
#include <archive_entry.h>

#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <span>
#include <system_error>

#include "motore/Antivirus/InizioFile.h"
#include "motore/Antivirus/LimitiAntivirus.h"
#include "motore/Antivirus/MotoreAntivirus.h"
#include "motore/Antivirus/ProtocolloScansione.h"
#include "piattaforma/Sabbiera.h"

namespace velto {
namespace fs = std::filesystem;
using namespace limitiAntivirus;

namespace {

using Lettore = std::unique_ptr<archive, decltype(&archive_read_free)>;

Lettore nuovoLettore() {
    Lettore l(archive_read_new(), archive_read_free);
    if (l) {
        archive_read_support_filter_all(l.get());
        archive_read_support_format_all(l.get());
    }
    return l;
}

std::string erroreDi(archive* a) {
    const char* t = archive_error_string(a);
    return t && *t ? t : "archivio non leggibile";
}

// The entry's data up to the limits; true when the entry was cut short by the 64 MiB limit.
bool leggiVoce(archive* a, std::vector<std::uint8_t>& dati, std::vector<std::uint8_t>& blocco,
               std::int64_t byteTotali) {
    dati.clear();
    for (;;) {
        const la_ssize_t n = archive_read_data(a, blocco.data(), blocco.size());
        if (n <= 0) break;   // the end, or a read error that ends the entry as if it had ended
        dati.insert(dati.end(), blocco.begin(), blocco.begin() + n);
        if (dati.size() >= massimoByteVoce) break;
        if (byteTotali + static_cast<std::int64_t>(dati.size()) >= massimoByteArchivio) break;
    }
    return dati.size() >= massimoByteVoce;
}

void guardaNellAnnidato(const std::vector<std::uint8_t>& dati, const std::string& nome, const MotoreAntivirus& motore,
                        EsameArchivio& esame, std::int64_t& byteTotali) {
    Lettore interno = nuovoLettore();
    if (!interno || archive_read_open_memory(interno.get(), dati.data(), dati.size()) != ARCHIVE_OK) return;
    esaminaArchivio(interno.get(), nome + " › ", 2, motore, esame, byteTotali);
}

}  // namespace

void esaminaArchivio(archive* a, const std::string& prefisso, int livello, const MotoreAntivirus& motore,
                     EsameArchivio& esame, std::int64_t& byteTotali) {
    std::vector<std::uint8_t> blocco(bloccoLetturaByte);
    std::vector<std::uint8_t> dati;
    for (;;) {
        archive_entry* voce = nullptr;
        const int r = archive_read_next_header(a, &voce);
        if (r == ARCHIVE_EOF) return;
        if ((r != ARCHIVE_OK && r != ARCHIVE_WARN) || !voce) {
            esame.errore = erroreDi(a);
            return;
        }
        if (++esame.voci > massimoVociArchivio || byteTotali >= massimoByteArchivio) {
            esame.parziale = true;
            return;
        }
        const char* nomeGrezzo = archive_entry_pathname(voce);
        const std::string nome = nomeGrezzo ? nomeGrezzo : "?";
        const std::string completo = prefisso + nome;
        if (archive_entry_filetype(voce) != AE_IFREG) continue;
        if (archive_entry_is_encrypted(voce) > 0) {
            ++esame.cifrati;
            continue;
        }
        if (archive_entry_size_is_set(voce) && archive_entry_size(voce) > static_cast<la_int64_t>(massimoByteVoce)) {
            esame.parziale = true;
            continue;
        }
        if (leggiVoce(a, dati, blocco, byteTotali)) esame.parziale = true;
        byteTotali += static_cast<std::int64_t>(dati.size());
        const std::span<const std::uint8_t> byte(dati);
        if (haEstensioneRegole(nome) && !iniziaComeProgramma(byte)) continue;
        auto regole = motore.esaminaMemoria(dati.data(), dati.data() + dati.size());
        if (!regole.empty()) esame.trovati.push_back({completo, std::move(regole)});
        if (livello == 1 && iniziaComeArchivio(byte)) guardaNellAnnidato(dati, completo, motore, esame, byteTotali);
    }
}

// The file begins as a gzip, bzip2 or xz stream does.
bool inizioDiFlussoCompresso(int descrittore) {
    unsigned char b[6] = {};
    if (pread(descrittore, b, sizeof b, 0) != static_cast<ssize_t>(sizeof b)) return false;
    static constexpr unsigned char xz[6] = {0xFD, '7', 'z', 'X', 'Z', 0x00};
    return (b[0] == 0x1F && b[1] == 0x8B) || (b[0] == 'B' && b[1] == 'Z' && b[2] == 'h') ||
           std::equal(std::begin(xz), std::end(xz), b);
}

// A lone compressed stream (a .gz, .bz2 or .xz of one file, such as a
// changelog.gz) holds no archive format: libarchive's raw reader gives its
// content as one entry, read under the same limits. Only a file that begins
// as such a stream is taken, never a file of unknown kind as it stands.
EsameArchivio flussoCompresso(int descrittore, const MotoreAntivirus& motore) {
    EsameArchivio esame;
    Lettore l(archive_read_new(), archive_read_free);
    if (!l || lseek(descrittore, 0, SEEK_SET) != 0) {
        esame.errore = "archivio non leggibile";
        return esame;
    }
    archive_read_support_filter_all(l.get());
    archive_read_support_format_raw(l.get());
    if (archive_read_open_fd(l.get(), descrittore, bloccoLetturaByte) != ARCHIVE_OK) {
        esame.errore = erroreDi(l.get());
        return esame;
    }
    archive_entry* voce = nullptr;
    if (archive_read_next_header(l.get(), &voce) != ARCHIVE_OK) {
        esame.errore = "archivio non leggibile";
        return esame;
    }
    esame.voci = 1;
    std::vector<std::uint8_t> blocco(bloccoLetturaByte);
    std::vector<std::uint8_t> dati;
    // The stream's size is unknown until read: the per-entry limit stops a bomb.
    if (leggiVoce(l.get(), dati, blocco, 0)) esame.parziale = true;
    auto regole = motore.esaminaMemoria(dati.data(), dati.data() + dati.size());
    if (!regole.empty()) esame.trovati.push_back({"contenuto", std::move(regole)});
    std::int64_t byteTotali = static_cast<std::int64_t>(dati.size());
    if (iniziaComeArchivio(std::span<const std::uint8_t>(dati)))
        guardaNellAnnidato(dati, "contenuto", motore, esame, byteTotali);
    return esame;
}

EsameArchivio esaminaArchivioDalDescrittore(int descrittore, const MotoreAntivirus& motore) {
    EsameArchivio esame;
    Lettore l = nuovoLettore();
    if (!l) {
        esame.errore = "libarchive non parte";
        return esame;
    }
    if (archive_read_open_fd(l.get(), descrittore, bloccoLetturaByte) != ARCHIVE_OK) {
        if (inizioDiFlussoCompresso(descrittore)) {
            l.reset();
            return flussoCompresso(descrittore, motore);
        }
        esame.errore = erroreDi(l.get());
        return esame;
    }
    std::int64_t byteTotali = 0;
    esaminaArchivio(l.get(), "", 1, motore, esame, byteTotali);
    if (esame.errore && esame.voci == 0 && inizioDiFlussoCompresso(descrittore)) {
        l.reset();
        return flussoCompresso(descrittore, motore);
    }
    return esame;
}

}  // namespace velto
