#pragma once
// Archives read entry by entry (into memory, or onto disk under the caller's
// checks) and written as a tar compressed with xz. The archive library lives
// in a module of its own (lib/velto/libvelto-archivi.so), loaded at the first
// archive a process opens or writes. A child that reads archives inside its
// sandbox loads it first with `preparaArchivi`: in the sandbox no file can be
// opened, the module's own included.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace velto {

enum class TipoVoceArchivio { file, cartella, collegamento, altro };

struct VoceArchivio {
    std::optional<std::string> nome;          // nothing when the header names none
    TipoVoceArchivio tipo = TipoVoceArchivio::altro;
    bool cifrata = false;
    std::optional<std::int64_t> dimensione;   // when the header states one
    std::optional<std::string> collegamento;  // a symbolic link's target
    bool collegamentoFisso = false;           // a hard link to another entry
};

// The next header: read, read with a warning from the library (a damaged
// field it could get past), the end, or an error that ends the walk.
enum class PassoArchivio { voce, voceConAvviso, fine, errore };

class LettoreArchivio {
public:
    virtual ~LettoreArchivio() = default;
    virtual PassoArchivio prossima(VoceArchivio& voce) = 0;
    // The library's own words on the last failure; empty when it gave none.
    virtual std::string errore() const = 0;
    // Up to `byte` bytes of the current entry's data: 0 at its end, less than
    // 0 on a read error.
    virtual std::int64_t leggi(std::uint8_t* dove, std::size_t byte) = 0;
    // Writes the current entry on disk as `percorso` (absolute), never over
    // anything, never through a link on the way and never by a "..", with the
    // entry's permissions less any set-id or sticky bit and less what this
    // process's umask takes away (an archive from outside never makes a
    // folder or a file that others may write unless the user's umask lets
    // them), and the writer's own owner (never the archive's);
    // `primaDelBlocco` hears each block's length before it is written and
    // stops the entry by answering false. False when anything fails.
    bool estraiVoce(const std::string& percorso, const std::function<bool(std::size_t)>& primaDelBlocco);
    // Ends the writing on disk: folders get their times and permissions here.
    virtual bool concludiEstrazione() = 0;

protected:
    // The writing of `estraiVoce`, with the permission bits `tolti` taken away
    // besides the set-id and sticky ones.
    virtual bool scriviVoce(const std::string& percorso, unsigned tolti,
                            const std::function<bool(std::size_t)>& primaDelBlocco) = 0;
};

// What is accepted: any archive format and compression; a lone compressed
// stream (a .gz, .bz2 or .xz of one file) as one entry; or only a tar in xz.
enum class FormatoArchivio { qualsiasi, flussoCompresso, tarXz };

struct AperturaArchivio {
    std::unique_ptr<LettoreArchivio> lettore;   // nothing when it could not open
    std::string errore;                         // then the library's words, when it had any
};

// From a descriptor the caller keeps and closes, read `blocco` bytes at a time.
AperturaArchivio apriArchivio(int descrittore, FormatoArchivio formato, std::size_t blocco);
// From bytes that stay alive as long as the reader.
AperturaArchivio apriArchivioInMemoria(const std::uint8_t* dati, std::size_t byte, FormatoArchivio formato);
AperturaArchivio apriFileArchivio(const std::string& file, FormatoArchivio formato, std::size_t blocco);

// Loads the archive module now; when it cannot be loaded, every later opening
// says so in its error.
void preparaArchivi();

struct IntestazioneArchivio {
    std::string nome;
    TipoVoceArchivio tipo = TipoVoceArchivio::file;
    unsigned permessi = 0;
    std::optional<std::int64_t> modificaSecondi;
    std::int64_t dimensione = 0;     // a file's
    std::string collegamento;        // a link's target
};

// A tar (pax) compressed with xz, written entry by entry.
class ScrittoreArchivio {
public:
    virtual ~ScrittoreArchivio() = default;
    virtual bool intestazione(const IntestazioneArchivio& voce) = 0;
    virtual bool dati(const void* byte, std::size_t quanti) = 0;
    // Writes what is left; false when the archive is not whole.
    virtual bool chiudi() = 0;
};

// Nothing when the file cannot be created or the module cannot be loaded.
std::unique_ptr<ScrittoreArchivio> creaTarXz(const std::string& file);

}  // namespace velto
