// One name per depth: the cards, the pages, the cleaning log and the scan's
// log line all name a depth by «Leggero», «Intermedio», «Profondissimo».
#include "motore/Analisi/GradoControllo.h"

#include <gtest/gtest.h>

#include "motore/Analisi/TitoloPulizia.h"
#include "motore/Antivirus/EsitoAntivirus.h"
#include "motore/Antivirus/ModoAntivirus.h"
#include "motore/Antivirus/TestiScansione.h"

namespace velto {
namespace {

TEST(GradoControllo, UnNomePerOgniGradoAncheNelRegistro) {
    const struct {
        GradoControllo grado;
        const char* nome;
        const char* femminile;
        const char* pulizia;
        const char* scansione;
    } casi[] = {
        {GradoControllo::leggero, "leggero", "leggera", "analisi leggera dello spazio", "scansione leggera: "},
        {GradoControllo::intermedio, "intermedio", "intermedia", "analisi intermedia dello spazio", "scansione intermedia: "},
        {GradoControllo::profondo, "profondissimo", "profondissima", "analisi profondissima dello spazio",
         "scansione profondissima: "},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(nomeGradoMinuscolo(c.grado), c.nome);
        EXPECT_EQ(nomeGradoFemminile(c.grado), c.femminile);
        EXPECT_EQ(titoloPuliziaDelGrado(c.grado), c.pulizia);
        EXPECT_EQ(titoloPuliziaDelGrado(testoGrado(c.grado)), c.pulizia) << "the stored raw value names it the same";
        // The scan's log line names the depth whose mode ran, not the mode's own word.
        EsitoAntivirus e;
        e.modo = modoOVeloce(modoScansioneDelGrado(c.grado));
        e.file = 340;
        EXPECT_TRUE(rigaRegistroScansione(e).starts_with(c.scansione)) << rigaRegistroScansione(e);
    }
    // A mode no depth runs keeps its own word.
    EsitoAntivirus veloce;
    EXPECT_TRUE(rigaRegistroScansione(veloce).starts_with("scansione veloce: ")) << rigaRegistroScansione(veloce);
}

}  // namespace
}  // namespace velto
