// Hostile property lists: nesting past the limit, references that expand
// without end, NUL bytes inside texts. Each one reads as unreadable (no value),
// never as a crash, an abort or a long wait.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "piattaforma/Impostazioni.h"
#include "piattaforma/LimitiLettura.h"

namespace velto {
namespace {

std::string grandeEndian(std::uint64_t v, std::size_t misura) {
    std::string s(misura, '\0');
    for (std::size_t i = misura; i-- > 0; v >>= 8) s[i] = static_cast<char>(v & 0xFF);
    return s;
}

// A binary plist of the given objects (references of 2 bytes), the first one on top.
std::string bplist(const std::vector<std::string>& oggetti) {
    std::string b = "bplist00", tabella;
    for (const auto& o : oggetti) {
        tabella += grandeEndian(b.size(), 4);
        b += o;
    }
    const std::size_t inizioTabella = b.size();
    return b + tabella + std::string(6, '\0') + '\x04' + '\x02' + grandeEndian(oggetti.size(), 8) +
           grandeEndian(0, 8) + grandeEndian(inizioTabella, 8);
}

std::string rif(std::size_t n) { return grandeEndian(n, 2); }

// `livelli` arrays one inside the other.
std::string binarioAnnidato(std::size_t livelli) {
    std::vector<std::string> o;
    for (std::size_t i = 0; i + 1 < livelli; ++i) o.push_back("\xA1" + rif(i + 1));
    o.push_back("\xA0");
    return bplist(o);
}

std::string xmlAnnidato(std::size_t livelli, const std::string& contenitore = "array") {
    std::string apri = "<" + contenitore + ">", chiudi = "</" + contenitore + ">";
    if (contenitore == "dict") apri += "<key>k</key>";
    std::string s = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    for (std::size_t i = 0; i < livelli; ++i) s += apri;
    s += contenitore == "dict" ? "<true/>" : "";
    for (std::size_t i = 0; i < livelli; ++i) s += chiudi;
    return s + "</plist>";
}

TEST(LetturaPlist, AnnidamentoAlLimiteEOltre) {
    for (const char* c : {"array", "dict"}) {
        EXPECT_TRUE(leggiPlistDaByte(xmlAnnidato(annidamentoMassimo, c))) << c;
        EXPECT_FALSE(leggiPlistDaByte(xmlAnnidato(annidamentoMassimo + 1, c))) << c;
    }
    EXPECT_TRUE(leggiPlistDaByte(binarioAnnidato(annidamentoMassimo)));
    EXPECT_FALSE(leggiPlistDaByte(binarioAnnidato(annidamentoMassimo + 1)));
    // Empty containers and the XML around them add no level.
    std::string vuoti = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    for (std::size_t i = 0; i < annidamentoMassimo; ++i) vuoti += "<array><!-- <array> --><array/>";
    for (std::size_t i = 0; i < annidamentoMassimo; ++i) vuoti += "<string><![CDATA[<array>]]></string></array>";
    EXPECT_TRUE(leggiPlistDaByte(vuoti + "</plist>"));
}

TEST(LetturaPlist, ProfonditaOstiliRifiutateSubito) {
    // 20,000 and 50,000 levels (libplist itself overflows the stack somewhat further down).
    for (std::size_t livelli : {20000u, 50000u}) {
        EXPECT_FALSE(leggiPlistDaByte(xmlAnnidato(livelli))) << livelli;
        EXPECT_FALSE(leggiPlistDaByte(binarioAnnidato(livelli))) << livelli;
    }
    // An array that names itself, and 64 levels that each name the next twice (2^64 paths).
    EXPECT_FALSE(leggiPlistDaByte(bplist({"\xA1" + rif(0)})));
    std::vector<std::string> doppi;
    for (std::size_t i = 0; i < 64; ++i) doppi.push_back("\xA2" + rif(i + 1) + rif(i + 1));
    doppi.push_back("\x09");
    EXPECT_FALSE(leggiPlistDaByte(bplist(doppi)));
}

TEST(LetturaPlist, NulNeiTestiRendeIlFileIlleggibile) {
    using namespace std::string_literals;
    const std::string testa = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>";
    struct Caso { const char* nome; std::string byte; };
    const Caso casi[] = {
        {"stringa XML", testa + "<key>CFBundleName</key><string>Nu\0l</string></dict></plist>"s},
        {"chiave XML", testa + "<key>CFBundle\0Name</key><string>Nul</string></dict></plist>"s},
        {"data XML", testa + "<key>d</key><date>2020-01-01T00:00:00Z\0</date></dict></plist>"s},
        {"entita XML", testa + "<key>k</key><string>a&#0;b</string></dict></plist>"},
        {"stringa binaria", bplist({"\xD1"s + rif(1) + rif(2), "\x51k", "\x53"s + "a\0b"s})},
        {"chiave binaria", bplist({"\xD1"s + rif(1) + rif(2), "\x53k\0x"s, "\x51v"})},
        {"chiave UTF-16", bplist({"\xD1"s + rif(1) + rif(2), "\x62\0k\0\0"s, "\x51v"})},
        {"stringa UTF-16 in lista", bplist({"\xA1"s + rif(1), "\x61\0\0"s})},
    };
    for (const auto& c : casi) EXPECT_FALSE(leggiPlistDaByte(c.byte)) << c.nome;

    // Zero bytes that are not text read as they are: a binary date, data, an integer.
    const auto v = leggiPlistDaByte(bplist({"\xD3"s + rif(1) + rif(2) + rif(3) + rif(4) + rif(5) + rif(6), "\x51" "d",
                                            "\x51" "b", "\x51" "n", "\x33"s + std::string(8, '\0'),
                                            "\x42"s + std::string(2, '\0'), "\x10\0"s}));
    ASSERT_TRUE(v);
    const auto& m = std::get<MappaImpostazioni>(v->valore);
    EXPECT_EQ(m.at("d"), (ValoreImpostazione{DataImpostazione{978307200.0}}));
    EXPECT_EQ(m.at("b"), (ValoreImpostazione{DatiImpostazione{0, 0}}));
    EXPECT_EQ(m.at("n"), (ValoreImpostazione{std::int64_t{0}}));
}

}  // namespace
}  // namespace velto
