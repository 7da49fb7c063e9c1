/*
 * Builds a made-up class/hwmon tree and follows it down to a single processor temperature.
 * sensoriTemperatura finds the sensors, leggiSensoriTemperatura turns them into pairs of name and
 * degrees, and leggiTemperatura picks one value from those pairs. The second test hands pairs
 * straight to the last step, to pin down which names win.
 */
#include "motore/Controlli/Temperatura.h"

#include <gtest/gtest.h>

#include "supporto/Fixture.h"

namespace velto {
namespace {

using prova::scriviFile;

// Writes one sensor the way the kernel lays it out, with gradi in thousandths of a degree. Calls
// with the same monitor and another n add sensors to it; an empty etichetta leaves out the label
// file.
void sensore(const prova::CartellaTemporanea& sys, const std::string& monitor, const std::string& nomeMonitor, int n,
             const std::string& gradi, const std::string& etichetta = "") {
    const auto m = sys / "class/hwmon" / monitor;
    scriviFile(m / "name", nomeMonitor + "\n");
    scriviFile(m / ("temp" + std::to_string(n) + "_input"), gradi + "\n");
    if (!etichetta.empty()) scriviFile(m / ("temp" + std::to_string(n) + "_label"), etichetta + "\n");
}

TEST(Temperatura, SensoriDelKernelConINomiEIlimiti) {
    prova::CartellaTemporanea sys;
    sensore(sys, "hwmon10", "nvme", 1, "41850", "Composite");
    sensore(sys, "hwmon2", "coretemp", 2, "61000", "Core 0");
    sensore(sys, "hwmon2", "coretemp", 1, "64000", "Package id 0");
    sensore(sys, "hwmon3", "acpitz", 1, "0");          // 0 °C: not a reading
    sensore(sys, "hwmon4", "acpitz", 1, "130000");     // at the upper bound: left out
    sensore(sys, "hwmon5", "acpitz", 1, "-5000");
    sensore(sys, "hwmon6", "acpitz", 1, "caldo");      // not a number: no sensor
    sensore(sys, "hwmon7", "smc", 1, "50000", "TCAL"); // calibration
    sensore(sys, "hwmon8", "acpitz", 1, "27800");      // no label: the monitor's name
    const auto tenuti = leggiSensoriTemperatura(sensoriTemperatura(sys.percorso()));
    // Order is by monitor number, then sensor number, whatever the order of writing: hwmon10 comes
    // last, where sorting the names as text would put it before hwmon2.
    const std::vector<std::pair<std::string, double>> attesi = {
        {"Package id 0", 64.0}, {"Core 0", 61.0}, {"acpitz temp1", 27.8}, {"Composite", 41.85}};
    EXPECT_EQ(tenuti, attesi);
    EXPECT_EQ(leggiTemperatura(tenuti), 64.0);
}

TEST(Temperatura, IlSensoreDelPackage) {
    using S = std::vector<std::pair<std::string, double>>;
    EXPECT_EQ(leggiTemperatura(S{{"Tctl", 70}, {"Tdie", 60}, {"Tdie", 62}}), 62.0);   // the die wins over control
    // Tctl is preferred by name, even when the package reads hotter.
    EXPECT_EQ(leggiTemperatura(S{{"Tctl", 70}, {"Package id 0", 90}}), 70.0);
    EXPECT_EQ(leggiTemperatura(S{{"Package id 0", 55}, {"Package id 1", 58}}), 58.0);
    // With no processor sensor there is no answer, rather than the hottest of the others.
    EXPECT_EQ(leggiTemperatura(S{{"Composite", 40}, {"acpitz temp1", 30}}), std::nullopt);
    EXPECT_EQ(leggiTemperatura(S{}), std::nullopt);
    prova::CartellaTemporanea vuota;
    EXPECT_TRUE(sensoriTemperatura(vuota.percorso()).empty());
}

}  // namespace
}  // namespace velto
