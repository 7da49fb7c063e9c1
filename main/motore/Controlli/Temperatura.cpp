/*
 * Picks one processor temperature out of the sensors read. Readings are first filtered by name and
 * range, then searched family by family; the overloads without arguments run the same steps on the
 * sensors read from the platform.
 */
#include "motore/Controlli/Temperatura.h"

#include <algorithm>

#include "piattaforma/Minuscolo.h"

namespace velto {
namespace {

constexpr double gradiMinimi = 5, gradiMassimi = 130;
// The package sensors' names, most telling first.
constexpr const char* famiglieDelPackage[] = {"tdie", "tctl", "package id", "tdev"};

}  // namespace

std::vector<std::pair<std::string, double>> leggiSensoriTemperatura(const std::vector<SensoreTemperatura>& sensori) {
    std::vector<std::pair<std::string, double>> tenuti;
    for (const auto& s : sensori) {
        if (minuscolo(s.nome).find("tcal") != std::string::npos) continue;
        if (s.gradi > gradiMinimi && s.gradi < gradiMassimi) tenuti.emplace_back(s.nome, s.gradi);
    }
    return tenuti;
}

std::vector<std::pair<std::string, double>> leggiSensoriTemperatura() {
    return leggiSensoriTemperatura(sensoriTemperatura());
}

std::optional<double> leggiTemperatura(const std::vector<std::pair<std::string, double>>& sensori) {
    // Family order wins over heat: with Tdie at 60 and Tctl at 70 the answer is 60, because a
    // later family is tried only when the earlier ones matched nothing.
    for (const char* famiglia : famiglieDelPackage) {
        // Empty until a name matches, so a missing family is not mistaken for a reading of 0.
        std::optional<double> massima;
        for (const auto& [nome, gradi] : sensori)
            if (minuscolo(nome).find(famiglia) != std::string::npos) massima = std::max(massima.value_or(gradi), gradi);
        if (massima) return massima;
    }
    return std::nullopt;
}

std::optional<double> leggiTemperatura() { return leggiTemperatura(leggiSensoriTemperatura()); }

}  // namespace velto
