/*
 * Follows the extension blocklist from CSV text to the file on disk: splitting a line into fields,
 * converting the list to tab-separated rows, and updating the stored copy from a local HTTPS
 * server. The conversion refuses a list that is not text, has lost its columns or is too short,
 * and the update relies on that to keep the previous copy. Stato carries the count and the digest
 * of the CSV from one update to the next.
 */
#include "motore/Antivirus/ListaEstensioni.h"

#include <gtest/gtest.h>

#include "motore/Antivirus/GitHubDiProva.h"
#include "motore/Antivirus/ScaricaGitHub.h"

namespace velto::RegoleAggiornate {
namespace {
using prova::csvEstensioni;
using prova::leggiFile;

TEST(CampiCSV, VirgoletteEVirgole) {
    using V = std::vector<std::string>;
    // Inside quotes a comma is plain text and a doubled quote gives one quote.
    EXPECT_EQ(campiCSV(R"(a,"b ""c"", d",e)"), (V{"a", "b \"c\", d", "e"}));
    EXPECT_EQ(campiCSV(",x,"), (V{"", "x", ""}));
    EXPECT_EQ(campiCSV(""), (V{""}));
    // An unclosed quote takes the rest of the line as one field.
    EXPECT_EQ(campiCSV(R"("aperto,mai chiuso)"), (V{"aperto,mai chiuso"}));
    EXPECT_EQ(campiCSV(R"(me"zz"o,b)"), (V{"mezzo", "b"}));
}

// Gives the row count or the error message as one string, so accepted and refused lists are
// compared alike.
std::string errore(const std::string& csv) {
    try {
        return "righe " + std::to_string(convertiLista(csv).righe);
    } catch (const Errore& e) {
        return e.what();
    }
}

TEST(ConvertiLista, FormaERighe) {
    const std::string id(32, 'p');
    EXPECT_EQ(errore(csvEstensioni(50)), "righe 50");
    // Fifty usable rows are accepted and 49 are not.
    EXPECT_EQ(errore(csvEstensioni(49)), "solo 49 estensioni gravi");
    EXPECT_EQ(errore("extension_id,name\n"), "il file ha cambiato forma");
    EXPECT_EQ(errore("\r\n\n"), "il file ha cambiato forma");
    // The first 25 characters are the generated header with its line feed; the replacement adds a
    // column and a CRLF, and both are accepted.
    EXPECT_EQ(errore("extension_id,name,reason,added\r\n" + csvEstensioni(50).substr(25)), "righe 50");
    EXPECT_EQ(errore("\xff" + csvEstensioni(50)), "non è testo");

    // Ids out of shape, a category that does not count and a repeat are dropped;
    // names lose their tabs and stop at 120 characters.
    std::string csv = csvEstensioni(50);
    csv += std::string(32, 'A') + ",maiuscole,Malware\n";
    csv += std::string(31, 'a') + ",corto,Malware\n";
    csv += std::string(32, 'q') + ",lettera q,Malware\n";
    csv += id + ",altra categoria,Other\n";
    // The Unicode line separator ends this row, so the next one is read apart and dropped as a
    // repeat. The earlier row with the same id did not count, so it does not block this one.
    csv += id + ",\"nome\tcon tab " + std::string(200, 'e') + "\",Search Hijacking\u2028";
    csv += id + ",ripetuto,Malware\n";
    const ListaConvertita l = convertiLista(csv);
    EXPECT_EQ(l.righe, 51u);
    // "nome con tab " takes 13 of the 120 characters, which leaves 107 for the letter e.
    const std::string ultima = id + "\tSearch Hijacking\tnome con tab " + std::string(120 - 13, 'e') + "\n";
    EXPECT_TRUE(l.tsv.ends_with(ultima)) << l.tsv.substr(l.tsv.size() - 200);
    EXPECT_TRUE(l.tsv.starts_with(std::string(32, 'a') + "\tMalware\tEstensione 0\n"));
}

TEST(AggiornaEstensioni, ScriveSoloQuandoCambia) {
    prova::LuoghiDiProva l;
    prova::GitHubDiProva g;
    g.pubblicaEstensioni(csvEstensioni(60));
    Stato stato;
    EXPECT_EQ(aggiornaEstensioni(stato), "Lista nera delle estensioni aggiornata: 60 estensioni gravi (prima 0)");
    EXPECT_EQ(stato.estensioni, 60);
    EXPECT_EQ(stato.sha256Estensioni, sha256Esadecimale(csvEstensioni(60)));
    EXPECT_EQ(leggiFile(fileEstensioni()).substr(0, 46), std::string(32, 'a') + "\tMalware\tEsten");

    const Stato prima = stato;
    EXPECT_EQ(aggiornaEstensioni(stato), "Lista nera delle estensioni: già aggiornata (60)");
    EXPECT_EQ(stato, prima);
    // An unchanged digest is not enough to skip the write: with the file gone it is written again,
    // and the previous count is still 60.
    std::filesystem::remove(fileEstensioni());
    EXPECT_EQ(aggiornaEstensioni(stato), "Lista nera delle estensioni aggiornata: 60 estensioni gravi (prima 60)");
    EXPECT_TRUE(std::filesystem::exists(fileEstensioni()));

    // A refused list throws before the state or the file changes, so both still hold the 60
    // extensions.
    g.pubblicaEstensioni(csvEstensioni(49));
    EXPECT_THROW(aggiornaEstensioni(stato), Errore);
    EXPECT_EQ(stato.estensioni, 60);
    EXPECT_EQ(leggiFile(fileEstensioni()).size(), convertiLista(csvEstensioni(60)).tsv.size());
}

}  // namespace
}  // namespace velto::RegoleAggiornate
