/*
 * Collects temperature readings from the hwmon folders under a given sysfs root.
 * sensoriTemperatura sorts the monitor folders, then leggiMonitor appends the sensors of each one
 * to a shared list in numeric order, so the result does not depend on the order of directory
 * enumeration. An unreadable or malformed file costs one value or one sensor, not the whole
 * reading.
 */
#include "piattaforma/SensoriTemperatura.h"

#include <algorithm>
#include <charconv>

#include "piattaforma/LetturaFile.h"

namespace fs = std::filesystem;

namespace velto {
namespace {

constexpr std::size_t limiteLetturaByte = 64;
constexpr double milliPerGrado = 1000.0;

std::optional<std::string> riga(const fs::path& file) {
    auto t = leggiFileRegolare(file.string(), limiteLetturaByte, Collegamenti::segui);
    if (!t) return std::nullopt;
    while (!t->empty() && (t->back() == '\n' || t->back() == ' ')) t->pop_back();
    return t;
}

// A sysfs temperature (millidegrees) in degrees; nothing when it is not a whole number.
std::optional<double> gradi(const fs::path& file) {
    const auto t = riga(file);
    if (!t || t->empty()) return std::nullopt;
    long long v = 0;
    const auto [fine, errore] = std::from_chars(t->data(), t->data() + t->size(), v);
    // The number must take up the whole text: "45000" gives 45.0, while "45000x" gives nothing.
    if (errore != std::errc() || fine != t->data() + t->size()) return std::nullopt;
    return static_cast<double>(v) / milliPerGrado;
}

// "temp12_input" → 12; nothing for any other name.
std::optional<int> numeroSensore(const std::string& nome) {
    if (!nome.starts_with("temp") || !nome.ends_with("_input")) return std::nullopt;
    int n = 0;
    const char* inizio = nome.data() + 4;
    // 4 and 6 are the lengths of "temp" and "_input". For "temp_input" both pointers meet, and
    // from_chars reports an error because there is no digit.
    const char* fine = nome.data() + nome.size() - 6;
    const auto [fatto, errore] = std::from_chars(inizio, fine, n);
    if (errore != std::errc() || fatto != fine) return std::nullopt;
    return n;
}

void leggiMonitor(const fs::path& monitor, std::vector<SensoreTemperatura>& sensori) {
    std::vector<int> numeri;
    std::error_code ec;
    // A folder that cannot be opened sets ec and yields the end iterator, so the loop simply does
    // not run.
    for (const auto& voce : fs::directory_iterator(monitor, ec))
        if (const auto n = numeroSensore(voce.path().filename().string())) numeri.push_back(*n);
    std::sort(numeri.begin(), numeri.end());
    const std::string nomeMonitor = riga(monitor / "name").value_or("hwmon");
    for (int n : numeri) {
        const std::string base = "temp" + std::to_string(n);
        const auto letti = gradi(monitor / (base + "_input"));
        // Without a reading there is no sensor to report, whereas a missing _max or _crit only
        // leaves its own field empty.
        if (!letti) continue;
        SensoreTemperatura s;
        s.nome = riga(monitor / (base + "_label")).value_or("");
        if (s.nome.empty()) s.nome = nomeMonitor + " " + base;
        s.gradi = *letti;
        s.massima = gradi(monitor / (base + "_max"));
        s.critica = gradi(monitor / (base + "_crit"));
        sensori.push_back(std::move(s));
    }
}

}  // namespace

std::vector<SensoreTemperatura> sensoriTemperatura(const fs::path& sys) {
    std::vector<fs::path> monitor;
    std::error_code ec;
    for (const auto& voce : fs::directory_iterator(sys / "class/hwmon", ec)) monitor.push_back(voce.path());
    // hwmon2 after hwmon10 would read oddly: by number, then by name.
    std::sort(monitor.begin(), monitor.end(), [](const fs::path& a, const fs::path& b) {
        const auto na = a.filename().string(), nb = b.filename().string();
        // The shorter name goes first, so "hwmon2" (6 characters) precedes "hwmon10" (7); equal
        // lengths compare as text.
        return na.size() != nb.size() ? na.size() < nb.size() : na < nb;
    });
    std::vector<SensoreTemperatura> sensori;
    for (const auto& m : monitor) leggiMonitor(m, sensori);
    return sensori;
}

}  // namespace velto
