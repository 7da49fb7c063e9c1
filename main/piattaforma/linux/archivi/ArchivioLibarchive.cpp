// The archive module over libarchive.
#include <archive.h>
#include <archive_entry.h>

#include "piattaforma/linux/archivi/ModuloArchivi.h"

namespace velto {
namespace {

TipoVoceArchivio tipoDi(archive_entry* e) {
    switch (archive_entry_filetype(e)) {
        case AE_IFREG: return TipoVoceArchivio::file;
        case AE_IFDIR: return TipoVoceArchivio::cartella;
        case AE_IFLNK: return TipoVoceArchivio::collegamento;
        default: return TipoVoceArchivio::altro;
    }
}

// libarchive gives null when no error is recorded, and a std::string can't be built from null.
std::string paroleDi(archive* a) {
    const char* t = archive_error_string(a);
    return t ? t : "";
}

// Owns the archive handle from construction. The current entry belongs to that handle and is
// replaced by the next header read, so prossima has to succeed before leggi or scriviVoce, and
// each of them works on the entry it last returned.
class Lettore final : public LettoreArchivio {
public:
    explicit Lettore(archive* a) : a_(a) {}
    ~Lettore() override {
        if (disco_) archive_write_free(disco_);
        archive_read_free(a_);
    }
    Lettore(const Lettore&) = delete;
    Lettore& operator=(const Lettore&) = delete;

    PassoArchivio prossima(VoceArchivio& voce) override {
        voce_ = nullptr;
        const int r = archive_read_next_header(a_, &voce_);
        if (r == ARCHIVE_EOF) return PassoArchivio::fine;
        // A warning still leaves a usable entry and is passed on as voceConAvviso; any other
        // result ends in errore, and the dropped pointer makes scriviVoce refuse.
        if ((r != ARCHIVE_OK && r != ARCHIVE_WARN) || !voce_) {
            voce_ = nullptr;
            return PassoArchivio::errore;
        }
        const char* nome = archive_entry_pathname(voce_);
        const char* collegamento = archive_entry_symlink(voce_);
        // Reset as a whole, so that an entry without a name, size or link target doesn't keep
        // those of the one before it.
        voce = VoceArchivio{};
        if (nome) voce.nome = nome;
        voce.tipo = tipoDi(voce_);
        voce.cifrata = archive_entry_is_encrypted(voce_) > 0;
        if (archive_entry_size_is_set(voce_)) voce.dimensione = archive_entry_size(voce_);
        if (collegamento) voce.collegamento = collegamento;
        voce.collegamentoFisso = archive_entry_hardlink(voce_) != nullptr;
        return r == ARCHIVE_OK ? PassoArchivio::voce : PassoArchivio::voceConAvviso;
    }

    std::string errore() const override { return paroleDi(a_); }

    // The count is 0 at the end of the entry's data and negative on an error.
    std::int64_t leggi(std::uint8_t* dove, std::size_t byte) override { return archive_read_data(a_, dove, byte); }

    // Closing the disk writer applies what libarchive put off, such as the times and modes of
    // folders, so this comes after the last scriviVoce. With nothing extracted there is nothing to
    // close, and that is a success.
    bool concludiEstrazione() override { return !disco_ || archive_write_close(disco_) == ARCHIVE_OK; }

protected:
    // Writes the current entry at `percorso` in place of its archived name. `tolti` holds the
    // permission bits to remove: 04775 with 022 becomes 0755. `primaDelBlocco` hears the size of
    // each block before it is written and can stop the extraction by answering false; what was
    // written until then is not removed here.
    bool scriviVoce(const std::string& percorso, unsigned tolti,
                    const std::function<bool(std::size_t)>& primaDelBlocco) override {
        if (!voce_ || !disco()) return false;
        archive_entry_set_pathname(voce_, percorso.c_str());
        // The archive's permissions come back within the user's umask, never
        // its set-id or sticky bits; the library sets them as given.
        archive_entry_set_perm(voce_, archive_entry_perm(voce_) & 0777 & ~static_cast<mode_t>(tolti));
        if (archive_write_header(disco_, voce_) != ARCHIVE_OK) return false;
        // Folders, links and empty files have no data to copy.
        if (archive_entry_size(voce_) > 0) {
            const void* blocco = nullptr;
            std::size_t lunghezza = 0;
            la_int64_t posizione = 0;
            int b = ARCHIVE_OK;
            // Each block carries its own offset, which is handed on so that the holes of a sparse
            // file stay in place.
            while ((b = archive_read_data_block(a_, &blocco, &lunghezza, &posizione)) == ARCHIVE_OK)
                if (!primaDelBlocco(lunghezza) ||
                    archive_write_data_block(disco_, blocco, lunghezza, posizione) != ARCHIVE_OK)
                    return false;
            // The loop leaves on anything but ARCHIVE_OK; only the end of the data means that the
            // entry was read whole.
            if (b != ARCHIVE_EOF) return false;
        }
        return archive_write_finish_entry(disco_) == ARCHIVE_OK;
    }

private:
    // Made at the first extraction, so a reader used only for listing has no disk writer. The
    // options refuse existing files, ".." in paths and passage through symbolic links.
    // ARCHIVE_EXTRACT_PERM applies modes without the process's umask, which is why scriviVoce
    // masks them beforehand.
    archive* disco() {
        if (disco_) return disco_;
        disco_ = archive_write_disk_new();
        if (disco_)
            archive_write_disk_set_options(disco_, ARCHIVE_EXTRACT_NO_OVERWRITE | ARCHIVE_EXTRACT_SECURE_NODOTDOT |
                                                       ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_TIME |
                                                       ARCHIVE_EXTRACT_PERM);
        return disco_;
    }

