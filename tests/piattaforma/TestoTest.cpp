// Log lines made from outside names: no character may start a line of its own,
// and no control character reaches the log raw.
#include <gtest/gtest.h>

#include "piattaforma/PercorsoJson.h"
#include "piattaforma/Testo.h"
#include "piattaforma/TestoErrore.h"

#include <cerrno>

namespace velto {
namespace {

TEST(Testo, SenzaACapoMostraOgniCarattereDiControllo) {
    const std::vector<std::pair<std::string, std::string>> casi{
        {"a\nb\rc", "a⏎b⏎c"},
        {"a\vb\fc", "a⏎b⏎c"},
        {"a\x1c" "b\x1d" "c\x1e" "d", "a⏎b⏎c⏎d"},
        {"a\xC2\x85" "b", "a⏎b"},                     // NEL
        {"a\xE2\x80\xA8" "b\xE2\x80\xA9" "c", "a⏎b⏎c"},   // line and paragraph separators
        {std::string("a\0b", 3), "a␀b"},
        {"a\x1b[31mb", "a␛[31mb"},
        {"a\x7f" "b", "a␡b"},
        {"a\xC2\x9b" "b", "a<U+009B>b"},
        {"a\tb", "a\tb"},
        {"caffè €", "caffè €"},
        {"rotto \xff\xfe", "rotto \\xFF\\xFE"},       // not UTF-8: each byte shown, never raw
        {"fine\xE2\x80", "fine\\xE2\\x80"},
        {"\xC0\x80\xE2\x8F\x8E", "\\xC0\\x80⏎"},
    };
    for (const auto& [dentro, atteso] : casi) EXPECT_EQ(senzaACapo(dentro), atteso) << dentro;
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
