/*
 * Keeps the latest work snapshot and answers summary requests, through the installed provider when
 * there is one.
 */
#include "interfaccia/Condivisi/StatoCondiviso.h"

namespace velto {

StatoCondiviso& StatoCondiviso::condiviso() {
    static auto* s = new StatoCondiviso;
    return *s;
}

void StatoCondiviso::impostaLavori(const StatoLavori& s) {
    if (s == lavori_) return;
    lavori_ = s;
    emit cambiato();
}

DatiRiassunto StatoCondiviso::riassuntoDi(Sezione s) const {
    if (datiRiassunto_) return datiRiassunto_(s);
    // The fallback fills only these three fields; with no active section, inCorso is false.
    DatiRiassunto d;
    d.fase = lavori_.fase;
    d.rifinitura = lavori_.rifinitura;
    d.inCorso = lavori_.attiva == s;
    return d;
}

}  // namespace velto
