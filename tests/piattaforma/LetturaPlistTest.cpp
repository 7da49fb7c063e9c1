// Hostile property lists: nesting past the limit, references that expand
// without end, NUL bytes inside texts. Each one reads as unreadable (no value,
// and the reason), never as a crash, an abort, a long wait or gigabytes taken.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "piattaforma/Impostazioni.h"
#include "piattaforma/LimitiLettura.h"
#include "piattaforma/PlistIllegibile.h"
#include "supporto/PlistDiProva.h"

namespace velto {
namespace {

using prova::bplist;
using prova::plistCondiviso;

std::string rif(std::size_t n) { return prova::rifPlist(n); }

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

TEST(LetturaPlist, OggettiCondivisiContatiOgniVoltaCheSiRaggiungono) {
    // 1,000 × 1,000 references to one text: a few kilobytes that become 64 MB,
    // 512 MB and 4 GB of copies, and a million values. Real lists stay far
    // below either limit; whichever is passed first is the reason.
    struct Caso { std::size_t byte; PlistIllegibile motivo; };
    for (const auto& [byte, atteso] : {Caso{64, PlistIllegibile::valori}, Caso{512, PlistIllegibile::byte},
                                       Caso{4096, PlistIllegibile::byte}}) {
        const std::string espanso = plistCondiviso(1000, 1000, byte);
        EXPECT_LT(espanso.size(), 24u << 10);
        std::optional<PlistIllegibile> motivo;
        EXPECT_FALSE(leggiPlistDaByte(espanso, &motivo)) << byte;
        EXPECT_EQ(motivo, atteso) << byte;
    }
    // Each reference counts as the copy it becomes: 49 × 1,000 one-byte texts
    // with their lists are 49,050 values, 50 × 1,000 are 50,051.
    EXPECT_TRUE(leggiPlistDaByte(plistCondiviso(49, 1000, 1)));
    std::optional<PlistIllegibile> motivo;
    EXPECT_FALSE(leggiPlistDaByte(plistCondiviso(50, 1000, 1), &motivo));
    EXPECT_EQ(motivo, PlistIllegibile::valori);
    // Sharing itself is no fault: what it expands to within the limits reads, every copy there.
    motivo.reset();
    const auto letto = leggiPlistDaByte(plistCondiviso(4, 1000, 512), &motivo);
    ASSERT_TRUE(letto);
    EXPECT_EQ(motivo, std::nullopt);
    const auto& esterno = std::get<ListaImpostazioni>(letto->valore);
    ASSERT_EQ(esterno.size(), 4u);
    const auto& interno = std::get<ListaImpostazioni>(esterno.back().valore);
    ASSERT_EQ(interno.size(), 1000u);
    EXPECT_EQ(interno.back(), (ValoreImpostazione{std::string(512, 'a')}));
    // libplist's own writer stores equal values once: three equal texts are two
    // objects, a list with more members than the file has objects.
    const auto uguali = leggiPlistDaByte(bplist({"\xA3" + rif(1) + rif(1) + rif(1), "\x51x"}));
    ASSERT_TRUE(uguali);
    EXPECT_EQ(std::get<ListaImpostazioni>(uguali->valore), ListaImpostazioni(3, ValoreImpostazione{std::string("x")}));
}

// XML names nothing twice, but a document of a few megabytes can still hold
// more values or more text than any real list.
TEST(LetturaPlist, XmlOltreILimitiDiValoriEDiTesto) {
    const std::string testa = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    std::string molti = testa + "<array>";
    for (std::size_t i = 0; i < nodiMassimiPlist; ++i) molti += "<true/>";
    struct Caso { const char* nome; std::string byte; PlistIllegibile motivo; };
    const Caso casi[] = {
        {"valori", molti + "</array></plist>", PlistIllegibile::valori},
        {"testo", testa + "<string>" + std::string(byteEspansiMassimiPlist + 1, 'a') + "</string></plist>",
         PlistIllegibile::byte},
        {"CDATA", testa + "<string><![CDATA[" + std::string(byteEspansiMassimiPlist, 'a') + "]]></string></plist>",
         PlistIllegibile::byte},
    };
    for (const auto& c : casi) {
        std::optional<PlistIllegibile> motivo;
        EXPECT_FALSE(leggiPlistDaByte(c.byte, &motivo)) << c.nome;
        EXPECT_EQ(motivo, c.motivo) << c.nome;
    }
    // Just under both limits, the same shapes read.
    const auto quasi = leggiPlistDaByte(testa + "<string>" + std::string(byteEspansiMassimiPlist - 64, 'a') +
                                        "</string></plist>");
    ASSERT_TRUE(quasi);
    EXPECT_EQ(std::get<std::string>(quasi->valore).size(), byteEspansiMassimiPlist - 64);
    std::string tanti = testa + "<array>";
    for (std::size_t i = 0; i + 3 < nodiMassimiPlist; ++i) tanti += "<true/>";
    EXPECT_TRUE(leggiPlistDaByte(tanti + "</array></plist>"));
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
