// The download caches of the package runners agents start programs with (npx,
// uv, bun). A cache a running program is using is shown but left alone.
#include <array>

#include "motore/Analisi/Sonde.h"
#include "motore/SpazzaturaAI/AiutantiScanner.h"
#include "motore/Analisi/LuoghiRigaDiComando.h"
#include "motore/SpazzaturaAI/RegoleVoci.h"
#include "motore/SpazzaturaAI/Scanner.h"
#include "motore/SpazzaturaAI/TestiSpazzaturaAI.h"

namespace velto {
namespace {

// Holds views, not copies: the text they point to must outlive the table, as constants do.
struct CacheAgente {
    std::string_view percorso;   // relative to the home
    std::string_view titolo;
    std::string_view programma;
};

constexpr std::array<CacheAgente, 3> cacheAgenti{{
    {luoghiRiga::cacheNpx, nomeCacheNpx, "npx"},
    {luoghiRiga::cacheUv, nomeCacheUv, "uv"},
    {luoghiRiga::cacheBun, nomeCacheBun, "bun"},
}};

}  // namespace

// `installato` is fixed to true because the runners themselves are not looked for: the tool exists
// when at least one cache gives an item, otherwise nothing is returned.
std::optional<StrumentoAI> strumentiDegliAgenti() {
    StrumentoAI t{.id = "strumenti", .nome = "Strumenti degli agenti", .installato = true};
    for (const CacheAgente& c : cacheAgenti) {
        const std::string percorso = casaAI() + "/" + std::string(c.percorso);
        if (!cartellaVera(percorso)) continue;
        // One probe decides the title's suffix, the recommendation and `esclusa` together. The
        // page's tick functions ignore excluded items, so a cache in use can be seen but not
        // chosen.
        const bool occupata = !fileApertiSotto({percorso + "/"}).empty();
        SchemaVoceAI schema{.strumento = "strumenti",
                            .gruppo = "Cache",
                            .titolo = std::string(c.titolo) + (occupata ? inUsoLaTolgoPiuTardi : ""),
                            .grado = 1,
                            .azione = VoceSpazio::Azione::elimina(),
                            .consigliato = !occupata && consiglioPrimaPulizia("Cache"),
                            .spiegazione = cosaCacheAgenti,
                            .cosaPerdi = perdiCacheAgenti,
                            .esclusa = occupata,
                            .inUsoDa = {std::string(c.programma)}};
        // The size floor applies to busy caches too, so a small one is not listed even while in
        // use.
        if (auto v = voceAI(schema, {percorso}, byteDi(percorso))) t.voci.push_back(std::move(*v));
    }
    if (t.voci.empty()) return std::nullopt;
    return t;
}

}  // namespace velto
