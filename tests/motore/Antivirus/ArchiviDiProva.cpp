/*
 * Builds archives and compressed streams in memory by running libarchive's writer with a callback
 * that appends its output to a string. One path writes zips, with a body function adding as many
 * entries as it likes; the other writes a single raw entry through a compression filter. Both set
 * up the writer fully before opening it, then write header and data, and close it before the
 * string is returned. The large inputs are fed from one reused 1 MiB buffer, so only the
 * compressed result grows.
 */
#include "motore/Antivirus/ArchiviDiProva.h"

#include <archive.h>
#include <archive_entry.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace velto::prova {
namespace {

// Returning `n` tells libarchive that the whole block was taken; a smaller count would make it
// offer the rest again, and a negative one means failure.
la_ssize_t aggiungi(archive*, void* uscita, const void* dati, size_t n) {
    static_cast<std::string*>(uscita)->append(static_cast<const char*>(dati), n);
    return static_cast<la_ssize_t>(n);
}

std::string scrivi(const char* password, const std::function<void(archive*)>& corpo) {
    std::string uscita;
    // Declared after `uscita` so that it is destroyed first: if `corpo` throws, freeing the writer
    // may still close it and append to the string.
    std::unique_ptr<archive, decltype(&archive_write_free)> a(archive_write_new(), archive_write_free);
    archive_write_set_format_zip(a.get());
    // Keeps libarchive from padding the last block, which would leave extra bytes after the end of
    // the zip.
    archive_write_set_bytes_in_last_block(a.get(), 1);
    archive_write_set_options(a.get(), "zip:compression-level=1");
    if (password) {
        // Both calls must succeed, otherwise a test could get a plain zip where it asked for an
        // encrypted one.
        if (archive_write_set_options(a.get(), "zip:encryption=zipcrypt") != ARCHIVE_OK ||
            archive_write_set_passphrase(a.get(), password) != ARCHIVE_OK)
            throw std::runtime_error(archive_error_string(a.get()));
    }
    archive_write_open(a.get(), &uscita, nullptr, aggiungi, nullptr);
    corpo(a.get());
    // Closing writes the zip's central directory, so it has to happen before the string is
    // returned.
    archive_write_close(a.get());
    return uscita;
}

void intestazione(archive* a, const std::string& nome, std::optional<std::int64_t> misura, bool cartella) {
    std::unique_ptr<archive_entry, decltype(&archive_entry_free)> e(archive_entry_new(), archive_entry_free);
    archive_entry_set_pathname(e.get(), nome.c_str());
    archive_entry_set_filetype(e.get(), cartella ? AE_IFDIR : AE_IFREG);
    archive_entry_set_perm(e.get(), 0644);
    // With no size set, the zip writer cannot put one in the local header and states it after the
    // data.
    if (misura) archive_entry_set_size(e.get(), *misura);
    // Result codes grow more negative with severity, so a warning passes and only a failed or
    // fatal header throws.
    if (archive_write_header(a, e.get()) < ARCHIVE_WARN) throw std::runtime_error(archive_error_string(a));
}

}  // namespace

std::string zipDiProva(const std::vector<VoceDiProva>& voci, const char* password) {
    return scrivi(password, [&](archive* a) {
        for (const VoceDiProva& v : voci) {
            std::optional<std::int64_t> misura;
            if (!v.senzaMisura) misura = static_cast<std::int64_t>(v.dati.size());
            intestazione(a, v.nome, misura, v.cartella);
            if (!v.cartella) archive_write_data(a, v.dati.data(), v.dati.size());
        }
    });
}

std::string zipDiZeri(int quante, std::int64_t byte, bool senzaMisura) {
    const std::string zeri(1 << 20, '\0');
    return scrivi(nullptr, [&](archive* a) {
        for (int i = 0; i < quante; ++i) {
            std::optional<std::int64_t> misura;
            if (!senzaMisura) misura = byte;
            intestazione(a, "zeri" + std::to_string(i), misura, false);
            for (std::int64_t scritti = 0; scritti < byte;) {
                // The last piece may be shorter: 64 MiB less one byte is 63 full buffers and then
                // 1048575 bytes.
                const auto n = static_cast<size_t>(std::min<std::int64_t>(byte - scritti, zeri.size()));
                archive_write_data(a, zeri.data(), n);
                scritti += static_cast<std::int64_t>(n);
            }
        }
    });
}

namespace {

std::string flusso(std::int64_t byte, int filtro, const std::function<void(archive*)>& corpo) {
    std::string uscita;
    std::unique_ptr<archive, decltype(&archive_write_free)> a(archive_write_new(), archive_write_free);
    // The raw format adds no container and takes exactly one entry, so the output is just the
    // filter's compressed stream.
    archive_write_set_format_raw(a.get());
    if (archive_write_add_filter(a.get(), filtro) != ARCHIVE_OK) throw std::runtime_error(archive_error_string(a.get()));
    archive_write_set_bytes_in_last_block(a.get(), 1);
    archive_write_open(a.get(), &uscita, nullptr, aggiungi, nullptr);
    intestazione(a.get(), "dati", byte, false);
    corpo(a.get());
    archive_write_close(a.get());
    return uscita;
}

}  // namespace

std::string flussoDiProva(const std::string& dati, int filtro) {
    return flusso(static_cast<std::int64_t>(dati.size()), filtro,
                  [&](archive* a) { archive_write_data(a, dati.data(), dati.size()); });
}

std::string flussoDiByteUguali(std::int64_t byte, int filtro) {
    // Despite its name the buffer holds the letter A. Each turn writes a whole buffer, so `byte`
    // must be a multiple of 1 MiB: 256 MiB takes 256 turns.
    const std::string zeri(1 << 20, 'A');
    return flusso(byte, filtro, [&](archive* a) {
        for (std::int64_t scritti = 0; scritti < byte; scritti += static_cast<std::int64_t>(zeri.size()))
            archive_write_data(a, zeri.data(), zeri.size());
    });
}

}  // namespace velto::prova
