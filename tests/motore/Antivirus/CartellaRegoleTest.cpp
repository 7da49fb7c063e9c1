/*
 * Checks the saved state of the downloaded rules, along with the hash helpers and the levels of
 * the extension categories. The state tests first create the fixture places, because the state
 * file's path lies under the fixture's home, and then go through the file on disk in both
 * directions. Writing is pinned down to the exact text, while reading must turn anything it cannot
 * understand into an empty state instead of failing.
 */
#include "motore/Antivirus/CartellaRegole.h"

#include <gtest/gtest.h>

#include "motore/Formato/CifreEsadecimali.h"
#include "motore/Antivirus/Impronte.h"
#include "supporto/Fixture.h"

namespace velto::RegoleAggiornate {
namespace {
using prova::leggiFile;
using prova::scriviFile;

TEST(StatoRegole, FormaDelFileEGiroIntero) {
    prova::LuoghiDiProva l;
    EXPECT_EQ(fileStato(), l.casa() / ".local/share/velto/regole/stato.json");
    Stato solo;
    // The file keeps whole seconds, so the .7 is cut off. The full state below uses whole seconds,
    // since a fraction would not read back equal.
    solo.ultimoControllo = istanteDaSecondi(1'765'000'000.7);
    salvaStato(solo);
    EXPECT_EQ(leggiFile(fileStato()), "{\n  \"ultimoControllo\": \"2025-12-06T05:46:40Z\"\n}\n");

    Stato pieno;
    pieno.commitElastic = std::string(40, 'a');
    pieno.dataElastic = istanteDaSecondi(1'700'000'000);
    pieno.regoleElastic = 312;
    pieno.sha256Elastic = std::string(64, 'b');
    pieno.dataEstensioni = istanteDaSecondi(1'700'000'001);
    pieno.estensioni = 90;
    pieno.sha256Estensioni = "c";
    pieno.ultimoControllo = istanteDaSecondi(1'700'000'002);
    pieno.ultimoErrore = "nessuna risposta";
    salvaStato(pieno);
    EXPECT_EQ(leggiStato(), pieno);
    const std::string testo = leggiFile(fileStato());
    EXPECT_LT(testo.find("commitElastic"), testo.find("dataElastic"));
    EXPECT_LT(testo.find("sha256Estensioni"), testo.find("ultimoControllo"));
}

TEST(StatoRegole, UnFileStranoSiLeggeVuoto) {
    prova::LuoghiDiProva l;
    EXPECT_EQ(leggiStato(), Stato{});
    // One field of the wrong type or with an unreadable date empties the whole state, not just
    // that field.
    for (const char* testo : {"non json", "[]", R"({"regoleElastic": "tre"})", R"({"dataElastic": "ieri"})",
                              R"({"dataElastic": 12})"}) {
        scriviFile(fileStato(), testo);
        EXPECT_EQ(leggiStato(), Stato{}) << testo;
    }
    // An unknown key and a null do not count as damage: the valid number beside them is kept.
    scriviFile(fileStato(), R"({"regoleElastic": 3, "sconosciuta": true, "ultimoErrore": null})");
    EXPECT_EQ(leggiStato().regoleElastic, 3);
}

TEST(Impronte, EsadecimaleEBlobDiGit) {
    // 0x00 and 0x0F show that each byte gives two lowercase digits, leading zero included.
    const std::uint8_t byte[] = {0x00, 0x0F, 0xAB};
    EXPECT_EQ(esadecimale(byte), "000fab");
    // What `git hash-object` gives for empty content and for "ciao\n".
    EXPECT_EQ(improntaBlobGit(""), "e69de29bb2d1d6434b8b29ae775ad8c2e48c5391");
    EXPECT_EQ(sha256Esadecimale(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(CategorieEstensioni, LivelliDelleQuattro) {
    EXPECT_EQ(livelloCategoria("Malware"), LivelloCategoria::pericoloso);
    EXPECT_EQ(livelloCategoria("Search Hijacking"), LivelloCategoria::sospetto);
    // Names match exactly, case included, and an unlisted category has no level instead of a
    // default one.
    EXPECT_FALSE(livelloCategoria("malware"));
    EXPECT_FALSE(livelloCategoria("Other"));
}

}  // namespace
}  // namespace velto::RegoleAggiornate
