/*
 * Sends a section's controls back to their start and makes its index entry the requested page,
 * telling the caller whether it already was.
 */
#include "interfaccia/Puntini/ApriPagina.h"

#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/Condivisi/PaginaRichiesta.h"

namespace velto {

namespace {

VoceIndice voceDellaSezione(Sezione s) {
    switch (s) {
        case Sezione::spazio: return VoceIndice::spazio;
        case Sezione::sicurezza: return VoceIndice::sicurezza;
        case Sezione::prestazioni: return VoceIndice::prestazioni;
    }
    // Reached only by a value outside the enumerators.
    return VoceIndice::spazio;
}

}  // namespace

bool apriPaginaSezione(Sezione sezione, Controlli& controlli, PaginaRichiesta& pagina) {
    controlli.tornaAllInizio(sezione);
    const VoceIndice voce = voceDellaSezione(sezione);
    // Read before impostaVoce, or the comparison would no longer see the earlier page.
    const bool gia = pagina.voce() == voce;
    pagina.impostaVoce(voce);
    return gia;
}

bool apriPaginaSezione(Sezione sezione, Controlli& controlli) {
    return apriPaginaSezione(sezione, controlli, PaginaRichiesta::condivisa());
}

}  // namespace velto
