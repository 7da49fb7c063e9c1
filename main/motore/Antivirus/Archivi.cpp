#include "motore/Antivirus/Archivi.h"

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
#include "motore/Antivirus/TestiScansione.h"
#include "piattaforma/Sabbiera.h"

namespace velto {
namespace fs = std::filesystem;
using namespace limitiAntivirus;

namespace {

std::string erroreDi(const std::string& parole) { return parole.empty() ? erroreArchivioNonLeggibile : parole; }

// The entry's data up to the limits; true when the entry was cut short by the 64 MiB limit.
bool leggiVoce(LettoreArchivio& a, std::vector<std::uint8_t>& dati, std::vector<std::uint8_t>& blocco,
               std::int64_t byteTotali) {
    dati.clear();
    for (;;) {
        const std::int64_t n = a.leggi(blocco.data(), blocco.size());
        if (n <= 0) break;   // the end, or a read error that ends the entry as if it had ended
        dati.insert(dati.end(), blocco.begin(), blocco.begin() + n);
        if (dati.size() >= massimoByteVoce) break;
        if (byteTotali + static_cast<std::int64_t>(dati.size()) >= massimoByteArchivio) break;
    }
    return dati.size() >= massimoByteVoce;
}

// An entry that is itself an archive, found at nesting `livello`: opened one
// level further down, or, past the deepest level, left shut and said so.
void guardaNellAnnidato(const std::vector<std::uint8_t>& dati, const std::string& nome, int livello,
                        const MotoreAntivirus& motore, EsameArchivio& esame, std::int64_t& byteTotali) {
    if (livello >= massimaProfonditaArchivio) {
        esame.parziale = true;
        return;
    }
    const AperturaArchivio interno = apriArchivioInMemoria(dati.data(), dati.size(), FormatoArchivio::qualsiasi);
    if (!interno.lettore) return;
    esaminaArchivio(*interno.lettore, nome + " › ", livello + 1, motore, esame, byteTotali);
}

}  // namespace

void esaminaArchivio(LettoreArchivio& a, const std::string& prefisso, int livello, const MotoreAntivirus& motore,
                     EsameArchivio& esame, std::int64_t& byteTotali) {
    std::vector<std::uint8_t> blocco(bloccoLetturaByte);
    std::vector<std::uint8_t> dati;
    for (;;) {
        VoceArchivio voce;
        const PassoArchivio r = a.prossima(voce);
        if (r == PassoArchivio::fine) return;
        if (r == PassoArchivio::errore) {
            esame.errore = erroreDi(a.errore());
            return;
        }
        if (++esame.voci > massimoVociArchivio || byteTotali >= massimoByteArchivio) {
            esame.parziale = true;
            return;
        }
        const std::string nome = voce.nome.value_or("?");
        const std::string completo = prefisso + nome;
        if (voce.tipo != TipoVoceArchivio::file) continue;
        if (voce.cifrata) {
            ++esame.cifrati;
            continue;
        }
        if (voce.dimensione && *voce.dimensione > static_cast<std::int64_t>(massimoByteVoce)) {
            esame.parziale = true;
            continue;
        }
        if (leggiVoce(a, dati, blocco, byteTotali)) esame.parziale = true;
        byteTotali += static_cast<std::int64_t>(dati.size());
        const std::span<const std::uint8_t> byte(dati);
        if (haEstensioneRegole(nome) && !iniziaComeProgramma(byte)) continue;
        auto regole = motore.esaminaMemoria(dati.data(), dati.data() + dati.size());
        if (!regole.empty()) esame.trovati.push_back({completo, std::move(regole)});
        if (iniziaComeArchivio(byte)) guardaNellAnnidato(dati, completo, livello, motore, esame, byteTotali);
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
// changelog.gz) holds no archive format: the raw reader gives its
// content as one entry, read under the same limits. Only a file that begins
// as such a stream is taken, never a file of unknown kind as it stands.
EsameArchivio flussoCompresso(int descrittore, const MotoreAntivirus& motore) {
    EsameArchivio esame;
    if (lseek(descrittore, 0, SEEK_SET) != 0) {
        esame.errore = erroreArchivioNonLeggibile;
        return esame;
    }
    const AperturaArchivio l = apriArchivio(descrittore, FormatoArchivio::flussoCompresso, bloccoLetturaByte);
    if (!l.lettore) {
        esame.errore = erroreDi(l.errore);
        return esame;
    }
    VoceArchivio voce;
    if (l.lettore->prossima(voce) != PassoArchivio::voce) {
        esame.errore = erroreArchivioNonLeggibile;
        return esame;
    }
    esame.voci = 1;
    std::vector<std::uint8_t> blocco(bloccoLetturaByte);
    std::vector<std::uint8_t> dati;
    // The stream's size is unknown until read: the per-entry limit stops a bomb.
    if (leggiVoce(*l.lettore, dati, blocco, 0)) esame.parziale = true;
    auto regole = motore.esaminaMemoria(dati.data(), dati.data() + dati.size());
    if (!regole.empty()) esame.trovati.push_back({"contenuto", std::move(regole)});
    std::int64_t byteTotali = static_cast<std::int64_t>(dati.size());
    if (iniziaComeArchivio(std::span<const std::uint8_t>(dati)))
        guardaNellAnnidato(dati, "contenuto", 1, motore, esame, byteTotali);
    return esame;
}

EsameArchivio esaminaArchivioDalDescrittore(int descrittore, const MotoreAntivirus& motore) {
    EsameArchivio esame;
    AperturaArchivio l = apriArchivio(descrittore, FormatoArchivio::qualsiasi, bloccoLetturaByte);
    if (!l.lettore) {
        if (inizioDiFlussoCompresso(descrittore)) return flussoCompresso(descrittore, motore);
        esame.errore = erroreDi(l.errore);
        return esame;
    }
    std::int64_t byteTotali = 0;
    esaminaArchivio(*l.lettore, "", 1, motore, esame, byteTotali);
    if (esame.errore && esame.voci == 0 && inizioDiFlussoCompresso(descrittore)) {
        l.lettore.reset();
        return flussoCompresso(descrittore, motore);
    }
    return esame;
}

}  // namespace velto
