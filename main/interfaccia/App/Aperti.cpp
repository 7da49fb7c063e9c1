/*
 * Keeps the set of open names and runs one hook at each opening and another when a closing leaves
 * the set empty.
 */
#include "interfaccia/App/Aperti.h"

namespace velto {

Aperti& Aperti::condivisi() {
    static auto* a = new Aperti;
    return *a;
}

void Aperti::segnaAperto(const std::string& nome) {
    apertiOra.insert(nome);
    if (annullaRiavvio) annullaRiavvio();
}

void Aperti::quandoSiChiude(const std::string& nome) {
    apertiOra.erase(nome);
    if (apertiOra.empty() && dopoUltimaChiusura) dopoUltimaChiusura();
}

}  // namespace velto
