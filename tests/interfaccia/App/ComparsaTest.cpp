// The floating surfaces' timing curves as the animation draws them.
#include "interfaccia/App/Comparsa.h"

#include <gtest/gtest.h>

#include <QEasingCurve>

namespace velto {
namespace {

TEST(CurvaQt, EstremiEAndatura) {
    for (const CurvaTempo& c : {animazioneEntrata, animazioneUscita}) {
        const QEasingCurve e = curvaQt(c);
        EXPECT_NEAR(e.valueForProgress(0), 0, 1e-6);
        EXPECT_NEAR(e.valueForProgress(1), 1, 1e-6);
        double prima = 0;
        for (int i = 1; i <= 100; ++i) {
            const double v = e.valueForProgress(i / 100.0);
            EXPECT_GE(v, prima - 1e-9) << i;
            prima = v;
        }
    }
    // The entrance starts fast and settles; the exit starts slowly.
    EXPECT_GT(curvaQt(animazioneEntrata).valueForProgress(0.5), 0.6);
    EXPECT_LT(curvaQt(animazioneUscita).valueForProgress(0.5), 0.4);
    EXPECT_EQ(animazioneEntrata.durata.count(), 260);
    EXPECT_EQ(animazioneUscita.durata.count(), 200);
}

}  // namespace
}  // namespace velto
