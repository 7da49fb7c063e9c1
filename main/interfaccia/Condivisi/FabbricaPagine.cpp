#include "interfaccia/FinestraGrande/FabbricaPagine.h"

#include "interfaccia/App/AiutanteOsservato.h"
#include "interfaccia/FinestraGrande/PaginaVuota.h"
#include "interfaccia/FinestraGrande/SchedaAiutante.h"

namespace velto {

FabbricaPagine& FabbricaPagine::condivisa() {
    static auto* f = new FabbricaPagine;
    return *f;
}

QWidget* FabbricaPagine::pagina(VoceIndice v, bool apparso) const {
    if (const auto it = pagine.find(v); it != pagine.end() && it->second)
        if (QWidget* w = it->second(apparso)) return w;
    return new PaginaVuota(v);
}

QWidget* FabbricaPagine::modale(const std::string& nome) const {
    if (const auto it = modali.find(nome); it != modali.end() && it->second)
        if (QWidget* w = it->second(true)) return w;
    if (nome == "aiutante") return new SchedaAiutante(AiutanteOsservato::condiviso(), true);
    // A modal whose feature is missing leaves the panel empty rather than invent one.
    auto* vuoto = new QWidget;
    vuoto->setObjectName(QString::fromStdString(nome));
    return vuoto;
}

}  // namespace velto
