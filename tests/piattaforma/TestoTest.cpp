// Log lines made from outside names: no character may start a line of its own,
// and no control character reaches the log raw.
#include <gtest/gtest.h>

#include "piattaforma/Testo.h"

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
        {"rotto \xff\xfe", "rotto \xff\xfe"},         // not UTF-8: left to the repairers
        {"fine\xE2\x80", "fine\xE2\x80"},
    };
    for (const auto& [dentro, atteso] : casi) EXPECT_EQ(senzaACapo(dentro), atteso) << dentro;
}

}  // namespace
}  // namespace velto
