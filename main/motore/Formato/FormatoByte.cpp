#include "motore/Formato/FormatoByte.h"

#include <array>
#include <algorithm>
#include <cmath>
#include <limits>

#include "motore/Formato/FormatoNumero.h"

namespace velto {
namespace {

// The formatter is Italian whatever the environment: its texts sit inside Italian sentences.
constexpr const char* localeByte = "it_IT";
constexpr std::array<const char*, 7> unita{"byte", "KB", "MB", "GB", "TB", "PB", "EB"};

int cifreDecimaliPer(std::size_t indiceUnita) {
    if (indiceUnita <= 1) return 0;
    return indiceUnita == 2 ? 1 : 2;
}

double arrotonda(double valore, int cifre) {
    const double scala = std::pow(10.0, cifre);
    return std::nearbyint(valore * scala) / scala;
}

}  // namespace

std::string testoByte(std::int64_t byte, StileByte stile) {
    if (byte == 0) return "Zero KB";
    const double base = stile == StileByte::file ? 1000.0 : 1024.0;
    const double valore = static_cast<double>(byte);
    const double assoluto = std::fabs(valore);

    std::size_t indice = 0;
    double scala = 1;
    while (indice + 1 < unita.size() && assoluto >= scala * base) {
        scala *= base;
        ++indice;
    }
    // 999,999 byte rounds to 1000 KB: the figure then moves to the next unit, "1 MB".
    if (indice > 0 && indice + 1 < unita.size() &&
        arrotonda(assoluto / scala, cifreDecimaliPer(indice)) >= base) {
        scala *= base;
        ++indice;
    }
    return testoNumero(valore / scala, cifreDecimaliPer(indice), false, localeByte) + " " + unita[indice];
}

std::string testoByteSenzaSegno(std::uint64_t byte, StileByte stile) {
    const auto massimo = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return testoByte(static_cast<std::int64_t>(std::min(byte, massimo)), stile);
}

std::string testoByteMemoria(std::uint64_t byte) { return testoByteSenzaSegno(byte, StileByte::memoria); }

}  // namespace velto
