/*
 * Assembles binary property lists as raw byte strings. An object is known by its index in the
 * vector handed to bplist, so references written by rifPlist hold only while that order stays the
 * same. The two list builders write markers, references and text first, and bplist then adds the
 * header, offset table and trailer.
 */
#include "supporto/PlistDiProva.h"

#include <algorithm>
#include <cstdint>

namespace velto::prova {
namespace {

// Fills from the last byte backwards, so 258 in two bytes gives 01 02; bits that don't fit in
// `misura` bytes are dropped.
std::string grandeEndian(std::uint64_t v, std::size_t misura) {
    std::string s(misura, '\0');
    for (std::size_t i = misura; i-- > 0; v >>= 8) s[i] = static_cast<char>(v & 0xFF);
    return s;
}

}  // namespace

std::string rifPlist(std::size_t oggetto) { return grandeEndian(oggetto, 2); }

std::string bplist(const std::vector<std::string>& oggetti) {
    std::string b = "bplist00", tabella;
    for (const auto& o : oggetti) {
        // The offset is taken before the object is appended, so the first one is 8, just past the
        // header.
        tabella += grandeEndian(b.size(), 4);
        b += o;
    }
    const std::size_t inizioTabella = b.size();
    // The 32-byte trailer: six zero bytes, offset size 4, reference size 2, object count, top
    // object 0, table position. The two sizes must match what the table and rifPlist write.
    return b + tabella + std::string(6, '\0') + '\x04' + '\x02' + grandeEndian(oggetti.size(), 8) +
           grandeEndian(0, 8) + grandeEndian(inizioTabella, 8);
}

std::string marcatorePlist(unsigned tipo, std::size_t n) {
    // Three characters of kind 0x5 give 53; a thousand give 5F 11 03 E8.
    if (n < 15) return std::string(1, static_cast<char>(tipo << 4 | n));
    return std::string(1, static_cast<char>(tipo << 4 | 0x0F)) + '\x11' + grandeEndian(n, 2);
}

std::string plistCondiviso(std::size_t fuori, std::size_t dentro, std::size_t byte) {
    std::string esterno = marcatorePlist(0xA, fuori), interno = marcatorePlist(0xA, dentro);
    for (std::size_t i = 0; i < fuori; ++i) esterno += rifPlist(1);
    for (std::size_t i = 0; i < dentro; ++i) interno += rifPlist(2);
    std::vector<std::string> oggetti{esterno, interno, marcatorePlist(0x5, byte) + std::string(byte, 'a')};
    // Unused objects up to the longest list: no list has more members than the file has objects.
    oggetti.resize(std::max(oggetti.size(), std::max(fuori, dentro)), "\x08");
    return bplist(oggetti);
}

std::string dizionarioCondiviso(const std::vector<std::pair<std::string, std::string>>& testi,
                                const std::string& chiave, std::size_t fuori, std::size_t dentro, std::size_t byte) {
    const auto testoPlist = [](const std::string& t) { return marcatorePlist(0x5, t.size()) + t; };
    std::string esterno = marcatorePlist(0xA, fuori), interno = marcatorePlist(0xA, dentro);
    for (std::size_t i = 0; i < fuori; ++i) esterno += rifPlist(2);
    for (std::size_t i = 0; i < dentro; ++i) interno += rifPlist(3);
    // 0 the dictionary, 1 to 3 the shared lists and text, then each key and its value.
    std::vector<std::string> oggetti{"", esterno, interno, testoPlist(std::string(byte, 'a'))};
    std::string chiavi, valori;
    for (const auto& [k, v] : testi) {
        chiavi += rifPlist(oggetti.size());
        oggetti.push_back(testoPlist(k));
        valori += rifPlist(oggetti.size());
        oggetti.push_back(testoPlist(v));
    }
    chiavi += rifPlist(oggetti.size());
    oggetti.push_back(testoPlist(chiave));
    valori += rifPlist(1);
    // Slot 0 is filled last, once the indices are known; all key references come before all value
    // references.
    oggetti[0] = marcatorePlist(0xD, testi.size() + 1) + chiavi + valori;
    oggetti.resize(std::max(oggetti.size(), std::max(fuori, dentro)), "\x08");
    return bplist(oggetti);
}

}  // namespace velto::prova
