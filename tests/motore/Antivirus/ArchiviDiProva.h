#pragma once
// Archives made in memory for the archive tests, with libarchive's writer.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velto::prova {

struct VoceDiProva {
    std::string nome;
    std::string dati;
    bool senzaMisura = false;   // the header states no size (zip data descriptor)
    bool cartella = false;
};

// A zip of the entries, deflated; with a password, every regular entry is encrypted.
std::string zipDiProva(const std::vector<VoceDiProva>& voci, const char* password = nullptr);
// A zip of `quante` entries of `byte` zero bytes each, made without holding them.
std::string zipDiZeri(int quante, std::int64_t byte, bool senzaMisura);
// One stream of `dati` compressed alone, as gzip, bzip2 and xz write it
// (`filtro` is libarchive's ARCHIVE_FILTER_GZIP, _BZIP2 or _XZ).
std::string flussoDiProva(const std::string& dati, int filtro);
// The same of `byte` equal bytes ("A"), made without holding them: the shape
// of a bomb (zeros would read as an empty tar and end at once).
std::string flussoDiByteUguali(std::int64_t byte, int filtro);

}  // namespace velto::prova
