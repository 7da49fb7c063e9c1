// The photo fingerprint with libvips: only the loaders of photo formats are
// admitted (the library's catch-all loaders stay blocked), the size is read
// from the header before any pixel is decoded, and the decoding itself
// shrinks while it reads (a JPEG is decoded at an eighth of its size when
// that is enough), so a photo costs a few milliseconds.
#include "piattaforma/ImprontaFoto.h"

#include <vips/vips.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <mutex>
#include <vector>

namespace velto {
namespace {

// The grey square the fingerprint is taken from, and the corner of its
// frequencies that becomes the bits (the lowest quarter in each direction).
// Higher frequencies tell unrelated photos apart no better and make a
// slightly cropped copy look like another picture.
constexpr int latoCampione = 32;
constexpr int latoFrequenze = 8;
static_assert(latoFrequenze * latoFrequenze == 64 * std::tuple_size_v<decltype(ImprontaFoto::bit)>);

void taci(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

bool avviaLibreria() {
    if (VIPS_INIT("velto") != 0) return false;
    // A damaged photo is simply passed over: the library's complaints about
    // it must not reach the analysis child's standard error, which carries
    // its progress lines.
    g_log_set_handler("VIPS", static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO),
                      taci, nullptr);
    vips_cache_set_max(0);
    vips_operation_block_set("VipsForeignLoad", TRUE);
    for (const char* ammesso : {"VipsForeignLoadJpeg", "VipsForeignLoadPng", "VipsForeignLoadWebp",
                                "VipsForeignLoadTiff", "VipsForeignLoadHeif"})
        vips_operation_block_set(ammesso, FALSE);
    return true;
}

bool libreriaPronta() {
    static std::once_flag una;
    static bool pronta = false;
    std::call_once(una, [] { pronta = avviaLibreria(); });
    return pronta;
}

// Releases every image made on the way, whatever step fails (a deque: the
// references it hands out stay valid as it grows).
struct Immagini {
    std::deque<VipsImage*> fatte;
    VipsImage*& nuova() {
        fatte.push_back(nullptr);
        return fatte.back();
    }
    ~Immagini() {
        for (VipsImage* i : fatte)
            if (i) g_object_unref(i);
    }
};

bool entroILimiti(const std::string& percorso) {
    VipsImage* testa = vips_image_new_from_file(percorso.c_str(), "access", VIPS_ACCESS_SEQUENTIAL, nullptr);
    if (!testa) return false;
    const std::int64_t larghezza = vips_image_get_width(testa);
    const std::int64_t altezza = vips_image_get_height(testa);
    g_object_unref(testa);
    return larghezza > 0 && altezza > 0 && larghezza <= latoMassimoFotoPixel && altezza <= latoMassimoFotoPixel &&
           larghezza * altezza <= areaMassimaFotoPixel;
}

// The grey square as numbers, row by row; nothing when decoding fails.
std::optional<std::vector<double>> campioneGrigio(const std::string& percorso) {
    Immagini im;
    VipsImage*& piccola = im.nuova();
    // An image with an error in its data gives no fingerprint rather than one
    // of its grey filler.
    if (vips_thumbnail(percorso.c_str(), &piccola, latoCampione, "height", latoCampione, "size", VIPS_SIZE_FORCE,
                       "fail_on", VIPS_FAIL_ON_ERROR, nullptr) != 0)
        return std::nullopt;
    VipsImage* corrente = piccola;
    if (vips_image_hasalpha(corrente)) {
        VipsImage*& piatta = im.nuova();
        if (vips_flatten(corrente, &piatta, nullptr) != 0) return std::nullopt;
        corrente = piatta;
    }
    VipsImage*& grigia = im.nuova();
    if (vips_colourspace(corrente, &grigia, VIPS_INTERPRETATION_B_W, nullptr) != 0) return std::nullopt;
    VipsImage*& banda = im.nuova();
    if (vips_extract_band(grigia, &banda, 0, nullptr) != 0) return std::nullopt;
    VipsImage*& numeri = im.nuova();
    if (vips_cast(banda, &numeri, VIPS_FORMAT_DOUBLE, nullptr) != 0) return std::nullopt;
    if (vips_image_get_width(numeri) != latoCampione || vips_image_get_height(numeri) != latoCampione)
        return std::nullopt;
    std::size_t dimensione = 0;
    void* memoria = vips_image_write_to_memory(numeri, &dimensione);
    if (!memoria) return std::nullopt;
    std::vector<double> valori(static_cast<std::size_t>(latoCampione * latoCampione));
    const bool intera = dimensione == valori.size() * sizeof(double);
    if (intera) std::copy_n(static_cast<const double*>(memoria), valori.size(), valori.data());
    g_free(memoria);
    if (!intera) return std::nullopt;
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
    if (!libreriaPronta()) return std::nullopt;
    if (!vips_foreign_find_load(percorso.c_str()) || !entroILimiti(percorso)) {
        vips_error_clear();
        return std::nullopt;
    }
    const auto campione = campioneGrigio(percorso);
    vips_error_clear();
    vips_thread_shutdown();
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
