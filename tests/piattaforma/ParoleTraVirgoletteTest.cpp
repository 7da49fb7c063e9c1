// The words of the command lines found in desktop entries and units: each
// file kind undoes its own quotes and escapes, and nothing else.
#include <gtest/gtest.h>

#include "piattaforma/ParoleTraVirgolette.h"

namespace velto {
namespace {

using Parole = std::vector<std::string>;

TEST(ParoleTraVirgolette, OgniStileIlSuoModoDiCitare) {
    struct Caso {
        std::string riga;
        Parole desktop, unita;
    };
    const std::vector<Caso> casi{
        {"", {}, {}},
        {"  \t ", {}, {}},
        {"a  b\tc", {"a", "b", "c"}, {"a", "b", "c"}},
        {R"("/opt/La mia app/bin" --x)", {"/opt/La mia app/bin", "--x"}, {"/opt/La mia app/bin", "--x"}},
        {R"("")", {""}, {""}},                                          // an empty word stays a word
        {R"(a"b c"d)", {"ab cd"}, {"ab cd"}},
        {R"("a \"b\" \\c")", {R"(a "b" \c)"}, {R"(a "b" \c)"}},
        {R"('a b')", {"'a", "b'"}, {"a b"}},                            // single quotes are the unit's only
        {R"(a\ b)", {R"(a\)", "b"}, {"a b"}},                           // a bare backslash is the unit's only
        {R"('a\'b')", {R"('a\'b')"}, {"a'b"}},
        {R"("a" 'b c)", {"a", "'b", "c"}, {"a", "b c"}},                // an open quote runs to the end
        {"fine\\", {"fine\\"}, {"fine\\"}},                              // a last backslash is kept
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.riga);
        EXPECT_EQ(paroleTraVirgolette(c.riga, StileParole::desktop), c.desktop);
        EXPECT_EQ(paroleTraVirgolette(c.riga, StileParole::unita), c.unita);
    }
}

}  // namespace
}  // namespace velto
