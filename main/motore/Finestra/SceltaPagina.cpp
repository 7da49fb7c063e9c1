/*
 * Maps a sidebar entry to the kind of view its page needs, reading the snapshot and the page data
 * without changing either. A step in progress wins over stored results, and entries that are not
 * sections keep their own page.
 */
#include "motore/Finestra/SceltaPagina.h"

namespace velto {

bool mostraRisultati(Sezione s, const StatoLavori& stato, const DatiPagine& d) {
    return d.conRisultati.contains(s) && !d.inizioArea.contains(s) && stato.attiva != s;
}

TipoPagina tipoPagina(VoceIndice v, const StatoLavori& stato, const DatiPagine& d) {
    switch (v) {
        case VoceIndice::spazio:
            // An open map comes before the space step. This entry never yields `risultati`,
            // whatever the results hold.
            if (d.mappaAperta) return TipoPagina::mappa;
            return stato.fase == FaseControllo::spazio ? TipoPagina::passoSpazio : TipoPagina::inizioArea;
        case VoceIndice::sicurezza:
            if (stato.fase == FaseControllo::antivirus) return TipoPagina::passoAntivirus;
            return mostraRisultati(Sezione::sicurezza, stato, d) ? TipoPagina::risultati : TipoPagina::inizioArea;
        case VoceIndice::prestazioni:
            return mostraRisultati(Sezione::prestazioni, stato, d) ? TipoPagina::risultati : TipoPagina::inizioArea;
        default: return TipoPagina::propria;
    }
}

}  // namespace velto
