// One reading of memory, every page that shows it: the same total, the same
// "used" (what the kernel does not count as available), one unit for "GB".
#include <gtest/gtest.h>

#include <algorithm>

#include "motore/Controlli/GiroPieno.h"
#include "motore/Controlli/RighePrestazioni.h"
#include "motore/Controlli/TestiControllo.h"
#include "motore/Monitor/TestiPannello.h"
#include "piattaforma/MemoriaSistema.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

TEST(FigureMemoria, OgniPaginaLoStessoTotaleELoStessoUsato) {
    prova::CartellaTemporanea radice;
    // 24,682,072 kB of memory, 1.94 GiB of it not available.
    prova::scriviFile(radice / "proc/meminfo",
                      "MemTotal:       24682072 kB\nMemFree:         9000000 kB\n"
                      "MemAvailable:   22647835 kB\nCached:          4000000 kB\n");
    const MemoriaSistema m = memoriaDiSistema(radice.percorso());
    ASSERT_EQ(m.totale, 24682072ull * 1024);
    ASSERT_EQ(m.usata, (24682072ull - 22647835ull) * 1024);

    const auto righe = righeMemoria(m);
    const auto usata = std::find_if(righe.begin(), righe.end(), [](const RigaRisultato& r) {
        return r.testo == rigaMemoriaUsata;
    });
    ASSERT_NE(usata, righe.end());
    const auto [numero, unita] = scriviMemoriaUsata(m.usata, m.totale);
    struct Pagina {
        const char* dove;
        std::string testo;
        bool conUsata;
    };
    const std::vector<Pagina> pagine = {
        {"the performance rows", usata->valore, true},
        {"the panel's memory figure", numero + " " + unita, true},
        {"the window's and the panel's line about the computer", rigaMacchina("ThinkPad X1", m.totale), false},
        {"the check's memory dots", didascaliaTotaleMemoria(m.totale), false},
    };
    for (const Pagina& p : pagine) {
        EXPECT_NE(p.testo.find("23,54 GB"), std::string::npos) << p.dove << ": " << p.testo;
        if (p.conUsata) {
            EXPECT_EQ(p.testo.find("1,94"), 0u) << p.dove << ": " << p.testo;
        }
    }
    // What is free is the total less that same "used".
    EXPECT_EQ(didascaliaMemoria(m.usata, m.totale).rfind("Liberi 21,6 GB", 0), 0u);
}

}  // namespace
}  // namespace velto
