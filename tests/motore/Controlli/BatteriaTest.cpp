/*
 * Checks the battery health figure from the power supply files to the final percentage.
 * letturaBatteria picks the machine's own battery and collects raw numbers, and leggiBatteria
 * turns them into health and cycle count. Either step may yield nothing, and an empty reading
 * passes through the second one unchanged.
 */
#include "motore/Controlli/Batteria.h"

#include <gtest/gtest.h>

#include "supporto/Fixture.h"

namespace velto {
namespace {

using prova::scriviFile;

TEST(SaluteBatteria, DallaClasseDegliAlimentatori) {
    prova::CartellaTemporanea sys;
    const auto ps = sys / "class/power_supply";
    scriviFile(ps / "AC/type", "Mains\n");
    scriviFile(ps / "hid-mouse-battery/type", "Battery\n");
    scriviFile(ps / "hid-mouse-battery/scope", "Device\n");   // a mouse's, not the machine's
    scriviFile(ps / "hid-mouse-battery/energy_full", "1\n");
    scriviFile(ps / "BAT0/type", "Battery\n");
    scriviFile(ps / "BAT0/charge_full", "4125000\n");
    scriviFile(ps / "BAT0/charge_full_design", "5000000\n");
    scriviFile(ps / "BAT0/cycle_count", "312\n");
    EXPECT_EQ(leggiBatteria(letturaBatteria(sys.percorso())), (SaluteBatteria{83, 312}));   // 82.5 rounds up

    scriviFile(ps / "BAT0/energy_full", "52000000\n");          // energy wins over charge
    scriviFile(ps / "BAT0/energy_full_design", "50000000\n");
    // Unreadable cycles become 0 without losing the health, which is 52/50 = 104% and is held at
    // 100.
    scriviFile(ps / "BAT0/cycle_count", "molti\n");
    EXPECT_EQ(leggiBatteria(letturaBatteria(sys.percorso())), (SaluteBatteria{100, 0}));
}

TEST(SaluteBatteria, SenzaBatteriaOCapacitaNienteRiga) {
    prova::CartellaTemporanea sys;
    EXPECT_EQ(letturaBatteria(sys.percorso()), std::nullopt);
    EXPECT_EQ(leggiBatteria(std::nullopt), std::nullopt);
    // Both capacities are needed, and a design capacity of 0 is refused because it is the divisor.
    struct Caso { std::optional<std::uint64_t> piena, progetto; };
    for (const Caso& c : {Caso{std::nullopt, 100}, Caso{100, std::nullopt}, Caso{100, 0}})
        EXPECT_EQ(leggiBatteria(LetturaBatteria{c.piena, c.progetto, 5}), std::nullopt);
}

TEST(SaluteBatteria, ArrotondaEFermaA100) {
    struct Caso { std::uint64_t piena; int salute; };
    // Against 5000, 4975 is 99.5% and rounds to 100, 4974 is 99.48% and gives 99, and 5200 is
    // capped.
    for (const Caso& c : {Caso{5200, 100}, Caso{4975, 100}, Caso{4974, 99}})
        EXPECT_EQ(leggiBatteria(LetturaBatteria{c.piena, 5000, std::nullopt}), (SaluteBatteria{c.salute, 0})) << c.piena;
}

}  // namespace
}  // namespace velto
