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

// The unit a figure is written in, and its grain: the figure printed is a
// whole number of `passo` bytes, `cifre` fraction digits of `scala`.
struct Misura {
    std::size_t indice = 0;
    double scala = 1;
    int cifre = 0;
    double base = 1000;
    double passo() const { return scala / std::pow(10.0, cifre); }
};

Misura misuraDi(std::int64_t byte, StileByte stile) {
    const double base = stile == StileByte::file ? 1000.0 : 1024.0;
    const double assoluto = std::fabs(static_cast<double>(byte));
    Misura m;
    m.base = base;
    while (m.indice + 1 < unita.size() && assoluto >= m.scala * base) {
        m.scala *= base;
        ++m.indice;
    }
    // 999,999 byte rounds to 1000 KB: the figure then moves to the next unit, "1 MB".
    if (m.indice > 0 && m.indice + 1 < unita.size() && arrotonda(assoluto / m.scala, cifreDecimaliPer(m.indice)) >= base) {
        m.scala *= base;
        ++m.indice;
    }
    m.cifre = cifreDecimaliPer(m.indice);
    return m;
}

std::string scrivi(double valore, const Misura& m) {
    return testoNumero(valore, m.cifre, false, localeByte) + " " + unita[m.indice];
}

// The bytes a reader takes a figure for: its printed grains.
double passiStampati(std::int64_t byte, const Misura& m) {
    return std::nearbyint(static_cast<double>(byte) / m.passo());
}

}  // namespace

std::string testoByte(std::int64_t byte, StileByte stile) {
    if (byte == 0) return "Zero KB";
    const Misura m = misuraDi(byte, stile);
    return scrivi(static_cast<double>(byte) / m.scala, m);
}

std::vector<std::string> testiDelleParti(std::int64_t totale, const std::vector<std::int64_t>& parti, StileByte stile) {
    std::vector<std::string> testi;
    for (const std::int64_t p : parti) testi.push_back(testoByte(p, stile));
    if (totale <= 0) return testi;
    const Misura mt = misuraDi(totale, stile);
    // Each part is written rounded down or up in its own unit: it starts down,
    // and the largest remainders go up until what a reader adds is within half
    // of the total's last digit of the total as printed.
    struct Quota {
        std::size_t indice;
        Misura misura;
        double passi;
        double resto;
    };
    std::vector<Quota> quote;
    double letti = 0;
    for (std::size_t i = 0; i < parti.size(); ++i) {
        if (parti[i] <= 0) continue;
        const Misura mp = misuraDi(parti[i], stile);
        if (mp.indice > mt.indice) continue;   // more than the total it is under: written alone
        // The remainder from the bytes themselves, so equal remainders compare equal.
        const double byte = static_cast<double>(parti[i]);
        const double resto = std::fmod(byte, mp.passo());
        quote.push_back({i, mp, (byte - resto) / mp.passo(), resto / mp.passo()});
        letti += byte - resto;
    }
    double manca = passiStampati(totale, mt) * mt.passo() - letti;
    const double tolleranza = mt.passo() / 2;
    // Largest remainders first; equal remainders to the larger part, then in the rows' order.
    std::stable_sort(quote.begin(), quote.end(), [&](const Quota& a, const Quota& b) {
        if (a.resto != b.resto) return a.resto > b.resto;
        return parti[a.indice] > parti[b.indice];
    });
    // A part already whole does not go up; a total holding more than its parts keeps the difference.
    for (Quota& q : quote) {
        if (manca <= tolleranza) break;
        // Nor one that would then read in the next unit («1.000 KB»).
        if (q.resto <= 0 || (q.passi + 1) * q.misura.passo() >= q.misura.scala * q.misura.base) continue;
        q.passi += 1;
        manca -= q.misura.passo();
    }
    for (const Quota& q : quote) testi[q.indice] = scrivi(q.passi * q.misura.passo() / q.misura.scala, q.misura);
    return testi;
}

std::string testoByteSenzaSegno(std::uint64_t byte, StileByte stile) {
    const auto massimo = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return testoByte(static_cast<std::int64_t>(std::min(byte, massimo)), stile);
}

std::string testoByteMemoria(std::uint64_t byte) { return testoByteSenzaSegno(byte, StileByte::memoria); }

}  // namespace velto
