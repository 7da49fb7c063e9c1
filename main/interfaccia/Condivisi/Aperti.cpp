#include "interfaccia/Condivisi/Aperti.h"

#include "piattaforma/MemoriaLibera.h"

namespace velto {

Aperti& Aperti::condivisi() {
    static auto* a = new Aperti;
    return *a;
}

void Aperti::segnaAperto(const std::string& nome) {
    apertiOra_.insert(nome);
    if (annullaRiavvio_) annullaRiavvio_();
}

void Aperti::quandoSiChiude(const std::string& nome) {
    apertiOra_.erase(nome);
    if (!apertiOra_.empty()) return;
    // With nothing in view, what the work since the last opening built up
    // (the package index of a check) is not kept until the next one.
    restituisciMemoriaLibera();
    if (dopoUltimaChiusura_) dopoUltimaChiusura_();
}

}  // namespace velto