    archive* a_;
    archive_entry* voce_ = nullptr;
    archive* disco_ = nullptr;
};

archive* nuovoLettore(FormatoArchivio formato) {
    archive* a = archive_read_new();
    if (!a) return nullptr;
    switch (formato) {
        case FormatoArchivio::qualsiasi:
            archive_read_support_filter_all(a);
            archive_read_support_format_all(a);
            break;
        // The raw format presents a bare compressed stream as a single entry. It has to be asked
        // for by name, since archive_read_support_format_all leaves it out.
        case FormatoArchivio::flussoCompresso:
            archive_read_support_filter_all(a);
            archive_read_support_format_raw(a);
            break;
        case FormatoArchivio::tarXz:
            archive_read_support_filter_xz(a);
            archive_read_support_format_tar(a);
            break;
    }
    return a;
}

// The reader once `apri` has opened it; the library's words otherwise.
template <typename Apri>
AperturaArchivio apertura(FormatoArchivio formato, Apri apri) {
    archive* a = nuovoLettore(formato);
    if (!a) return {nullptr, "il lettore di archivi non parte"};
    if (apri(a) != ARCHIVE_OK) {
        // The message belongs to the handle, so it is copied before the handle is freed.
        AperturaArchivio fallita{nullptr, paroleDi(a)};
        archive_read_free(a);
        return fallita;
    }
    return {std::make_unique<Lettore>(a), {}};
}

// libarchive does not close a descriptor opened this way: it stays the caller's and must remain
// open while the reader is in use.
AperturaArchivio apriDescrittore(int descrittore, FormatoArchivio formato, std::size_t blocco) {
    return apertura(formato, [&](archive* a) { return archive_read_open_fd(a, descrittore, blocco); });
}

// The bytes are not copied, so `dati` must outlive the reader.
AperturaArchivio apriMemoria(const std::uint8_t* dati, std::size_t byte, FormatoArchivio formato) {
    return apertura(formato, [&](archive* a) { return archive_read_open_memory(a, dati, byte); });
}

AperturaArchivio apriFile(const std::string& file, FormatoArchivio formato, std::size_t blocco) {
    return apertura(formato, [&](archive* a) { return archive_read_open_filename(a, file.c_str(), blocco); });
}

// Owns the write handle. Each entry is an intestazione followed by its dati, and chiudi comes
// last. The destructor would also finish the archive, but only chiudi tells whether that worked.
class Scrittore final : public ScrittoreArchivio {
public:
    explicit Scrittore(archive* a) : a_(a) {}
    ~Scrittore() override { archive_write_free(a_); }
    Scrittore(const Scrittore&) = delete;
    Scrittore& operator=(const Scrittore&) = delete;

    bool intestazione(const IntestazioneArchivio& v) override {
        std::unique_ptr<archive_entry, decltype(&archive_entry_free)> voce(archive_entry_new(), archive_entry_free);
        if (!voce) return false;
        archive_entry_set_pathname(voce.get(), v.nome.c_str());
        archive_entry_set_perm(voce.get(), static_cast<mode_t>(v.permessi));
        if (v.modificaSecondi) archive_entry_set_mtime(voce.get(), *v.modificaSecondi, 0);
        switch (v.tipo) {
            case TipoVoceArchivio::cartella: archive_entry_set_filetype(voce.get(), AE_IFDIR); break;
            case TipoVoceArchivio::collegamento:
                archive_entry_set_filetype(voce.get(), AE_IFLNK);
                archive_entry_set_symlink(voce.get(), v.collegamento.c_str());
                break;
            case TipoVoceArchivio::file:
                archive_entry_set_filetype(voce.get(), AE_IFREG);
                // The tar header records the length ahead of the data, so the size must be known
                // before the first call to dati.
                archive_entry_set_size(voce.get(), v.dimensione);
                break;
            // Refused before the header is written, so the archive gains no partial entry.
            case TipoVoceArchivio::altro: return false;
        }
        return archive_write_header(a_, voce.get()) == ARCHIVE_OK;
    }
    bool dati(const void* byte, std::size_t quanti) override { return archive_write_data(a_, byte, quanti) >= 0; }
    bool chiudi() override { return archive_write_close(a_) == ARCHIVE_OK; }

private:
    archive* a_;
};

std::unique_ptr<ScrittoreArchivio> scriviTarXz(const std::string& file) {
    archive* a = archive_write_new();
    if (!a) return nullptr;
    // Restricted pax writes plain ustar headers and adds extended ones only for entries that need
    // them.
    if (archive_write_set_format_pax_restricted(a) != ARCHIVE_OK || archive_write_add_filter_xz(a) != ARCHIVE_OK ||
        archive_write_open_filename(a, file.c_str()) != ARCHIVE_OK) {
        archive_write_free(a);
        return nullptr;
    }
    return std::make_unique<Scrittore>(a);
}

}  // namespace
}  // namespace velto

// C linkage keeps the symbol equal to the text in nomeFunzioniArchivi. The initialisers follow the
// field order of FunzioniArchivi, where apriDescrittore and apriFile differ only in their first
// parameter.
extern "C" __attribute__((visibility("default"))) const velto::FunzioniArchivi* velto_funzioni_archivi() {
    static const velto::FunzioniArchivi funzioni{velto::apriDescrittore, velto::apriMemoria, velto::apriFile,
                                                      velto::scriviTarXz};
    return &funzioni;
}
