/*
 * Runs a table of plain texts through perMarkdown, compares the escaped form, and expects
 * daMarkdown to give the starting text back.
 */
#include "motore/Formato/TestoMarkdown.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

// Each special is escaped only where it would start markup, and the text comes back whole.
TEST(TestoMarkdown, ProteggeSoloCiòCheDiventerebbeMarcatura) {
    // In the row with C:\fattura a lone backslash before a letter stays single, but the pair
    // before "u{" becomes three. Read back, the first two fold into one and the third stays in
    // front of the u, so two come out again.
    const std::pair<const char*, const char*> casi[] = {
        {"<u>x</u>", "\\<u>x\\</u>"},
        {"# titolo #", "\\# titolo \\#"},
        {"*a* e **b**", "\\*a\\* e \\*\\*b\\*\\*"},
        {"``a`b``", "\\`\\`a\\`b\\`\\`"},
        {"[x](y) ![z]", "\\[x\\](y) !\\[z\\]"},
        {"Velto_Python_Shell", "Velto_Python_Shell"},
        {"_a_ b_ _c", "\\_a\\_ b\\_ \\_c"},
        {"~/Scaricati e ~~via~~", "~/Scaricati e \\~\\~via\\~\\~"},
        {"C:\\fattura \\x07 a\\\\u{202E} \\*", "C:\\fattura \\x07 a\\\\\\u{202E} \\\\\\*"},
        {"&amp; | 1.5", "\\&amp; \\| 1.5"},
        {"1. primo", "1\\. primo"},
        {"12) dodici", "12\\) dodici"},
        {"> citato", "\\> citato"},
        {"- meno e - dentro", "\\- meno e - dentro"},
        {"+ più", "\\+ più"},
        {"Cache di «Foto» · 1,2 GB (con la password)", "Cache di «Foto» · 1,2 GB (con la password)"},
    };
    for (const auto& [testo, scritto] : casi) {
        EXPECT_EQ(perMarkdown(testo), scritto) << testo;
        EXPECT_EQ(daMarkdown(perMarkdown(testo)), testo) << testo;
    }
}

}  // namespace
}  // namespace velto
