/*
 * Describes the machine in one line, its model and then its processor, from the text files the
 * kernel exposes under a given root. A part that cannot be read comes back empty and is dropped
 * with its separator, so the line may hold both, one or neither. The line for the real root is
 * worked out once and kept.
 */
#include "piattaforma/DescrizioneMacchina.h"

#include <fstream>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace velto {
namespace {

std::string primaRiga(const fs::path& file) {
    std::ifstream in(file);
    std::string riga;
    std::getline(in, riga);
    // The device tree ends its strings with a NUL.
    while (!riga.empty() && (riga.back() == '\0' || riga.back() == ' ' || riga.back() == '\r')) riga.pop_back();
    return riga;
}

// The first line that starts with the key and has a colon wins, so a processor listed once per
// core is named once. "model name : X 100" gives "X 100".
std::string valoreDi(const fs::path& file, std::string_view chiave) {
    std::ifstream in(file);
    std::string riga;
    while (std::getline(in, riga)) {
        if (!riga.starts_with(chiave)) continue;
        const auto due = riga.find(':');
        if (due == std::string::npos) continue;
        auto v = riga.substr(due + 1);
        const auto inizio = v.find_first_not_of(" \t");
        return inizio == std::string::npos ? std::string() : v.substr(inizio);
    }
    return {};
}

// DMI is tried before the device tree. The two texts refused are fillers that board makers leave
// in place of a model.
std::string modello(const fs::path& radice) {
    for (const char* f : {"sys/devices/virtual/dmi/id/product_name", "sys/firmware/devicetree/base/model"}) {
        std::string m = primaRiga(radice / f);
        if (!m.empty() && m != "To Be Filled By O.E.M." && m != "System Product Name") return m;
    }
    return {};
}

}  // namespace

std::string descriviMacchina(const fs::path& radice) {
    std::vector<std::string> parti{modello(radice), valoreDi(radice / "proc/cpuinfo", "model name")};
    std::string riga;
    for (const auto& p : parti) {
        if (p.empty()) continue;
        if (!riga.empty()) riga += " · ";
        riga += p;
    }
    return riga;
}

// The static is initialised at the first call, even with several threads calling, and the
// reference stays valid until the program ends.
const std::string& descrizioneMac() {
    static const std::string d = descriviMacchina("/");
    return d;
}

}  // namespace velto
