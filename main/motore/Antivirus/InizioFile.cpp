/*
 * Recognises programs and archives by their first bytes, and rule files by their extension. The
 * test on a path reads up to four bytes and hands them to the test on a buffer, so both follow the
 * same table. The archive test works only on a buffer the caller has filled.
 */
#include "motore/Antivirus/InizioFile.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "piattaforma/LetturaFile.h"

namespace velto {
namespace {

constexpr std::array<std::array<std::uint8_t, 4>, 5> magiaProgrammi{{
    {0x7F, 'E', 'L', 'F'},      // ELF: every program of this system
    {0xCF, 0xFA, 0xED, 0xFE},   // Mach-O 64
    {0xCE, 0xFA, 0xED, 0xFE},   // Mach-O 32
    {0xCA, 0xFE, 0xBA, 0xBE},   // universal binary
    {0xFE, 0xED, 0xFA, 0xCF},   // big-endian Mach-O 64
}};

bool comincia(std::span<const std::uint8_t> byte, std::initializer_list<std::uint8_t> magia) {
    // The length is checked first, so a buffer shorter than the mark is never read past its end.
    return byte.size() >= magia.size() && std::equal(magia.begin(), magia.end(), byte.begin());
}

}  // namespace

bool iniziaComeProgramma(std::span<const std::uint8_t> byte) {
    for (const auto& m : magiaProgrammi)
        if (byte.size() >= 4 && std::equal(m.begin(), m.end(), byte.begin())) return true;
    // Two bytes are enough for a script, while the table needs four: a file holding just "#!"
    // counts as a program.
    return comincia(byte, {'#', '!'});
}

std::string primiByte(const std::string& percorso, bool seguiCollegamenti) {
    std::string testa;
    leggiAPezzi(percorso, 4, [&](std::string_view pezzo) {
        testa = pezzo.substr(0, 4);
        // Stops the reading after the first piece. An empty file, or one that cannot be opened,
        // leaves `testa` empty.
        return false;
    }, seguiCollegamenti ? Collegamenti::segui : Collegamenti::rifiuta);
    return testa;
}

bool fileIniziaComeProgramma(const std::string& percorso, bool seguiCollegamenti) {
    const std::string testa = primiByte(percorso, seguiCollegamenti);
    if (testa.size() < 2) return false;
    return iniziaComeProgramma({reinterpret_cast<const std::uint8_t*>(testa.data()), testa.size()});
}

bool iniziaComeArchivio(std::span<const std::uint8_t> b) {
    if (comincia(b, {0x50, 0x4B, 0x03, 0x04}) || comincia(b, {0x37, 0x7A, 0xBC, 0xAF, 0x27, 0x1C}) ||
        comincia(b, {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07}) || comincia(b, {0x1F, 0x8B}) ||
        comincia(b, {0x42, 0x5A, 0x68}) || comincia(b, {0xFD, 0x37, 0x7A, 0x58, 0x5A, 0x00}) ||
        comincia(b, {0x78, 0x61, 0x72, 0x21}))
        return true;
    // A tar carries its mark at offset 257, not at the start, so the caller must supply at least
    // 263 bytes for one to be recognised.
    return b.size() >= 263 && comincia(b.subspan(257), {'u', 's', 't', 'a', 'r'});
}

std::string estensioneMinuscola(const std::string& percorso) {
    const auto barra = percorso.rfind('/');
    const auto punto = percorso.rfind('.');
    // A dot before the last slash belongs to a folder: "/a.b/file" has no extension, while
    // "/x/.profile" gives "profile".
    if (punto == std::string::npos || (barra != std::string::npos && punto < barra)) return {};
    std::string e = percorso.substr(punto + 1);
    // Only ASCII letters are lowered, whatever the locale: "DMG" becomes "dmg" and other bytes
    // stay as they are.
    for (char& c : e)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return e;
}

bool haEstensioneRegole(const std::string& percorso) {
    static constexpr std::array<std::string_view, 5> regole{"yar", "yara", "yr", "yarc", "rules"};
    const std::string e = estensioneMinuscola(percorso);
    return std::find(regole.begin(), regole.end(), e) != regole.end();
}

}  // namespace velto
