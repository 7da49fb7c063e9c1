// The two-step question of the antivirus page: one row at a time, the error
// under the row that failed, and a double press that starts the work once.
#include "motore/Antivirus/DomandaConferma.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

TEST(DomandaConferma, UnaRigaAllaVoltaEdErroreSoloSullaSua) {
    DomandaConferma d;
    EXPECT_FALSE(d.chiede("a"));
    EXPECT_FALSE(d.inizia("a")) << "no work without the question";
    d.chiedi("a");
    EXPECT_TRUE(d.chiede("a"));
    d.chiedi("b");
    EXPECT_FALSE(d.chiede("a"));
    EXPECT_TRUE(d.chiede("b"));
    ASSERT_TRUE(d.inizia("b"));
    d.concludi("il file è cambiato");
    EXPECT_FALSE(d.chiede("b")) << "a failure shows the normal buttons";
    EXPECT_EQ(d.erroreDi("b"), "il file è cambiato");
    EXPECT_FALSE(d.erroreDi("a"));
    d.chiedi("a");
    EXPECT_FALSE(d.erroreDi("b")) << "asking another row clears the error";
    d.annulla();
    EXPECT_FALSE(d.chiesto());
}

TEST(DomandaConferma, IlDoppioClicAvviaUnaVoltaSola) {
    DomandaConferma d;
    d.chiedi("a");
    EXPECT_TRUE(d.inizia("a"));
    EXPECT_FALSE(d.inizia("a"));
    d.annulla();
    d.chiedi("b");
    EXPECT_TRUE(d.chiede("a")) << "while the work runs the question stays";
    d.concludi(std::nullopt);
    EXPECT_FALSE(d.chiesto());
    EXPECT_FALSE(d.lavora());
}

// The row a move took away is remembered until another row is asked about; a
// failed move remembers none.
TEST(DomandaConferma, RicordaLaRigaSpostata) {
    DomandaConferma d;
    d.chiedi("a");
    ASSERT_TRUE(d.inizia("a"));
    d.concludi("non si sposta");
    EXPECT_FALSE(d.spostato());
    d.chiedi("b");
    ASSERT_TRUE(d.inizia("b"));
    d.concludi(std::nullopt);
    EXPECT_EQ(d.spostato(), "b");
    d.concludi(std::nullopt);   // a stray second answer changes nothing
    EXPECT_EQ(d.spostato(), "b");
    d.chiedi("c");
    EXPECT_FALSE(d.spostato());
}

}  // namespace
}  // namespace velto
