// Browser extensions: the list of malicious ones, the names extensions give
// themselves (with their locale files), and the two rows.
#include <gtest/gtest.h>

#include "motore/Antivirus/CartellaRegole.h"
#include "motore/Antivirus/EstensioniBrowser.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;
// The 32-letter length matters: RigheDeiProfili lists a 31-letter id in the same file, and the
// extension installed under it does not count as listed.
const std::string idAdware(32, 'a');
const std::string idMalware(32, 'b');

void manifesto(const fs::path& versione, const std::string& json) { scriviFile(versione / "manifest.json", json); }

TEST(EstensioniBrowser, ListaMalevola) {
    LuoghiDiProva luoghi;
    EXPECT_TRUE(estensioniMalevole().empty());
    // Five lines leave one entry. The second line for the same id replaces the first, and its
    // fourth column is dropped, so the name is "Nome". The Spyware line goes because of its kind,
    // the Malware line because it has no name column, and the blank line adds nothing.
    scriviFile(RegoleAggiornate::fileEstensioni(), idAdware + "\tAdware\tVecchio nome\n" + idAdware +
                                                       "\tAdware\tNome\tin più\n" + idMalware + "\tSpyware\tX\n" +
                                                       std::string(32, 'c') + "\tMalware\n\n");
    const auto lista = estensioniMalevole();
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista.at(idAdware), (std::pair<std::string, std::string>{"Adware", "Nome"}));
}

TEST(EstensioniBrowser, NomiConChiaviDiLingua) {
    CartellaTemporanea t;
    manifesto(t / "semplice", R"({"name": "Blocca tutto"})");
    // No fr file exists here although the manifest declares fr, so the Italian file answers; its
    // key APPNAME matches appName because case does not count.
    manifesto(t / "chiave", R"({"name": "__MSG_appName__", "default_locale": "fr"})");
    scriviFile(t / "chiave/_locales/it/messages.json", R"({"APPNAME": {"message": "Nome italiano"}})");
    manifesto(t / "inglese", R"({"name": "__MSG_appName__"})");
    // A locale file that does not parse is passed over and the English one is tried next.
    scriviFile(t / "inglese/_locales/it/messages.json", "non json");
    scriviFile(t / "inglese/_locales/en/messages.json", R"({"appname": {"message": "English name"}})");
    manifesto(t / "testo", R"({"name": "__MSG_appName__"})");
    // Here the Italian file parses and holds the key, but as plain text instead of an object with
    // a message. That ends the search with no name, and the English file is not consulted.
    scriviFile(t / "testo/_locales/it/messages.json", R"({"appName": "solo testo"})");
    scriviFile(t / "testo/_locales/en/messages.json", R"({"appName": {"message": "mai letto"}})");
    manifesto(t / "predefinita", R"({"name": "__MSG_n__", "default_locale": "fr"})");
    // With neither Italian nor English present, default_locale decides: fr gives "Nom".
    scriviFile(t / "predefinita/_locales/fr/messages.json", R"({"n": {"message": "Nom"}})");
    manifesto(t / "rotto", R"({"name": )");
    manifesto(t / "numero", R"({"name": 3})");
    // The folder "manca" is never created: a missing manifest gives nullopt, just like broken JSON
    // or a name that is a number.
    const std::vector<std::pair<std::string, std::optional<std::string>>> casi{
        {"semplice", "Blocca tutto"}, {"chiave", "Nome italiano"}, {"inglese", "English name"},
        {"testo", std::nullopt},      {"predefinita", "Nom"},      {"rotto", std::nullopt},
        {"numero", std::nullopt},     {"manca", std::nullopt},
    };
    for (const auto& [cartella, atteso] : casi) EXPECT_EQ(nomeEstensioneBrowser((t / cartella).string()), atteso) << cartella;
}

TEST(EstensioniBrowser, RigheDeiProfili) {
    LuoghiDiProva luoghi;
    const fs::path casa = luoghi.casa();
    EXPECT_TRUE(righeEstensioniBrowser().empty());
    scriviFile(RegoleAggiornate::fileEstensioni(), idAdware + "\tAdware\tDalla lista\n" + std::string(31, 'd') + "\tMalware\tCorto\n");
    // The same listed extension in two Brave profiles (one at the Mac's place,
    // one at Linux's); the last version in plain order names it.
    const fs::path brave = casa / ".config/BraveSoftware/Brave-Browser";
    // Plain text order compares '1' with '9' after "1.", so 1.10.0_0 sorts before 1.9.0_0 and the
    // name shown is "Cerca Facile", not "Nuovo".
    manifesto(brave / "Default/Extensions" / idAdware / "1.10.0_0", R"({"name": "Nuovo"})");
    manifesto(brave / "Default/Extensions" / idAdware / "1.9.0_0", R"({"name": "Cerca Facile"})");
    manifesto(casa / "Library/Application Support/BraveSoftware/Brave-Browser/Profile 1/Extensions" / idAdware / "1.0",
              R"({"name": "Cerca Facile"})");
    manifesto(brave / "Default/Extensions" / std::string(31, 'd') / "1.0", R"({"name": "Corto"})");
    const fs::path chrome = casa / ".config/google-chrome/Default/Extensions";
    manifesto(chrome / "x/1.0", R"({"name": "Traduttore"})");
    // This name and "Web Store" below are left out of the second row, while "Traduttore" beside
    // them is kept.
    manifesto(chrome / "y/1.0", R"({"name": "Chrome PDF Viewer"})");
    manifesto(chrome / "z/1.0", R"({"name": "Web Store"})");
    manifesto(casa / "Library/Application Support/Arc/User Data/Default/Extensions/w/1.0", R"({"name": "Zeta"})");

    const auto righe = righeEstensioniBrowser();
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[0].titolo, "Estensioni nella lista nera");
    // Two profiles hold the same id under the same name, and they count once.
    EXPECT_EQ(righe[0].valore, "1");
    // The name comes from the installed manifest, not from the list's "Dalla lista"; the list
    // supplies the kind, shown as Italian text.
    EXPECT_EQ(righe[0].dettagli, std::vector<std::string>{"Brave · Cerca Facile · pubblicità invadente (adware)"});
    EXPECT_EQ(righe[1].titolo, "Estensioni del browser");
    // Arc before Chrome; Brave's extensions are not listed here.
    EXPECT_EQ(righe[1].dettagli, (std::vector<std::string>{"Arc · Zeta", "Chrome · Traduttore"}));
}

}  // namespace
}  // namespace velto::prova
