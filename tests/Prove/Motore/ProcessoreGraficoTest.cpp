// The graphics processor's busy share from a fixture of the kernel's DRM tree.
#include "Prove/Motore/ProcessoreGrafico.h"

#include <gtest/gtest.h>

#include "supporto/Fixture.h"

namespace velto {
namespace {

TEST(ProcessoreGrafico, PrimaSchedaCheDiceQuantoELavora) {
    prova::CartellaTemporanea sys;
    const auto drm = sys / "class/drm";
    EXPECT_EQ(usoProcessoreGrafico(sys.percorso()), std::nullopt) << "no DRM tree at all";

    // A connector and a card without the figure come before the one that has it.
    prova::scriviFile(drm / "card0-HDMI-A-1/device/gpu_busy_percent", "99\n");
    prova::scriviFile(drm / "card0/device/vendor", "0x8086\n");
    prova::scriviFile(drm / "card10/device/gpu_busy_percent", "80\n");
    prova::scriviFile(drm / "card2/device/gpu_busy_percent", "37\n");
    EXPECT_EQ(usoProcessoreGrafico(sys.percorso()), 37.0);

    prova::scriviFile(drm / "card2/device/gpu_busy_percent", "molto\n");
    EXPECT_EQ(usoProcessoreGrafico(sys.percorso()), 80.0) << "a garbled figure is passed over";
    prova::scriviFile(drm / "card10/device/gpu_busy_percent", "250\n");
    EXPECT_EQ(usoProcessoreGrafico(sys.percorso()), std::nullopt) << "no share beyond 100 %";
}

}  // namespace
}  // namespace velto
