// The photo fingerprint: the image module decodes the photo to a small grey
// square, and the bits come from its lowest frequencies here.
#include "piattaforma/ImprontaFoto.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "piattaforma/linux/Modulo.h"
#include "piattaforma/linux/immagini/CampioneFoto.h"

namespace velto {
namespace {

// The grey square the fingerprint is taken from, and the corner of its
// frequencies that becomes the bits (the lowest quarter in each direction).
// Higher frequencies tell unrelated photos apart no better and make a
// slightly cropped copy look like another picture.
constexpr int latoCampione = 32;
constexpr int latoFrequenze = 8;
static_assert(latoFrequenze * latoFrequenze == 64 * std::tuple_size_v<decltype(ImprontaFoto::bit)>);

// The image module, loaded once, by the first photo this process looks at.
FunzioneCampioneFoto campioneDelModulo() {
    static const auto funzione = entrataDelModulo<FunzioneCampioneFoto>(fileModuloImmagini, nomeCampioneFoto);
    return funzione;
}

// The grey square as numbers, row by row; nothing when decoding fails or the
// module is missing.
std::optional<std::vector<double>> campioneGrigio(const std::string& percorso) {
    const FunzioneCampioneFoto campione = campioneDelModulo();
    if (!campione) return std::nullopt;
    std::vector<double> valori(static_cast<std::size_t>(latoCampione * latoCampione));
    if (campione(percorso.c_str(), latoCampione, valori.data()) != 1) return std::nullopt;
    return valori;
}

// The lowest frequencies of the square's cosine transform, row by row.
std::vector<double> frequenzeBasse(const std::vector<double>& campione) {
    static const std::vector<double> coseni = [] {
        std::vector<double> c(static_cast<std::size_t>(latoFrequenze * latoCampione));
        for (int k = 0; k < latoFrequenze; ++k)
            for (int n = 0; n < latoCampione; ++n)
                c[static_cast<std::size_t>(k * latoCampione + n)] =
                    std::cos(M_PI / latoCampione * (n + 0.5) * k);
        return c;
    }();
    auto coseno = [&](int k, int n) { return coseni[static_cast<std::size_t>(k * latoCampione + n)]; };
    // Rows first, then columns: far fewer products than all frequencies of all pixels.
    std::vector<double> righe(static_cast<std::size_t>(latoCampione * latoFrequenze), 0.0);
    for (int y = 0; y < latoCampione; ++y)
        for (int u = 0; u < latoFrequenze; ++u) {
            double s = 0;
            for (int x = 0; x < latoCampione; ++x)
                s += campione[static_cast<std::size_t>(y * latoCampione + x)] * coseno(u, x);
            righe[static_cast<std::size_t>(y * latoFrequenze + u)] = s;
        }
    std::vector<double> basse(static_cast<std::size_t>(latoFrequenze * latoFrequenze), 0.0);
    for (int v = 0; v < latoFrequenze; ++v)
        for (int u = 0; u < latoFrequenze; ++u) {
            double s = 0;
            for (int y = 0; y < latoCampione; ++y) s += righe[static_cast<std::size_t>(y * latoFrequenze + u)] * coseno(v, y);
            basse[static_cast<std::size_t>(v * latoFrequenze + u)] = s;
        }
    return basse;
}

}  // namespace

std::optional<ImprontaFoto> improntaFoto(const std::string& percorso) {
    const auto campione = campioneGrigio(percorso);
    if (!campione) return std::nullopt;
    const std::vector<double> basse = frequenzeBasse(*campione);
    // Each bit says whether its frequency lies above the median of the others;
    // the average brightness (the first) would only say how light the photo is.
    std::vector<double> ordinate(basse.begin() + 1, basse.end());
    std::nth_element(ordinate.begin(), ordinate.begin() + static_cast<std::ptrdiff_t>(ordinate.size() / 2),
                     ordinate.end());
    const double mediana = ordinate[ordinate.size() / 2];
    ImprontaFoto impronta;
    for (std::size_t i = 1; i < basse.size(); ++i)
        if (basse[i] > mediana) impronta.bit[i / 64] |= std::uint64_t{1} << (i % 64);
    return impronta;
}

}  // namespace velto
