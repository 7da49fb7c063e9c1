/*
 * Checks how a dump of background items becomes a list of elements, first from whole text, then
 * from one hand-built record that chiudiElemento appends to the list and empties.
 */
#include "motore/Antivirus/DumpBTM.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

TEST(DumpBTM, DumpDegliElementiInSfondo) {
    const std::string dump =
        "========== Records for UID 501 : 0 ==========\n"
        " #1:\n"
        "   UUID: 1\n"
        "   Name: Aiutante\n"
        "   Type: legacy agent (0x10010)\n"
        "   Disposition: [enabled, allowed, visible, notified] (0xb)\n"
        "   Executable Path: /opt/aiutante\n"
        "   Name: secondo nome ignorato\n"
        " #2:\n"
        "   Type: developer (0x20)\n"
        "   Name: Sviluppo\n"
        " #3:\n"
        "   Type: quicklook (0x800)\n"
        "   Identifier: com.esempio.ql\n"
        "   URL: file:///Applications/Vista%20Rapida.app/\n"
        " #4:\n"
        "   Type: app (0x2)\n"
        "   URL: file:///Library/LaunchAgents/x.plist\n"
        " #5:\n"
        "   Type: agent\n"
        "   URL: /bin/prog\n";
    const auto elementi = leggiDumpBTM(dump);
    // Five records give four elements: #2, the developer one, is dropped, so #3 lands at index 1.
    ASSERT_EQ(elementi.size(), 4u);
    // The first Name wins over the later one, and the type loses its hex suffix.
    EXPECT_EQ(elementi[0], (ElementoBTM{"Aiutante", "legacy agent", true, "/opt/aiutante"}));
    EXPECT_EQ(elementi[1], (ElementoBTM{"com.esempio.ql", "quicklook", false,
                                                  "/Applications/Vista Rapida.app/"}));
    // A .plist URL yields no program, leaving nothing to derive a name from.
    EXPECT_EQ(elementi[2], (ElementoBTM{"?", "app", false, std::nullopt}));
    EXPECT_EQ(elementi[3], (ElementoBTM{"prog", "agent", false, "/bin/prog"}));
}

TEST(DumpBTM, ProgrammaInUsersConIlNumeroDellUtente) {
    RecordBTM r{{"Type", "agent"}, {"Executable Path", "/Users/0/bin/x"}};
    std::vector<ElementoBTM> e;
    chiudiElemento(r, e);
    EXPECT_TRUE(r.empty());
    ASSERT_EQ(e.size(), 1u);
    // The 0 is taken as a user id and replaced by root's home, so this expects /root on the test
    // machine.
    EXPECT_EQ(e[0].programma, "/root/bin/x");
    r = {{"Type", "agent"}, {"Executable Path", "/Users/4294967000/x"}};
    chiudiElemento(r, e);
    // An id with no matching account leaves the path unchanged.
    EXPECT_EQ(e[1].programma, "/Users/4294967000/x");
}

}  // namespace
}  // namespace velto
