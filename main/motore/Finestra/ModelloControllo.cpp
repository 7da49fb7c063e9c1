/*
 * Translates sections and grades from their texts and gives each new result row its identity. Both
 * section lookups walk `tutteLeSezioni`, so the order of that list is also the index the callers
 * get.
 */
#include "motore/Finestra/ModelloControllo.h"

#include <array>
#include <cstdio>
#include <mutex>
#include <random>

#include "motore/Finestra/VoceIndice.h"

namespace velto {

std::optional<Sezione> sezioneDaTesto(std::string_view testo) {
    for (Sezione s : tutteLeSezioni)
        if (nomeSezione(s) == testo) return s;
    return std::nullopt;
}

int indiceSezione(Sezione s) {
    for (std::size_t i = 0; i < tutteLeSezioni.size(); ++i)
        if (tutteLeSezioni[i] == s) return static_cast<int>(i);
    return 0;
}

std::string nuovoIdentificativo() {
    static std::mutex lucchetto;
    static std::mt19937_64 caso{std::random_device{}()};
    std::array<unsigned char, 16> b{};
    {
        // The generator is shared by all threads and each draw changes its state, so draws are
        // made under the lock; the formatting below uses only local bytes.
        std::lock_guard<std::mutex> l(lucchetto);
        for (std::size_t i = 0; i < b.size(); i += 8) {
            const std::uint64_t v = caso();
            for (std::size_t j = 0; j < 8; ++j) b[i + j] = static_cast<unsigned char>(v >> (8 * j));
        }
    }
    // The masks keep the random low bits: 0xA7 becomes 0x47 here, and 0xFF becomes 0xBF on the
    // next line.
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);   // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);   // RFC 4122 variant
    // 32 digits, 4 hyphens and the closing null.
    char testo[37];
    std::snprintf(testo, sizeof testo, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return testo;
}

RigaRisultato RigaRisultato::nuova(std::string testo, std::string valore, Livello livello) {
    return {nuovoIdentificativo(), std::move(testo), std::move(valore), livello};
}

// An absent text equals neither literal, so it falls through to the last return.
GradoControllo gradoDaImpostazione(const std::optional<std::string>& testo) {
    if (testo == "leggero") return GradoControllo::leggero;
    if (testo == "profondo") return GradoControllo::profondo;
    return GradoControllo::intermedio;
}

}  // namespace velto
