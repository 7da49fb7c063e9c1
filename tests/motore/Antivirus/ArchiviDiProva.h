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

}  // namespace velto::prova
