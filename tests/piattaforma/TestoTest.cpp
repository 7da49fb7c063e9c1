// How outside texts are shown: no character may start a line of its own, hide,
// or turn the order of what follows, and no control character shows raw.
#include <gtest/gtest.h>

#include <set>

#include "piattaforma/PercorsoJson.h"
#include "piattaforma/Testo.h"
#include "piattaforma/TestoErrore.h"

#include <cerrno>

namespace velto {
namespace {

// Each line shown on its own, the lines joined again with LF.
std::string perRighe(const std::string& testo) {
    std::string fuori;
    for (std::size_t inizio = 0;;) {
        const auto fine = testo.find('\n', inizio);
        fuori += senzaACapo(testo.substr(inizio, fine - inizio));
        if (fine == std::string::npos) return fuori;
        fuori += '\n';
        inizio = fine + 1;
    }
}

// The one way an outside text is shown everywhere: what could hide, break a
// line or turn the order of what follows shows as an escape; letters stay.
TEST(Testo, SenzaACapoMostraOgniCarattereInvisibile) {
    const std::vector<std::pair<std::string, std::string>> casi{
        {"a\nb\rc", "a⏎b⏎c"},
        {"a\vb\fc", "a⏎b⏎c"},
        {"a\x1c" "b\x1d" "c\x1e" "d", "a⏎b⏎c⏎d"},
        {"a\xC2\x85" "b", "a⏎b"},                     // NEL
        {"a\xE2\x80\xA8" "b\xE2\x80\xA9" "c", "a⏎b⏎c"},   // line and paragraph separators
        {std::string("a\0b", 3), "a\\x00b"},
        {"\xE2\x80\xAEtxt.exe\x07", "\\u{202E}txt.exe\\x07"},   // right-to-left override and bell
        {"a\x1b[31mb", "a\\x1B[31mb"},
        {"a\x7f" "b", "a\\x7Fb"},
        {"a\tb", "a\\x09b"},
        {"a\xC2\x80" "b\xC2\x9b" "c", "a\\u{0080}b\\u{009B}c"},   // C1 controls
        {"\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD", "\\u{202A}\\u{202B}\\u{202C}\\u{202D}"},
        {"\xE2\x81\xA6" "a\xE2\x81\xA7" "b\xE2\x81\xA8" "c\xE2\x81\xA9", "\\u{2066}a\\u{2067}b\\u{2068}c\\u{2069}"},
        {"\xE2\x80\x8E" "a\xE2\x80\x8F" "b\xD8\x9C", "\\u{200E}a\\u{200F}b\\u{061C}"},   // direction marks
        {"a\xE2\x80\x8B" "b\xE2\x80\x8C" "c\xE2\x80\x8D" "d", "a\\u{200B}b\\u{200C}c\\u{200D}d"},
        {"a\xE2\x81\xA0" "b\xEF\xBB\xBF" "c\xC2\xAD" "d", "a\\u{2060}b\\u{FEFF}c\\u{00AD}d"},
        {"a\xF3\xA0\x80\x81\xF3\xA0\x81\xA1", "a\\u{E0001}\\u{E0061}"},   // tags spell hidden text
        {"caffè €", "caffè €"},
        {"Привет · שלום · مرحبا · नमस्ते · 日本語 · 🇮🇹", "Привет · שלום · مرحبا · नमस्ते · 日本語 · 🇮🇹"},
        {"\xD8\x80\xD9\xA1", "\xD8\x80\xD9\xA1"},   // an Arabic number sign is the script's own
        {"a\xC2\xA0" "b", "a\xC2\xA0" "b"},          // a no-break space is a space
        {"rotto \xff\xfe", "rotto \\xFF\\xFE"},       // not UTF-8: each byte shown, never raw
        {"fine\xE2\x80", "fine\\xE2\\x80"},
        {"\xC0\x80\xE2\x8F\x8E", "\\xC0\\x80⏎"},
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},          // a surrogate is not UTF-8
    };
    for (const auto& [dentro, atteso] : casi) {
        EXPECT_EQ(senzaACapo(dentro), atteso) << atteso;
        // Shown once or twice, the same: any layer may show a text that holds a name.
        EXPECT_EQ(senzaACapo(atteso), atteso) << atteso;
        // A paragraph keeps its own line breaks (LF) and shows everything else alike.
        EXPECT_EQ(conByteVisibili(dentro), perRighe(dentro)) << atteso;
    }
}

// A name's own "⏎" is escaped too, and its backslashes where they would start
// an escape; only LF is "⏎": two different names never show alike, and a line that holds the name so
// written shows it unchanged in the window and the log.
TEST(Testo, UnNomeNonSembraUnAltro) {
    const std::vector<std::pair<std::string, std::string>> casi{
        {"a\xE2\x80\xAE" "b", "a\\u{202E}b"},        // the override itself
        {"a\\u{202E}b", "a\\\\u{202E}b"},           // the text of its escape
        {"a\x07", "a\\x07"},
        {"a\\x07", "a\\\\x07"},
        {"a\nb", "a⏎b"},
        {"a⏎b", "a\\u{23CE}b"},
        {"a\rb", "a\\x0Db"},
        {"a\vb\fc\x1c" "d", "a\\x0Bb\\x0Cc\\x1Cd"},
        {"a\xC2\x85" "b\xE2\x80\xA8" "c\xE2\x80\xA9" "d", "a\\u{0085}b\\u{2028}c\\u{2029}d"},
        {"C:\\cartella", "C:\\cartella"},          // a backslash that starts no escape shows as it is
        {"C:\\\\cartella", "C:\\\\\\cartella"},
        {"C:\\xampp\\uno", "C:\\\\xampp\\\\uno"},
        {"a\\\x07", "a\\\\\\x07"},                  // a backslash before a control's escape
        {"a\\", "a\\"},
        {"a\\\\", "a\\\\\\"},
        {"rotto \xff", "rotto \\xFF"},
        {"rotto \\xFF", "rotto \\\\xFF"},
        {"caffè €", "caffè €"},
    };
    std::set<std::string> mostrati;
    for (const auto& [nome, atteso] : casi) {
        const std::string mostrato = nomeSenzaEquivoci(nome);
        EXPECT_EQ(mostrato, atteso) << atteso;
        mostrati.insert(mostrato);
        EXPECT_EQ(senzaACapo(mostrato), mostrato) << atteso;
        EXPECT_EQ(conByteVisibili(mostrato), mostrato) << atteso;
    }
    EXPECT_EQ(mostrati.size(), casi.size()) << "two names shown alike";
}

// A path keeps its exact bytes through JSON, whatever they are; a document
// with a malformed bytes key does not read.
TEST(Testo, PercorsoJsonConservaIByte) {
    for (const std::string& percorso : {std::string("/casa/caffè"), std::string("/casa/rotto\xff\xfe.app"),
                                       std::string("/casa/\xC0\x80"), std::string("/a\0b", 4)}) {
        nlohmann::json j = nlohmann::json::object();
        scriviPercorsoJson(j, "percorso", percorso);
        const auto letto = nlohmann::json::parse(j.dump());
        EXPECT_EQ(leggiPercorsoJson(letto, "percorso"), percorso) << senzaACapo(percorso);
        EXPECT_EQ(letto.contains("percorsoByte"), !eUtf8Valido(percorso));
    }
    for (const char* sbagliato : {"2f6", "2F61", "zz"})
        EXPECT_EQ(leggiPercorsoJson(nlohmann::json{{"p", "x"}, {"pByte", sbagliato}}, "p"), std::nullopt) << sbagliato;
    EXPECT_EQ(leggiPercorsoJson(nlohmann::json{{"p", 1}}, "p"), std::nullopt);
}

TEST(Testo, ErroriInItaliano) {
    EXPECT_EQ(testoErroreSistema(ENOTDIR), "una parte del percorso non è una cartella");
    EXPECT_EQ(testoErroreSistema(ENOSPC), "il disco è pieno");
    EXPECT_EQ(testoErroreSistema(std::make_error_code(std::errc::permission_denied)), "permesso negato");
    EXPECT_EQ(testoErroreSistema(100000), "errore di sistema 100000");
}

}  // namespace
}  // namespace velto
