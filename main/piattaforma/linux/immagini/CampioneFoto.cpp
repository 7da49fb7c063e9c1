// The photo decoding with libvips: only the loaders of photo formats are
// admitted (the library's catch-all loaders stay blocked), the size is read
// from the header before any pixel is decoded, and the decoding itself
// shrinks while it reads (a JPEG is decoded at an eighth of its size when
// that is enough), so a photo costs a few milliseconds.
#include "piattaforma/linux/immagini/CampioneFoto.h"

#include <dlfcn.h>
#include <gmodule.h>
#include <vips/vips.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>

#include "piattaforma/ImprontaFoto.h"

namespace velto {
namespace {

void taci(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

// The folder of libvips's own plugins, beside the library itself.
std::filesystem::path cartellaPluginVips() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&vips_init), &info) == 0 || !info.dli_fname) return {};
    return std::filesystem::path(info.dli_fname).parent_path() /
           ("vips-modules-" + std::to_string(VIPS_MAJOR_VERSION) + "." + std::to_string(VIPS_MINOR_VERSION));
}

// At start libvips opens every plugin under $VIPSHOME/lib (the PDF, ImageMagick,
// slide and JPEG XL readers and their libraries: several megabytes in a
// process that stays small otherwise), although only the photo loaders below
// are ever admitted. So VIPSHOME names this module's folder, which holds no
// plugin, and the one photo plugin (HEIF) is opened by hand once the library
// runs. libvips sets VIPSHOME itself when it is unset, so the environment
// gains nothing new.
void nascondiIPlugin() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&nascondiIPlugin), &info) != 0 && info.dli_fname)
        g_setenv("VIPSHOME", std::filesystem::path(info.dli_fname).parent_path().c_str(), TRUE);
}

// The plugin registers its loader when opened and stays for the process's life.
void apriPluginHeif(const std::filesystem::path& cartella) {
    if (!cartella.empty()) g_module_open((cartella / "vips-heif.so").c_str(), G_MODULE_BIND_LOCAL);
}

bool avviaLibreria() {
    const std::filesystem::path plugin = cartellaPluginVips();
    nascondiIPlugin();
    if (VIPS_INIT("velto") != 0) return false;
    apriPluginHeif(plugin);
    // A damaged photo is simply passed over: the library's complaints about
    // it must not reach the analysis child's standard error, which carries
    // its progress lines.
    g_log_set_handler("VIPS", static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO),
                      taci, nullptr);
    // Photos are decoded one per core by the callers: the library's own
    // threads per photo would only add stacks and buffers.
    vips_concurrency_set(1);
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

bool entroILimiti(const char* percorso) {
    VipsImage* testa = vips_image_new_from_file(percorso, "access", VIPS_ACCESS_SEQUENTIAL, nullptr);
    if (!testa) return false;
    const std::int64_t larghezza = vips_image_get_width(testa);
    const std::int64_t altezza = vips_image_get_height(testa);
    g_object_unref(testa);
    return larghezza > 0 && altezza > 0 && larghezza <= latoMassimoFotoPixel && altezza <= latoMassimoFotoPixel &&
           larghezza * altezza <= areaMassimaFotoPixel;
}

bool campioneGrigio(const char* percorso, int lato, double* valori) {
    Immagini im;
    VipsImage*& piccola = im.nuova();
    // An image with an error in its data gives no fingerprint rather than one
    // of its grey filler.
    if (vips_thumbnail(percorso, &piccola, lato, "height", lato, "size", VIPS_SIZE_FORCE, "fail_on",
                       VIPS_FAIL_ON_ERROR, nullptr) != 0)
        return false;
    VipsImage* corrente = piccola;
    if (vips_image_hasalpha(corrente)) {
        VipsImage*& piatta = im.nuova();
        if (vips_flatten(corrente, &piatta, nullptr) != 0) return false;
        corrente = piatta;
    }
    VipsImage*& grigia = im.nuova();
    if (vips_colourspace(corrente, &grigia, VIPS_INTERPRETATION_B_W, nullptr) != 0) return false;
    VipsImage*& banda = im.nuova();
    if (vips_extract_band(grigia, &banda, 0, nullptr) != 0) return false;
    VipsImage*& numeri = im.nuova();
    if (vips_cast(banda, &numeri, VIPS_FORMAT_DOUBLE, nullptr) != 0) return false;
    if (vips_image_get_width(numeri) != lato || vips_image_get_height(numeri) != lato) return false;
    std::size_t dimensione = 0;
    void* memoria = vips_image_write_to_memory(numeri, &dimensione);
    if (!memoria) return false;
    const std::size_t quanti = static_cast<std::size_t>(lato) * static_cast<std::size_t>(lato);
    const bool intera = dimensione == quanti * sizeof(double);
    if (intera) std::copy_n(static_cast<const double*>(memoria), quanti, valori);
    g_free(memoria);
    return intera;
}

}  // namespace
}  // namespace velto

extern "C" __attribute__((visibility("default"))) int velto_campione_foto(const char* percorso, int lato,
                                                                           double* valori) {
    using namespace velto;
    if (!percorso || lato <= 0 || !valori || !libreriaPronta()) return 0;
    const bool fatto = vips_foreign_find_load(percorso) && entroILimiti(percorso) && campioneGrigio(percorso, lato, valori);
    vips_error_clear();
    vips_thread_shutdown();
    return fatto ? 1 : 0;
}
