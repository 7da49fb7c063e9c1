// The log opened in a Markdown viewer: each hostile name of the table, and
// names that are markup, read there exactly as the window shows them
// (nomeSenzaEquivoci), as Qt's own CommonMark reader renders the written line.
#include <gtest/gtest.h>

#include <QTextDocument>

#include <string>
#include <vector>

#include "motore/Pulizia/Registro.h"
#include "piattaforma/Testo.h"
#include "supporto/Fixture.h"
#include "supporto/NomiOstili.h"

namespace velto {
namespace {

TEST(RegistroInMarkdown, OgniNomeSiLeggeComeNellaFinestra) {
    prova::LuoghiDiProva luoghi;
    std::vector<std::string> nomi = prova::nomiOstili();
    for (const char* n : {"<u>x</u>", "# titolo", "* punto", "`codice`", "``doppio`` e `", "**forte**", "_a_", "[l](u)",
                          "&amp;", "1. primo", "> citato", "a | b", "~~via~~", "<b>grassetto<span style=\"color:white\">"})
        nomi.emplace_back(n);
    for (const std::string& nome : nomi) {
        std::filesystem::remove(luoghi.luoghi().registroPulizie());
        const std::string mostrato = nomeSenzaEquivoci(nome);
        ASSERT_TRUE(scriviNelRegistro("Disinstallate: " + mostrato, {mostrato}));
        const std::string scritto = prova::leggiFile(luoghi.luoghi().registroPulizie());
        QTextDocument documento;
        documento.setMarkdown(QString::fromStdString(scritto));
        const QStringList righe = documento.toPlainText().split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(righe.size(), 2) << scritto;
        EXPECT_TRUE(righe[0].endsWith(QString::fromStdString(" · Disinstallate: " + mostrato))) << righe[0].toStdString();
        EXPECT_EQ(righe[1], QString::fromStdString(mostrato)) << scritto;
    }
}

}  // namespace
}  // namespace velto
